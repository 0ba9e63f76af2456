/*
 * Simulates a wallet with bank cards, withdrawals and a payment password kept per user in memory,
 * while the balance lives in the accounts. handle first answers the pages and switches that need
 * no session, then requires a signed-in user and passes that id to the actions. A card can be
 * bound through the provider's page, which knows its user by a ticket, or through a code sent to a
 * mobile number, and both ways end in addCard. Amounts cross the routes in fen but the account
 * holds yuan, so balanceFen and withdraw convert between them.
 */
#include "sandbox/lib/DemoWallet.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

// Code 1 with null data marks a request that was turned down. A missing sign-in is reported as -1
// instead, so the two can be told apart.
Response refuse(const QString& message) {
    return Response::envelope(1, QJsonValue(), message);
}

// Success without content still carries an empty object, where refuse carries null.
Response done() {
    return Response::envelope(0, QJsonObject{});
}

// What the application sends for a password: 32 lower-case hexadecimal characters.
bool isHash(const QString& text) {
    // The expression is built once and reused. Upper-case digits fail, so hashes that pass can be
    // compared by plain equality.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(text).hasMatch();
}

}  // namespace

QStringList DemoWallet::paths() const {
    // A path added here also needs a branch in handle; otherwise it ends up in flowHandle, which
    // receives whatever handle does not recognise for a signed-in user.
    return QStringList{QStringLiteral("/wallet/mywallet"),
                       QStringLiteral("/wallet/update"),
                       QStringLiteral("/wallet/checkpaypasswd"),
                       QStringLiteral("/sms/paypassword"),
                       QStringLiteral("/user/setpaypassword"),
                       QStringLiteral("/wallet/mybind"),
                       QStringLiteral("/chinapnr/bind"),
                       QStringLiteral("/withdraw/apply"),
                       QStringLiteral("/wallet/unbind"),
                       QStringLiteral("/wallet/support"),
                       QStringLiteral("/sms/bind"),
                       QStringLiteral("/wallet/bindverify"),
                       kProviderPage,
                       kProviderPage + QStringLiteral("/add"),
                       kProfileFlagSwitch} +
           flowPaths();
}

