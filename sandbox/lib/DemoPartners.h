#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

class DemoAccounts;
class DemoService;

// The partner programme of the demo service. "/partner/my" answers the signed-in user's summary
// with "size" "0" ("money", "isjoin", "shareurl", "sharecontent", "showurl", "shareimg") and, with
// another size, that many of the user's partners after the row whose "cursor" is given (newest
// first). "/partner/join" puts the user into the team of the "regcode"'s owner: an unknown
// code, one's own and a second join are refused.
//
// The demo consultant (DemoAccounts::kDemoMobile) has joined a team and has 14 partners, all of
// them accounts the user directory knows, some without an avatar; the new user
// (kDemoNewUserMobile) has none and has not joined.
class DemoPartners : public DemoModule {
public:
    static constexpr int kDemoPartnerCount = 14;
    static const QString kDemoMoney;  // the demo consultant's earnings
    static inline const QString kTeamLeaderMobile = QStringLiteral("13500135000");

    QString name() const override { return QStringLiteral("partners"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override;

    // The user's partners, newest first.
    QList<QJsonObject> partnersOf(const QString& userId) const { return partners_.value(userId); }
    // The owner of the team the user joined; empty when none.
    QString teamOf(const QString& userId) const { return team_.value(userId); }
    // Lists partnerId among ownerId's partners (newest), without a team; both must be accounts.
    void listPartner(const QString& ownerId, const QString& partnerId);
    // The registration code of a user ("regcode" of the account).
    QString regcodeOf(const QString& userId) const;

private:
    Response my(const RecordedRequest& request);
    Response join(const RecordedRequest& request);
    QString base() const;
    QJsonObject row(const QJsonObject& partner) const;
    void addPartner(const QString& ownerId, const QString& partnerId, qint64 ctime,
                    const QString& num, const QString& money, const QString& avatar);

    DemoService* service_ = nullptr;
    DemoAccounts* accounts_ = nullptr;
    QHash<QString, QList<QJsonObject>> partners_;  // owner -> partners, newest first
    QHash<QString, QString> team_;                 // member -> owner
    QHash<QString, QString> money_;                // owner -> earnings
    int nextCursor_ = 1000;
};

}  // namespace sandbox
