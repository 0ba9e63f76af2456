#pragma once

#include <QString>
#include <QStringView>
#include <span>

namespace core {

// The requests that ask the service to act (create, change, take, join, cancel, bind, verify, set
// a password, send a code, sign in). The service's API has no request id, so a copy the network
// stack wrote again by itself would act twice: every path listed here goes out at most once
// (ApiRequest::send chooses the road by this table, and by nothing else). Every other request
// only reads, and may be written again when its connection closed before the answer.
class ActingRequests {
public:
    // What a lost answer means to the person who pressed.
    enum class Retry {
        // The action may have been made and a second press would make it twice, or be refused
        // for the first: the screen says where to look and reads its state again.
        Unsafe,
        // A second press does no harm (it sets the same value again, or the service refuses it
        // with a text that says what to do): the usual network alert stands. A screen whose
        // state the action changes still reads it again.
        Harmless,
    };
    struct Path {
        const char* path;
        Retry retry;
        const char* why;
    };

    static std::span<const Path> table();
    // The entry of path ("/wallet/update", "wallet/update" or with a query), or null for a
    // request that only reads.
    static const Path* find(QStringView path);
    static bool acts(QStringView path) { return find(path) != nullptr; }
};

}  // namespace core
