#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

class DemoAccounts;
class DemoService;

// The consultants' offline activities of the demo service, with state shared by every
// application against it: who organised each, who joined, its status, review and description.
// Every activity keeps one start time ("cdate", and "frienddate" shown from it): a published
// or edited one the minute it was given; a built-in one its place against the module's clock
// (real time unless a test sets one) when the service took the module, so the demo's
// activities are upcoming or under way whenever it starts. Joining closes an hour after the
// start.
//
// - "/activity/detail" {"aid"}: the record as the asker sees it ("promoter" "2" for the
//   organiser, "ispi" "1" while the asker may join), the organiser in "userinfo", the first
//   kDetailPeople people in "list", "share"; an unknown id is refused.
// - "/activity/pidetail" {"aid", "cursor", "size"}: the people, the organiser first, after the
//   entry whose "cursor" is sent; "pnum".
// - "/activity/pi" {"aid", "ishowmobile"}, "/activity/cancle" {"aid"}: join and leave; joining
//   twice, joining one's own, a closed or full activity, leaving one not joined and leaving one
//   no longer open (called off by its organiser, expired) are refused.
// - "/activity/new" {"cursor", "size", "citycode", "category", "moneytype"}: what passed the
//   review, six a page after the row whose "cursor" is sent; "/activity/my" adds "type" ("0"
//   joined or organised, "1" joined, "2" organised); "/activity/focus": one banner per target.
// - "/activity/create": the nine values checked; the activity joins the asker's published ones
//   awaiting review ("verifystatus" "5"); setReview() is the review's outcome, which the demo
//   page /demo/activities decides too (POST /demo/activities/decide?aid=..&result=10|1).
// - "/activity/creatorcancle" {"aid"}, "/activity/modify" {"aid", "content", "cdate"}: the
//   organiser cancels or edits (each value given is changed, "cdate" checked as in a
//   creation); anybody else is refused.
class DemoActivities : public DemoModule {
public:
    static constexpr int kDetailPeople = 5;
    static constexpr int kPeoplePool = 30;
    static inline const QString kUnknownMessage = QStringLiteral("活动不存在");
    static inline const QString kJoinedMessage = QStringLiteral("您已报名本活动");
    static inline const QString kOwnMessage = QStringLiteral("不能报名自己发起的活动");
    static inline const QString kClosedMessage = QStringLiteral("本活动已结束报名");
    static inline const QString kFullMessage = QStringLiteral("报名人数已满");
    static inline const QString kNotJoinedMessage = QStringLiteral("您没有报名本活动");
    static inline const QString kNotOrganiserMessage = QStringLiteral("只能操作自己发起的活动");
    static inline const QString kTimeMessage = QStringLiteral("活动时间不正确");
    // The seeded activities the demo and the tests name.
    static inline const QString kManyPeople = QStringLiteral("11");     // 25 people, not joined
    static inline const QString kJoined = QStringLiteral("12");         // joined by the demo user
    static inline const QString kOwnOpen = QStringLiteral("13");        // the demo user's, passed
    static inline const QString kExpired = QStringLiteral("14");        // status "15"
    static inline const QString kCancelled = QStringLiteral("15");      // status "20"
    static inline const QString kOwnFailed = QStringLiteral("16");      // review "1"
    static inline const QString kOwnPending = QStringLiteral("17");     // review "5"
    static inline const QString kOwnPendingOld = QStringLiteral("18");  // review "5", "isedit"
    static inline const QString kOwnReviewing = QStringLiteral("19");   // review "8"
    static inline const QString kUnderWay = QStringLiteral("20");       // began 30 min ago, joined
    static inline const QString kOwnUnderWay = QStringLiteral("21");    // the demo user's, began
    static inline const QString kLongText = QStringLiteral("22");       // a long description, AA制

    DemoActivities();

    QString name() const override { return QStringLiteral("activities"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override;

    // Tests: the clock (milliseconds since 1970) the built-in activities are placed against
    // when the service takes the module (so set it before), and that creations, edits and
    // joining are judged by.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    // The record as the service keeps it (without the asker's fields); empty when unknown.
    QJsonObject activity(const QString& aid) const;
    // The people of an activity, the organiser first (user ids).
    QStringList people(const QString& aid) const;
    QString demoUserId() const;
    // The review's outcome for an activity ("1" failed, "10" passed), and those waiting ("5").
    void setReview(const QString& aid, const QString& verifystatus);
    QStringList pendingReview() const;

private:
    struct Activity {
        QJsonObject fields;    // everything but the people and the times
        QDateTime start;       // whole seconds; whole minutes when published or edited
        qint64 published = 0;  // "ctime", milliseconds since 1970
        QString organiser;
        QStringList joined;  // without the organiser
    };
    Response detail(const RecordedRequest& request) const;
    Response peopleList(const RecordedRequest& request) const;
    Response join(const RecordedRequest& request);
    Response leave(const RecordedRequest& request);
    Response creatorCancel(const RecordedRequest& request);
    Response modify(const RecordedRequest& request);
    Response newList(const RecordedRequest& request) const;
    Response myList(const RecordedRequest& request) const;
    Response focus() const;
    Response create(const RecordedRequest& request);
    Response desk() const;
    Response decide(const RecordedRequest& request);
    Response page(const QList<QJsonObject>& rows, const RecordedRequest& request) const;
    QList<QJsonObject> listed(const QString& citycode, const QString& category,
                              const QString& moneytype, const QString& asker) const;
    QJsonObject record(const Activity& a, const QString& asker) const;
    // A start as a creation or an edit sends it ("yyyy-MM-dd HH:mm"), or invalid when it is not
    // one or already past.
    QDateTime startFrom(const QString& cdate) const;
    QJsonObject person(const QString& userId, int index) const;
    Activity* find(const QString& aid);
    const Activity* find(const QString& aid) const;
    QString asker(const RecordedRequest& request) const;
    QString base() const;

    DemoService* service_ = nullptr;
    DemoAccounts* accounts_ = nullptr;
    std::function<qint64()> clock_;
    QList<Activity> activities_;
    QStringList pool_;  // the demo people's user ids
    int nextAid_ = 101;
};

}  // namespace sandbox
