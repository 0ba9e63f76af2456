#include "platform/PageAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "platform/Accessibility.h"
#include "platform/AccessibleRole.h"
#include "platform/PagingScrollView.h"

namespace platform {

namespace {

constexpr char kCovered[] = "platformCoveredForReader";

bool turnedAway(const QWidget* page) {
    const PagingScrollView* holder = PagingScrollView::holderOf(page);
    return holder && !holder->rect().intersects(QRect(page->mapTo(holder, QPoint()), page->size()));
}

// Qt's interface for a plain widget, and offscreen while it is a page turned away.
class PageInterface : public QAccessibleWidget {
public:
    explicit PageInterface(QWidget* widget) : QAccessibleWidget(widget) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (!state.invisible && (turnedAway(widget()) || isCoveredForReader(widget()))) {
            state.offscreen = true;
        }
        return state;
    }
};

// Asked for the classes of a widget from its own up: "QWidget" comes last, where Qt would make
// its plain QAccessibleWidget; a widget becomes a page after its interface is made, so every
// plain widget gets this one.
QAccessibleInterface* pageFactory(const QString& className, QObject* object) {
    // A view given a role keeps the interface that tells it.
    if (className == QLatin1String("QWidget") && object && object->isWidgetType() &&
        !accessible::hasRole(static_cast<QWidget*>(object))) {
        return new PageInterface(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

void setCoveredForReader(QWidget* view, bool covered) {
    if (!view || view->property(kCovered).toBool() == covered) {
        return;
    }
    view->setProperty(kCovered, covered);
    QAccessible::State changed;
    changed.offscreen = true;
    accessibility::notifyStateChange(view, changed);
}

bool isCoveredForReader(const QWidget* view) {
    for (const QWidget* w = view; w; w = w->parentWidget()) {
        if (w->property(kCovered).toBool()) {
            return true;
        }
        if (w->isWindow()) {
            break;
        }
    }
    return false;
}

void installPageAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(pageFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace platform
