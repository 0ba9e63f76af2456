/*
 * Plays a small social service of friends, groups, profiles and email accounts, held in memory on
 * top of the demo's user accounts. handle maps the path to a method, and for a POST it first
 * settles the session id that the method may use and afterwards sends it back as a cookie. Friends
 * and joined groups are single lists shared by all callers; the session matters for the login
 * token, the nickname change and the creator of a group. attach has to come first, because it
 * supplies the accounts and seeds the tables.
 */
#include "sandbox/lib/DemoIMGroups.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkCookie>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

const QString DemoIMGroups::kDemoEmail = QStringLiteral("demo@example.com");
const QString DemoIMGroups::kDemoPassword = QStringLiteral("demo123");
// handle writes the cookie under this name and sessionOf looks for it, so both must use the
// constant.
const QByteArray DemoIMGroups::kSessionCookie = QByteArrayLiteral("imsession");

namespace {

using IMGroupsMethod = Response (DemoIMGroups::*)(const RecordedRequest&);

// The body is JSON although the content type says text/html.
Response imReply(const QJsonObject& object) {
    return Response::raw(QJsonDocument(object).toJson(QJsonDocument::Compact), "text/html");
}

// Called without a value, it still sends "result", as an empty string, so the key is there in each
// success.
Response imSuccess(const QJsonValue& result = QString()) {
    return imReply(QJsonObject{{QStringLiteral("code"), 200}, {QStringLiteral("result"), result}});
}

// The refusal code travels in the JSON body; no HTTP status is passed on.
Response imRefused(int code, const QString& message) {
    return imReply(
        QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}});
}

// Registration, seeding and login all go through this, so stored and offered passwords are
// compared as SHA-256 digests of their UTF-8 bytes.
QByteArray passwordHash(const QString& password) {
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

}  // namespace

// Keep this list in step with the table in handle: a path that is only here is answered with 404.
QStringList DemoIMGroups::paths() const {
    return {QStringLiteral("/friends"),
            QStringLiteral("/get_all_group"),
            QStringLiteral("/get_my_group"),
            QStringLiteral("/get_group"),
            QStringLiteral("/get_friend"),
            QStringLiteral("/profile"),
            QStringLiteral("/join_group"),
            QStringLiteral("/quit_group"),
            QStringLiteral("/update_group"),
            QStringLiteral("/create_group"),
            QStringLiteral("/seach_email"),
            QStringLiteral("/seach_name"),
            QStringLiteral("/request_friend"),
            QStringLiteral("/process_request_friend"),
            QStringLiteral("/delete_friend"),
            QStringLiteral("/update_profile"),
            QStringLiteral("/token"),
            QStringLiteral("/reg"),
            QStringLiteral("/email_login_token")};
}

// Call it once: seeding appends to the friends list, so a second call would list the same friends
// again. The accounts stay the service's; only their address is kept.
void DemoIMGroups::attach(DemoService& service) {
    accounts_ = &service.accounts();
    seed();
}

// Fills the tables around the demo user. A mobile number without an account gives an empty id and
// is passed over, so the seed fits whichever accounts exist when it runs.
void DemoIMGroups::seed() {
    const QString demo = accounts_->userIdForMobile(DemoAccounts::kDemoMobile);
    for (const QString& mobile : {DemoAccounts::kDemoMobile, DemoAccounts::kDemoNewUserMobile,
                                  DemoAccounts::kDemoUnboundMobile}) {
        const QString id = accounts_->userIdForMobile(mobile);
        if (!id.isEmpty()) {
            // Status 1 is an accepted friend and 0 a request still waiting.
            friends_.append({id, 1});
            emails_.insert(mobile + QStringLiteral("@example.com"), id);
        }
    }
    // This gives the demo user a second address beside the one made from the mobile number;
    // emailOf and searchName allow for that.
    emails_.insert(kDemoEmail, demo);
    // Only this user starts with a password, so emailLogin refuses the other seeded addresses.
    passwords_.insert(demo, passwordHash(kDemoPassword));
    // The partners, when that module made them: two friends and a request not yet accepted.
    for (const auto& [mobile, status] :
         {std::pair{QStringLiteral("13700000013"), 1}, std::pair{QStringLiteral("13700000014"), 1},
          std::pair{QStringLiteral("13700000001"), 0}}) {
        const QString id = accounts_->userIdForMobile(mobile);
        if (!id.isEmpty()) {
            friends_.append({id, status});
            emails_.insert(mobile + QStringLiteral("@example.com"), id);
        }
    }
    // Each row holds id, name, introduction, member count, member limit, creator and creation
    // time. Ids 1 to 4 are taken here, so nextGroupId_ has to start above 4 to keep ids unique.
    groups_ = {
        {1, QStringLiteral("贷款顾问交流群"), QStringLiteral("分享产品政策与签单经验"), 12, 500,
         demo, QStringLiteral("2016-05-03 10:12:00")},
        {2, QStringLiteral("房产抵押业务群"), QStringLiteral("房产抵押贷款的审批、评估与放款"), 8,
         200, demo, QStringLiteral("2016-06-18 15:40:00")},
        {3, QStringLiteral("北京同城顾问"), QString(), 5, 100, demo,
         QStringLiteral("2016-07-01 09:00:00")},
        {4, QStringLiteral("新手答疑群"), QStringLiteral("新入行顾问的问题都可以在这里问"), 20, 500,
         demo, QStringLiteral("2016-08-22 20:30:00")},
    };
    joined_ = {1, 3};
}

