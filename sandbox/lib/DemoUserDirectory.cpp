/*
 * Answers one route that turns a list of user ids into small public records. Once install has
 * registered the handler, each request splits its ids, drops malformed ones and asks the optional
 * lookup about the rest. Well-formed ids that the lookup does not know still get a record.
 */
#include "sandbox/lib/DemoUserDirectory.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace sandbox {

namespace {
const QString kPath = QStringLiteral("/userbase/getuserbaseinfo");
}

DemoUserDirectory::DemoUserDirectory(Server* server, QObject* parent)
    : QObject(parent), routes_(server, this) {}

DemoUserDirectory::~DemoUserDirectory() = default;

void DemoUserDirectory::install() {
    routes_.add(kPath, [this](const RecordedRequest& request) { return userBaseInfo(request); });
}

Response DemoUserDirectory::userBaseInfo(const RecordedRequest& request) {
    static const QRegularExpression idForm(QStringLiteral("^[0-9A-Za-z_-]{1,64}$"));
    // The cut to kMaxIds comes before the form check, so malformed ids use up places too.
    const QStringList ids = request.queryValue(QStringLiteral("userids"))
                                .split(QLatin1Char(','), Qt::SkipEmptyParts)
                                .mid(0, kMaxIds);
    QJsonArray list;
    for (const QString& raw : ids) {
        const QString id = raw.trimmed();
        if (!idForm.match(id).hasMatch()) {
            continue;
        }
        const QJsonObject known = lookup_ ? lookup_(id) : QJsonObject();
        // Without a nickname the id's last four characters are used: "u10023" becomes "顾问0023".
        const QString nickname = known.value(QStringLiteral("nickname")).toString();
        list.append(QJsonObject{
            {QStringLiteral("userid"), id},
            {QStringLiteral("nickname"),
             nickname.isEmpty() ? QStringLiteral("顾问%1").arg(id.right(4)) : nickname},
            {QStringLiteral("avatar"), known.value(QStringLiteral("avatar")).toString()},
        });
    }
    // Reached only when no id was well formed, since unknown ones are listed.
    if (list.isEmpty()) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("用户不存在"));
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), list}});
}

}  // namespace sandbox
