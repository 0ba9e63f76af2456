#pragma once

class QEvent;
class QWidget;

namespace platform {

// What a focus change means for a field being edited. A person moving into or out of the field
// (a click, Tab, the code) begins or ends its editing; a pop-up borrowing the focus and the window
// losing and regaining it (another application, a dialog) do neither, so the field comes back
// exactly as it was.
enum class EditingChange { None, Began, Ended };
EditingChange editingChange(const QEvent* event);

// Whether field is between its editingDidBegin and editingDidEnd (the platform's fields keep it).
bool isEditingInProgress(const QWidget* field);
void setEditingInProgress(QWidget* field, bool editing);

// A control that takes typed text: an editable line edit, text edit or spin box.
bool isEditor(const QWidget* widget);

// Ends the editing in progress in control's window, through the same road as leaving the field
// (its editingDidEnd rules run), before control's action. A control inside the field being edited
// leaves it alone. True when an editing ended.
bool endEditingBefore(QWidget* control);

}  // namespace platform
