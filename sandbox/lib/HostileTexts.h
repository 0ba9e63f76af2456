#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include "sandbox/lib/Server.h"

namespace sandbox {

// Texts a layout must survive, put on purpose in place of every text a person reads in the
// service's replies: the records of every list and detail, and the signed-in person's profile.
// Unlike the chaos mode nothing else changes (codes, ids, figures, dates, addresses stay), so
// every screen still opens and shows its record, only with hostile texts.
class HostileTexts {
public:
    enum class Kind {
        Long,         // many words, Chinese and Latin: wraps between words, cut on one line
        Unbroken,     // one word far wider than any screen: no place to wrap
        Mixed,        // Chinese, Latin, Arabic, Hebrew, Cyrillic and Korean in one text
        RightToLeft,  // an override and marks of writing direction around the words
        Empty,
    };
    static constexpr int kKindCount = int(Kind::Empty) + 1;

    static QString text(Kind kind);
    static QString kindName(Kind kind);

    // round shifts which kind each field gets: over kKindCount rounds every field gets each.
    explicit HostileTexts(int round = 0) : m_round(round) {}

    // Whether a value of a reply is a text a person reads: one with a letter beyond ASCII
    // (the service's names, titles and contents are Chinese; its ids, codes, figures, dates
    // and addresses are ASCII).
    static bool isShownText(const QString& value);
    // The kind a field gets: the same for a key wherever it appears (a nickname is the same
    // in every reply), the next one for each row of a list.
    Kind kindFor(const QString& key, qsizetype row) const;
    // value with every shown text replaced.
    QJsonValue apply(const QJsonValue& value) const;
    // The reply to send: an envelope's "data" with hostile texts; anything else as it is.
    Response apply(const RecordedRequest& request, const Response& response) const;
    // Installs apply() as server's reply filter.
    void install(Server& server) const;

private:
    QJsonValue applyTo(const QJsonValue& value, const QString& key, qsizetype row, int depth) const;

    int m_round = 0;
};

}  // namespace sandbox
