#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "core/RequestHandle.h"

class QObject;

namespace messages {

// The group and friend requests of the IM data source. They speak their own reply format (a
// JSON object with "code" and "result", served as "text/html") beside the service's main road
// (core::Global): no envelope, no device or user header fields, no "citycode". Paths are
// relative to the API base ("friends" is requested at the base address followed by "friends").
//
// A request carries the cookie kept under "UserCookies" (core::SessionDefaults, a secret) as its
// "Cookie" header; a successful POST replaces that cookie with the one its reply sets, or removes
// it when the reply sets none. A request ends after 60 seconds of platform-clock time as a
// failure. Parameters are form-encoded: a POST's as its body, a GET's as its query.
//
// Every request belongs to its receiver, as with core::Global: when the receiver is destroyed the
// request is aborted and neither block runs (a null receiver binds it to nothing). Either block
// may be empty; at most one runs, on the GUI thread.
class AFHttpTool {
public:
    enum RequestMethodType : int {
        RequestMethodTypePost = 1,
        RequestMethodTypeGet = 2,
    };

    // The reply: a JSON object (or array) served as "text/html".
    using Success = std::function<void(const QJsonValue& response)>;
    // Why it failed (the transport's text, a content type other than "text/html", a body that is
    // not JSON or the time-out); never holds the address or the parameters.
    using Failure = std::function<void(const QString& error)>;

    // However the reply keeps moving, a request ends after this long.
    static constexpr int kDeadlineMs = 60000;
    // The only content type a reply is accepted in.
    static const QByteArray kAcceptedContentType;

    // methodType 1 POSTs params as a form body, 2 GETs with them as the query; any other sends
    // nothing and calls nothing (the handle is empty).
    static core::RequestHandle requestWihtMethod(int methodType, const QString& url,
                                                 const QVariantMap& params, const QObject* receiver,
                                                 Success success, Failure failure);

    static core::RequestHandle loginWithEmail(const QString& email, const QString& password,
                                              int env, const QObject* receiver, Success success,
                                              Failure failure);
    static core::RequestHandle registerWithEmail(const QString& email, const QString& mobile,
                                                 const QString& userName, const QString& password,
                                                 const QObject* receiver, Success success,
                                                 Failure failure);
    static core::RequestHandle getTokenSuccess(const QObject* receiver, Success success,
                                               Failure failure);
    static core::RequestHandle getFriendsSuccess(const QObject* receiver, Success success,
                                                 Failure failure);
    static core::RequestHandle getAllGroupsSuccess(const QObject* receiver, Success success,
                                                   Failure failure);
    static core::RequestHandle getMyGroupsSuccess(const QObject* receiver, Success success,
                                                  Failure failure);
    static core::RequestHandle getGroupByID(const QString& groupId, const QObject* receiver,
                                            Success success, Failure failure);
    static core::RequestHandle createGroupWithName(const QString& name, const QObject* receiver,
                                                   Success success, Failure failure);
    static core::RequestHandle joinGroupByID(int groupId, const QObject* receiver, Success success,
                                             Failure failure);
    static core::RequestHandle quitGroupByID(int groupId, const QObject* receiver, Success success,
                                             Failure failure);
    static core::RequestHandle updateGroupByID(int groupId, const QString& groupName,
                                               const QString& groupIntroduce,
                                               const QObject* receiver, Success success,
                                               Failure failure);
    static core::RequestHandle getFriendListFromServerSuccess(const QObject* receiver,
                                                              Success success, Failure failure);
    static core::RequestHandle searchFriendListByEmail(const QString& email,
                                                       const QObject* receiver, Success success,
                                                       Failure failure);
    static core::RequestHandle searchFriendListByName(const QString& name, const QObject* receiver,
                                                      Success success, Failure failure);
    // "message" is the IM kit's friend-request text; ours has none, so it goes out empty.
    static core::RequestHandle requestFriend(const QString& userId, const QObject* receiver,
                                             Success success, Failure failure);
    static core::RequestHandle processRequestFriend(const QString& userId, bool isAccess,
                                                    const QObject* receiver, Success success,
                                                    Failure failure);
    static core::RequestHandle deleteFriend(const QString& userId, const QObject* receiver,
                                            Success success, Failure failure);
    static core::RequestHandle getUserById(const QString& userId, const QObject* receiver,
                                           Success success, Failure failure);
    static core::RequestHandle updateName(const QString& userName, const QObject* receiver,
                                          Success success, Failure failure);

    // The form encoding of params: keys and values as UTF-8, every reserved character
    // percent-encoded ("+" as %2B, "&" as %26), numbers as their decimal text.
    static QByteArray formEncode(const QVariantMap& params);

private:
    static core::RequestHandle send(int methodType, const QString& url, const QVariantMap& params,
                                    const QObject* receiver, Success success, Failure failure);
};

}  // namespace messages