// Runs in a fixed order: find the method, settle the session, call the method, set the cookie. The
// session has to be ready before the call because emailLogin stores the login under it.
Response DemoIMGroups::handle(const RecordedRequest& request) {
    static const QHash<QString, IMGroupsMethod> kMethods = {
        {QStringLiteral("/friends"), &DemoIMGroups::friendsList},
        {QStringLiteral("/get_all_group"), &DemoIMGroups::allGroups},
        {QStringLiteral("/get_my_group"), &DemoIMGroups::myGroups},
        {QStringLiteral("/get_group"), &DemoIMGroups::group},
        {QStringLiteral("/get_friend"), &DemoIMGroups::friendsList},
        {QStringLiteral("/profile"), &DemoIMGroups::profile},
        {QStringLiteral("/join_group"), &DemoIMGroups::joinGroup},
        {QStringLiteral("/quit_group"), &DemoIMGroups::quitGroup},
        {QStringLiteral("/update_group"), &DemoIMGroups::updateGroup},
        {QStringLiteral("/create_group"), &DemoIMGroups::createGroup},
        {QStringLiteral("/seach_email"), &DemoIMGroups::searchEmail},
        {QStringLiteral("/seach_name"), &DemoIMGroups::searchName},
        {QStringLiteral("/request_friend"), &DemoIMGroups::requestFriend},
        {QStringLiteral("/process_request_friend"), &DemoIMGroups::processRequestFriend},
        {QStringLiteral("/delete_friend"), &DemoIMGroups::deleteFriend},
        {QStringLiteral("/update_profile"), &DemoIMGroups::updateProfile},
        {QStringLiteral("/token"), &DemoIMGroups::token},
        {QStringLiteral("/reg"), &DemoIMGroups::registerUser},
        {QStringLiteral("/email_login_token"), &DemoIMGroups::emailLogin},
    };
    // An unknown path gives a null method pointer, which is refused below together with calls made
    // before attach.
    const IMGroupsMethod method = kMethods.value(request.path);
    if (!method || !accounts_) {
        return imRefused(404, QStringLiteral("未知接口"));
    }
    const bool post = request.method == "POST";
    if (post) {
        // A POST keeps the session its cookie names, or gets a new random one. The number is
        // written as 16 hex digits padded with zeros on the left, so abc becomes 0000000000000abc.
        // A GET does not touch currentSession_.
        currentSession_ = sessionOf(request);
        if (currentSession_.isEmpty()) {
            currentSession_ = QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                                  .rightJustified(16, '0');
        }
    }
    Response response = (this->*method)(request);
    if (post) {
        QNetworkCookie cookie(kSessionCookie, currentSession_);
        cookie.setPath(QStringLiteral("/"));
        cookie.setHttpOnly(true);
        response.headers.insert("Set-Cookie", cookie.toRawForm());
    }
    return response;
}

// Reads a POST's form or any other method's query, so each handler works with both.
QString DemoIMGroups::param(const RecordedRequest& request, const QString& key) {
    return request.method == "POST" ? request.formValue(key) : request.queryValue(key);
}

QByteArray DemoIMGroups::sessionOf(const RecordedRequest& request) {
    // parseCookies expects the Set-Cookie form, one cookie per line, where text after a semicolon
    // is an attribute. Turning "a=1; imsession=ff" into two lines makes the second pair a cookie
    // of its own.
    for (const QNetworkCookie& cookie :
         QNetworkCookie::parseCookies(request.header("cookie").replace("; ", "\n"))) {
        if (cookie.name() == kSessionCookie) {
            return cookie.value();
        }
    }
    return {};
}

