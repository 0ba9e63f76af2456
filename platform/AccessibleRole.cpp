/*
 * Gives plain widgets a role, name, state and actions for screen readers. Each setter stores its
 * facts in a RoleMark, a child object of the view, and the factory installed with the first mark
 * builds a MarkedInterface for marked views. That interface reads the mark at every query, so
 * later changes need no new interface; changes of checked, expanded and a choice field's text are
 * also announced. Setters may be combined on one view because they share its mark, but where two
 * of them set the role the later call wins.
 */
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
    // Owned by the view and destroyed with it, which is why the interface holds its mark through a
    // QPointer.
    explicit RoleMark(QWidget* view) : QObject(view) {}

    QAccessible::Role role = QAccessible::Client;
    bool choice = false;
    bool checkable = false;  // a check box's state is held here, not by a button
    bool checked = false;
    bool expandable = false;
    bool expanded = false;
    bool decorative = false;
    bool describedByShown = false;
    QString caption;
    // Guarded, since the view showing the value may go before the control does; the name is then
    // the caption alone.
    QPointer<QWidget> value;
    QString unit;
};

RoleMark* roleMarkOf(const QObject* object) {
    for (QObject* child : object->children()) {
        // RoleMark has no Q_OBJECT macro, so qobject_cast could not tell it from other children.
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
        // Read from the mark each time; the role passed to the base class is only the one valid at
        // construction and serves once the mark is gone.
        return m_mark ? m_mark->role : QAccessibleWidget::role();
    }

    // The order of the cases matters: a decorative view has no text of any kind, a choice reads
    // its caption and value even if an accessible name is set, and only a button without such a
    // name is named by the texts it shows. Whatever is left goes to Qt.
    QString text(QAccessible::Text t) const override {
        if (m_mark && m_mark->decorative) {
            return {};
        }
        if (t == QAccessible::Name && m_mark) {
            if (m_mark->choice) {
                return choiceName(m_mark->caption, m_mark->value, m_mark->unit);
            }
            if (widget()->accessibleName().isEmpty() && role() == QAccessible::Button) {
                return shownTexts(widget());  // what a person reads on it
            }
        }
        if (t == QAccessible::Description && m_mark && m_mark->describedByShown &&
            widget()->accessibleDescription().isEmpty()) {
            QStringList shown = shownTextList(widget());
            // Drops the name so it is not read twice: a button named "贷款" that shows "贷款" and
            // "已有18款产品" is described as "已有18款产品". Only one match is removed, so a text shown
            // twice stays once.
            shown.removeOne(widget()->accessibleName());
            return shown.join(QStringLiteral("，"));
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Returns early, so none of the states below can make a decorative view look like a
        // control again.
        if (m_mark && m_mark->decorative) {
            s.invisible = true;
            s.focusable = false;
            return s;
        }
        if (m_mark && m_mark->expandable) {
            s.expandable = true;
            s.expanded = m_mark->expanded;
            s.collapsed = !m_mark->expanded;
        }
        // The mark's state comes before the button's own, so a checkable button that also went
        // through setChecked reports the value given there.
        if (m_mark && m_mark->checkable) {
            s.checkable = true;
            s.checked = m_mark->checked;
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget());
                   button && button->isCheckable()) {
            s.checkable = true;
            s.checked = button->isChecked();
        }
        if (role() == QAccessible::StaticText) {
            // A text drawn on a disabled button (a tag's badge) is no control to be unavailable.
            s.disabled = false;
        }
        if (!s.invisible && isCoveredForReader(widget())) {
            s.offscreen = true;
        }
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Put first so that it is the leading action, and left out while the view is disabled.
        // Without a button or check box role there is no own action and Qt's list stands.
        if (!ownAction().isEmpty() && widget()->isEnabled()) {
            names.prepend(ownAction());
        }
        return names;
    }

    void doAction(const QString& name) override {
        if (ownAction().isEmpty() || name != ownAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
            // A real button is clicked directly, which emits its signals as a tap would; key
            // events are only for views that handle Space themselves.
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

    // A button whose description is what it holds has nothing more to be read inside it.
    int childCount() const override { return folds() ? 0 : QAccessibleWidget::childCount(); }
    // Has to agree with childCount and indexOfChild: while the view folds, all three deny any
    // children.
    QAccessibleInterface* child(int index) const override {
        return folds() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return folds() ? -1 : QAccessibleWidget::indexOfChild(child);
    }

private:
    bool folds() const { return m_mark && m_mark->describedByShown; }
    // What the keyboard's Space does to the view, as a screen reader names it.
    QString ownAction() const {
        if (role() == QAccessible::Button) {
            return pressAction();
        }
        return role() == QAccessible::CheckBox ? toggleAction() : QString();
    }

    QPointer<RoleMark> m_mark;
};

QAccessibleInterface* markedViewFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<QWidget*>(object);
    RoleMark* mark = view ? roleMarkOf(view) : nullptr;
    // Null for an unmarked view makes Qt go on to its other factories, so ordinary widgets keep
    // their usual interface.
    return mark ? new MarkedInterface(view, mark) : nullptr;
}

RoleMark* markView(QWidget* view) {
    // A static local runs its initialiser once, so the factory is installed a single time however
    // many views are marked.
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
        // The new mark is already in place, so a query that makes the interface just now yields a
        // MarkedInterface, which stays. Only one cached from before is deleted, and the next query
        // builds its replacement.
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

QString choiceName(const QString& caption, const QWidget* value, const QString& unit) {
    QString shown;
    if (const auto* label = qobject_cast<const QLabel*>(value)) {
        shown = label->text();
    } else if (const auto* field = qobject_cast<const QLineEdit*>(value)) {
        shown = field->text();
    }
    shown = shown.trimmed();
    // Caption "贷款期限", value "18" and unit "个月" give "贷款期限 18个月". With nothing shown, or a value
    // that is neither label nor field, the unit is dropped too and the caption stands alone.
    return shown.isEmpty() ? caption : caption + QLatin1Char(' ') + shown + unit;
}

void setChecked(QWidget* view, bool checked) {
    if (!view) {
        return;
    }
    RoleMark* mark = markView(view);
    mark->role = QAccessible::CheckBox;
    // The first call counts as a change even when unchecked, because the view only then becomes
    // checkable. Repeating the same value announces nothing.
    const bool changed = !mark->checkable || mark->checked != checked;
    mark->checkable = true;
    mark->checked = checked;
    if (changed) {
        QAccessible::State states;
        // In a change event a set flag means that this state changed, not that it is now on; the
        // reader asks state() for the value.
        states.checked = true;
        accessibility::notifyStateChange(view, states);
    }
}

void describeByShown(QWidget* control) {
    if (!control) {
        return;
    }
    RoleMark* mark = markView(control);
    mark->role = QAccessible::Button;
    mark->describedByShown = true;
}

void setExpanded(QWidget* control, bool expanded) {
    if (!control) {
        return;
    }
    RoleMark* mark = markView(control);
    // A button, or a plain view standing for one; a row keeps its own role.
    if (qobject_cast<QAbstractButton*>(control) || mark->role == QAccessible::Client) {
        mark->role = QAccessible::Button;
    }
    const bool changed = !mark->expandable || mark->expanded != expanded;
    mark->expandable = true;
    mark->expanded = expanded;
    if (changed) {
        QAccessible::State states;
        states.expanded = true;
        // Both flags are set because state() reports them as opposites, so they flip together.
        states.collapsed = true;
        accessibility::notifyStateChange(control, states);
    }
}

void setDecorative(QWidget* view) {
    if (!view) {
        return;
    }
    RoleMark* mark = markView(view);
    mark->role = QAccessible::NoRole;
    mark->decorative = true;
}

void nameChoice(QWidget* control, const QString& caption, QWidget* value, const QString& unit) {
    if (!control) {
        return;
    }
    RoleMark* mark = markView(control);
    mark->role = QAccessible::Button;
    mark->choice = true;
    mark->caption = caption;
    mark->value = value;
    mark->unit = unit;
    // Only a field announces its edits. A label's new text is still read at the next query, since
    // the name is put together each time. With control as context, the connection ends when the
    // control is destroyed.
    if (auto* field = qobject_cast<QLineEdit*>(value)) {
        QObject::connect(field, &QLineEdit::textChanged, control, [control] {
            QAccessibleEvent changed(control, QAccessible::NameChanged);
            accessibility::notify(&changed);
        });
    }
}

}  // namespace platform::accessible
