#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace kits::analytics {

// One thing the analytics kit was told.
struct AnalyticsRecord {
    QString kind;  // "pageBegin", "pageEnd" or "event"
    QString name;  // page name (without query) or event id
    QString label;
    QVariantMap attributes;
    qint64 timeMs = 0;       // platform::Clock time
    qint64 durationMs = -1;  // pageEnd: time since the matching pageBegin, -1 when none
};

// The usage-analytics kit. Every page view and event is kept in memory (the latest
// kMaxRecords) and appended as one JSON line to "<data folder>/analytics.jsonl" (mode 0600,
// rolled over to "analytics.jsonl.1" beyond kMaxFileBytes). Page names lose any query string
// or fragment, so addresses with tokens or ids in them never reach the log. GUI thread only.
class Analytics {
public:
    static constexpr int kMaxRecords = 1000;
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    static Analytics& shared();
    void reset();  // tests: forgets the records and the key (the file stays)

    void startWithAppKey(const QString& appKey);
    bool isStarted() const { return !appKey_.isEmpty(); }
    QString appKey() const { return appKey_; }

    void beginLogPageView(const QString& pageName);
    void endLogPageView(const QString& pageName);
    void event(const QString& eventId, const QString& label = QString());
    void event(const QString& eventId, const QVariantMap& attributes);

    QList<AnalyticsRecord> records() const { return records_; }
    static QString filePath();
    static QString pageNameOf(const QString& pageName);  // without "?..." or "#..."

private:
    Analytics() = default;
    void record(AnalyticsRecord record);
    static void appendLine(const AnalyticsRecord& record);

    QString appKey_;
    QList<AnalyticsRecord> records_;
    QHash<QString, qint64> openPages_;  // page name -> begin time
};

}  // namespace kits::analytics
