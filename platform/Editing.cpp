#include "platform/Editing.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

EditingChange editingChange(const QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) {
        return EditingChange::None;
    }
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
        return EditingChange::None;
    }
    return event->type() == QEvent::FocusIn ? EditingChange::Began : EditingChange::Ended;
}

namespace {
const char kEditingProperty[] = "platformEditing";
}  // namespace

bool isEditingInProgress(const QWidget* field) {
    return field && field->property(kEditingProperty).toBool();
}

void setEditingInProgress(QWidget* field, bool editing) {
    if (field) {
        field->setProperty(kEditingProperty, editing);
    }
}

bool isEditor(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        return !line->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
        return !rich->isReadOnly();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        return !spin->isReadOnly();
    }
    return false;
}

bool endEditingBefore(QWidget* control) {
    if (!control) {
        return false;
    }
    QWidget* focus = control->window()->focusWidget();
    if (!focus || focus == control || !isEditor(focus) || focus->isAncestorOf(control) ||
        control->isAncestorOf(focus)) {
        return false;
    }
    focus->clearFocus();
    return true;
}

}  // namespace platform
