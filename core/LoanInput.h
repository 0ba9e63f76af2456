#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace core {

// The input rules of the commission calculator, shared by every screen that takes a loan's
// amount, term and rates for a product (the product detail, the order edit, the product's quick
// application).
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

// The most terms a picker offers: a hundred years of months.
constexpr qint64 kMaxTermCount = 1200;
// A product's term range, its "minmonth" to "maxmonth" inclusive. A maximum below the minimum,
// a negative minimum or more than kMaxTermCount terms is a malformed reply: it offers no term.
struct TermRange {
    int min = 0;
    int max = 0;
    bool valid = false;
    // Every term from min to max; none when malformed.
    QList<int> terms() const;
};
TermRange termRange(int minTerm, int maxTerm);
// The range of a product record's "minmonth" and "maxmonth" (their leading whole numbers).
TermRange productTermRange(const QJsonObject& product);
// A range in the unit of a "loantype" (see termUnit) as months, for a form that sends months
// only: years times 12, days as whole months rounded up (30 days a month: 7 to 30 days is 1 to
// 1). Malformed stays malformed, and so is a range that has more than kMaxTermCount months.
TermRange monthRange(const TermRange& range, const QString& loantype);
// A product record's range in months, after its "loantype".
TermRange productMonthRange(const QJsonObject& product);
// "%d%@" of every term of the range with the unit; none when malformed.
QStringList termRows(const TermRange& range, const QString& unit);

// A typed rate below the lowest allowed one is raised to it ("%.2f"); one at or above it stays
// exactly as typed. An empty text stays empty.
QString raisedRate(const QString& typed, double minimum);

}  // namespace loaninput
}  // namespace core
