#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

class DemoAccounts;

// The IM groups and friends of the demo service, in that service's own reply format: every reply
// is served as "text/html", a JSON object {"code": 200, "result": ...} on success and another
// "code" with a "message" otherwise. The paths hang under the API base ("/friends",
// "/get_all_group" ...). A POST's reply sets the cookie "imsession"; "/email_login_token" ties
// that session to a user, "/token" reads it back.
//
// Friends are the demo accounts (DemoAccounts) and, when the partners are there, 马超 and 朱琳
// (status 1) and 李明 (status 0: a request not yet accepted). Four groups, of which "1" and "3"
// are joined. The state is shared by every client of the service.
class DemoIMGroups : public DemoModule {
public:
    // The e-mail sign-in of the demo consultant (DemoAccounts::kDemoMobile).
    static const QString kDemoEmail;
    static const QString kDemoPassword;
    static const QByteArray kSessionCookie;  // "imsession"

    QString name() const override { return QStringLiteral("imgroups"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override;

    struct Group {
        int id = 0;
        QString name;
        QString introduce;  // empty: the key is left out of replies
        int number = 0;
        int maxNumber = 0;
        QString creatorId;
        QString created;
    };
    struct Friend {
        QString userId;
        int status = 1;  // 1 a friend, 0 a request not yet accepted
    };

    QList<Group> groups() const { return groups_; }
    QSet<int> joined() const { return joined_; }
    QList<Friend> friends() const { return friends_; }

private:
    Response friendsList(const RecordedRequest& request);
    Response allGroups(const RecordedRequest& request);
    Response myGroups(const RecordedRequest& request);
    Response group(const RecordedRequest& request);
    Response joinGroup(const RecordedRequest& request);
    Response quitGroup(const RecordedRequest& request);
    Response updateGroup(const RecordedRequest& request);
    Response createGroup(const RecordedRequest& request);
    Response searchEmail(const RecordedRequest& request);
    Response searchName(const RecordedRequest& request);
    Response requestFriend(const RecordedRequest& request);
    Response processRequestFriend(const RecordedRequest& request);
    Response deleteFriend(const RecordedRequest& request);
    Response profile(const RecordedRequest& request);
    Response updateProfile(const RecordedRequest& request);
    Response token(const RecordedRequest& request);
    Response registerUser(const RecordedRequest& request);
    Response emailLogin(const RecordedRequest& request);

    void seed();
    QJsonObject userObject(const QString& userId, int status = -1) const;
    QJsonObject groupObject(const Group& group) const;
    int groupIndex(const QString& id) const;
    int friendIndex(const QString& userId) const;
    QString emailOf(const QString& userId) const;
    // The value of a parameter: the form body's for a POST, the query's for anything else.
    static QString param(const RecordedRequest& request, const QString& key);
    static QByteArray sessionOf(const RecordedRequest& request);

    DemoAccounts* accounts_ = nullptr;
    QList<Group> groups_;
    QSet<int> joined_;
    QList<Friend> friends_;
    QHash<QString, QString> emails_;        // e-mail -> userid
    QHash<QString, QByteArray> passwords_;  // userid -> SHA-256 of the password
    QHash<QByteArray, QString> sessions_;   // cookie value -> userid
    int nextGroupId_ = 5;
    QByteArray currentSession_;  // the session of the POST being answered
};

}  // namespace sandbox