Response DemoWallet::handle(const RecordedRequest& request) {
    if (request.path == QLatin1String("/wallet/mywallet")) {
        return myWallet(request);
    }
    // The provider's page is opened by the web view, without the application's headers.
    if (request.path == kProviderPage) {
        return providerPage(request);
    }
    if (request.path == kProviderPage + QStringLiteral("/add")) {
        return providerAddCard(request);
    }
    if (request.path == kRegistPage) {
        return registPage(request);
    }
    if (request.path == kRegistPage + QStringLiteral("/done")) {
        return registDone(request);
    }
    if (request.path == kCouponDesk) {
        return couponDesk();
    }
    if (request.path == kProfileFlagSwitch) {
        // Only an explicit "0" hides the flag; a missing or different value counts as shown. The
        // setting is not tied to a user, so no session is needed.
        const bool shown = request.queryValue(QStringLiteral("shown")) != QLatin1String("0");
        setFlagInProfile(shown);
        return Response::envelope(
            0, QJsonObject{
                   {QStringLiteral("shown"), shown ? QStringLiteral("1") : QStringLiteral("0")}});
    }
    if (request.path == kCouponDesk + QStringLiteral("/use")) {
        return couponDeskUse(request);
    }
    // The actions below need a user. Without a service the id is empty and the answer is the same
    // as when signed out, so the actions that follow can use service_ without testing it.
    const QString userId = service_ ? service_->accounts().signedInUser(request) : QString();
    if (userId.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    if (request.path == QLatin1String("/wallet/update")) {
        return update(userId, request);
    }
    if (request.path == QLatin1String("/wallet/checkpaypasswd")) {
        return checkPassword(userId, request);
    }
    if (request.path == QLatin1String("/sms/paypassword")) {
        return sendPasswordCode(userId);
    }
    if (request.path == QLatin1String("/user/setpaypassword")) {
        return resetPassword(userId, request);
    }
    if (request.path == QLatin1String("/wallet/mybind")) {
        return myBind(userId);
    }
    if (request.path == QLatin1String("/chinapnr/bind")) {
        return providerBind(userId, request);
    }
    if (request.path == QLatin1String("/wallet/support")) {
        return Response::envelope(0, QJsonObject{{QStringLiteral("list"), supportedBanks()}});
    }
    if (request.path == QLatin1String("/sms/bind")) {
        return sendBindCode(userId, request);
    }
    if (request.path == QLatin1String("/wallet/bindverify")) {
        return bindVerify(userId, request);
    }
    if (request.path == QLatin1String("/wallet/unbind")) {
        return unbind(userId, request);
    }
    if (request.path == QLatin1String("/withdraw/apply")) {
        return withdraw(userId, request);
    }
    return flowHandle(userId, request);
}

// Returns the user's cards, creating two samples on first use. The test is for the entry, not for
// an empty list, so a user who has unbound all cards does not get the samples back. The result is
// a copy: callers that change it have to insert it into cards_ again.
QJsonArray DemoWallet::cards(const QString& userId) {
    if (!cards_.contains(userId)) {
        const auto card = [](const char* id, const QString& bank, const QString& number,
                             const QString& branch) {
            return QJsonObject{
                {QStringLiteral("id"), QString::fromLatin1(id)},
                {QStringLiteral("bankname"), bank},
                {QStringLiteral("jbankaccount"), QStringLiteral("尾号") + number.right(4)},
                {QStringLiteral("bankaccount"), number},
                {QStringLiteral("icon"), QString()},
                {QStringLiteral("bankaddress"), branch}};
        };
        cards_.insert(userId, QJsonArray{card("101", QStringLiteral("招商银行"),
                                              QStringLiteral("6225880112341234"),
                                              QStringLiteral("招商银行北京朝阳支行")),
                                         card("102", QStringLiteral("中国建设银行"),
                                              QStringLiteral("6217000010005678"), QString())});
    }
    return cards_.value(userId);
}

// The account's money is in yuan and may be a number or a string, which is why it is read through
// a variant.
double DemoWallet::balanceFen(const QString& userId) const {
    const double yuan =
        service_->accounts().user(userId).value(QStringLiteral("money")).toVariant().toDouble();
    // Rounding is needed because yuan fractions are not exact in binary: 0.29 * 100 comes out just
    // below 29 and would lose a fen if cut off.
    return std::round(yuan * 100);
}

// "/wallet/mybind": the bound cards and the figures of the withdrawal screen, in fen.
Response DemoWallet::myBind(const QString& userId) {
    // Withdrawals are stored with the amount as the text that was sent, so the total is added up
    // from strings. A user without withdrawals gets 0.
    double withdrawn = 0;
    for (const QJsonValue& row : withdrawals_.value(userId)) {
        withdrawn += row.toObject().value(QStringLiteral("money")).toString().toDouble();
    }
    // The 'f' format with no decimals keeps large amounts in plain digits; the default format
    // would turn 12345678 into "1.23457e+07".
    return Response::envelope(
        0,
        QJsonObject{{QStringLiteral("list"), cards(userId)},
                    {QStringLiteral("withdrawfree"), QString::number(balanceFen(userId), 'f', 0)},
                    {QStringLiteral("withdrawed"), QString::number(withdrawn, 'f', 0)}});
}

// "/withdraw/apply": "money" (fen), "bid" (one of the user's cards), "bankaddress".
Response DemoWallet::withdraw(const QString& userId, const RecordedRequest& request) {
    const QString moneyText = request.queryValue(QStringLiteral("money"));
    bool isNumber = false;
    // Only whole numbers are read, so "20000.5" is refused with the same message as an amount that
    // is too small. The limit is 200 yuan in fen: "20000" passes and "19999" does not.
    const qlonglong fen = moneyText.toLongLong(&isNumber);
    if (!isNumber || fen < 20000) {
        return refuse(QStringLiteral("提现金额不能低于200元"));
    }
    // The check goes through cards, which creates the samples if needed, so "101" and "102" work
    // even before the card list has been asked for.
    const QString bid = request.queryValue(QStringLiteral("bid"));
    bool known = false;
    for (const QJsonValue& card : cards(userId)) {
        known = known || card.toObject().value(QStringLiteral("id")).toString() == bid;
    }
    if (!known) {
        return refuse(QStringLiteral("请选择银行卡"));
    }
    if (request.queryValue(QStringLiteral("bankaddress")).isEmpty()) {
        return refuse(QStringLiteral("请输入银行开户行"));
    }
    const double balance = balanceFen(userId);
    // Withdrawing exactly the whole balance is allowed. This is the last refusal, and nothing
    // about the balance or the withdrawals has been changed before it.
    if (double(fen) > balance) {
        return refuse(QStringLiteral("可提现余额不足"));
    }
    // Converts back to yuan: 50050 fen less 20000 leaves 30050, stored as 300.5. The balance is a
    // double, so the division keeps the fen.
    service_->accounts().setUserField(userId, QStringLiteral("money"), (balance - fen) / 100);
    QJsonArray rows = withdrawals_.value(userId);
    rows.append(QJsonObject{
        {QStringLiteral("money"), moneyText},
        {QStringLiteral("bid"), bid},
        {QStringLiteral("bankaddress"), request.queryValue(QStringLiteral("bankaddress"))}});
    // The rows were taken out as a copy, so the longer list has to be stored again for myBind to
    // count it.
    withdrawals_.insert(userId, rows);
    addFlow(userId, QStringLiteral("2"), QStringLiteral("提现"), QStringLiteral("提现到银行卡"),
            fen);
    return done();
}

// update and resetPassword both store through here, so the hash and the account's "1" flag are set
// together. Without a service the hash is still kept but no flag is set.
void DemoWallet::setPayPasswordHash(const QString& userId, const QString& md5) {
    payPasswords_.insert(userId, md5);
    if (service_) {
        service_->accounts().setUserField(userId, QStringLiteral("paypassword"),
                                          QStringLiteral("1"));
    }
}

// The account's setting names what to leave out, the reverse of this parameter, hence the
// negation.
void DemoWallet::setFlagInProfile(bool shown) {
    if (service_) {
        service_->accounts().setLeftOutOfProfile(QStringLiteral("paypassword"), !shown);
    }
}

// "/wallet/mywallet": what may be withdrawn (fen), the provider account, the counts of cards and
// coupons.
Response DemoWallet::myWallet(const RecordedRequest& request) {
    // handle calls this before its own sign-in check, so the check made here has to stay.
    const QString userId = service_ ? service_->accounts().signedInUser(request) : QString();
    if (userId.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    const QString fen = QString::number(balanceFen(userId), 'f', 0);
    // The counts are sent as strings. Asking for the cards creates the samples, so a user whose
    // cards were not touched before sees "2".
    return Response::envelope(
        0, QJsonObject{{QStringLiteral("freetotal"), fen},
                       {QStringLiteral("ischinapnr"),
                        hasProviderAccount(userId) ? QStringLiteral("1") : QStringLiteral("0")},
                       {QStringLiteral("bindnum"), QString::number(cards(userId).size())},
                       {QStringLiteral("couponnum"), QString::number(coupons(userId).size())}});
}

// "/wallet/update": "passwd" (the current password's MD5; empty for a first one), "newpasswd",
// "qrpasswd".
Response DemoWallet::update(const QString& userId, const RecordedRequest& request) {
    const QString current = request.queryValue(QStringLiteral("passwd"));
    const QString next = request.queryValue(QStringLiteral("newpasswd"));
    // The repeated password needs no form check of its own, since it must equal one that has
    // passed.
    if (!isHash(next) || next != request.queryValue(QStringLiteral("qrpasswd"))) {
        return refuse(QStringLiteral("两次支付密码不一致"));
    }
    const QString stored = payPasswords_.value(userId);
    // With nothing stored yet "passwd" is not compared, which is how a first password can be set.
    if (!stored.isEmpty() && current != stored) {
        return refuse(QStringLiteral("原始支付密码错误"));
    }
    setPayPasswordHash(userId, next);
    return done();
}

// "/wallet/checkpaypasswd": "passwd".
Response DemoWallet::checkPassword(const QString& userId, const RecordedRequest& request) {
    const QString stored = payPasswords_.value(userId);
    // This test has to come before the comparison: with no password stored, an empty "passwd"
    // would equal the empty value and be accepted.
    if (stored.isEmpty()) {
        return refuse(QStringLiteral("请先设置支付密码"));
    }
    if (request.queryValue(QStringLiteral("passwd")) != stored) {
        return refuse(QStringLiteral("支付密码错误"));
    }
    return done();
}

// "/sms/paypassword": a code to the signed-in user's own number.
Response DemoWallet::sendPasswordCode(const QString& userId) {
    DemoAccounts& accounts = service_->accounts();
    // resetPassword reads the same account field, so the code is checked against the number it was
    // sent to as long as the account's number stays the same.
    const QString mobile = accounts.user(userId).value(QStringLiteral("phone")).toString();
    accounts.sendCodeTo(mobile, QStringLiteral("paypassword"));
    return done();
}

// "/user/setpaypassword": "smscode", "password" (the new password's MD5).
Response DemoWallet::resetPassword(const QString& userId, const RecordedRequest& request) {
    DemoAccounts& accounts = service_->accounts();
    const QString mobile = accounts.user(userId).value(QStringLiteral("phone")).toString();
    const QString password = request.queryValue(QStringLiteral("password"));
    // The form is tested first, so a malformed password never reaches checkCode.
    if (!isHash(password)) {
        return refuse(QStringLiteral("请输入密码"));
    }
    const QString wrong = accounts.checkCode(mobile, request.queryValue(QStringLiteral("smscode")));
    if (!wrong.isEmpty()) {
        return refuse(wrong);
    }
    // The code takes the place of the old password, which this route does not ask for.
    setPayPasswordHash(userId, password);
    return done();
}

// "/wallet/unbind": "id", one of the user's cards.
Response DemoWallet::unbind(const QString& userId, const RecordedRequest& request) {
    const QString id = request.queryValue(QStringLiteral("id"));
    // Collects the cards that stay. If no id matches, the stored list is left as it was.
    QJsonArray kept;
    bool found = false;
    for (const QJsonValue& card : cards(userId)) {
        if (card.toObject().value(QStringLiteral("id")).toString() == id) {
            found = true;
        } else {
            kept.append(card);
        }
    }
    if (!found) {
        return refuse(QStringLiteral("银行卡不存在"));
    }
    // The list stored here may be empty. The entry must remain even then, because cards would
    // create the samples again for a user without one.
    cards_.insert(userId, kept);
    return done();
}

// "/chinapnr/bind": the provider's page for this user, on the service's own origin.
Response DemoWallet::providerBind(const QString& userId, const RecordedRequest& request) {
    // The ticket stands for the user: the provider's routes are served without a session, and
    // providerAddCard finds the owner by looking the ticket up in pageTickets_.
    const QString ticket = QString::number(qHash(userId) ^ quint64(pageTickets_.size() + 1), 16) +
                           QString::number(pageTickets_.size() + 1);
    pageTickets_.insert(ticket, userId);
    // Taking the host from the request makes the page's address lead back to the host and port the
    // application has just called.
    const QString host = QString::fromLatin1(request.header("host"));
    const QString url = QStringLiteral("http://%1%2?ticket=%3").arg(host, kProviderPage, ticket);
    return Response::envelope(0, QJsonObject{{QStringLiteral("url"), url}});
}

Response DemoWallet::providerPage(const RecordedRequest& request) {
    const QString ticket = request.queryValue(QStringLiteral("ticket")).toHtmlEscaped();
    // The button calls the add route with the ticket and then moves on to a callnative address
    // that carries a JSON message. The move waits for the reply, so leaving the page cannot cut
    // off the request that adds the card.
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" "
            "content=\"width=device-width\"><title>绑定银行卡</title></head>"
            "<body style=\"font-family: sans-serif; padding: 16px\">"
            "<h3>演示支付平台：绑定银行卡</h3><p>确认后将为您绑定一张演示银行卡。</p>"
            "<button id=\"bind\" style=\"width: 100%; height: 44px\" "
            "onclick=\"bind()\">确认绑定</button>"
            "<script>function bind() {"
            " fetch('%1/add?ticket=%2').then(function () {"
            " location.href = 'https://callnative//' + encodeURIComponent(JSON.stringify("
            "{key: 'regedit', status: '0', msg: '恭喜您，绑定银行卡成功。'})); }); }"
            "</script></body></html>")
            .arg(kProviderPage, ticket);
    return Response::raw(html.toUtf8(), "text/html; charset=utf-8");
}

Response DemoWallet::providerAddCard(const RecordedRequest& request) {
    const QString userId = pageTickets_.value(request.queryValue(QStringLiteral("ticket")));
    if (userId.isEmpty()) {
        return refuse(QStringLiteral("页面已失效"));
    }
    // Derives a 16-digit number from the next card id, so successive cards differ. An id of 103
    // would give 103 * 37 = 3811, padded to "00003811" after the fixed eight digits. It is worked
    // out before addCard, which advances the counter.
    const QString number =
        QStringLiteral("62220200%1").arg(nextCardId_ * 37, 8, 10, QLatin1Char('0'));
    addCard(userId, QStringLiteral("中国工商银行"), number, QStringLiteral("工商银行上海分行"));
    return done();
}

void DemoWallet::addCard(const QString& userId, const QString& bank, const QString& number,
                         const QString& branch) {
    // Starting from cards rather than from cards_ makes sure the samples exist first. Storing a
    // list with only the new card would create the entry and the samples would never appear.
    QJsonArray list = cards(userId);
    list.append(
        QJsonObject{{QStringLiteral("id"), QString::number(nextCardId_++)},
                    {QStringLiteral("bankname"), bank},
                    {QStringLiteral("jbankaccount"), QStringLiteral("尾号") + number.right(4)},
                    {QStringLiteral("bankaccount"), number},
                    {QStringLiteral("icon"), QString()},
                    {QStringLiteral("bankaddress"), branch}});
    cards_.insert(userId, list);
}

// The "key" given out here is what "/sms/bind" expects back as "paykey"; sendBindCode looks it up
// in this same list.
QJsonArray DemoWallet::supportedBanks() {
    static const char* const names[][2] = {
        {"中国工商银行", "ICBC"}, {"中国农业银行", "ABC"},      {"中国银行", "BOC"},
        {"中国建设银行", "CCB"},  {"交通银行", "BOCOM"},        {"招商银行", "CMB"},
        {"中信银行", "CITIC"},    {"中国光大银行", "CEB"},      {"华夏银行", "HXB"},
        {"中国民生银行", "CMBC"}, {"广发银行", "CGB"},          {"平安银行", "PAB"},
        {"兴业银行", "CIB"},      {"上海浦东发展银行", "SPDB"}, {"中国邮政储蓄银行", "PSBC"},
        {"北京银行", "BOB"},      {"上海银行", "BOS"},          {"渤海银行", "CBHB"},
        {"浙商银行", "CZB"},      {"恒丰银行", "EGB"},          {"HSBC汇丰银行", "HSBC"}};
    QJsonArray list;
    for (const auto& bank : names) {
        list.append(QJsonObject{{QStringLiteral("name"), QString::fromUtf8(bank[0])},
                                {QStringLiteral("key"), QString::fromLatin1(bank[1])}});
    }
    return list;
}

// "/sms/bind": "paykey", "realname", "mobile", "bankaccount" (digits only); a code goes to the
// reserved number and the reply's "id" names this binding.
Response DemoWallet::sendBindCode(const QString& userId, const RecordedRequest& request) {
    const QString key = request.queryValue(QStringLiteral("paykey"));
    // Stays empty when no entry has the key, which also covers a missing "paykey". The name that
    // is kept comes from the list, not from the request.
    QString bank;
    for (const QJsonValue& entry : supportedBanks()) {
        if (entry.toObject().value(QStringLiteral("key")).toString() == key) {
            bank = entry.toObject().value(QStringLiteral("name")).toString();
        }
    }
    if (bank.isEmpty()) {
        return refuse(QStringLiteral("请选择银行"));
    }
    if (request.queryValue(QStringLiteral("realname")).isEmpty()) {
        return refuse(QStringLiteral("请输入姓名"));
    }
    // Between 12 and 20 digits with nothing else, so a number typed with spaces is refused.
    static const QRegularExpression cardNumber(QStringLiteral("^\\d{12,20}$"));
    const QString number = request.queryValue(QStringLiteral("bankaccount"));
    if (!cardNumber.match(number).hasMatch()) {
        return refuse(QStringLiteral("银行卡号有误"));
    }
    const QString mobile = request.queryValue(QStringLiteral("mobile"));
    // Eleven digits starting with 1, the second being 3, 4, 5, 7 or 8; a number that starts with
    // 12 is refused.
    static const QRegularExpression mobilePattern(QStringLiteral("^1[34578]\\d{9}$"));
    if (!mobilePattern.match(mobile).hasMatch()) {
        return refuse(QStringLiteral("请输入正确手机号"));
    }
    // The code goes out only after every field has passed.
    service_->accounts().sendCodeTo(mobile, QStringLiteral("bindcard"));
    const QString id = QStringLiteral("B%1").arg(pendingBinds_.size() + 1);
    // Keeps the checked details until the code is confirmed, so bindVerify needs just the id and
    // the code and does not take card data a second time.
    pendingBinds_.insert(id, PendingBind{userId, mobile, bank, number});
    return Response::envelope(0, QJsonObject{{QStringLiteral("id"), id}});
}

// "/wallet/bindverify": "id" of "/sms/bind", "smscode".
Response DemoWallet::bindVerify(const QString& userId, const RecordedRequest& request) {
    const auto it = pendingBinds_.constFind(request.queryValue(QStringLiteral("id")));
    // A binding started by another user is answered like an unknown id.
    if (it == pendingBinds_.cend() || it->userId != userId) {
        return refuse(QStringLiteral("验证信息已失效，请重新获取"));
    }
    const QString wrong =
        service_->accounts().checkCode(it->mobile, request.queryValue(QStringLiteral("smscode")));
    // A wrong code leaves the pending binding in place, so the user can try again with the same
    // id.
    if (!wrong.isEmpty()) {
        return refuse(wrong);
    }
    // The details are copied out first, because erasing the entry makes the iterator invalid. Once
    // erased, the same binding cannot be confirmed twice.
    const PendingBind bind = *it;
    pendingBinds_.erase(it);
    // This route asks for no branch, so it stays empty, as on the second sample card; withdraw
    // takes the branch from its own request.
    addCard(userId, bind.bank, bind.number, QString());
    return done();
}

}  // namespace sandbox
