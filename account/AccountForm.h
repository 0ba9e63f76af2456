#pragma once

#include <QJsonObject>
#include <QString>

namespace platform {
class AlertView;
class AlertViewDelegate;
class ViewController;
}  // namespace platform

// What only the sign-in screens share; the general form parts are ui::form.
namespace account::form {

// The gender picker's rows; the service codes them "1" and "2".
inline const QString kMale = QStringLiteral("男");
inline const QString kFemale = QStringLiteral("女");

// Pushes the service's legal-terms page ("法律条款") over screen, whose back item reads "返回".
void openLegalTerms(platform::ViewController* screen);
// Asking for a code again offers the voice call: "短信获取" (button 0) or "语音获取" (button 1).
platform::AlertView* deliveryChoice(platform::AlertViewDelegate* delegate, int tag);
// The "type" of the code request a button of that choice stands for.
QString deliveryType(int buttonIndex);
// Whether a whole reply ("/open/login", "/open/bind") carries this "code": only a JSON number
// counts, never text that reads as one.
bool replyCodeIs(const QJsonObject& reply, int code);

}  // namespace account::form
