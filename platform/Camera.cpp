#include "platform/Camera.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

#include "platform/AlertView.h"
#include "platform/Permissions.h"
#include "platform/PhotoPicker.h"
#include "platform/PhotoScale.h"
#include "platform/Window.h"

namespace platform {

namespace {

struct State {
    Camera::Script script;
    int shots = 0;
};

State& state() {
    static State s;
    return s;
}

void deliver(QWidget* presenter, std::optional<QImage> photo, const Camera::Done& done,
             const Camera::Cancelled& cancelled) {
    QPointer<QWidget> guard(presenter);
    QMetaObject::invokeMethod(
        presenter,
        [guard, photo = std::move(photo), done, cancelled] {
            if (!guard) {
                return;
            }
            // A null picture is a shot that failed: the caller says so.
            if (photo) {
                if (done) {
                    done(*photo);
                }
            } else if (cancelled) {
                cancelled();
            }
        },
        Qt::QueuedConnection);
}

// The folder the chooser starts in: the album's, as the album picker reads it (a folder that
// does not exist yet leaves the home folder, never its name typed in as a file's).
QString startFolder() {
    const QString album = PhotoPicker::albumDirectory();
    return QFileInfo(album).isDir() ? album : QDir::homePath();
}

void chooseFile(QWidget* presenter, const Camera::Done& done, const Camera::Cancelled& cancelled) {
    // The chooser stands where the phone's camera screen would: in the window's overlay layer,
    // at the window's size, rather than a desktop dialog larger than the window.
    auto* window = qobject_cast<Window*>(presenter->window());
    if (!window) {
        window = Window::keyWindow();
    }
    auto* dialog = new QFileDialog;
    dialog->setOption(QFileDialog::DontUseNativeDialog);  // a desktop's own cannot be embedded
    dialog->setWindowFlags(Qt::Widget);
    dialog->setAutoFillBackground(true);  // as a child it paints no window background of its own
    dialog->setSizeGripEnabled(false);    // its grip would resize the phone's window
    dialog->setObjectName(QStringLiteral("cameraFileDialog"));
    dialog->setWindowTitle(QObject::tr("拍照"));
    dialog->setNameFilter(QObject::tr("图片 (*.jpg *.jpeg *.png *.bmp *.webp)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setDirectory(startFolder());
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, presenter,
                     [presenter, done, cancelled, answered](const QString& file) {
                         *answered = true;
                         // Read off the GUI thread, straight at the size a form uploads.
                         PhotoScale::readAll(
                             {file}, PhotoScale::uploadBox(), presenter,
                             [presenter, done, cancelled](const QList<QImage>& images) {
                                 const QImage photo = images.value(0);
                                 if (photo.isNull()) {
                                     // A file that does not decode whole is no photo: the
                                     // person is told, and may choose again.
                                     AlertView::showAlert(QStringLiteral("提示"),
                                                          PhotoScale::unreadableText(),
                                                          {QStringLiteral("确定")});
                                     deliver(presenter, std::nullopt, done, cancelled);
                                     return;
                                 }
                                 deliver(presenter, std::optional(photo), done, cancelled);
                             });
                     });
    const QPointer<Window> owner(window);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [owner, dialog](int) {
        // Inside the dialog's own signal: hidden now, deleted later.
        if (owner) {
            owner->removeOverlay(dialog);
        } else {
            dialog->hide();
            dialog->deleteLater();
        }
    });
    // Closed any way (chosen, cancelled, taken off with the window's sheets at a sign-out): a
    // chooser that gave no file is a cancelled shot.
    QObject::connect(dialog, &QObject::destroyed, presenter,
                     [presenter, done, cancelled, answered] {
                         if (!*answered) {
                             *answered = true;
                             deliver(presenter, std::nullopt, done, cancelled);
                         }
                     });
    // It goes with the screen that asked, as the camera's screen would.
    QObject::connect(presenter, &QObject::destroyed, dialog, [owner, dialog] {
        if (owner) {
            owner->removeOverlay(dialog);
        }
    });
    dialog->resize(window->size());  // so it fills the window and follows it
    window->addOverlay(dialog, OverlayKind::Sheet);
    dialog->open();
}

}  // namespace

bool Camera::takePhoto(QWidget* presenter, Done done, Cancelled cancelled) {
    if (Permissions::isRefused(Permissions::camera()) || !presenter) {
        return false;
    }
    ++state().shots;
    if (state().script) {
        deliver(presenter, state().script(), done, cancelled);
    } else if (qEnvironmentVariableIsSet("BROKER_TEST")) {
        deliver(presenter, generatedPhoto(state().shots), done, cancelled);
    } else {
        chooseFile(presenter, done, cancelled);
    }
    return true;
}

void Camera::setScript(Script script) {
    state().script = std::move(script);
}

QImage Camera::generatedPhoto(int serial, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv((serial * 47) % 360, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv((serial * 47 + 120) % 360, 200, 120));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(qMax(12, size.height() / 4));
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(serial));
    return image;
}

int Camera::shotCount() {
    return state().shots;
}

void Camera::reset() {
    state() = State{};
}

}  // namespace platform
