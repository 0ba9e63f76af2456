#pragma once

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace platform {
class AlertViewDelegate;
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

namespace wallet {

class YLPasswordTextFiled;

// What the wallet's password forms share.
namespace form {

// A six-cell field of the forms' kind at (20, y), as wide as the screen less 40, 45 high, with
// the keyboard bar.
YLPasswordTextFiled* passwordField(QWidget* screen, const QString& name, int y,
                                   platform::KeyboardAccessoryBar* bar);
// The new password and its repeat, each under its grey label ("设置六位数字支付密码",
// "再次输入支付密码"), the fields named "textFiled" and "comfirtextFiled".
struct NewPassword {
    QLabel* label = nullptr;
    YLPasswordTextFiled* field = nullptr;
    QLabel* confirmLabel = nullptr;
    YLPasswordTextFiled* confirm = nullptr;
};
NewPassword newPasswordFields(QWidget* screen, int labelY, int fieldY, int confirmLabelY,
                              int confirmY, platform::KeyboardAccessoryBar* bar);

// What a password form's checks and its success share: a failed check shows its alert (the
// screen its delegate) and clears ok; wipe() empties the fields after a success and when the
// screen goes, so nothing typed stays behind.
class PasswordChecks {
public:
    explicit PasswordChecks(platform::AlertViewDelegate* screen) : m_screen(screen) {}

    void setFields(const QList<QLineEdit*>& fields);
    // True for an empty message; else shows it and answers false.
    bool passes(const QString& message);
    void wipe();

    // Set by a successful reply until the button of its alert is tapped.
    bool ok = false;

private:
    platform::AlertViewDelegate* m_screen;
    QList<QPointer<QLineEdit>> m_fields;
};

// The signed-in user's mobile, 4th to 7th characters masked, in a disabled field.
platform::TextField* phoneField(QWidget* screen, int y);
// The signed-in user now has a payment password: "paypassword" "1" in the session's user and
// in the stored one.
void markPayPasswordSet();
bool hasPayPassword();
// Asks the service whether digits are now the signed-in user's payment password
// ("/wallet/checkpaypasswd"), after the answer to setting them was lost: when they are,
// markPayPasswordSet. done runs once the check has ended, whatever its outcome, while receiver
// lives; a refusal or a failure alerts nothing.
enum class PayPasswordCheck {
    Set,        // the service took them
    NotSet,     // the service refused them: they are not the password
    Unchecked,  // no readable answer: the state is still unknown
};
void checkPayPassword(QObject* receiver, const QString& digits,
                      std::function<void(PayPasswordCheck)> done);
// The payment password as the service takes it.
QString hashed(const QString& digits);
// An amount in fen (a number or numeric text) as yuan with two decimals and thousands
// separators ("1,234.56"); anything else, missing or not finite, reads 0.00.
QString yuanText(const QJsonValue& fen);
// A card's or a code request's "id" as the service takes it back: text as it is, a number as
// its whole decimal text (anything else reads "0").
QString idText(const QJsonValue& id);

}  // namespace form
}  // namespace wallet
