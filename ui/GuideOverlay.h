#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/OverlayKind.h"

class QWidget;

namespace platform {
class Timer;
}

namespace ui {

// A tab's one-time guide over the key window: a dark view (a tap on it closes the guide), a
// close button of 35 points at 15 from the right and top edges, and the guide's picture inset 25
// points left and right and 40 top and bottom. It also closes by itself after a while. The views
// are named "leadPage", "leadClose" and "leadImage".
class GuideOverlay : public QObject {
    Q_OBJECT
public:
    GuideOverlay(const QString& image, platform::OverlayKind kind, int closeAfterMs,
                 QObject* parent);
    ~GuideOverlay() override;

    void show();
    void close();

Q_SIGNALS:
    // The close button was tapped (the guide closes as well).
    void closeTapped();

private:
    QString m_image;
    platform::OverlayKind m_kind;
    platform::Timer* m_timer;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_picture;
};

}  // namespace ui
