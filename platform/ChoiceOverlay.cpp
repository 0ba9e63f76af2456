#include "platform/ChoiceOverlay.h"

#include <QAbstractButton>
#include <QPainter>
#include <QWidget>

#include "platform/Window.h"

namespace platform::choiceoverlay {

void present(QWidget* view, Window* window, OverlayKind kind) {
    if (!window) {
        window = Window::keyWindow();
    }
    window->addOverlay(view, kind);
}

void close(QWidget* view) {
    view->hide();
    if (auto* window = qobject_cast<Window*>(view->parentWidget())) {
        window->removeOverlay(view);
    } else {
        view->deleteLater();
    }
}

bool isOnScreen(const QWidget* view) {
    return view->parentWidget() && view->isVisibleTo(view->parentWidget());
}

void paintDimmed(QWidget* view) {
    QPainter painter(view);
    painter.fillRect(view->rect(), QColor(0, 0, 0, 100));
}

QAbstractButton* buttonWithTitle(const QList<QAbstractButton*>& buttons, const QString& title) {
    for (QAbstractButton* button : buttons) {
        if (button->text() == title) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace platform::choiceoverlay
