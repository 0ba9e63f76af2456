/*
 * Plays the account service in memory: codes by SMS or voice, sign-in by number or WeChat, number
 * binding, real-name checks and profile edits. handle() picks a method by path, and each answers
 * with an envelope whose code is 0 on success. users_ holds the records by user id; byMobile_ and
 * byOpenId_ lead to those ids, and tokens_ ties a sign-in to its user. A code must be sent before
 * checkCode() accepts it, and the methods behind a sign-in first ask signedInUser(), which needs a
 * token issued by signInData().
 */
#include "sandbox/lib/DemoAccounts.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

// The codes are logged under this category, so switching it off in the logging rules also hides
// them.
Q_LOGGING_CATEGORY(lcSms, "sandbox.sms")

namespace sandbox {

const QString DemoAccounts::kDemoCode = QStringLiteral("123456");
const QString DemoAccounts::kDemoMobile = QStringLiteral("13800138000");
// This number has an account from the constructor on, so sendCode() reports it as registered and
// codeLogin() asks for no profile.
const QString DemoAccounts::kDemoNewUserMobile = QStringLiteral("13900139000");
// Its account starts with "ismobile" at "1", the state that bindMobile() changes to "2".
const QString DemoAccounts::kDemoUnboundMobile = QStringLiteral("13700137000");
// Known to weChat_ but tied to no account, so openLogin() answers with kNoAccountForWeChat until
// openBind() links it.
const QString DemoAccounts::kDemoWeChatOpenId = QStringLiteral("oDemoWeChatNewUser0001");
const QString DemoAccounts::kDemoWeChatToken = QStringLiteral("demo-wechat-access-token");
// Tied to the account of kDemoMobile by the constructor, so openLogin() signs in at once.
const QString DemoAccounts::kDemoBoundOpenId = QStringLiteral("oDemoWeChatBound0001");
const QString DemoAccounts::kDemoBoundToken = QStringLiteral("demo-wechat-bound-token");

namespace {

const QString kWeChatSource = QStringLiteral("tencent_weixin");
// Not a plain refusal: openLogin() sends this code together with the "opendata" for the binding
// step.
constexpr int kNoAccountForWeChat = -10000;
constexpr int kSessionEnded = -1;

// Gives 32 lower-case hex digits, computed over the text's UTF-8 bytes.
QString md5Hex(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The pattern is anchored, so the whole text must be eleven digits starting with 13 to 19. A
// number starting with 12, or one with a country prefix or spaces, fails.
bool isMobile(const QString& text) {
    static const QRegularExpression mobile(
        QRegularExpression::anchoredPattern(QStringLiteral("1[3-9][0-9]{9}")));
    return mobile.match(text).hasMatch();
}

// 15 digits, or 17 digits and a digit or "X", with a plausible month and day.
bool isIdNumber(const QString& text) {
    static const QRegularExpression id(QRegularExpression::anchoredPattern(QStringLiteral(
        "[1-9]\\d{7}((0\\d)|(1[0-2]))(([0|1|2]\\d)|3[0-1])\\d{3}|"
        "[1-9]\\d{5}[1-9]\\d{3}((0\\d)|(1[0-2]))(([0|1|2]\\d)|3[0-1])\\d{3}([0-9]|X)")));
    return id.match(text).hasMatch();
}

// Code 1 with no data marks an ordinary refusal; the message is the text that tells the person
// why.
Response refuse(const QString& message) {
    return Response::envelope(1, QJsonValue(), message);
}

// The reply to a request without a valid session.
Response sessionEnded() {
    return Response::envelope(kSessionEnded, QJsonValue(), QStringLiteral("请重新登录"));
}

// "1" and "2" pass through; anything else, an empty or missing value included, becomes "3".
QString genderOrUnset(const QString& gender) {
    return gender == QLatin1String("1") || gender == QLatin1String("2") ? gender
                                                                        : QStringLiteral("3");
}

}  // namespace

// Codes start out fixed to kDemoCode. The accounts must be created before the WeChat link below,
// which looks up the id of kDemoMobile.
DemoAccounts::DemoAccounts() : fixedCode_(kDemoCode) {
    // These fields replace the defaults of createUser(): "starnum", for example, becomes "3"
    // instead of "1". With "realnameverify" at "4", realVerify() refuses a new submission for this
    // user.
    createUser(kDemoMobile,
               QJsonObject{{QStringLiteral("nickname"), QStringLiteral("演示顾问")},
                           {QStringLiteral("gender"), QStringLiteral("1")},
                           {QStringLiteral("realname"), QStringLiteral("王演示")},
                           {QStringLiteral("idnum"), QStringLiteral("110101199003074518")},
                           {QStringLiteral("realnameverify"), QStringLiteral("4")},
                           {QStringLiteral("consultantstatus"), QStringLiteral("4")},
                           {QStringLiteral("starnum"), QStringLiteral("3")},
                           {QStringLiteral("brithday"), QStringLiteral("1990-03-07")},
                           {QStringLiteral("money"), 1234567.5},
                           {QStringLiteral("growth"), QStringLiteral("8600")}});
    createUser(kDemoNewUserMobile,
               QJsonObject{{QStringLiteral("nickname"), QStringLiteral("新顾问")},
                           {QStringLiteral("gender"), QStringLiteral("2")}});
    createUser(kDemoUnboundMobile,
               QJsonObject{{QStringLiteral("nickname"), QStringLiteral("待绑定顾问")},
                           {QStringLiteral("gender"), QStringLiteral("1")},
                           {QStringLiteral("ismobile"), QStringLiteral("1")}});
    addWeChatUser(kDemoBoundOpenId, kDemoBoundToken, QStringLiteral("演示顾问的微信"), QString(),
                  QStringLiteral("1"));
    // addWeChatUser() alone ties an open id to no account; this entry does. Before the first
    // createUser() the lookup would give an empty id.
    byOpenId_.insert(kDemoBoundOpenId, byMobile_.value(kDemoMobile));
    addWeChatUser(kDemoWeChatOpenId, kDemoWeChatToken, QStringLiteral("微信新用户"), QString(),
                  QStringLiteral("2"));
}

// An endpoint needs an entry both here, or in profilePaths(), and in the table of handle(): one
// does not follow from the other.
QStringList DemoAccounts::paths() const {
    QStringList paths{QStringLiteral("/sms2/login"),
                      QStringLiteral("/user2/login"),
                      QStringLiteral("/user/smslogin"),
                      QStringLiteral("/open/login"),
                      QStringLiteral("/open/bind"),
                      QStringLiteral("/userbase/realverify"),
                      QStringLiteral("/userbase/getuserinfo"),
                      QStringLiteral("/userbase/attsaveinfo"),
                      QStringLiteral("/sms2/authenticationmobile"),
                      QStringLiteral("/user2/authenticationmobile"),
                      QStringLiteral("/userbase/consultantverify"),
                      QStringLiteral("/userbase/getverifystatus")};
    return paths + profilePaths();
}

Response DemoAccounts::handle(const RecordedRequest& request) {
    using Method = Response (DemoAccounts::*)(const RecordedRequest&);
    // Built once, on the first call. The entries are pointers to members and hold no object, so
    // all instances can share the table.
    static const QHash<QString, Method> routes{
        {QStringLiteral("/sms2/login"), &DemoAccounts::sendCode},
        {QStringLiteral("/user2/login"), &DemoAccounts::codeLogin},
        {QStringLiteral("/user/smslogin"), &DemoAccounts::smsLogin},
        {QStringLiteral("/open/login"), &DemoAccounts::openLogin},
        {QStringLiteral("/open/bind"), &DemoAccounts::openBind},
        {QStringLiteral("/userbase/realverify"), &DemoAccounts::realVerify},
        {QStringLiteral("/userbase/getuserinfo"), &DemoAccounts::userInfo},
        {QStringLiteral("/userbase/attsaveinfo"), &DemoAccounts::saveInfo},
        {QStringLiteral("/sms2/authenticationmobile"), &DemoAccounts::sendBindingCode},
        {QStringLiteral("/user2/authenticationmobile"), &DemoAccounts::bindMobile},
        {QStringLiteral("/user2/profile"), &DemoAccounts::profile},
        {QStringLiteral("/app/consultantgrade"), &DemoAccounts::consultantGrade},
        {QStringLiteral("/userbase/consultantverify"), &DemoAccounts::consultantVerify},
        {QStringLiteral("/userbase/getverifystatus"), &DemoAccounts::verifyStatus}};

    // Matched by prefix ahead of the table, since the table finds exact paths only.
    if (request.path.startsWith(QLatin1String("/static/grade/"))) {
        return gradeIcon(request);
    }
    // An unknown path yields a null member pointer, which must be tested before the call; the
    // reply is then a refusal with code 1.
    const Method method = routes.value(request.path);
    return method ? (this->*method)(request) : refuse(QStringLiteral("未知接口"));
}

// Adding a known open id again replaces its token and profile. A link to an account in byOpenId_
// is not touched.
void DemoAccounts::addWeChatUser(const QString& openId, const QString& accessToken,
                                 const QString& nickname, const QString& avatar,
                                 const QString& gender) {
    weChat_.insert(openId, WeChatUser{accessToken, nickname, avatar, genderOrUnset(gender)});
}

// Lets a caller decide a review that realVerify() has put at "2". An unknown user id is ignored,
// and the state is stored as given.
void DemoAccounts::setRealNameState(const QString& userId, const QString& state) {
    const auto it = users_.find(userId);
    if (it != users_.end()) {
        it->insert(QStringLiteral("realnameverify"), state);
    }
}

// "/sms2/login": "mobile", "type" ("sms" or "voice") -> {"isregister", "hash"}.
Response DemoAccounts::sendCode(const RecordedRequest& request) {
    const QString mobile = request.queryValue(QStringLiteral("mobile"));
    const QString type = request.queryValue(QStringLiteral("type"));
    // Both checks come before sendCodeTo(), so a refused request leaves an earlier code for the
    // number valid.
    if (!isMobile(mobile)) {
        return refuse(QStringLiteral("请输入正确手机号码"));
    }
    if (type != QLatin1String("sms") && type != QLatin1String("voice")) {
        return refuse(QStringLiteral("不支持的发送方式"));
    }
    const QString code = sendCodeTo(mobile, type);
    // "isregister" is "2" for a number with an account and "1" for one without. The reply carries
    // the MD5 of the code, not the code itself.
    return Response::envelope(
        0, QJsonObject{{QStringLiteral("isregister"),
                        byMobile_.contains(mobile) ? QStringLiteral("2") : QStringLiteral("1")},
                       {QStringLiteral("hash"), md5Hex(code)}});
}

// An empty fixedCode_ asks for random codes: a number from 0 to 999999, padded to six digits, so
// 42 becomes "000042".
QString DemoAccounts::sendCodeTo(const QString& mobile, const QString& kind) {
    const QString code = fixedCode_.isEmpty() ? QStringLiteral("%1").arg(
                                                    QRandomGenerator::system()->bounded(1000000), 6,
                                                    10, QLatin1Char('0'))
                                              : fixedCode_;
    // One code is kept per number, so a new one replaces the last, whichever method asked for it.
    codes_.insert(mobile, code);
    // The stand-in for the SMS or the voice call: the person reads the code here.
    qCInfo(lcSms).noquote() << QStringLiteral("%1 code for %2: %3").arg(kind, mobile, code);
    return code;
}

// Returns an empty string when the code is right, else the message for the refusal. Success uses
// the code up, so callers make their other checks first: a later refusal would cost the person the
// code.
QString DemoAccounts::checkCode(const QString& mobile, const QString& code) {
    if (!isMobile(mobile)) {
        return QStringLiteral("请输入正确手机号码");
    }
    const auto it = codes_.constFind(mobile);
    if (it == codes_.cend()) {
        return QStringLiteral("验证码已失效，请重新获取");
    }
    // A wrong code leaves the stored one in place, so the person can try again without asking for
    // a new one.
    if (code.isEmpty() || *it != code) {
        return QStringLiteral("验证码错误，请重新输入");
    }
    codes_.erase(it);  // one-time
    return {};
}

// "/user2/login": "mobile", "smscode"; for a number without an account also the new user's
// profile ("nickname", "gender", "avatar", "regcode"), which creates the account.
Response DemoAccounts::codeLogin(const RecordedRequest& request) {
    const QString mobile = request.queryValue(QStringLiteral("mobile"));
    QString userId = byMobile_.value(mobile);
    const QString nickname = request.queryValue(QStringLiteral("nickname"));
    // A malformed number is let through here on purpose of the message: checkCode() then refuses
    // it as a bad number instead of asking for a profile.
    if (userId.isEmpty() && isMobile(mobile) && nickname.isEmpty()) {
        return refuse(QStringLiteral("请先完善资料"));  // checked before the code is used up
    }
    const QString refusal = checkCode(mobile, request.queryValue(QStringLiteral("smscode")));
    if (!refusal.isEmpty()) {
        return refuse(refusal);
    }
    // Reached only with a valid number, a correct code and a nickname; the checks above have dealt
    // with the rest.
    if (userId.isEmpty()) {
        userId = createSignUpUser(mobile, nickname, request);
    }
    return Response::envelope(0, signInData(userId));
}

// "/user/smslogin": "mobile", "smscode", "regcode", "gender", "realname" (a form of address).
Response DemoAccounts::smsLogin(const RecordedRequest& request) {
    const QString mobile = request.queryValue(QStringLiteral("mobile"));
    const QString refusal = checkCode(mobile, request.queryValue(QStringLiteral("smscode")));
    if (!refusal.isEmpty()) {
        return refuse(refusal);
    }
    // Looked up after the code check, since no profile is demanded here: an unknown number gets an
    // account even when "realname" is empty. That value is stored as the nickname, not as the
    // record's "realname".
    QString userId = byMobile_.value(mobile);
    if (userId.isEmpty()) {
        userId = createUser(
            mobile,
            QJsonObject{
                {QStringLiteral("nickname"), request.queryValue(QStringLiteral("realname"))},
                {QStringLiteral("gender"),
                 genderOrUnset(request.queryValue(QStringLiteral("gender")))},
                {QStringLiteral("invitedby"), request.queryValue(QStringLiteral("regcode"))}});
    }
    return Response::envelope(0, signInData(userId));
}

// Returns an empty string when the WeChat data is acceptable, else the message. It changes
// nothing, so openLogin() and openBind() can both start with it.
QString DemoAccounts::checkWeChat(const RecordedRequest& request) {
    const QString openId = request.queryValue(QStringLiteral("openid"));
    const QString token = request.queryValue(QStringLiteral("access_token"));
    if (request.queryValue(QStringLiteral("source")) != kWeChatSource) {
        return QStringLiteral("不支持的登录方式");
    }
    if (openId.isEmpty() || token.isEmpty()) {
        return QStringLiteral("微信授权失败，请重试");
    }
    const auto it = weChat_.constFind(openId);
    // The token is compared only for an open id seen before. A new one passes with any token that
    // is not empty, and the caller then stores that token as the one to match.
    if (it != weChat_.cend() && it->accessToken != token) {
        return QStringLiteral("微信授权已过期，请重新授权");
    }
    return {};
}

// "/open/login": "source", "openid", "access_token". A WeChat user the service has no account
// for gets -10000 with "opendata"; the sandbox takes any new open id the kit brings.
Response DemoAccounts::openLogin(const RecordedRequest& request) {
    const QString refusal = checkWeChat(request);
    if (!refusal.isEmpty()) {
        return refuse(refusal);
    }
    const QString openId = request.queryValue(QStringLiteral("openid"));
    const QString token = request.queryValue(QStringLiteral("access_token"));
    // From here on this open id must come with the same token, or checkWeChat() refuses it. The
    // empty gender is stored as "3", which is what "opendata" then shows.
    if (!weChat_.contains(openId)) {
        addWeChatUser(openId, token, QString(), QString(), QString());
    }
    // Knowing the WeChat user is not enough: weChat_ holds the profile, byOpenId_ the account.
    // Without an entry in the second, the client is sent on to bind a number.
    const QString userId = byOpenId_.value(openId);
    if (userId.isEmpty()) {
        return Response::envelope(
            kNoAccountForWeChat,
            QJsonObject{{QStringLiteral("opendata"),
                         QJsonObject{{QStringLiteral("openid"), openId},
                                     {QStringLiteral("gender"), weChat_.value(openId).gender},
                                     {QStringLiteral("access_token"), token}}}},
            QStringLiteral("请绑定手机号"));
    }
    return Response::envelope(0, signInData(userId));
}

// "/open/bind": the WeChat account, the number with its code and the new user's profile. A
// number that has an account gets the WeChat user added to it; a new one gets an account.
Response DemoAccounts::openBind(const RecordedRequest& request) {
    QString refusal = checkWeChat(request);
    if (!refusal.isEmpty()) {
        return refuse(refusal);
    }
    const QString openId = request.queryValue(QStringLiteral("openid"));
    // Tested before checkCode(), so that a WeChat user who is already bound does not use up a
    // code.
    if (byOpenId_.contains(openId)) {
        return refuse(QStringLiteral("该微信已绑定其他手机号"));
    }
    const QString mobile = request.queryValue(QStringLiteral("mobile"));
    refusal = checkCode(mobile, request.queryValue(QStringLiteral("smscode")));
    if (!refusal.isEmpty()) {
        return refuse(refusal);
    }
    // The client may bind without having called openLogin() first; the WeChat user is then
    // recorded here.
    if (!weChat_.contains(openId)) {
        addWeChatUser(openId, request.queryValue(QStringLiteral("access_token")), QString(),
                      QString(), QString());
    }
    // For a number with an account the profile in the request is ignored and the existing record
    // stays as it is. Otherwise a new account is made, with the WeChat nickname filling in for a
    // missing one.
    QString userId = byMobile_.value(mobile);
    if (userId.isEmpty()) {
        QString nickname = request.queryValue(QStringLiteral("nickname"));
        if (nickname.isEmpty()) {
            nickname = weChat_.value(openId).nickname;
        }
        userId = createSignUpUser(mobile, nickname, request);
    }
    // Linked only once nothing can be refused any more. One account may collect several open ids,
    // since only the open id is tested for an earlier link.
    byOpenId_.insert(openId, userId);
    return Response::envelope(0, signInData(userId));
}

// "/userbase/realverify": "realname", "idnum" -> the review starts ("2").
Response DemoAccounts::realVerify(const RecordedRequest& request) {
    const QString userId = signedInUser(request);
    if (userId.isEmpty()) {
        return sessionEnded();
    }
    const QString realname = request.queryValue(QStringLiteral("realname")).trimmed();
    const QString idnum = request.queryValue(QStringLiteral("idnum")).trimmed();
    if (realname.isEmpty()) {
        return refuse(QStringLiteral("请输入真实姓名"));
    }
    if (!isIdNumber(idnum)) {
        return refuse(QStringLiteral("请输入正确的身份证号"));
    }
    // signedInUser() has confirmed that the id is in users_, so operator[] adds no empty record.
    // The reference must not be used after an insertion into users_.
    QJsonObject& user = users_[userId];
    // "1" is the state of a new account, "2" a review under way and "4" a passed one. Any state
    // but the last two lets a submission through, so it can be repeated after another outcome.
    const QString state = user.value(QStringLiteral("realnameverify")).toString();
    if (state == QLatin1String("2")) {
        return refuse(QStringLiteral("实名认证审核中，请耐心等待"));
    }
    if (state == QLatin1String("4")) {
        return refuse(QStringLiteral("您已通过实名认证"));
    }
    // Name and number are stored together with the state, and only after the checks above, so a
    // refused submission leaves the record unchanged.
    user.insert(QStringLiteral("realname"), realname);
    user.insert(QStringLiteral("idnum"), idnum);
    user.insert(QStringLiteral("realnameverify"), QStringLiteral("2"));
    return Response::envelope(0, QJsonObject());
}

// "/userbase/getuserinfo": the signed-in user's record, less what setLeftOutOfProfile names.
Response DemoAccounts::userInfo(const RecordedRequest& request) {
    const QString userId = signedInUser(request);
    if (userId.isEmpty()) {
        return sessionEnded();
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("userinfo"), profileRecord(userId)}});
}

