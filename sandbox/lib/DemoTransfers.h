#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

class DemoService;

// A transfer record's field as text (numbers as their whole decimal text).
QString transferText(const QJsonObject& record, const char* key);

// The transfer market of the demo service: one market for every user, so two applications
// against the same service see each other's transfers and takes.
//
// - "/shuai2/index": six ("offset") transfers at a time, newest first, after the row whose
//   "cursor" is sent with "action" "2"; filtered by "status" ("20" open, "30" completed, "0" or
//   empty all), "catbigk", "catk" and "adcode" (a city, a province, or blank for all). The
//   type kEmptyCatbigk has no transfers.
// - "/shuai2/detail" {"orderid"}: the detail as the asker sees it ("isjie", "jcancel", "step");
//   an unknown id is refused with "转单不存在".
// - "/shuai2/qiang" {"orderid"}: takes an open transfer; one's own, one already taken by the
//   asker and one not open are refused.
// - "/shuai2/cancel" {"orderid"}: the asker gives up a take.
// - "/shuai2/publish" {"catbigk", "catk", "i_money", "adcode", "agetypeid", "p_m", "zx",
//   "is_nm", "content"}: a new transfer by the asker, open at once; a missing field is refused.
// - "/shuai2/edit" {"orderid", "content"}: the asker's own open transfer gets a new description.
// - "/shuai2/juserinfo" {"orderid"}: the takers of the asker's own transfer, step "10" taken,
//   "20" given up, "30" the one it was completed with. kTakenTransfer has three, one given up.
// - "/shuai2/complete" {"orderid", "userid"}: completes the asker's own open transfer with one
//   of its takers.
// - "/shuai2/mypublish", "/shuai2/mylist": the asker's own transfers and the transfers the
//   asker took, paged like the market, "statusname" by the asker's side ("等待接单", "交易中",
//   "自己已取消", "已完结"...). The demo consultant has more than six of each; a new user none.
// - "/shuai/save" {"orderid", "orgtype"}: the taker's organisation ("1" to "4", "6").
class DemoTransfers : public DemoModule {
public:
    static constexpr int kTransferCount = 22;
    static inline const QString kUnknownMessage = QStringLiteral("转单不存在");
    static inline const QString kOwnMessage = QStringLiteral("不能接自己发布的转单");
    static inline const QString kTakenMessage = QStringLiteral("您已接过此单");
    static inline const QString kClosedMessage = QStringLiteral("该转单当前不可接");
    static inline const QString kEmptyCatbigk = QStringLiteral("guoqiao");
    static inline const QString kTakenTransfer = QStringLiteral("5002");
    static inline const QString kNotTakerMessage = QStringLiteral("该用户没有接这一单");
    static inline const QString kNotOwnMessage = QStringLiteral("只能修改自己待接单的转单");

    DemoTransfers();

    QString name() const override { return QStringLiteral("transfers"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override { service_ = &service; }

    // The market as it stands, newest first (list rows without the asker's fields).
    QList<QJsonObject> transfers() const;
    // The rows "/shuai2/index" finds for these filters, before paging.
    QList<QJsonObject> filtered(const QString& status, const QString& catbigk, const QString& catk,
                                const QString& adcode) const;
    // Tests: the demo consultant's (13800138000) user id, once the accounts exist.
    QString demoUserId() const;

private:
    struct Take {
        bool cancelled = false;
        qint64 otime = 0;
        QString orgtype;
    };
    Response index(const RecordedRequest& request) const;
    Response detail(const RecordedRequest& request) const;
    Response qiang(const RecordedRequest& request);
    Response cancel(const RecordedRequest& request);
    Response publish(const RecordedRequest& request);
    Response takers(const RecordedRequest& request) const;
    Response mine(const RecordedRequest& request, bool published);
    Response saveOrganisation(const RecordedRequest& request);
    void seedDemoTakes();
    QJsonObject ownRow(const QJsonObject& record, bool published, const QString& asker) const;
    Response complete(const RecordedRequest& request);
    QString takerName(const QString& userId) const;
    Response edit(const RecordedRequest& request);
    QJsonObject row(const QJsonObject& record) const;
    QString publisherId(const QJsonObject& record) const;
    qsizetype find(const QString& orderid) const;

    DemoService* service_ = nullptr;
    QList<QJsonObject> records_;                  // newest first
    QHash<QString, QHash<QString, Take>> takes_;  // orderid -> taker -> take
    QList<QJsonObject> withdrawn_;                // the demo consultant's cancelled transfers
    bool demoTakesSeeded_ = false;
};

}  // namespace sandbox
