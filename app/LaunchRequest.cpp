/*
 * Parses the command line into a request and turns a request into the bytes for a running
 * instance. fromArguments() leaves the action to QuickActions and scans the arguments for an
 * address and a notification; message() sends just one of the three, preferring action, then
 * address, then notification.
 */
#include "app/LaunchRequest.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "app/QuickActions.h"
#include "app/SingleInstance.h"

namespace app {

namespace {

const QString kUrlOption = QStringLiteral("--url=");
const QString kNotificationOption = QStringLiteral("--notification=");

// An address with a scheme of its own ("wx…://…"); options and file paths are not.
QUrl addressIn(const QString& argument) {
    const QUrl url(argument, QUrl::StrictMode);
    // A one-letter scheme is refused, so a path such as "C:/file" is not taken for an address.
    if (!url.isValid() || url.scheme().size() < 2 || argument.startsWith(QLatin1Char('-'))) {
        return {};
    }
    return url;
}

}  // namespace

LaunchRequest LaunchRequest::fromArguments(const QStringList& arguments) {
    LaunchRequest request;
    request.action = QuickActions::actionFromArguments(arguments);
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(kNotificationOption)) {
            // Text that is not a JSON object leaves the field unset, so a later notification
            // argument can still fill it.
            if (request.notification) {
                continue;
            }
            const QJsonDocument doc =
                QJsonDocument::fromJson(argument.mid(kNotificationOption.size()).toUtf8());
            if (doc.isObject()) {
                request.notification = doc.object().toVariantMap();
            }
        } else if (request.url.isEmpty()) {
            request.url = addressIn(
                argument.startsWith(kUrlOption) ? argument.mid(kUrlOption.size()) : argument);
        }
    }
    return request;
}

QByteArray LaunchRequest::message() const {
    if (action) {
        return SingleInstance::actionMessage(*action);
    }
    if (!url.isEmpty()) {
        const QByteArray message = SingleInstance::urlMessage(url);
        // An address whose message fails this check is passed over, and the notification gets its
        // turn.
        if (SingleInstance::isMessage(message)) {
            return message;
        }
    }
    if (notification) {
        const QByteArray message = SingleInstance::notificationMessage(*notification);
        if (SingleInstance::isMessage(message)) {
            return message;
        }
    }
    return SingleInstance::activateMessage();
}

}  // namespace app