// "/userbase/attsaveinfo": one or more of "nickname", "gender", "brithday", "avatar".
Response DemoAccounts::saveInfo(const RecordedRequest& request) {
    const QString userId = signedInUser(request);
    if (userId.isEmpty()) {
        return sessionEnded();
    }
    QJsonObject& user = users_[userId];
    bool changed = false;
    // The nickname comes first because it is the only key that can be refused: nothing has been
    // stored when that happens.
    for (const QString& key : {QStringLiteral("nickname"), QStringLiteral("gender"),
                               QStringLiteral("brithday"), QStringLiteral("avatar")}) {
        // An absent key leaves the field alone, while a key that is present but empty is stored:
        // an empty "avatar" clears the picture, and an empty "gender" becomes "3".
        if (!request.query.hasQueryItem(key)) {
            continue;
        }
        const QString value = request.queryValue(key);
        if (key == QLatin1String("nickname") && value.trimmed().isEmpty()) {
            return refuse(QStringLiteral("昵称不能为空"));
        }
        user.insert(key, key == QLatin1String("gender") ? genderOrUnset(value) : value);
        changed = true;
    }
    // Counts keys that were sent, not values that differ: sending the current nickname again still
    // succeeds.
    return changed ? Response::envelope(0, QJsonObject()) : refuse(QStringLiteral("没有修改"));
}

