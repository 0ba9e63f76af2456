#include "account/EditorTransition.h"

#include <QLabel>
#include <QPointer>

#include "platform/Animation.h"
#include "platform/NavigationController.h"

namespace account {

double EditorTransition::easeOut(double progress) {
    const double rest = 1.0 - progress;
    return 1.0 - rest * rest;
}

void EditorTransition::push(platform::NavigationController* nav, platform::ViewController* editor) {
    nav->pushViewController(editor, false);
    if (nav->topViewController() != editor) {
        return;  // refused: the stack was still moving
    }
    // The stack counts as moving while the editor slides in, so a second tap opens nothing.
    nav->holdTransition(kMoveInMs);
    const QPoint home = editor->pos();
    const int height = editor->height();
    editor->move(home.x(), home.y() - height);
    QPointer<platform::ViewController> guard(editor);
    platform::Animation::run(kMoveInMs, editor, [guard, home, height](qreal t) {
        if (guard) {
            guard->move(home.x(), home.y() - int(height * (1.0 - easeOut(t))));
        }
    });
}

// The leaving editor is deleted by the pop, so a picture of it slides away instead.
void EditorTransition::pop(platform::NavigationController* nav) {
    platform::ViewController* top = nav->topViewController();
    if (!top || nav->viewControllers().size() < 2 || nav->isTransitioning()) {
        return;
    }
    QWidget* stage = top->parentWidget();
    QLabel* picture = nullptr;
    if (stage && !platform::Animation::isInstant()) {
        picture = new QLabel(stage);
        picture->setObjectName(QStringLiteral("revealPicture"));
        picture->setPixmap(top->grab());
        picture->setGeometry(top->geometry());
    }
    nav->popViewController(false);
    nav->holdTransition(kRevealMs);
    if (!picture) {
        return;
    }
    picture->show();
    picture->raise();
    const QPoint home = picture->pos();
    const int height = picture->height();
    platform::Animation::run(
        kRevealMs, picture,
        [picture, home, height](qreal t) {
            picture->move(home.x(), home.y() + int(height * easeOut(t)));
        },
        [picture] { picture->deleteLater(); });
}

}  // namespace account
