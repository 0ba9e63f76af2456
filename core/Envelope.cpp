/*
 * Turns a parsed reply into an Envelope in one pass. The document form passes its object to the
 * value form, which starts from an empty Envelope and fills in what it can use, so unreadable
 * parts keep their defaults.
 */
#include "core/Envelope.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/JsonText.h"

namespace core {

namespace {

constexpr qint64 kMin = std::numeric_limits<qint32>::min();
constexpr qint64 kMax = std::numeric_limits<qint32>::max();

qint32 held(qint64 value) {
    return static_cast<qint32>(std::clamp(value, kMin, kMax));
}

}  // namespace

QString Envelope::refusalText() const {
    return m_msg.trimmed().isEmpty() ? kRefusalText : m_msg;
}

Envelope Envelope::read(const QJsonDocument& document) {
    return document.isObject() ? read(QJsonValue(document.object())) : Envelope();
}

Envelope Envelope::read(const QJsonValue& reply) {
    Envelope envelope;
    if (!reply.isObject()) {
        return envelope;
    }
    const QJsonObject object = reply.toObject();
    envelope.m_isObject = true;

    const QJsonValue code = object.value(QStringLiteral("code"));
    if (code.isDouble()) {
        const double d = code.toDouble();
        if (std::isfinite(d)) {
            const double whole = std::trunc(d);
            envelope.m_codeIsWhole = whole == d;
            // Compared as doubles before the cast, which is undefined for values outside the
            // range: 3000000000 becomes 2147483647. A code of 0.5 is cut to 0 but is not whole, so
            // it does not count as success.
            if (whole <= static_cast<double>(kMin)) {
                envelope.m_code = static_cast<qint32>(kMin);
            } else if (whole >= static_cast<double>(kMax)) {
                envelope.m_code = static_cast<qint32>(kMax);
            } else {
                envelope.m_code = static_cast<qint32>(whole);
            }
        }
    } else if (code.isString()) {
        bool ok = false;
        // Text beyond 64 bits fails to parse and leaves no code, and so does "1.0", although the
        // number 1.0 is accepted.
        const qint64 value = code.toString().trimmed().toLongLong(&ok);
        if (ok) {
            envelope.m_code = held(value);
            envelope.m_codeIsWhole = true;
        }
    }

    envelope.m_msg = jsonText(object.value(QStringLiteral("msg")));
    envelope.m_data = object.value(QStringLiteral("data"));
    return envelope;
}

}  // namespace core