// "/sms2/authenticationmobile": a code for binding a number to the signed-in account.
Response DemoAccounts::sendBindingCode(const RecordedRequest& request) {
    const QString userId = signedInUser(request);
    if (userId.isEmpty()) {
        return sessionEnded();
    }
    const QString mobile = request.queryValue(QStringLiteral("mobile"));
    // The user's own number passes, so an account can verify the number it already has.
    if (isOtherUsersMobile(mobile, userId)) {
        return refuse(QStringLiteral("该手机号已被其他账号绑定"));
    }
    // Reuses the checks, the code and the hash of sendCode(), then reads its reply back from the
    // JSON body to adapt it.
    Response sent = sendCode(request);
    QJsonObject envelope = QJsonDocument::fromJson(sent.body).object();
    // toInt(1) makes a missing or non-numeric code count as a refusal, which is passed on
    // unchanged.
    if (envelope.value(QStringLiteral("code")).toInt(1) != 0) {
        return sent;
    }
    QJsonObject data = envelope.value(QStringLiteral("data")).toObject();
    // Whether the number has an account is of no use in this step; the reply tells the user's own
    // "ismobile" instead. The "hash" stays in data.
    data.remove(QStringLiteral("isregister"));
    data.insert(QStringLiteral("ismobile"),
                users_.value(userId).value(QStringLiteral("ismobile")).toString());
    return Response::envelope(0, data);
}

