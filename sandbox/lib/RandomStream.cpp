#include "sandbox/lib/RandomStream.h"

namespace sandbox {

QRandomGenerator randomStream(quint64 seed, QStringView name, quint64 n) {
    // FNV-1a: the same on every run (qHash is seeded per process).
    quint64 hash = 14695981039346656037ULL;
    for (const QChar c : name) {
        hash = (hash ^ c.unicode()) * 1099511628211ULL;
    }
    const quint32 words[] = {quint32(seed),       quint32(seed >> 32), quint32(hash),
                             quint32(hash >> 32), quint32(n),          quint32(n >> 32)};
    return QRandomGenerator(words, qsizetype(std::size(words)));
}

}  // namespace sandbox
