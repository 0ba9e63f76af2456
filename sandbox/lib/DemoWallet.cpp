#include "sandbox/lib/DemoWallet.h"

#include <QJsonObject>
#include <QRegularExpression>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

Response refuse(const QString& message) {
    return Response::envelope(1, QJsonValue(), message);
}

Response done() {
    return Response::envelope(0, QJsonObject{});
}

// What the application sends for a password: 32 lower-case hexadecimal characters.
bool isHash(const QString& text) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(text).hasMatch();
}

}  // namespace

QStringList DemoWallet::paths() const {
    return {QStringLiteral("/wallet/mywallet"), QStringLiteral("/wallet/update"),
            QStringLiteral("/wallet/checkpaypasswd"), QStringLiteral("/sms/paypassword"),
            QStringLiteral("/user/setpaypassword")};
}

Response DemoWallet::handle(const RecordedRequest& request) {
    if (request.path == QLatin1String("/wallet/mywallet")) {
        return myWallet(request);
    }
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
    return refuse(QStringLiteral("未知接口"));
}

void DemoWallet::setPayPasswordHash(const QString& userId, const QString& md5) {
    payPasswords_.insert(userId, md5);
    if (service_) {
        service_->accounts().setUserField(userId, QStringLiteral("paypassword"),
                                          QStringLiteral("1"));
    }
}

// "/wallet/mywallet": the balance, what may be withdrawn, and the counts of cards and coupons.
Response DemoWallet::myWallet(const RecordedRequest& request) {
    const QString userId = service_ ? service_->accounts().signedInUser(request) : QString();
    if (userId.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    const QJsonObject user = service_->accounts().user(userId);
    const double money = user.value(QStringLiteral("money")).toDouble();
    const QString amount = QString::number(money, 'f', 2);
    return Response::envelope(0, QJsonObject{{QStringLiteral("money"), amount},
                                             {QStringLiteral("freetotal"), amount},
                                             {QStringLiteral("ischinapnr"), QStringLiteral("1")},
                                             {QStringLiteral("bindnum"), QStringLiteral("0")},
                                             {QStringLiteral("couponnum"), QStringLiteral("0")}});
}

// "/wallet/update": "passwd" (the current password's MD5; empty for a first one), "newpasswd",
// "qrpasswd".
Response DemoWallet::update(const QString& userId, const RecordedRequest& request) {
    const QString current = request.queryValue(QStringLiteral("passwd"));
    const QString next = request.queryValue(QStringLiteral("newpasswd"));
    if (!isHash(next) || next != request.queryValue(QStringLiteral("qrpasswd"))) {
        return refuse(QStringLiteral("两次支付密码不一致"));
    }
    const QString stored = payPasswords_.value(userId);
    if (!stored.isEmpty() && current != stored) {
        return refuse(QStringLiteral("原始支付密码错误"));
    }
    setPayPasswordHash(userId, next);
    return done();
}

// "/wallet/checkpaypasswd": "passwd".
Response DemoWallet::checkPassword(const QString& userId, const RecordedRequest& request) {
    const QString stored = payPasswords_.value(userId);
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
    const QString mobile = accounts.user(userId).value(QStringLiteral("phone")).toString();
    accounts.sendCodeTo(mobile, QStringLiteral("paypassword"));
    return done();
}

// "/user/setpaypassword": "smscode", "password" (the new password's MD5).
Response DemoWallet::resetPassword(const QString& userId, const RecordedRequest& request) {
    DemoAccounts& accounts = service_->accounts();
    const QString mobile = accounts.user(userId).value(QStringLiteral("phone")).toString();
    const QString password = request.queryValue(QStringLiteral("password"));
    if (!isHash(password)) {
        return refuse(QStringLiteral("请输入密码"));
    }
    const QString wrong = accounts.checkCode(mobile, request.queryValue(QStringLiteral("smscode")));
    if (!wrong.isEmpty()) {
        return refuse(wrong);
    }
    setPayPasswordHash(userId, password);
    return done();
}

}  // namespace sandbox