// "/user2/authenticationmobile": "mobile", "smscode" -> the account's number is verified.
Response DemoAccounts::bindMobile(const RecordedRequest& request) {
    const QString userId = signedInUser(request);
    if (userId.isEmpty()) {
        return sessionEnded();
    }
    const QString mobile = request.queryValue(QStringLiteral("mobile"));
    // Tested again although sendBindingCode() did so: another user may have signed up with the
    // number since. It precedes checkCode(), so this refusal does not use up the code.
    if (isOtherUsersMobile(mobile, userId)) {
        return refuse(QStringLiteral("该手机号已被其他账号绑定"));
    }
    const QString refusal = checkCode(mobile, request.queryValue(QStringLiteral("smscode")));
    if (!refusal.isEmpty()) {
        return refuse(refusal);
    }
    QJsonObject& user = users_[userId];
    // The old number goes first. If the user verifies the number already held, both calls concern
    // the same key, and the reverse order would leave the account without an entry. Once a
    // different number is bound, the old one is free for a new account.
    byMobile_.remove(user.value(QStringLiteral("phone")).toString());
    byMobile_.insert(mobile, userId);
    user.insert(QStringLiteral("phone"), mobile);
    user.insert(QStringLiteral("ismobile"), QStringLiteral("2"));
    return Response::envelope(0, QJsonObject{{QStringLiteral("userinfo"), withRongyun(userId)}});
}

