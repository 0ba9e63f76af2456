#pragma once

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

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
// The number with its 4th to 7th characters shown as "****".
QString maskedMobile(const QString& mobile);

}  // namespace account::form
