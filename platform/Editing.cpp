/*
 * Keeps the list of fields being edited and tells watchers when an editing ends. Fields report
 * through editingBegan and editingEnded; the functions that end an editing clear the focus first
 * and finish the job themselves if the field is still listed afterwards. Callbacks and focus
 * handlers may change the lists or delete a field, so entries are copied or taken out before such
 * calls and fields are held by QPointer.
 */
#include "platform/Editing.h"

#include <QAbstractSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <vector>

namespace platform {

namespace {

struct Edit {
    QPointer<QWidget> field;
    std::function<void()> end;
};

// The fields being edited now: one a window, except for a moment while one hands over.
std::vector<Edit>& edits() {
    static std::vector<Edit> list;
    return list;
}

void dropGone() {
    std::erase_if(edits(), [](const Edit& e) { return !e.field; });
}

struct EndWatch {
    QPointer<QObject> receiver;
    std::function<void(QWidget*)> fn;
};

std::vector<EndWatch>& endWatches() {
    static std::vector<EndWatch> list;
    return list;
}

void tellEnded(QWidget* field) {
    std::erase_if(endWatches(), [](const EndWatch& w) { return !w.receiver; });
    const std::vector<EndWatch> watches = endWatches();  // a watcher may add another
    QPointer<QWidget> guard(field);
    for (const EndWatch& w : watches) {
        // A watcher may delete the field; the remaining ones are then not called. The receiver is
        // tested again below because an earlier watcher may have deleted it.
        if (!guard) {
            return;
        }
        if (w.receiver && w.fn) {
            w.fn(guard);
        }
    }
}

}  // namespace

EditingChange editingChange(const QWidget* field, const QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Focus coming back from a pop-up or with the window finds the field still listed, so no
        // second beginning is reported.
        return isEditingInProgress(field) ? EditingChange::None : EditingChange::Began;
    }
    if (event->type() != QEvent::FocusOut) {
        return EditingChange::None;
    }
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
        return EditingChange::None;
    }
    return EditingChange::Ended;
}

bool isEditingInProgress(const QWidget* field) {
    // Entries of deleted fields hold null and would match a null field.
    if (!field) {
        return false;
    }
    const std::vector<Edit>& list = edits();
    return std::any_of(list.cbegin(), list.cend(),
                       [field](const Edit& e) { return e.field == field; });
}

void editingBegan(QWidget* field, std::function<void()> end) {
    if (!field) {
        return;
    }
    // The loop below follows each entry's field to its window, so deleted fields must be out of
    // the list first.
    dropGone();
    // The window's other edits leave the list before their end runs. With A listed and B
    // beginning, the list becomes just B, then A's end runs, then the watchers hear of A. If A's
    // end calls editingEnded, A is no longer listed, so the watchers are not told twice.
    std::vector<Edit> left;
    for (auto it = edits().begin(); it != edits().end();) {
        if (it->field != field && it->field->window() == field->window()) {
            left.push_back(std::move(*it));
            it = edits().erase(it);
        } else {
            ++it;
        }
    }
    // A field that begins again replaces its own entry and so stays listed once.
    std::erase_if(edits(), [field](const Edit& e) { return e.field == field; });
    edits().push_back({field, std::move(end)});
    for (const Edit& e : left) {
        if (e.field && e.end) {
            e.end();
        }
        if (e.field) {
            tellEnded(e.field);
        }
    }
}

void editingEnded(QWidget* field) {
    // Asked before the entry is erased; a second call for the same field tells nobody.
    const bool was = isEditingInProgress(field);
    std::erase_if(edits(), [field](const Edit& e) { return !e.field || e.field == field; });
    if (was) {
        tellEnded(field);
    }
}

void watchEditingEnds(QObject* receiver, std::function<void(QWidget* field)> fn) {
    if (receiver && fn) {
        endWatches().push_back({receiver, std::move(fn)});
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

void resignEditing(QWidget* field) {
    if (!field) {
        return;
    }
    QPointer<QWidget> guard(field);
    // When this sends a focus change, the field's handler may end the editing or even delete the
    // field, hence the test that follows.
    field->clearFocus();
    // An inactive window sends no focus change: the editing ends here instead.
    if (!guard || !isEditingInProgress(guard)) {
        return;
    }
    // Copied out because editingEnded erases the entry that holds it. By the time it runs, the
    // field no longer counts as being edited.
    std::function<void()> end;
    for (const Edit& e : edits()) {
        if (e.field == guard) {
            end = e.end;
        }
    }
    editingEnded(guard);
    if (end) {
        end();
    }
}

void endEditingIn(QWidget* widget) {
    // Only an edit ends: a focused button or row keeps the focus (Return on a row that opens a
    // picker comes back to that row).
    QWidget* focus = widget ? widget->window()->focusWidget() : nullptr;
    if (focus && (isEditor(focus) || isEditingInProgress(focus))) {
        resignEditing(focus);
    }
}

void endEditingWithin(QWidget* area) {
    if (!area) {
        return;
    }
    dropGone();
    // Collected first, since resigning a field changes the list being walked.
    std::vector<QPointer<QWidget>> inside;
    for (const Edit& e : edits()) {
        if (e.field == area || area->isAncestorOf(e.field)) {
            inside.push_back(e.field);
        }
    }
    for (const QPointer<QWidget>& field : inside) {
        // Ending one field may have ended or deleted another collected here.
        if (field && isEditingInProgress(field)) {
            resignEditing(field);
        }
    }
}

bool endEditingBefore(QWidget* control) {
    if (!control) {
        return false;
    }
    QWidget* focus = control->window()->focusWidget();
    // Focus stays put when it is on the control itself, on something that is no editor, or when
    // one of the two contains the other, as with a button inside a text field.
    if (!focus || focus == control || !isEditor(focus) || focus->isAncestorOf(control) ||
        control->isAncestorOf(focus)) {
        return false;
    }
    resignEditing(focus);
    return true;
}

}  // namespace platform
