/*
 * Records page views and events. Each public call builds an AnalyticsRecord and hands it to
 * record(), which writes it to the log file and then keeps it in memory. Page durations come from
 * openPages_, filled by beginLogPageView and emptied by endLogPageView.
 */
#include "kits/analytics/Analytics.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/Clock.h"
#include "platform/Paths.h"

namespace kits::analytics {

Analytics& Analytics::shared() {
    static Analytics kit;
    return kit;
}

void Analytics::reset() {
    *this = Analytics();
}

void Analytics::startWithAppKey(const QString& appKey) {
    appKey_ = appKey;
}

QString Analytics::filePath() {
    return platform::Paths::dataDir() + QStringLiteral("/analytics.jsonl");
}

// Cuts at whichever mark comes first: "shop#top?id=7" gives "shop", as does "shop?id=7#top".
QString Analytics::pageNameOf(const QString& pageName) {
    qsizetype cut = pageName.size();
    for (QChar mark : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = pageName.indexOf(mark);
        if (at >= 0 && at < cut) {
            cut = at;
        }
    }
    return pageName.left(cut);
}

void Analytics::beginLogPageView(const QString& pageName) {
    AnalyticsRecord r;
    r.kind = QStringLiteral("pageBegin");
    r.name = pageNameOf(pageName);
    r.timeMs = platform::Clock::nowMs();
    // A second begin for the same name replaces the first time, so the duration counts from the
    // latest begin.
    openPages_.insert(r.name, r.timeMs);
    record(std::move(r));
}

void Analytics::endLogPageView(const QString& pageName) {
    AnalyticsRecord r;
    r.kind = QStringLiteral("pageEnd");
    r.name = pageNameOf(pageName);
    r.timeMs = platform::Clock::nowMs();
    const auto open = openPages_.constFind(r.name);
    if (open != openPages_.constEnd()) {
        r.durationMs = r.timeMs - open.value();
        // Removing the entry means a repeated end finds no begin and keeps the duration of -1,
        // which appendLine leaves out.
        openPages_.erase(open);
    }
    record(std::move(r));
}

namespace {
AnalyticsRecord eventRecord(const QString& eventId) {
    AnalyticsRecord r;
    r.kind = QStringLiteral("event");
    r.name = eventId;
    r.timeMs = platform::Clock::nowMs();
    return r;
}
}  // namespace

void Analytics::event(const QString& eventId, const QString& label) {
    AnalyticsRecord r = eventRecord(eventId);
    r.label = label;
    record(std::move(r));
}

void Analytics::event(const QString& eventId, const QVariantMap& attributes) {
    AnalyticsRecord r = eventRecord(eventId);
    r.attributes = attributes;
    record(std::move(r));
}

void Analytics::record(AnalyticsRecord record) {
    // Written before the append, because the record is moved from there. A failed write loses only
    // the file's line; the record still stays in memory.
    appendLine(record);
    records_.append(std::move(record));
    // One record is added per call, so removing one is enough to hold the limit.
    if (records_.size() > kMaxRecords) {
        records_.removeFirst();
    }
}

void Analytics::appendLine(const AnalyticsRecord& record) {
    QJsonObject line{{QStringLiteral("time"), record.timeMs},
                     {QStringLiteral("kind"), record.kind},
                     {QStringLiteral("name"), record.name}};
    if (!record.label.isEmpty()) {
        line.insert(QStringLiteral("label"), record.label);
    }
    if (!record.attributes.isEmpty()) {
        line.insert(QStringLiteral("attributes"), QJsonObject::fromVariantMap(record.attributes));
    }
    if (record.durationMs >= 0) {
        line.insert(QStringLiteral("duration"), record.durationMs);
    }

    const QString path = filePath();
    // A missing file has size 0. The check comes before the write, so the file can pass the limit
    // by its last line and is rolled over on the next call.
    if (QFile(path).size() > kMaxFileBytes) {
        const QString previous = path + QStringLiteral(".1");
        // QFile::rename does not overwrite, so the older backup has to go first.
        QFile::remove(previous);
        QFile::rename(path, previous);
    }
    QFile file(path);
    // Must be asked before open(), which creates the file; the permissions are then set just once,
    // on a new file.
    const bool existed = file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qWarning("Analytics: the log file cannot be opened");
        return;
    }
    if (!existed) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

}  // namespace kits::analytics
