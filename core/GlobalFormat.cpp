// The formatting and validation helpers of Global: pure functions, no state.
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>
#include <limits>

#include "core/Global.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/Device.h"

namespace core {

namespace {

// The integer a text starts with, read the way the phone's longLongValue does: leading blanks,
// an optional sign, then digits; anything else ends it; no digits give 0; too many digits
// saturate.
qint64 leadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    quint64 value = 0;
    bool saturated = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9') {
            break;
        }
        if (value > (std::numeric_limits<quint64>::max() - 9) / 10) {
            saturated = true;
            break;
        }
        value = value * 10 + (c - u'0');
    }
    const quint64 limit = negative ? static_cast<quint64>(std::numeric_limits<qint64>::max()) + 1
                                   : static_cast<quint64>(std::numeric_limits<qint64>::max());
    if (saturated || value > limit) {
        value = limit;
    }
    if (negative) {
        return value == limit ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(value);
    }
    return static_cast<qint64>(value);
}

int decimalDigits(qint64 value) {
    quint64 magnitude =
        value < 0 ? static_cast<quint64>(-(value + 1)) + 1 : static_cast<quint64>(value);
    int n = 0;
    while (magnitude > 0) {
        magnitude /= 10;
        ++n;
    }
    return n;
}

}  // namespace

QString Global::countNumAndChangeformat(const QString& num) {
    const QStringList pieces = num.split(QLatin1Char('.'));
    QString integerPart = pieces.first();
    int n = decimalDigits(leadingInteger(integerPart));
    QString grouped;
    // The digit count comes from the value, the cuts from the text; a text with fewer characters
    // than digits (it cannot happen for a plain number) just stops grouping.
    while (n > 3 && integerPart.size() > 3) {
        grouped = QLatin1Char(',') + integerPart.right(3) + grouped;
        integerPart.chop(3);
        n -= 3;
    }
    grouped = integerPart + grouped;
    if (pieces.size() >= 2) {
        return grouped + QLatin1Char('.') + pieces.at(1);
    }
    return grouped;
}

QString Global::bankNumAndChangeformat(const QString& num) {
    QString rest = num;
    QString grouped;
    while (rest.size() > 4) {
        grouped = QLatin1Char(' ') + rest.right(4) + grouped;
        rest.chop(4);
    }
    return rest + grouped;
}

bool Global::isValidateEmailAndTel(const QString& text) {
    // A mainland mobile number and nothing else: no blanks, no trailing line break.
    static const QRegularExpression mobile(
        QRegularExpression::anchoredPattern(QStringLiteral("1[34578][0-9]{9}")),
        QRegularExpression::CaseInsensitiveOption);
    return mobile.match(text).hasMatch();
}

QString Global::compareCurrentTime(const QString& msSince1970) {
    bool ok = false;
    double then = msSince1970.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(then)) {
        then = 0;
    }
    const double seconds = (static_cast<double>(platform::Clock::nowMs()) - then) / 1000.0;
    if (seconds < 60) {
        return QStringLiteral("刚刚");
    }
    const double minutesD = std::floor(seconds / 60);
    const qint64 minutes =
        minutesD >= 9.0e18 ? std::numeric_limits<qint64>::max() : static_cast<qint64>(minutesD);
    if (minutes < 60) {
        return QStringLiteral("%1分前").arg(minutes);
    }
    if (minutes < 1440) {
        return QStringLiteral("%1小时前").arg(minutes / 60);
    }
    if (minutes < 43200) {
        return QStringLiteral("%1天前").arg(minutes / 1440);
    }
    if (minutes < 518400) {
        return QStringLiteral("%1月前").arg(minutes / 43200);
    }
    return QStringLiteral("%1年前").arg(minutes / 518400);
}

QString Global::getCityCodeForCityKey(const QString& cityKey) {
    const QJsonArray cities = Session::shared().cityList.at(0).toArray();
    for (const QJsonValue& entry : cities) {
        const QJsonObject city = entry.toObject();
        const QJsonValue key = city.value(QStringLiteral("citykey"));
        if (!key.isUndefined() && !key.isNull() && jsonText(key) == cityKey) {
            return jsonText(city.value(QStringLiteral("citycode")));
        }
    }
    return QString();
}

QColor Global::colorWithHex(quint32 hex, double alpha) {
    return platform::colorFromHex(hex, alpha);
}

QSizeF Global::heightForContent(const QString& content, const QFont& font, QSizeF size) {
    const bool modern = platform::Device::systemVersion().toDouble() >= 7.0;
    // Line spacing 8 between lines on the current systems; before 7, characters wrap anywhere
    // and the height gets 10 more. Words wrap at their boundaries, and a word too long for a
    // line breaks inside, as the labels that show it break it (platform::textlines).
    const qreal spacing = modern ? 8.0 : 0.0;
    QTextLayout layout(content, font);
    QTextOption option;
    option.setWrapMode(modern ? QTextOption::WrapAtWordBoundaryOrAnywhere
                              : QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal width = 0;
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(size.width());
        if (lines > 0) {
            height += spacing;
        }
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    if (!modern) {
        height += 10;
    }
    return QSizeF(std::min(width, size.width()), height);
}

QString Global::dataTOjsonString(const QJsonValue& object) {
    // Only objects and arrays serialise, as on the phone.
    if (object.isObject()) {
        return QString::fromUtf8(QJsonDocument(object.toObject()).toJson(QJsonDocument::Indented));
    }
    if (object.isArray()) {
        return QString::fromUtf8(QJsonDocument(object.toArray()).toJson(QJsonDocument::Indented));
    }
    return QString();
}

QString md5Encrypt(const QString& text) {
    QByteArray bytes = text.toUtf8();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) {
        bytes.truncate(zero);
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace core
