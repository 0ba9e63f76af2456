/*
 * Makes and styles the shared parts of form screens, checks what was typed into them, and keeps
 * the edited field in sight. The makers return widgets that the caller places and wires up. Some
 * helpers depend on what a maker left on the widget: setBackground reads the corner radius from a
 * property, and placeRoundedFieldUnit finds its label by object name. The checks show at most one
 * alert per call and return false when they do.
 */
#include "ui/Form.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "core/Global.h"
#include "platform/AccessibleRole.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Editing.h"
#include "platform/FocusMark.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "ui/Theme.h"

namespace ui::form {

namespace {
constexpr int kKeyboardSlideMs = 300;
}  // namespace

platform::AlertView* alert(const QString& message, platform::AlertViewDelegate* delegate,
                           const QString& title) {
    auto* view = new platform::AlertView(title, message, delegate, kOk);
    view->show();
    return view;
}

platform::AlertView* failureAlert(const QString& message) {
    // The list outlives the calls, and QPointer turns null when an alert is deleted, so the next
    // call can drop it.
    static QList<QPointer<platform::AlertView>> said;
    said.removeAll(nullptr);
    const QList<platform::AlertView*> shown = platform::AlertView::visibleAlerts();
    for (const QPointer<platform::AlertView>& view : std::as_const(said)) {
        // Being alive is not enough: an alert no longer visible must not count as said, or the new
        // failure would go unseen.
        if (shown.contains(view.data()) && view->message() == message) {
            return view;
        }
    }
    platform::AlertView* view = alert(message, nullptr);
    said.append(view);
    return view;
}

platform::TextField* field(QWidget* parent, const QString& name, const QString& placeholder,
                           int maxLength, platform::KeyboardAccessoryBar* bar) {
    auto* edit = new platform::TextField(parent);
    edit->setObjectName(name);
    edit->setPlaceholder(placeholder);
    edit->setTextMargins(43, 0, 0, 0);
    edit->setFixedHeight(50);
    // A longer edit (a paste) is refused whole, not cut to fit.
    edit->setLengthLimit(maxLength);
    if (bar) {
        edit->setInputAccessoryView(bar);
    }
    return edit;
}

void showChoiceOnly(QLineEdit* field) {
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
}

void setLeftIcon(QLineEdit* field, const QPixmap& icon) {
    auto* left = new QLabel(field);
    left->setPixmap(icon);
    left->setScaledContents(true);
    // The icon spans x 10 to 33, which leaves 10 before the text that field() starts at 43; at a
    // height of 50 it has 13 above and 14 below.
    left->setGeometry(10, 13, 23, 23);
    left->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& title, quint32 background,
                    int radius) {
    auto* b = new QPushButton(title, parent);
    b->setObjectName(name);
    b->setAccessibleName(title);
    b->setFixedHeight(50);
    // Must come before setBackground, which reads the radius back from this property; unset, it
    // would read 0 and draw square corners.
    b->setProperty(platform::FocusMark::kCornerRadius, radius);
    setBackground(b, theme::hex(background));
    return b;
}

// Replaces the button's whole style sheet, so any styling added elsewhere through setStyleSheet is
// lost. The radius survives a change of colour because it is kept in the property. colour.name()
// gives #rrggbb, so an alpha value is dropped.
void setBackground(QPushButton* button, const QColor& colour) {
    const int radius = button->property(platform::FocusMark::kCornerRadius).toInt();
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: %2px; }"
                                         "QPushButton:disabled { color: #f0f0f0; }")
                              .arg(colour.name())
                              .arg(radius));
}

QPushButton* choiceButton(QWidget* parent, const QString& name, const QString& title) {
    auto* b = new QPushButton(title, parent);
    b->setObjectName(name);
    b->setAccessibleName(title);
    // Checkable but not exclusive: checking one choice does not uncheck its neighbour unless the
    // caller groups the buttons.
    b->setCheckable(true);
    b->setFont(theme::font(15));
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2;"
                       " border-radius: 4px; }"
                       "QPushButton:checked { background: %3; color: white; border-color: %3; }")
            .arg(theme::hex(theme::kText).name(), theme::hex(theme::kBorder).name(),
                 theme::hex(theme::kAccent).name()));
    return b;
}

void captionField(QLabel* caption, QWidget* field) {
    if (!caption || !field) {
        return;
    }
    caption->setBuddy(field);
    // The caption's text is copied now; if the caption changes later, this must be called again
    // for the name to follow.
    field->setAccessibleName(caption->text());
}

void captionChoice(QWidget* control, const QString& caption, QWidget* value, const QString& unit) {
    if (control) {
        control->setAccessibleName(caption);
    }
    platform::accessible::nameChoice(control, caption, value, unit);
}

void setTitle(QPushButton* button, const QString& title) {
    button->setText(title);
    // The accessible name was set explicitly when the button was made, so changing the text alone
    // would leave a screen reader on the old title.
    button->setAccessibleName(title);
}

void fillBackground(QWidget* screen) {
    // A plain child widget does not paint its palette's window colour unless this is on.
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, theme::hex(theme::kBackground));
    screen->setPalette(palette);
}

void endEditing(QWidget* widget) {
    platform::endEditingIn(widget);
}

void FreshEntry::began(platform::TextField* field) {
    // The text must be saved before the clearing. With "100" in the field, a tap empties it:
    // retyping "100" counts as unchanged, while leaving it empty counts as a change.
    m_atBegin = field->text();
    if (!field->editingBeganByTab()) {
        field->clear();
    }
}

bool FreshEntry::unchanged(const QLineEdit* field) const {
    return field->text() == m_atBegin;
}

