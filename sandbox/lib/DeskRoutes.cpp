/*
 * Ties request handlers to an owner object: add() wraps each handler in a check of the guarded
 * owner pointer and lists its path once, and the destructor takes the listed paths off a server
 * that still exists.
 */
#include "sandbox/lib/DeskRoutes.h"

namespace sandbox {

DeskRoutes::DeskRoutes(Server* server, QObject* desk) : server_(server), desk_(desk) {}

DeskRoutes::~DeskRoutes() {
    if (!server_) {
        return;
    }
    for (const QString& path : std::as_const(paths_)) {
        server_->removeHandler(path);
    }
}

void DeskRoutes::add(const QString& path, Handler answer) {
    if (!server_) {
        return;
    }
    server_->setHandler(
        path, [desk = desk_, answer = std::move(answer)](const RecordedRequest& request) {
            return desk ? answer(request) : Response::raw("Not Found", "text/plain", 404);
        });
    if (!paths_.contains(path)) {
        paths_ << path;
    }
}

}  // namespace sandbox
