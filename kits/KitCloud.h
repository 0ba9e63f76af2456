#pragma once

#include <QString>
#include <QUrl>

namespace kits {

// Where the kits' cloud side (IM, push and support-chat relay) listens. The sandbox runs it
// next to the API, one port above: API "http://127.0.0.1:8765/" gives "ws://127.0.0.1:8766/".
// An explicit address (setRelayBase, or the environment's BROKER_KIT_RELAY) wins over the one
// derived from the API base. Tokens travel over it, so plain ws:// is only used towards this
// machine; anything else must be wss://. GUI thread only.
class KitCloud {
public:
    // The relay's base address ("ws(s)://host:port/"), empty when none is usable.
    static QUrl relayBase();
    // The address of one of the relay's services: "im", "push", "kf".
    static QUrl endpoint(const QString& service);

    // The application gives its API base at launch; the relay address is derived from it.
    static void setApiBase(const QUrl& apiBase);
    // An explicit relay address; an empty URL goes back to the environment or the API base.
    static void setRelayBase(const QUrl& relayBase);

    // "http(s)://host:port/..." -> "ws(s)://host:port+1/"; empty when it cannot be derived.
    static QUrl relayBaseForApiBase(const QUrl& apiBase);
    // A usable relay address: ws(s), a host, no user info; ws only towards a loopback host.
    static bool isUsableRelay(const QUrl& url);

    static void reset();  // tests
};

}  // namespace kits