bool checkMobile(const QString& mobile, platform::AlertViewDelegate* delegate) {
    if (mobile.isEmpty()) {
        alert(QStringLiteral("请输入手机号码"), delegate);
        return false;
    }
    if (!core::Global::isValidateEmailAndTel(mobile)) {
        alert(QStringLiteral("请输入正确手机号码"), delegate);
        return false;
    }
    return true;
}

bool checkCode(const QString& typed, const QString& hash, platform::AlertViewDelegate* delegate) {
    if (typed.isEmpty()) {
        alert(QStringLiteral("请输入验证码。"), delegate);
        return false;
    }
    // Without a hash no code can match, so that case gets the same alert as a wrong code. The
    // comparison is case-sensitive: the hash must use the same letter case as md5Encrypt's result.
    if (hash.isEmpty() || core::md5Encrypt(typed) != hash) {
        alert(QStringLiteral("请输入正确的验证码。"), delegate, QStringLiteral("验证码错误"));
        return false;
    }
    return true;
}

QString maskedMobile(const QString& mobile) {
    QString shown = mobile;
    // "12345678901" becomes "123****8901"; fewer than 7 characters are returned unmasked, as there
    // are not four to replace after the third.
    if (shown.size() >= 7) {
        shown.replace(3, 4, QStringLiteral("****"));
    }
    return shown;
}

namespace {

// Scrolls area so that field lies in the part of it a person sees, its top first.
void showInSeenPart(QScrollArea* area, const QWidget* field) {
    QWidget* port = area->viewport();
    // Moving this area's scroll bar only helps a field inside its scrolled content.
    if (!area->widget() || !area->widget()->isAncestorOf(field)) {
        return;
    }
    // Mapped to the viewport, the rectangle already includes the current scroll position, so delta
    // is a change to the bar's value and not a new value. A bar at 80 with a delta of 50 and a
    // maximum of 100 stops at 100.
    const QRect r(field->mapTo(port, QPoint()), field->size());
    const int delta = platform::stepIntoSight(r, platform::seenPart(port));
    if (delta != 0) {
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(std::clamp(bar->value() + delta, bar->minimum(), bar->maximum()));
    }
}

}  // namespace

void slideForKeyboard(QWidget* screen, int y) {
    // Read once at the start, so a slide that begins while the screen is displaced sets out from
    // where it is.
    const int from = screen->y();
    QPointer<QWidget> view(screen);
    platform::Animation::run(kKeyboardSlideMs, screen, [view, from, y](qreal t) {
        if (view) {
            // From 0 to -100 the screen is at -50 halfway and exactly at y when t reaches 1. x is
            // read afresh at each tick, so a horizontal move made meanwhile is kept.
            view->move(view->x(), int(from + (y - from) * t));
            // A list on the moving form keeps the field being entered out from under the edge
            // the form slides behind.
            QWidget* focus = QApplication::focusWidget();
            // Walks from the focused widget up to the screen, innermost scroller first, so nested
            // lists each bring the field into view. It runs at every tick because the visible part
            // changes as the screen moves. Without focus, or with focus outside the screen,
            // nothing is scrolled.
            for (QWidget* w = focus; w && w != view && view->isAncestorOf(focus);
                 w = w->parentWidget()) {
                if (auto* list = qobject_cast<platform::TableView*>(w)) {
                    list->scrollToShow(focus);
                } else if (auto* area = qobject_cast<QScrollArea*>(w)) {
                    showInSeenPart(area, focus);
                }
            }
        }
    });
}

platform::TextField* roundedField(QWidget* parent, const QString& name,
                                  const QString& accessibleName, const QString& unit,
                                  const QPixmap& arrow) {
    auto* f = new platform::TextField(parent);
    f->setObjectName(name);
    f->setAccessibleName(accessibleName);
    f->setFont(theme::font(14));
    // Repeats the 15px radius of the style sheet below; change the two together.
    f->setProperty(platform::FocusMark::kCornerRadius, 15);
    f->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 15px;"
                                    " padding: 0 20px 0 8px; background: white; }")
                         .arg(theme::hex(theme::kBorder).name()));
    auto* right = new QLabel(f);
    right->setObjectName(name + QStringLiteral("Unit"));
    // An arrow marks a field that opens a choice, and unit is then ignored; without one the field
    // takes a decimal number and shows the unit. The label gets no position here, as the field's
    // width is not settled yet: placeRoundedFieldUnit does that.
    if (!arrow.isNull()) {
        right->setPixmap(arrow);
    } else {
        f->setKeyboardType(platform::TextField::KeyboardType::DecimalPad);
        right->setText(unit);
        right->setFont(theme::font(13));
    }
    right->setAlignment(Qt::AlignCenter);
    right->setAttribute(Qt::WA_TransparentForMouseEvents);
    right->setProperty("unit", true);
    return f;
}

platform::TextField* roundedField(QWidget* parent, const QString& name,
                                  const QString& accessibleName, const QString& unit) {
    // The null pixmap selects the unit branch.
    return roundedField(parent, name, accessibleName, unit, QPixmap());
}

void placeRoundedFieldUnit(QLineEdit* field) {
    // The label is found by the field's current object name plus "Unit", so renaming the field
    // after its creation breaks the lookup and the label is left where it was. In a field 100 wide
    // it spans x 78 to 94.
    if (auto* unit = field->findChild<QLabel*>(field->objectName() + QStringLiteral("Unit"))) {
        unit->setGeometry(field->width() - 22, 0, 16, field->height());
    }
}

}  // namespace ui::form
