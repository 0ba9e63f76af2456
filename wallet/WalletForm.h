#pragma once

#include <QJsonValue>
#include <QString>

class QWidget;

namespace platform {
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
// The signed-in user's mobile, 4th to 7th characters masked, in a disabled field.
platform::TextField* phoneField(QWidget* screen, int y);
// The signed-in user now has a payment password: "paypassword" "1" in the session's user and
// in the stored one.
void markPayPasswordSet();
bool hasPayPassword();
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
