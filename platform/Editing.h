#pragma once

#include <functional>

class QEvent;
class QWidget;

namespace platform {

// What a focus change means for a field's editing. A field that gains the focus while it is not
// being edited begins an editing, whatever brought the focus (a click, Tab, the code, the
// window's activation after a click into it while it was inactive). An editing in progress is
// left alone by a pop-up borrowing the focus and by the window losing and regaining it; the focus
// leaving any other way ends it.
enum class EditingChange { None, Began, Ended };
EditingChange editingChange(const QWidget* field, const QEvent* event);

// Whether field is between its editingDidBegin and editingDidEnd (the platform's fields keep it).
bool isEditingInProgress(const QWidget* field);
// The platform's fields report their editing here. A field that begins while another field of
// its window is still in an edit (it lost the focus with the window, and the click that brought
// the window back landed elsewhere) ends that one first, through its end.
void editingBegan(QWidget* field, std::function<void()> end);
void editingEnded(QWidget* field);

// A control that takes typed text: an editable line edit, text edit or spin box.
bool isEditor(const QWidget* widget);

// Ends field's editing as leaving it does: it loses the focus, and when no focus change could
// tell it (its window is inactive), its editing ends all the same.
void resignEditing(QWidget* field);
// Ends the editing in progress in widget's window (resignEditing of its focused field).
void endEditingIn(QWidget* widget);
// Ends the editing of any field inside area (a screen going out of sight under a push, a pop, a
// presentation or a tab switch), as a person's press would before navigating: also when the
// window is inactive and moving the focus tells the field nothing.
void endEditingWithin(QWidget* area);

// fn hears of each field whose editing ends, while receiver lives: an end in an inactive window
// comes with no focus event (the keyboard bar goes with it all the same).
void watchEditingEnds(QObject* receiver, std::function<void(QWidget* field)> fn);

// Ends the editing in progress in control's window, through the same road as leaving the field
// (its editingDidEnd rules run), before control's action. A control inside the field being edited
// leaves it alone. True when an editing ended.
bool endEditingBefore(QWidget* control);

}  // namespace platform
