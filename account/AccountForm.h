#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

class QPushButton;
class QWidget;

class QLineEdit;
class QPixmap;

namespace platform {
class ViewController;
}

namespace ui {
class WindowLoading;
}

namespace platform {
class AlertView;
class AlertViewDelegate;
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

// Small helpers the sign-in screens share.
namespace account::form {

inline constexpr quint32 kAccent = 0x7B1AD9;
inline constexpr quint32 kExpiredCodeColour = 0xC5C5C7;
inline const QString kTitle = QStringLiteral("提示");
inline const QString kOk = QStringLiteral("确定");

// An alert "提示" / message / "确定" (or another title) told to delegate.
platform::AlertView* alert(const QString& message, platform::AlertViewDelegate* delegate,
                           const QString& title = kTitle);
// A form field: 50 high, a blank 43-point margin before the text, a limit on the text's length
// (a longer edit is refused), the keyboard bar.
platform::TextField* field(QWidget* parent, const QString& name, const QString& placeholder,
                           int maxLength, platform::KeyboardAccessoryBar* bar);
// The field's left view: an icon in a 23-point frame inside its 43-point margin.
void setLeftIcon(QLineEdit* field, const QPixmap& icon);
QPushButton* button(QWidget* parent, const QString& name, const QString& title, quint32 background,
                    int radius);
void setBackground(QPushButton* button, const QColor& colour);
// The title and the accessible name together.
void setTitle(QPushButton* button, const QString& title);
// The account screens' light grey background.
void fillBackground(QWidget* screen);
// Ends editing anywhere in the window of widget.
void endEditing(QWidget* widget);
// A request of the screen is still waiting: its loading view is on the window. A reply that
// ends the session calls back nothing, but sign-out takes the loading view away, so the form
// works again.
bool isWaiting(const ui::WindowLoading& loading);
// Pushes the service's legal-terms page ("法律条款") over screen, whose back item reads "返回".
void openLegalTerms(platform::ViewController* screen);
// Alerts what is wrong with a mobile number ("请输入手机号码", "请输入正确手机号码"); true when
// there is nothing.
bool checkMobile(const QString& mobile, platform::AlertViewDelegate* delegate);
// Alerts what is wrong with a typed code against the hash the code reply gave ("请输入验证码。",
// or "请输入正确的验证码。" titled "验证码错误"); true when it matches.
bool checkCode(const QString& typed, const QString& hash, platform::AlertViewDelegate* delegate);
// Asking for a code again offers the voice call: "短信获取" (button 0) or "语音获取" (button 1).
platform::AlertView* deliveryChoice(platform::AlertViewDelegate* delegate, int tag);
// The "type" of the code request a button of that choice stands for.
QString deliveryType(int buttonIndex);
// The number with its 4th to 7th characters shown as "****".
QString maskedMobile(const QString& mobile);
// Whether a whole reply ("/open/login", "/open/bind") carries this "code": only a JSON number
// counts, never text that reads as one.
bool replyCodeIs(const QJsonObject& reply, int code);

}  // namespace account::form
