#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

class DemoAccounts;
class DemoService;

// Property valuations in demo mode, per user. "/assess/getcitys" lists the cities where
// valuations are offered, each with its districts (codes of the city tables). "/assess/add"
// takes a request by address ("atype" "1": "provinceid", "citycode", "address", "area",
// "nature", "purpose", "floor") or by certificate photos ("atype" "2": "imgs", one to four
// addresses this service handed out for uploads, joined by ","), with the optional "zonename"
// and "remarks", and keeps it as running ("1", "评估中"). "/assess/edt" ("acode") corrects one's
// own failed request and runs it again. "/assess/list" pages one's records ("searchstatus" "",
// "assessing", "assessed", "assessfaild"; "cursor", "size", "action"), "/assess/detail" gives a
// record with its steps ("proccess", "offlineproccess"), "/assess/del" deletes one's own finished
// or failed record. Anything else is refused with a message; signed out, -1.
class DemoValuation : public DemoModule {
public:
    static inline const QString kPhotoPath = QStringLiteral("/static/valuation/cert%1.png");
    static constexpr int kPhotoCount = 6;
    static constexpr int kDemoRecordCount = 24;  // the demo consultant's records

    QString name() const override { return QStringLiteral("valuation"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override;

    // The cities "/assess/getcitys" answers (the reply's "list").
    static QJsonArray cities();
    // The user's records, newest first (the stored form: the detail's keys and the row's).
    QList<QJsonObject> records(const QString& userId) const { return records_.value(userId); }
    // A record's status from now on ("1" ... "6"), with its outcome for "6" and "3" / "5".
    void setStatus(const QString& userId, const QString& acode, const QString& status);

private:
    Response getCitys(const RecordedRequest& request);
    Response add(const RecordedRequest& request);
    Response edit(const RecordedRequest& request);
    Response list(const RecordedRequest& request);
    Response detail(const RecordedRequest& request);
    Response remove(const RecordedRequest& request);
    Response photo(const RecordedRequest& request);
    // Checks the request's fields for its kind into record; an error message or "".
    QString fill(const RecordedRequest& request, const QString& atype, QJsonObject* record) const;
    QJsonObject newRecord(const QString& atype);
    // The record as replies give it: its demo photos and page as full addresses.
    QJsonObject served(QJsonObject record) const;
    void seed(const QString& userId);
    QString base() const;
    int indexOf(const QString& userId, const QString& acode) const;

    DemoService* service_ = nullptr;
    DemoAccounts* accounts_ = nullptr;
    QHash<QString, QList<QJsonObject>> records_;  // user -> records, newest first
    int nextCode_ = 20001;
    int nextCursor_ = 5000;
};

}  // namespace sandbox
