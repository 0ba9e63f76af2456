#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "sandbox/lib/Server.h"

namespace sandbox {

// The routes one of the demo's desks serves: each answers 404 once its desk is gone, and all of
// them leave a server that is still alive together with the desk (a member of the desk).
class DeskRoutes {
public:
    DeskRoutes(Server* server, QObject* desk);
    ~DeskRoutes();
    DeskRoutes(const DeskRoutes&) = delete;
    DeskRoutes& operator=(const DeskRoutes&) = delete;

    Server* server() const { return server_; }
    // Serves path with answer while the desk lives; nothing without a server.
    void add(const QString& path, Handler answer);

private:
    QPointer<Server> server_;
    QPointer<QObject> desk_;
    QStringList paths_;
};

}  // namespace sandbox
