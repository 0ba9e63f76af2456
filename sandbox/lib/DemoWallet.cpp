#include "sandbox/lib/DemoWallet.h"

#include <QJsonObject>

#include "sandbox/lib/DemoService.h"

namespace sandbox {

QStringList DemoWallet::paths() const {
    return {QStringLiteral("/wallet/mywallet")};
}

Response DemoWallet::handle(const RecordedRequest& request) {
    if (request.path == QLatin1String("/wallet/mywallet")) {
        return myWallet(request);
    }
    return Response::envelope(1, QJsonValue(), QStringLiteral("未知接口"));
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

}  // namespace sandbox