// A number without an account has no owner and gives false.
bool DemoAccounts::isOtherUsersMobile(const QString& mobile, const QString& userId) const {
    const QString owner = byMobile_.value(mobile);
    return !owner.isEmpty() && owner != userId;
}

// Shared by codeLogin() and openBind(). The nickname is a parameter because openBind() may take it
// from the WeChat profile rather than from the request.
QString DemoAccounts::createSignUpUser(const QString& mobile, const QString& nickname,
                                       const RecordedRequest& request) {
    return createUser(
        mobile,
        QJsonObject{
            {QStringLiteral("nickname"), nickname},
            {QStringLiteral("gender"), genderOrUnset(request.queryValue(QStringLiteral("gender")))},
            {QStringLiteral("avatar"), request.queryValue(QStringLiteral("avatar"))},
            {QStringLiteral("invitedby"), request.queryValue(QStringLiteral("regcode"))}});
}

// Gives the user id from the headers if the request has a valid session, else an empty string,
// which callers answer with sessionEnded().
QString DemoAccounts::signedInUser(const RecordedRequest& request) const {
    const QString userId = QString::fromUtf8(request.header("appuserid"));
    const QString token = QString::fromUtf8(request.header("appusertoken"));
    // The token must belong to the very user named in the header: user 2 with a token issued to
    // user 1 is turned away. An unknown token looks up as an empty id, which differs from any id
    // that gets this far.
    if (userId.isEmpty() || token.isEmpty() || tokens_.value(token) != userId ||
        !users_.contains(userId)) {
        return {};
    }
    return userId;
}

