#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QWidget;

namespace platform {
class AlertView;
class AlertViewDelegate;
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

// The parts every form screen is made of: fields, buttons, the alert, the checks of a mobile
// number and a one-time code. A form's submit goes through ui::FormRequest.
namespace ui::form {

inline const QString kTitle = QStringLiteral("提示");
inline const QString kOk = QStringLiteral("确定");

// An alert "提示" / message / "确定" (or another title) told to delegate.
platform::AlertView* alert(const QString& message, platform::AlertViewDelegate* delegate,
                           const QString& title = kTitle);
// A request's failure "提示" / message / "确定", told to nobody. While the same one is still up
// unanswered it is not shown again: the requests of one screen failing together (a list and the
// types of its menu) say it once. Returns the alert that says it.
platform::AlertView* failureAlert(const QString& message);
// A form field: 50 high, a blank 43-point margin before the text, a limit on the text's length
// (a longer edit is refused; 0 for none), the keyboard bar (or none).
platform::TextField* field(QWidget* parent, const QString& name, const QString& placeholder,
                           int maxLength, platform::KeyboardAccessoryBar* bar);
// A calculator field (the product detail, the order edit): rounded, a hairline border, its unit
// ("万", "%") or arrow at the right end; placeRoundedFieldUnit puts the unit there after a resize.
// A field with a unit holds a decimal number (an amount in 万, a rate in per cent).
platform::TextField* roundedField(QWidget* parent, const QString& name,
                                  const QString& accessibleName, const QString& unit,
                                  const QPixmap& arrow);
platform::TextField* roundedField(QWidget* parent, const QString& name,
                                  const QString& accessibleName, const QString& unit);
void placeRoundedFieldUnit(QLineEdit* field);
// A field that only shows what a control over or in it chooses (a card, a bank, a term): typed
// into by nobody and no Tab stop of its own, so Tab goes to that control once. That control
// reads the choice through captionChoice.
void showChoiceOnly(QLineEdit* field);
// The field's left view: an icon in a 23-point frame inside its 43-point margin.
void setLeftIcon(QLineEdit* field, const QPixmap& icon);
// A 50-high button with white text on background (0xRRGGBB) and rounded corners.
QPushButton* button(QWidget* parent, const QString& name, const QString& title, quint32 background,
                    int radius);
void setBackground(QPushButton* button, const QColor& colour);
// One of a few choices ("男", "女"): a flat rounded outline that fills with the accent colour
// while checked. Checkable; no desktop button frame.
QPushButton* choiceButton(QWidget* parent, const QString& name, const QString& title);
// The title and the accessible name together.
void setTitle(QPushButton* button, const QString& title);
// A field in a row its caption names ("活动主题", "转单金额"): a screen reader reads the caption,
// and the placeholder ("请输入") at most as the description.
void captionField(QLabel* caption, QWidget* field);
// A row's control that opens a choice (a picker, a menu): read as a button with its caption and
// the choice that value (a label or a field) shows now ("活动类型 线下活动"), and unit where the
// row shows it apart ("贷款期限 18个月"). A field's new choice is told as it changes.
void captionChoice(QWidget* control, const QString& caption, QWidget* value,
                   const QString& unit = QString());
// The forms' light grey background (ui::theme::kBackground).
void fillBackground(QWidget* screen);
// Ends editing anywhere in the window of widget (also in an inactive window: its end rules run).
void endEditing(QWidget* widget);
// Alerts what is wrong with a mobile number ("请输入手机号码", "请输入正确手机号码"); true when
// there is nothing.
bool checkMobile(const QString& mobile, platform::AlertViewDelegate* delegate);
// Alerts what is wrong with a typed code against the hash the code reply gave ("请输入验证码。",
// or "请输入正确的验证码。" titled "验证码错误"); true when it matches.
bool checkCode(const QString& typed, const QString& hash, platform::AlertViewDelegate* delegate);
// The number with its 4th to 7th characters shown as "****".
QString maskedMobile(const QString& mobile);

// A field typed afresh (a calculator's amount): a tap empties it as its editing begins, for a
// new value; Tab or Backtab selects it whole instead, so typing replaces it and Tab passing on
// leaves it as it was. The screen calls began at the field's editingDidBegin and asks unchanged
// at its editingDidEnd: an editing that left the text as it found it has nothing to settle.
class FreshEntry {
public:
    void began(platform::TextField* field);
    bool unchanged(const QLineEdit* field) const;

private:
    QString m_atBegin;  // the text shown when the editing began
};

// Moves screen up or back to y over the keyboard's 0.3 seconds (on the platform clock), so the
// field being edited stays clear of the keyboard.
void slideForKeyboard(QWidget* screen, int y);

}  // namespace ui::form
