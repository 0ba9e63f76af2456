/*
 * Turns the amounts, terms and rates of a loan form or product record into bounded values and
 * display text. Texts are read by their leading number, so a trailing unit does no harm and an
 * unreadable text counts as 0. Product terms go from text to a checked range, then to months where
 * a form needs them, and last to rows. The valid flag travels along that path, and a malformed
 * range lists no terms.
 */
#include "core/LoanInput.h"

#include <QRegularExpression>
#include <QtMath>
#include <climits>

#include "core/JsonText.h"

namespace core::loaninput {

double leadingNumber(const QString& text) {
    // Decimal digits only: no locale, no hex, no "inf" or "nan" from what a person typed.
    static const QRegularExpression kNumber(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = kNumber.match(text);
    if (!match.hasMatch()) {
        return 0;
    }
    const double value = match.captured(0).trimmed().toDouble();
    // "1e999" matches the pattern but has no finite double, so it reads as 0.
    return qIsFinite(value) ? value : 0;
}

int leadingInteger(const QString& text) {
    static const QRegularExpression kInteger(QStringLiteral("^\\s*[+-]?\\d+"));
    const QRegularExpressionMatch match = kInteger.match(text);
    if (!match.hasMatch()) {
        return 0;
    }
    bool ok = false;
    const qlonglong value = match.captured(0).trimmed().toLongLong(&ok);
    // Digits that overflow 64 bits fail the conversion and give 0, while a number that fits is
    // held to the int range: "3000000000" gives 2147483647.
    return ok ? int(qBound(qlonglong(INT_MIN), value, qlonglong(INT_MAX))) : 0;
}

double wanFromCents(const QString& cents) {
    return leadingNumber(cents) / 1000000.0;
}

QString moneyParam(double wan) {
    return QString::asprintf("%f", wan * 1000000.0);
}

QString amountText(double wan) {
    return QString::asprintf("%.2f", wan);
}

double clampAmount(double wan, double minWan, double maxWan) {
    if (wan < minWan) {
        return minWan;
    }
    if (maxWan != 0 && wan > maxWan) {
        return maxWan;
    }
    return wan;
}

QString termUnit(const QString& loantype) {
    if (loantype == QLatin1String("1")) {
        return QStringLiteral("日");
    }
    return loantype == QLatin1String("2") ? QStringLiteral("月") : QStringLiteral("年");
}

QList<int> TermRange::terms() const {
    QList<int> all;
    if (!valid) {
        return all;
    }
    all.reserve(qsizetype(qint64(max) - min + 1));
    // In 64 bits, so a range ending at INT_MAX ends.
    for (qint64 term = min; term <= max; ++term) {
        all.append(int(term));
    }
    return all;
}

TermRange termRange(int minTerm, int maxTerm) {
    // In 64 bits, so INT_MIN..INT_MAX is counted, not overflowed.
    const qint64 count = qint64(maxTerm) - qint64(minTerm) + 1;
    // Both ends count: 0 to 1199 is 1200 terms and valid, 0 to 1200 is one too many.
    return TermRange{minTerm, maxTerm, minTerm >= 0 && count >= 1 && count <= kMaxTermCount};
}

TermRange productTermRange(const QJsonObject& product) {
    return termRange(leadingInteger(jsonText(product, "minmonth")),
                     leadingInteger(jsonText(product, "maxmonth")));
}

TermRange monthRange(const TermRange& range, const QString& loantype) {
    const QString unit = termUnit(loantype);
    // In 64 bits, so a year count near INT_MAX does not wrap.
    const auto months = [&unit](int term) -> qint64 {
        constexpr qint64 kDaysPerMonth = 30;
        if (unit == QStringLiteral("年")) {
            return qint64(term) * 12;
        }
        if (unit == QStringLiteral("日")) {
            // Positive days round up: 31 gives (31 + 29) / 30 = 2. Zero and negative days divide
            // towards zero, so -45 gives -1 and a negative count below a full month becomes 0.
            return term > 0 ? (qint64(term) + kDaysPerMonth - 1) / kDaysPerMonth
                            : -(-qint64(term) / kDaysPerMonth);
        }
        return term;
    };
    const qint64 low = months(range.min);
    const qint64 high = months(range.max);
    const auto fits = [](qint64 count) { return count >= INT_MIN && count <= INT_MAX; };
    if (!fits(low) || !fits(high)) {
        // The bounds are cut to int only to fill the fields; valid is false, so no term is offered
        // from them.
        return TermRange{int(qBound(qint64(INT_MIN), low, qint64(INT_MAX))),
                         int(qBound(qint64(INT_MIN), high, qint64(INT_MAX))), false};
    }
    TermRange converted = termRange(int(low), int(high));
    // Converting can shrink a malformed range below the limit: 0 to 3000 days has too many terms,
    // yet its 0 to 100 months would pass. The first verdict therefore has to be carried over.
    converted.valid = converted.valid && range.valid;
    return converted;
}

TermRange productMonthRange(const QJsonObject& product) {
    return monthRange(productTermRange(product), jsonText(product, "loantype"));
}

QStringList termRows(const TermRange& range, const QString& unit) {
    QStringList rows;
    for (int term : range.terms()) {
        rows.append(QString::number(term) + unit);
    }
    return rows;
}

QString raisedRate(const QString& typed, double minimum) {
    if (typed.isEmpty()) {
        return typed;
    }
    // A text without a leading number reads as 0, so "abc" is also replaced by a positive minimum.
    return leadingNumber(typed) < minimum ? QString::asprintf("%.2f", minimum) : typed;
}

}  // namespace core::loaninput