// Returns the new user id, or an empty string if the number is taken. Going on would point
// byMobile_ at a second record and leave the first one out of reach by number.
QString DemoAccounts::addUser(const QString& mobile, const QJsonObject& fields) {
    if (byMobile_.contains(mobile)) {
        qWarning("sandbox: %s has an account already; not added again", qPrintable(mobile));
        return QString();
    }
    return createUser(mobile, fields);
}

// Does not check for an existing account, so callers must have ruled that out. Ids are handed out
// by counting up and are not reused.
QString DemoAccounts::createUser(const QString& mobile, const QJsonObject& fields) {
    const QString userId = QString::number(nextUserId_++);
    QJsonObject user{{QStringLiteral("userid"), userId},
                     {QStringLiteral("phone"), mobile},
                     {QStringLiteral("nickname"), QString()},
                     {QStringLiteral("avatar"), QString()},
                     {QStringLiteral("gender"), QStringLiteral("3")},
                     {QStringLiteral("brithday"), QJsonValue::Null},
                     {QStringLiteral("regcode"), QStringLiteral("R%1").arg(userId)},
                     {QStringLiteral("realname"), QString()},
                     {QStringLiteral("idnum"), QString()},
                     {QStringLiteral("realnameverify"), QStringLiteral("1")},
                     {QStringLiteral("consultantstatus"), QStringLiteral("1")},
                     {QStringLiteral("ismobile"), QStringLiteral("2")},
                     {QStringLiteral("paypassword"), QStringLiteral("0")},
                     {QStringLiteral("starnum"), QStringLiteral("1")},
                     {QStringLiteral("money"), 0},
                     {QStringLiteral("ordercount"), QStringLiteral("0")},
                     {QStringLiteral("growth"), QStringLiteral("0")}};
    // Given fields win over the defaults above and may add new keys, such as "invitedby". They
    // should not contain "userid" or "phone": the maps below use the arguments, so record and
    // index would disagree.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        user.insert(it.key(), it.value());
    }
    users_.insert(userId, user);
    byMobile_.insert(mobile, userId);
    return userId;
}

