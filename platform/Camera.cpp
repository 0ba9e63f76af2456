#include "platform/Camera.h"

#include <QFileDialog>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>

#include "platform/AlertView.h"
#include "platform/Permissions.h"
#include "platform/PhotoScale.h"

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

void chooseFile(QWidget* presenter, const Camera::Done& done, const Camera::Cancelled& cancelled) {
    auto* dialog =
        new QFileDialog(presenter, QObject::tr("拍照"),
                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                        QObject::tr("图片 (*.jpg *.jpeg *.png *.bmp *.webp)"));
    dialog->setObjectName(QStringLiteral("cameraFileDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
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
    QObject::connect(dialog, &QFileDialog::finished, presenter,
                     [presenter, done, cancelled, answered](int) {
                         if (!*answered) {
                             *answered = true;
                             deliver(presenter, std::nullopt, done, cancelled);
                         }
                     });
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
