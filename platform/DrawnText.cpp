/*
 * Builds an accessible tree for widgets that paint their own texts. The first DrawnText
 * constructed installs a factory, which answers Qt's request for such a widget's interface with a
 * DrawnTextsInterface; that one makes its child items on demand. An item holds just its parent and
 * an index and asks for the texts anew at each call, so names and places follow the widget. The
 * parent interface removes its items when it goes.
 */
#include "platform/DrawnText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

class DrawnTextsInterface;

// One drawn text: static text named by it.
class DrawnTextItem : public QAccessibleInterface {
public:
    DrawnTextItem(DrawnTextsInterface* parent, int index) : m_parent(parent), m_index(index) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;

private:
    // Not owned. It stays good because the parent's destructor deletes its items first.
    DrawnTextsInterface* m_parent;
    int m_index;
};

// The widget: its drawn texts are its children.
class DrawnTextsInterface : public QAccessibleWidget {
public:
    DrawnTextsInterface(QWidget* widget, const DrawnText* texts)
        : QAccessibleWidget(widget, QAccessible::Grouping), m_texts(texts) {}
    ~DrawnTextsInterface() override {
        for (QAccessible::Id id : std::as_const(m_children)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    QList<DrawnText::Item> items() const {
        // m_texts is a bare pointer into the widget, so it must not be followed once the widget is
        // gone; the list is then empty and the items turn invalid.
        return isValid() ? m_texts->drawnTexts() : QList<DrawnText::Item>();
    }
    QWidget* drawingWidget() const { return widget(); }

    int childCount() const override { return int(items().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Asking twice for an index must give the same interface, since indexOfChild compares
        // pointers.
        auto found = m_children.constFind(index);
        if (found != m_children.constEnd()) {
            return QAccessible::accessibleInterface(*found);
        }
        auto* item = new DrawnTextItem(const_cast<DrawnTextsInterface*>(this), index);
        // Registering hands the item to Qt's cache, and the id is what finds and deletes it later.
        // An entry stays when the texts become fewer and serves again when they grow.
        m_children.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child) {
                return it.key();
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        const QList<DrawnText::Item> all = items();
        for (int i = 0; i < all.size(); ++i) {
            // The point must also lie in the widget: a text scrolled out keeps its rectangle but
            // cannot be hit there. Where texts overlap, the first in reading order wins.
            if (all.at(i).rect.contains(at) && widget()->rect().contains(at)) {
                return child(i);
            }
        }
        return nullptr;
    }

private:
    const DrawnText* m_texts;
    mutable QHash<int, QAccessible::Id> m_children;
};

bool DrawnTextItem::isValid() const {
    // An item can outlive its text: when three texts become two, the item at index 2 stays
    // registered but is no longer valid.
    return m_parent->isValid() && m_index < m_parent->childCount();
}

QWindow* DrawnTextItem::window() const {
    return m_parent->window();
}

QAccessibleInterface* DrawnTextItem::parent() const {
    return m_parent;
}

QString DrawnTextItem::text(QAccessible::Text t) const {
    const QList<DrawnText::Item> all = m_parent->items();
    if (t != QAccessible::Name || m_index >= all.size()) {
        return {};
    }
    return all.at(m_index).text;
}

QRect DrawnTextItem::rect() const {
    const QList<DrawnText::Item> all = m_parent->items();
    if (m_index >= all.size()) {
        return {};
    }
    const QRect local = all.at(m_index).rect;
    return QRect(m_parent->drawingWidget()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State DrawnTextItem::state() const {
    QAccessible::State state;
    const QList<DrawnText::Item> all = m_parent->items();
    QWidget* widget = m_parent->drawingWidget();
    // The index test has to come first: with the widget gone the list is empty, so the widget
    // pointer is not followed.
    if (m_index >= all.size() || !widget->isVisible()) {
        state.invisible = true;
    } else if (!widget->rect().intersects(all.at(m_index).rect)) {
        // In a widget 100 high, a text starting at y 100 is off screen, while one at y 90 still
        // shows in part.
        state.offscreen = true;
    }
    return state;
}

QAccessibleInterface* drawnTextFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // DrawnText is no QObject, so this casts across from the widget to its other base. Any other
    // object gets null, which leaves it to the other factories.
    if (const auto* texts = dynamic_cast<const DrawnText*>(widget)) {
        return new DrawnTextsInterface(widget, texts);
    }
    return nullptr;
}

}  // namespace

DrawnText::DrawnText() {
    // The static makes the installation happen once, however many widgets are built.
    static const bool installed = [] {
        QAccessible::installFactory(drawnTextFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void DrawnText::textsChanged(QWidget* widget) {
    if (widget && QAccessible::isActive()) {
        QAccessibleEvent event(widget, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace platform