// Works on a copy, so the additions reach the reply but not the stored record. "ordercount" is
// worked out afresh and replaces the stored "0".
QJsonObject DemoAccounts::withRongyun(const QString& userId) const {
    QJsonObject user = users_.value(userId);
    // For an unknown user the result holds "rongyun" alone.
    if (!user.isEmpty()) {
        user.insert(QStringLiteral("ordercount"), orderCount(userId));
    }
    user.insert(QStringLiteral("rongyun"),
                QJsonObject{{QStringLiteral("token"), QStringLiteral("demo-token-") + userId}});
    return user;
}

// A new user token for every sign-in; earlier ones stay valid (another device).
QJsonObject DemoAccounts::signInData(const QString& userId) {
    // Id128 writes the UUID as 32 hex digits without braces or dashes.
    const QString token =
        QStringLiteral("demo-usertoken-") + QUuid::createUuid().toString(QUuid::Id128);
    // Without this entry signedInUser() would reject the token just handed out. One user can have
    // several entries, one for each sign-in.
    tokens_.insert(token, userId);
    return QJsonObject{{QStringLiteral("appuserid"), userId},
                       {QStringLiteral("appusertoken"), token},
                       {QStringLiteral("userinfo"), withRongyun(userId)}};
}

}  // namespace sandbox
