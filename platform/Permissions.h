#pragma once

namespace platform {

// The phone's privacy permissions for the photo library and the camera. A desktop asks nobody,
// so both start authorised; tests (and a person trying the refusal paths, through the
// environment's BROKER_DENY_PERMISSIONS="photos,camera") set them to denied. GUI thread only.
class Permissions {
public:
    enum class Status { NotDetermined, Restricted, Denied, Authorized };

    static Status photoLibrary();
    static void setPhotoLibrary(Status status);
    static Status camera();
    static void setCamera(Status status);

    // Restricted or denied: the screens show their "allow access" notice instead.
    static bool isRefused(Status status) {
        return status == Status::Restricted || status == Status::Denied;
    }

    static void reset();  // back to the environment's values
};

}  // namespace platform
