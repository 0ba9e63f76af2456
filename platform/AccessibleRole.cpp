#include "platform/AccessibleRole.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "platform/Accessibility.h"
#include "platform/PageAccessible.h"
#include "platform/TableViewAccessible.h"

namespace platform::accessible {

namespace {

// What a view is to a screen reader, held by the view.
class RoleMark : public QObject {
public:
    explicit RoleMark(QWidget* view) : QObject(view) {}

    QAccessible::Role role = QAccessible::Client;
    bool choice = false;
    QString caption;
    QPointer<QWidget> value;
    bool expandable = false;
    bool expanded = false;
    bool decorative = false;
};

RoleMark* roleMarkOf(const QObject* object) {
    for (QObject* child : object->children()) {
        if (auto* mark = dynamic_cast<RoleMark*>(child)) {
            return mark;
        }
    }
    return nullptr;
}

class MarkedInterface : public QAccessibleWidget {
public:
    MarkedInterface(QWidget* view, RoleMark* mark)
        : QAccessibleWidget(view, mark->role), m_mark(mark) {}

    QAccessible::Role role() const override {
        return m_mark ? m_mark->role : QAccessibleWidget::role();
    }

    QString text(QAccessible::Text t) const override {
        if (m_mark && m_mark->decorative) {
            return {};
        }
        if (t == QAccessible::Name && m_mark) {
            if (m_mark->choice) {
                return choiceName(m_mark->caption, m_mark->value);
            }
            if (widget()->accessibleName().isEmpty() && role() == QAccessible::Button) {
                return shownTexts(widget());  // what a person reads on it
            }
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (auto* button = qobject_cast<QAbstractButton*>(widget());
            button && button->isCheckable()) {
            s.checkable = true;
            s.checked = button->isChecked();
        }
        if (m_mark && m_mark->expandable) {
            s.expandable = true;
            s.expanded = m_mark->expanded;
            s.collapsed = !m_mark->expanded;
        }
        if (m_mark && m_mark->decorative) {
            s.invisible = true;  // passed by, as if it were not there
        } else if (!s.invisible && isCoveredForReader(widget())) {
            s.offscreen = true;
        }
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (role() == QAccessible::Button && widget()->isEnabled()) {
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString& name) override {
        if (name != pressAction() || role() != QAccessible::Button) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
            button->click();
            return;
        }
        // A view standing for a control taps on Space, as the keyboard presses it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(widget(), &press);
        QCoreApplication::sendEvent(widget(), &release);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<RoleMark> m_mark;
};

QAccessibleInterface* markedViewFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<QWidget*>(object);
    RoleMark* mark = view ? roleMarkOf(view) : nullptr;
    return mark ? new MarkedInterface(view, mark) : nullptr;
}

RoleMark* markView(QWidget* view) {
    static const bool installed = [] {
        QAccessible::installFactory(markedViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
    RoleMark* mark = roleMarkOf(view);
    if (!mark) {
        mark = new RoleMark(view);
        // An interface made before the mark (a name set while the view was built makes one)
        // is made again, this time from the mark.
        QAccessibleInterface* old = QAccessible::queryAccessibleInterface(view);
        if (old && !dynamic_cast<MarkedInterface*>(old)) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
        }
    }
    return mark;
}

}  // namespace

bool hasRole(const QWidget* view) {
    return view && roleMarkOf(view);
}

void setRole(QWidget* view, QAccessible::Role role) {
    if (view) {
        markView(view)->role = role;
    }
}

void setExpanded(QWidget* control, bool expanded) {
    if (!control) {
        return;
    }
    RoleMark* mark = markView(control);
    mark->role = QAccessible::Button;
    const bool changed = mark->expandable && mark->expanded != expanded;
    mark->expandable = true;
    mark->expanded = expanded;
    if (changed) {
        QAccessible::State states;
        states.expanded = true;
        states.collapsed = true;
        QAccessibleStateChangeEvent event(control, states);
        accessibility::notify(&event);
    }
}

void setDecorative(QWidget* view) {
    if (view) {
        RoleMark* mark = markView(view);
        mark->role = QAccessible::Client;
        mark->decorative = true;
    }
}

QString choiceName(const QString& caption, const QWidget* value) {
    QString shown;
    if (const auto* label = qobject_cast<const QLabel*>(value)) {
        shown = label->text();
    } else if (const auto* field = qobject_cast<const QLineEdit*>(value)) {
        shown = field->text();
    }
    shown = shown.trimmed();
    return shown.isEmpty() ? caption : caption + QLatin1Char(' ') + shown;
}

void nameChoice(QWidget* control, const QString& caption, QWidget* value) {
    if (!control) {
        return;
    }
    RoleMark* mark = markView(control);
    mark->role = QAccessible::Button;
    mark->choice = true;
    mark->caption = caption;
    mark->value = value;
    if (auto* field = qobject_cast<QLineEdit*>(value)) {
        QObject::connect(field, &QLineEdit::textChanged, control, [control] {
            QAccessibleEvent changed(control, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        });
    }
}

}  // namespace platform::accessible