// Finds the address by its user, preferring any other address over kDemoEmail. The demo user is
// therefore shown with the one made from the mobile number, and a user with no address gets an
// empty string.
QString DemoIMGroups::emailOf(const QString& userId) const {
    for (auto it = emails_.cbegin(); it != emails_.cend(); ++it) {
        if (it.value() == userId && it.key() != kDemoEmail) {
            return it.key();
        }
    }
    return emails_.key(userId);
}

// Builds the user as replies show it, reading name and portrait from the accounts each time so a
// changed nickname appears at once. The id is sent as a number, and an id that is not numeric
// becomes 0.
QJsonObject DemoIMGroups::userObject(const QString& userId, int status) const {
    const QJsonObject user = accounts_->user(userId);
    QJsonObject object{
        {QStringLiteral("id"), userId.toInt()},
        {QStringLiteral("username"), user.value(QStringLiteral("nickname")).toString()},
        {QStringLiteral("portrait"), user.value(QStringLiteral("avatar")).toString()},
        {QStringLiteral("email"), emailOf(userId)},
    };
    // A negative status means the friendship is not part of the reply, and the key is left out.
    if (status >= 0) {
        object.insert(QStringLiteral("status"), status);
    }
    return object;
}

// The member count and limit go out as strings while the id stays a number. An empty introduction
// is left out altogether, as for seeded group 3.
QJsonObject DemoIMGroups::groupObject(const Group& group) const {
    QJsonObject object{
        {QStringLiteral("id"), group.id},
        {QStringLiteral("name"), group.name},
        {QStringLiteral("portrait"), QString()},
        {QStringLiteral("number"), QString::number(group.number)},
        {QStringLiteral("max_number"), QString::number(group.maxNumber)},
        {QStringLiteral("create_user_id"), group.creatorId},
        {QStringLiteral("creat_datetime"), group.created},
    };
    if (!group.introduce.isEmpty()) {
        object.insert(QStringLiteral("introduce"), group.introduce);
    }
    return object;
}

// Compares ids as text, so "1" finds group 1 but "01" finds nothing. Callers must test for -1
// before using the index.
int DemoIMGroups::groupIndex(const QString& id) const {
    for (int i = 0; i < groups_.size(); ++i) {
        if (QString::number(groups_.at(i).id) == id) {
            return i;
        }
    }
    return -1;
}

// Finds waiting requests as well as accepted friends; callers that care look at the status.
int DemoIMGroups::friendIndex(const QString& userId) const {
    for (int i = 0; i < friends_.size(); ++i) {
        if (friends_.at(i).userId == userId) {
            return i;
        }
    }
    return -1;
}

Response DemoIMGroups::friendsList(const RecordedRequest&) {
    QJsonArray list;
    // Waiting requests are listed too, told apart by "status" 0.
    for (const Friend& f : std::as_const(friends_)) {
        list.append(userObject(f.userId, f.status));
    }
    return imSuccess(list);
}

Response DemoIMGroups::allGroups(const RecordedRequest&) {
    QJsonArray list;
    for (const Group& g : std::as_const(groups_)) {
        list.append(groupObject(g));
    }
    return imSuccess(list);
}

Response DemoIMGroups::myGroups(const RecordedRequest&) {
    QJsonArray list;
    for (const Group& g : std::as_const(groups_)) {
        // Filtering groups_ by the joined ids keeps the order of the full list.
        if (joined_.contains(g.id)) {
            list.append(groupObject(g));
        }
    }
    return imSuccess(list);
}

Response DemoIMGroups::group(const RecordedRequest& request) {
    const int index = groupIndex(param(request, QStringLiteral("id")));
    if (index < 0) {
        return imRefused(404, QStringLiteral("群组不存在"));
    }
    return imSuccess(groupObject(groups_.at(index)));
}

// Makes all its checks before changing anything, so a refused join leaves the group as it was. The
// joined set and the member count have to change together: joining seeded group 2 takes it from 8
// to 9.
Response DemoIMGroups::joinGroup(const RecordedRequest& request) {
    const int index = groupIndex(param(request, QStringLiteral("id")));
    if (index < 0) {
        return imRefused(404, QStringLiteral("群组不存在"));
    }
    Group& g = groups_[index];
    if (joined_.contains(g.id)) {
        return imRefused(400, QStringLiteral("已在群中"));
    }
    // A group of 100 takes a member at 99 and refuses at 100.
    if (g.number >= g.maxNumber) {
        return imRefused(400, QStringLiteral("群已满"));
    }
    joined_.insert(g.id);
    ++g.number;
    return imSuccess();
}

