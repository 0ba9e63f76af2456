#pragma once

#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include "sandbox/lib/JsonSpoiler.h"
#include "sandbox/lib/Server.h"

namespace sandbox {

// Bad replies on purpose: for a share of the requests, the reply a handler gave is replaced by
// one the application must survive. Seeded, so a run can be replayed: the requests of each path
// and query draw on a stream of their own, so the same seed gives the n-th of them the same fault
// whatever came in between (requests sent together reach the service in any order).
class Chaos {
public:
    enum class Fault {
        WrongType,             // a field's value of another JSON type (number, object, list, null)
        MissingField,          // a field left out
        EmptyList,             // a list emptied
        LongList,              // a list repeated to hundreds of rows
        HugeText,              // a text of 100,000 characters
        ControlText,           // a text full of control characters and bidi marks
        EmptyBody,             // 200 with nothing
        NotJson,               // 200 with HTML
        HttpError,             // 500 or 502
        Stall,                 // no answer at all; the client's time-out ends it
        SessionEnd,            // the session-ending code
        UploadWithoutAddress,  // an upload's reply without "fileurl"
    };
    static constexpr int kFaultCount = int(Fault::UploadWithoutAddress) + 1;

    struct Entry {
        QString path;
        Fault fault;
    };

    // share: the part of the requests that get a fault, from 0 (none) to 1 (all).
    Chaos(quint64 seed, double share);

    // The reply to send for request: response itself when spared, else a spoilt one.
    Response apply(const RecordedRequest& request, const Response& response);
    // Installs apply() on server (share 0 takes it off again).
    void install(Server& server);

    // Stalls leave a connection open until the client gives up; a run that must never wait
    // (the CI monkey run with its own time-outs) may leave them out.
    void setStallsAllowed(bool allowed) { m_stalls = allowed; }
    quint64 seed() const { return m_seed; }
    double share() const { return m_share; }
    // The faults given so far, oldest first (the last 200).
    const QList<Entry>& log() const { return m_log; }
    static QString faultName(Fault fault);
    // Replies spoilt since the start.
    int spoiltCount() const { return m_count; }

private:
    Fault pick(bool upload);
    static JsonSpoiler::Kind spoilerKind(Fault fault);

    QRandomGenerator m_rng;            // the stream of the request being answered
    QHash<QString, quint64> m_served;  // requests of each path and query so far
    quint64 m_seed;
    double m_share;
    bool m_stalls = true;
    QList<Entry> m_log;
    int m_count = 0;
};

}  // namespace sandbox
