/*
 * Keeps both permission states in one static, filled from the environment on first use; the
 * setters change it until a reset.
 */
#include "platform/Permissions.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace platform {

namespace {

struct State {
    Permissions::Status photos = Permissions::Status::Authorized;
    Permissions::Status camera = Permissions::Status::Authorized;
};

State fromEnvironment() {
    State state;
    const QList<QByteArray> denied = qgetenv("BROKER_DENY_PERMISSIONS").split(',');
    // "photos, camera" splits into "photos" and " camera", and trimming lets the second match. An
    // unset variable yields no matching name, so both stay authorised.
    for (const QByteArray& name : denied) {
        const QByteArray item = name.trimmed();
        if (item == "photos") {
            state.photos = Permissions::Status::Denied;
        } else if (item == "camera") {
            state.camera = Permissions::Status::Denied;
        }
    }
    return state;
}

State& state() {
    static State s = fromEnvironment();
    return s;
}

}  // namespace

Permissions::Status Permissions::photoLibrary() {
    return state().photos;
}

void Permissions::setPhotoLibrary(Status status) {
    state().photos = status;
}

Permissions::Status Permissions::camera() {
    return state().camera;
}

void Permissions::setCamera(Status status) {
    state().camera = status;
}

void Permissions::reset() {
    // Assigns through the reference, replacing both values, and reads the variable afresh.
    state() = fromEnvironment();
}

}  // namespace platform