Response DemoIMGroups::quitGroup(const RecordedRequest& request) {
    const int index = groupIndex(param(request, QStringLiteral("id")));
    // The index is tested first because at() must not be called with -1. An unknown group and one
    // not joined get the same answer.
    if (index < 0 || !joined_.contains(groups_.at(index).id)) {
        return imRefused(400, QStringLiteral("不在群中"));
    }
    Group& g = groups_[index];
    joined_.remove(g.id);
    // The count stops at zero. A group whose last member leaves stays in the list.
    g.number = qMax(0, g.number - 1);
    return imSuccess();
}

Response DemoIMGroups::updateGroup(const RecordedRequest& request) {
    const int index = groupIndex(param(request, QStringLiteral("id")));
    const QString name = param(request, QStringLiteral("name")).trimmed();
    if (index < 0) {
        return imRefused(404, QStringLiteral("群组不存在"));
    }
    if (name.isEmpty()) {
        return imRefused(400, QStringLiteral("群名称不能为空"));
    }
    // Name and introduction are cut to 30 and 200 characters rather than refused. An empty
    // introduction is allowed and replaces the old one, after which groupObject leaves the key
    // out.
    groups_[index].name = name.left(30);
    groups_[index].introduce = param(request, QStringLiteral("introduce")).left(200);
    return imSuccess();
}

