/*
 * Sends form requests and hands their JSON replies to callbacks. The named methods choose only a
 * path, a verb and the parameters; they go through send(), which waits for the request gate, adds
 * the stored cookie, builds the query or the body and watches the reply. replyError() then decides
 * between failure and success, and a successful POST may replace the cookie that later requests
 * carry. Callbacks are skipped once a receiver that was given has been destroyed.
 */
#include "messages/AFHttpTool.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

#include "core/ApiRequest.h"
#include "core/GuardedCall.h"
#include "core/RequestGate.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"

Q_LOGGING_CATEGORY(lcIMRequests, "broker.im.requests")

namespace messages {

namespace {

// Whoever a request was sent for; a bound one that has gone hears nothing.
struct IMRequestReceiver {
    // Turns null when the object is destroyed, which by itself looks the same as never having had
    // a receiver. bound keeps the two apart: without a receiver the callbacks still run.
    QPointer<const QObject> object;
    bool bound = false;
    explicit IMRequestReceiver(const QObject* o) : object(o), bound(o != nullptr) {}
    bool alive() const { return !bound || !object.isNull(); }
};

QString formText(const QVariant& value) {
    // QVariant would write a bool as "true" or "false", while the form carries "1" and "0". Other
    // values keep their usual text, so the int 12 becomes "12".
    if (value.metaType().id() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    }
    return value.toString();
}

// The media type of a Content-Type field, without its parameters ("text/html; charset=utf-8"
// is "text/html").
QByteArray mediaType(const QByteArray& contentType) {
    const qsizetype semicolon = contentType.indexOf(';');
    // Trimmed and in lower case, so "Text/HTML ; charset=utf-8" still equals "text/html" in the
    // exact comparison of replyError().
    return (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

// The cookies a reply sets, as a Cookie header sends them back: "name=value" pairs joined by
// "; ", without the attributes (path, expiry...). Several Set-Cookie fields arrive joined by
// line breaks; none of those may reach a header we send.
QByteArray cookiesToSendBack(const QByteArray& setCookie) {
    QList<QByteArray> pairs;
    // For example "sid=a1; path=/" and "lang=en; HttpOnly" on two lines become "sid=a1; lang=en".
    for (const QNetworkCookie& cookie : QNetworkCookie::parseCookies(setCookie)) {
        if (!cookie.name().isEmpty()) {
            pairs.append(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
        }
    }
    return pairs.join("; ");
}

// An empty string means the reply can be used. The checks go from the transport to the media type
// to the document, so a reply of the wrong type is reported as such even when its body is JSON.
QString replyError(const core::ApiReply& result) {
    if (result.outcome == core::ApiReply::Outcome::TransportError) {
        return result.errorText;
    }
    const QByteArray type = mediaType(result.header(QByteArrayLiteral("Content-Type")));
    if (type != AFHttpTool::kAcceptedContentType) {
        return QStringLiteral("Request failed: unacceptable content-type: %1")
            .arg(type.isEmpty() ? QStringLiteral("(none)") : QString::fromLatin1(type));
    }
    // Both tests must pass, so a success callback gets an object or an array, possibly an empty
    // one, and not a null value.
    if (result.outcome != core::ApiReply::Outcome::Json ||
        !(result.document.isObject() || result.document.isArray())) {
        return QStringLiteral("The reply is not JSON.");
    }
    return QString();
}

}  // namespace

// The body has to be JSON but its label has to be this one: a reply marked "application/json" is
// refused by replyError().
const QByteArray AFHttpTool::kAcceptedContentType = QByteArrayLiteral("text/html");

// QVariantMap is sorted by key, so the pairs come out in key order whatever order the caller wrote
// them in: name "a+b" and id 7 give "id=7&name=a%2Bb".
QByteArray AFHttpTool::formEncode(const QVariantMap& params) {
    // Handed over already encoded, QUrlQuery keeps every escape as it is, so a "+" stays %2B
    // (a bare "+" would read as a blank) and "&" or "=" inside a value cannot split it.
    QUrlQuery query;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        // Percent-encoding leaves only ASCII, so the Latin-1 conversions here and below lose
        // nothing: "é" is already "%C3%A9" by then.
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(it.key())),
                           QString::fromLatin1(QUrl::toPercentEncoding(formText(it.value()))));
    }
    return query.toString(QUrl::FullyEncoded).toLatin1();
}

core::RequestHandle AFHttpTool::requestWihtMethod(int methodType, const QString& url,
                                                  const QVariantMap& params,
                                                  const QObject* receiver, Success success,
                                                  Failure failure) {
    // Other verbs end here with an empty handle, and neither callback is called. Without this
    // check send() would treat them as a GET, since it tests only for POST.
    if (methodType != RequestMethodTypePost && methodType != RequestMethodTypeGet) {
        return {};
    }
    return send(methodType, url, params, receiver, std::move(success), std::move(failure));
}

core::RequestHandle AFHttpTool::send(int methodType, const QString& url, const QVariantMap& params,
                                     const QObject* receiver, Success success, Failure failure) {
    // While the gate is closed the caller still gets a handle at once, and send() runs again when
    // the gate opens. The lambdas capture by value because the caller's strings, parameters and
    // callbacks may be gone by then.
    if (!core::RequestGate::isOpen()) {
        // The cookie comes from the secret store, which the launch reads first.
        return core::RequestHandle::held([=](const core::RequestHandle::Forward& forward) {
            core::RequestGate::whenOpen(receiver, [=] {
                forward([=] {
                    // The request is built from the start at this point, so it takes the cookie
                    // and the session user of this moment, not those of the original call.
                    return send(methodType, url, params, receiver, success, failure).reply();
                });
            });
        });
    }
    const bool post = methodType == RequestMethodTypePost;
    QUrl address = core::ApiRequest::url(url);
    // A GET carries its parameters in the address, a POST in the body. StrictMode keeps Qt from
    // correcting text that formEncode() has already escaped.
    if (!post && !params.isEmpty()) {
        address.setQuery(QString::fromLatin1(formEncode(params)), QUrl::StrictMode);
    }
    QNetworkRequest request(address);
    const QByteArray cookie = core::SessionDefaults::userCookies();
    // With no stored cookie the header is left out altogether instead of being sent blank.
    if (!cookie.isEmpty()) {
        request.setRawHeader(QByteArrayLiteral("Cookie"), cookie);
    }
    // The layer keeps its one cookie itself: the application's cookie jar neither adds to nor
    // learns from these requests, so a removed cookie is really gone.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The cookie rides along: never follow a redirect to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = nullptr;
    if (post) {
        // Names the format that formEncode() writes, so that the server reads the body as form
        // fields.
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = core::ApiRequest::post(url, request, formEncode(params));
    } else {
        // The parameters of a GET travel in the request's address; url is the bare path without
        // them.
        reply = core::ApiRequest::get(url, request);
    }

    const IMRequestReceiver target(receiver);
    // Remembered now because another user may have signed in by the time the reply arrives.
    const QString sentFor = core::Session::shared().userId();
    core::ApiRequest::watch(
        reply,
        [target, post, sentFor, success = std::move(success),
         failure = std::move(failure)](const core::ApiReply& result) {
            // Checked before anything else, so a reply whose receiver has gone neither calls back
            // nor touches the stored cookie.
            if (!target.alive()) {
                return;
            }
            const QString error = replyError(result);
            if (!error.isEmpty()) {
                if (failure) {
                    core::runGuarded(lcIMRequests, "request", [&] { failure(error); });
                }
                return;
            }
            // A caller without a success callback stops here, before the reply's cookies are
            // looked at.
            if (!success) {
                return;
            }
            // A cookie set for one user never rides on another user's requests.
            if (post && sentFor == core::Session::shared().userId()) {
                // Done before success runs, so a request sent from inside the callback can already
                // use the new cookie. A POST sent for user 7 whose reply arrives while user 8 is
                // signed in skips this step, but its callback still runs.
                core::SessionDefaults::setUserCookies(
                    cookiesToSendBack(result.header(QByteArrayLiteral("Set-Cookie"))));
            }
            // An object and an array need different QJsonValue constructors; the callback has to
            // check which of the two it was given.
            const QJsonValue response = result.document.isObject()
                                            ? QJsonValue(result.document.object())
                                            : QJsonValue(result.document.array());
            core::runGuarded(lcIMRequests, "request", [&] { success(response); });
        },
        /*idleTimeoutMs=*/0);
    core::ApiRequest::cancelWithOwner(reply, receiver);
    return core::RequestHandle(reply);
}

core::RequestHandle AFHttpTool::loginWithEmail(const QString& email, const QString& password,
                                               int env, const QObject* receiver, Success success,
                                               Failure failure) {
    // A POST puts the password in the body and keeps it out of the address. It also lets the
    // cookies of a successful reply be stored for later requests.
    return send(RequestMethodTypePost, QStringLiteral("email_login_token"),
                {{QStringLiteral("email"), email},
                 {QStringLiteral("password"), password},
                 {QStringLiteral("env"), QString::number(env)}},
                receiver, std::move(success), std::move(failure));
}

core::RequestHandle AFHttpTool::registerWithEmail(const QString& email, const QString& mobile,
                                                  const QString& userName, const QString& password,
                                                  const QObject* receiver, Success success,
                                                  Failure failure) {
    return send(RequestMethodTypePost, QStringLiteral("reg"),
                {{QStringLiteral("email"), email},
                 {QStringLiteral("mobile"), mobile},
                 {QStringLiteral("username"), userName},
                 {QStringLiteral("password"), password}},
                receiver, std::move(success), std::move(failure));
}

core::RequestHandle AFHttpTool::getTokenSuccess(const QObject* receiver, Success success,
                                                Failure failure) {
    // With no parameters, send() leaves the address as ApiRequest::url() built it and adds no
    // query.
    return send(RequestMethodTypeGet, QStringLiteral("token"), {}, receiver, std::move(success),
                std::move(failure));
}

core::RequestHandle AFHttpTool::getFriendsSuccess(const QObject* receiver, Success success,
                                                  Failure failure) {
    return send(RequestMethodTypeGet, QStringLiteral("friends"), {}, receiver, std::move(success),
                std::move(failure));
}

core::RequestHandle AFHttpTool::getAllGroupsSuccess(const QObject* receiver, Success success,
                                                    Failure failure) {
    return send(RequestMethodTypeGet, QStringLiteral("get_all_group"), {}, receiver,
                std::move(success), std::move(failure));
}

core::RequestHandle AFHttpTool::getMyGroupsSuccess(const QObject* receiver, Success success,
                                                   Failure failure) {
    return send(RequestMethodTypeGet, QStringLiteral("get_my_group"), {}, receiver,
                std::move(success), std::move(failure));
}

core::RequestHandle AFHttpTool::getGroupByID(const QString& groupId, const QObject* receiver,
                                             Success success, Failure failure) {
    // The id is text here and an int in joinGroupByID() and quitGroupByID(); for group 12 all
    // three send "id=12".
    return send(RequestMethodTypeGet, QStringLiteral("get_group"),
                {{QStringLiteral("id"), groupId}}, receiver, std::move(success),
                std::move(failure));
}

core::RequestHandle AFHttpTool::createGroupWithName(const QString& name, const QObject* receiver,
                                                    Success success, Failure failure) {
    // The name may hold any characters, since formEncode() escapes them: "A&B" goes out as
    // "name=A%26B" and stays one field.
    return send(RequestMethodTypePost, QStringLiteral("create_group"),
                {{QStringLiteral("name"), name}}, receiver, std::move(success), std::move(failure));
}

core::RequestHandle AFHttpTool::joinGroupByID(int groupId, const QObject* receiver, Success success,
                                              Failure failure) {
    // Sent as a GET, so the reply never replaces the stored cookie; the same holds for
    // quitGroupByID().
    return send(RequestMethodTypeGet, QStringLiteral("join_group"),
                {{QStringLiteral("id"), groupId}}, receiver, std::move(success),
                std::move(failure));
}

core::RequestHandle AFHttpTool::quitGroupByID(int groupId, const QObject* receiver, Success success,
                                              Failure failure) {
    return send(RequestMethodTypeGet, QStringLiteral("quit_group"),
                {{QStringLiteral("id"), groupId}}, receiver, std::move(success),
                std::move(failure));
}

core::RequestHandle AFHttpTool::updateGroupByID(int groupId, const QString& groupName,
                                                const QString& groupIntroduce,
                                                const QObject* receiver, Success success,
                                                Failure failure) {
    // All three fields go out each time. An empty name or introduction is sent as an empty value,
    // not left out, so pass the current text for a field that is to stay the same.
    return send(RequestMethodTypePost, QStringLiteral("update_group"),
                {{QStringLiteral("id"), groupId},
                 {QStringLiteral("name"), groupName},
                 {QStringLiteral("introduce"), groupIntroduce}},
                receiver, std::move(success), std::move(failure));
}

core::RequestHandle AFHttpTool::getFriendListFromServerSuccess(const QObject* receiver,
                                                               Success success, Failure failure) {
    return send(RequestMethodTypeGet, QStringLiteral("get_friend"), {}, receiver,
                std::move(success), std::move(failure));
}

core::RequestHandle AFHttpTool::searchFriendListByEmail(const QString& email,
                                                        const QObject* receiver, Success success,
                                                        Failure failure) {
    // "seach" is part of the address that is sent, here and in searchFriendListByName(), so
    // changing the spelling would call a different path.
    return send(RequestMethodTypeGet, QStringLiteral("seach_email"),
                {{QStringLiteral("email"), email}}, receiver, std::move(success),
                std::move(failure));
}

core::RequestHandle AFHttpTool::searchFriendListByName(const QString& name, const QObject* receiver,
                                                       Success success, Failure failure) {
    // The name goes under the key "username". Text outside ASCII is escaped as UTF-8, so "李" is
    // sent as "%E6%9D%8E".
    return send(RequestMethodTypeGet, QStringLiteral("seach_name"),
                {{QStringLiteral("username"), name}}, receiver, std::move(success),
                std::move(failure));
}

core::RequestHandle AFHttpTool::requestFriend(const QString& userId, const QObject* receiver,
                                              Success success, Failure failure) {
    // The message field is sent with an empty value, so for user 5 the body is "id=5&message=".
    return send(RequestMethodTypePost, QStringLiteral("request_friend"),
                {{QStringLiteral("id"), userId}, {QStringLiteral("message"), QString()}}, receiver,
                std::move(success), std::move(failure));
}

core::RequestHandle AFHttpTool::processRequestFriend(const QString& userId, bool isAccess,
                                                     const QObject* receiver, Success success,
                                                     Failure failure) {
    // Accepting and refusing share one path and differ only in is_access. The "1" or "0" chosen
    // here is the same text formText() would give for the bool itself.
    return send(
        RequestMethodTypePost, QStringLiteral("process_request_friend"),
        {{QStringLiteral("id"), userId},
         {QStringLiteral("is_access"), isAccess ? QStringLiteral("1") : QStringLiteral("0")}},
        receiver, std::move(success), std::move(failure));
}

core::RequestHandle AFHttpTool::deleteFriend(const QString& userId, const QObject* receiver,
                                             Success success, Failure failure) {
    return send(RequestMethodTypePost, QStringLiteral("delete_friend"),
                {{QStringLiteral("id"), userId}}, receiver, std::move(success), std::move(failure));
}

core::RequestHandle AFHttpTool::getUserById(const QString& userId, const QObject* receiver,
                                            Success success, Failure failure) {
    // Reads one user by id. As a GET it puts the id in the query, so user 42 gives "id=42".
    return send(RequestMethodTypeGet, QStringLiteral("profile"), {{QStringLiteral("id"), userId}},
                receiver, std::move(success), std::move(failure));
}

core::RequestHandle AFHttpTool::updateName(const QString& userName, const QObject* receiver,
                                           Success success, Failure failure) {
    // Only the new name is sent; no user id is among the parameters.
    return send(RequestMethodTypePost, QStringLiteral("update_profile"),
                {{QStringLiteral("username"), userName}}, receiver, std::move(success),
                std::move(failure));
}

}  // namespace messages
