#pragma once

#include <QString>
#include <QStringList>

namespace core {

// The input rules of the commission calculator, shared by every screen that takes a loan's
// amount, term and rates for a product (the product detail, the order edit).
//
// Amounts on the wire are 1/100 yuan; the screens show them in 万 (1,000,000 of those units).
namespace loaninput {

// The number a typed text starts with, as C's atof reads it ("12.5万" is 12.5); a text that
// does not start with a number reads as 0.
double leadingNumber(const QString& text);
// The whole number a text starts with ("30日" is 30); 0 when it starts with none.
int leadingInteger(const QString& text);

// A bound of the service (1/100 yuan, as text or number text) in 万.
double wanFromCents(const QString& cents);
// An amount in 万 as "i_money": 1/100 yuan written "%f" (12.5 gives "12500000.000000").
QString moneyParam(double wan);
// An amount in 万 as a field shows it: "%.2f".
QString amountText(double wan);
// The typed amount held to the product's bounds; a maximum of 0 means none.
double clampAmount(double wan, double minWan, double maxWan);

// The term unit of a "loantype": "1" 日, "2" 月, anything else 年.
QString termUnit(const QString& loantype);
// "%d%@" of every whole number from minTerm to maxTerm with the unit; none when maxTerm is the
// smaller.
QStringList termRows(int minTerm, int maxTerm, const QString& unit);

// A typed rate below the lowest allowed one is raised to it ("%.2f"); one at or above it stays
// exactly as typed. An empty text stays empty.
QString raisedRate(const QString& typed, double minimum);

}  // namespace loaninput
}  // namespace core
