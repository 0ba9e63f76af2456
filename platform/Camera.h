#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

namespace platform {

// The camera stand-in. A desktop has no camera screen: a file chooser gives the "captured"
// photo, or, in tests, a script or a generated picture. The photo goes straight to the caller
// in memory; nothing is written to any folder. Results arrive through the event loop, never
// inside takePhoto(), and only while the presenter is alive.
class Camera {
public:
    // A null photo: the shot failed (a script's null image). A chosen file that does not
    // decode whole gets "照片无法读取，请换一张照片。" from the camera itself, and cancelled.
    using Done = std::function<void(const QImage& photo)>;
    using Cancelled = std::function<void()>;
    // One scripted shot: a picture (a null one for a failed shot), or nothing for "the user
    // cancelled".
    using Script = std::function<std::optional<QImage>()>;

    // False, and nothing shown, when the camera permission is refused (the caller shows its
    // notice). Otherwise asks for one photo; exactly one of done / cancelled follows.
    static bool takePhoto(QWidget* presenter, Done done, Cancelled cancelled = {});

    // Tests: every later shot comes from the script; an empty script goes back to the file
    // chooser, or to generated pictures when the environment's BROKER_TEST is set.
    static void setScript(Script script);
    // A recognisable test picture: a gradient with the serial number written on it.
    static QImage generatedPhoto(int serial, QSize size = QSize(640, 480));
    static int shotCount();  // takePhoto() calls that reached the camera since reset()
    static void reset();
};

}  // namespace platform