Response DemoIMGroups::createGroup(const RecordedRequest& request) {
    const QString name = param(request, QStringLiteral("name")).trimmed();
    if (name.isEmpty()) {
        return imRefused(400, QStringLiteral("群名称不能为空"));
    }
    // A session without a login creates the group in the demo user's name.
    const QString creator =
        sessions_.value(currentSession_, accounts_->userIdForMobile(DemoAccounts::kDemoMobile));
    // The group starts with a count of 1 for its creator and is added to the joined set below, so
    // the two agree from the start.
    Group g{nextGroupId_++,
            name.left(30),
            QString(),
            1,
            500,
            creator,
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
    groups_.append(g);
    joined_.insert(g.id);
    return imSuccess(QJsonObject{{QStringLiteral("id"), g.id}});
}

Response DemoIMGroups::searchEmail(const RecordedRequest& request) {
    // The address has to match exactly, apart from spaces around it; an unknown one gives an empty
    // id.
    const QString userId = emails_.value(param(request, QStringLiteral("email")).trimmed());
    if (userId.isEmpty()) {
        return imRefused(404, QStringLiteral("用户不存在"));
    }
    return imSuccess(userObject(userId));
}

Response DemoIMGroups::searchName(const RecordedRequest& request) {
    const QString name = param(request, QStringLiteral("username")).trimmed();
    QJsonArray list;
    // Every string contains the empty string, so without this test an empty search would return
    // all users.
    if (!name.isEmpty()) {
        for (const QString& userId : emails_) {
            const QString nickname =
                accounts_->user(userId).value(QStringLiteral("nickname")).toString();
            const QJsonObject user = userObject(userId);
            // The loop runs over addresses, not users, so the demo user with two addresses comes
            // up twice. Both passes build the same object, and the contains test drops the second.
            if (nickname.contains(name) && !list.contains(user)) {
                list.append(user);
            }
        }
    }
    return imSuccess(list);
}

Response DemoIMGroups::requestFriend(const RecordedRequest& request) {
    const QString userId = param(request, QStringLiteral("id"));
    if (accounts_->user(userId).isEmpty()) {
        return imRefused(404, QStringLiteral("用户不存在"));
    }
    // Asking again succeeds without a second entry and leaves an accepted friend accepted.
    if (friendIndex(userId) < 0) {
        friends_.append({userId, 0});
    }
    return imSuccess();
}

Response DemoIMGroups::processRequestFriend(const RecordedRequest& request) {
    const int index = friendIndex(param(request, QStringLiteral("id")));
    // Only a waiting request can be answered, so an accepted friend cannot be dropped through this
    // path; deleteFriend does that.
    if (index < 0 || friends_.at(index).status == 1) {
        return imRefused(400, QStringLiteral("没有待处理的好友请求"));
    }
    if (param(request, QStringLiteral("is_access")) == QLatin1String("1")) {
        // Accepting turns status 0 into 1. Any "is_access" other than "1", a missing one included,
        // declines and removes the request, after which it can be made again.
        friends_[index].status = 1;
    } else {
        friends_.removeAt(index);
    }
    return imSuccess();
}

// Removes the entry whatever its status, so it also withdraws a waiting request.
Response DemoIMGroups::deleteFriend(const RecordedRequest& request) {
    const int index = friendIndex(param(request, QStringLiteral("id")));
    if (index < 0) {
        return imRefused(404, QStringLiteral("不是好友"));
    }
    friends_.removeAt(index);
    return imSuccess();
}

Response DemoIMGroups::profile(const RecordedRequest& request) {
    const QString userId = param(request, QStringLiteral("id"));
    // An account that comes back empty counts as unknown, as in requestFriend.
    if (userId.isEmpty() || accounts_->user(userId).isEmpty()) {
        return imRefused(404, QStringLiteral("用户不存在"));
    }
    return imSuccess(userObject(userId));
}

// Changes the nickname of the user logged in under the current session, which handle settles for a
// POST. The login is checked before the name, so a signed-out caller gets 401 even with an empty
// name. The new name goes to the shared accounts, cut to 20 characters.
Response DemoIMGroups::updateProfile(const RecordedRequest& request) {
    const QString name = param(request, QStringLiteral("username")).trimmed();
    const QString userId = sessions_.value(currentSession_);
    if (userId.isEmpty()) {
        return imRefused(401, QStringLiteral("请先登录"));
    }
    if (name.isEmpty()) {
        return imRefused(400, QStringLiteral("昵称不能为空"));
    }
    accounts_->setUserField(userId, QStringLiteral("nickname"), name.left(20));
    return imSuccess();
}

Response DemoIMGroups::token(const RecordedRequest& request) {
    // Reads the cookie directly because currentSession_ is renewed only by a POST, and this path
    // may be asked with a GET.
    const QString userId = sessions_.value(sessionOf(request));
    if (userId.isEmpty()) {
        return imRefused(401, QStringLiteral("请先登录"));
    }
    return imSuccess(
        QJsonObject{{QStringLiteral("userId"), userId},
                    {QStringLiteral("token"), QStringLiteral("demo-token-") + userId}});
}

// Creates an account with an email address and a password. It does not log the user in: no session
// is stored, so emailLogin has to follow.
Response DemoIMGroups::registerUser(const RecordedRequest& request) {
    const QString email = param(request, QStringLiteral("email")).trimmed();
    const QString mobile = param(request, QStringLiteral("mobile")).trimmed();
    const QString name = param(request, QStringLiteral("username")).trimmed();
    const QString password = param(request, QStringLiteral("password"));
    // Accepts 11 digits starting with 1.
    static const QRegularExpression kMobile(QStringLiteral("^1\\d{10}$"));
    // The password is not trimmed, so spaces in it count towards the six characters and are needed
    // again at login.
    if (!email.contains(QLatin1Char('@')) || !kMobile.match(mobile).hasMatch() || name.isEmpty() ||
        password.size() < 6) {
        return imRefused(400, QStringLiteral("注册信息不完整"));
    }
    // Both the address and the mobile number must be free. Testing them before addUser means a
    // refused registration leaves no half-made account.
    if (emails_.contains(email) || !accounts_->userIdForMobile(mobile).isEmpty()) {
        return imRefused(400, QStringLiteral("该账号已注册"));
    }
    const QString userId =
        accounts_->addUser(mobile, QJsonObject{{QStringLiteral("nickname"), name.left(20)}});
    // The address leads to the user id and the id to the password digest; emailLogin needs both
    // entries.
    emails_.insert(email, userId);
    passwords_.insert(userId, passwordHash(password));
    return imSuccess(QJsonObject{{QStringLiteral("id"), userId.toInt()}});
}

Response DemoIMGroups::emailLogin(const RecordedRequest& request) {
    const QString userId = emails_.value(param(request, QStringLiteral("email")).trimmed());
    // An unknown address, a user without a password and a wrong password all get the same answer.
    if (userId.isEmpty() || !passwords_.contains(userId) ||
        passwords_.value(userId) != passwordHash(param(request, QStringLiteral("password")))) {
        return imRefused(403, QStringLiteral("邮箱或密码错误"));
    }
    // Ties the session to the user. handle then sends this id back as the cookie, which is how
    // token and updateProfile recognise the caller later. Another login in the same session
    // replaces the user.
    sessions_.insert(currentSession_, userId);
    const QJsonObject user = accounts_->user(userId);
    // The token has the same form as the one token gives, so both paths agree for a user. The id
    // is text here, while registerUser sends it as a number.
    return imSuccess(
        QJsonObject{{QStringLiteral("id"), userId},
                    {QStringLiteral("token"), QStringLiteral("demo-token-") + userId},
                    {QStringLiteral("username"), user.value(QStringLiteral("nickname")).toString()},
                    {QStringLiteral("portrait"), user.value(QStringLiteral("avatar")).toString()}});
}

}  // namespace sandbox
