#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <optional>

namespace app {

// What a launch of the application was asked to do, from its arguments: a quick action
// ("--action=<n>"), an address coming back from WeChat ("--url=<address>" or the address
// alone, as a desktop entry's "%u" passes it), or a notification the person opened
// ("--notification=<JSON object>"). Only the first of each is taken.
struct LaunchRequest {
    std::optional<int> action;
    QUrl url;
    std::optional<QVariantMap> notification;

    static LaunchRequest fromArguments(const QStringList& arguments);
    // The single-instance message that hands this request to the running instance ("activate"
    // when there is nothing to hand over).
    QByteArray message() const;
};

}  // namespace app
