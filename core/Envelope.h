#pragma once

#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace core {

// The envelope every reply of the service carries, {"code", "msg", "data"}, read in one place
// and leniently: a missing field, null, or a value of the wrong type never throws or crashes,
// it just reads as absent.
class Envelope {
public:
    static Envelope read(const QJsonValue& reply);
    // A document that is not an object reads as a reply without envelope.
    static Envelope read(const QJsonDocument& document);

    // Whether the reply was a JSON object at all.
    bool isObject() const { return m_isObject; }
    // "code" as an integer: a number cut to its whole part, or a text holding only an integer
    // ("-10000", " 0 "); held to the 32-bit range rather than wrapped, so no huge number passes
    // for a small one. Missing, null, true / false, other text, lists and objects: no code.
    std::optional<qint32> code() const { return m_code; }
    // The code is exactly value (a number with a fraction is never exactly anything).
    bool hasCode(qint32 value) const { return m_code && m_codeIsWhole && *m_code == value; }
    // A code that is a whole number: only such a reply says what the service did (0 accepted,
    // anything else refused).
    bool hasWholeCode() const { return m_code && m_codeIsWhole; }
    // Code 0: the service accepted the request.
    bool isSuccess() const { return hasCode(0); }
    // Codes -18 to -1: the service no longer accepts the session.
    bool endsSession() const { return m_code && *m_code >= -18 && *m_code <= -1; }
    // "msg" as text: a number as its decimal text; missing, null, lists and objects as "".
    QString msg() const { return m_msg; }
    // What a refusal tells the person: "msg", or kRefusalText when the service gave none (missing,
    // null, empty or blank, a list or an object), so no alert is left without a message.
    QString refusalText() const;
    static inline const QString kRefusalText = QStringLiteral("操作失败，请稍后重试");
    // "data" as sent; undefined when missing.
    QJsonValue data() const { return m_data; }

private:
    bool m_isObject = false;
    std::optional<qint32> m_code;
    bool m_codeIsWhole = false;
    QString m_msg;
    QJsonValue m_data = QJsonValue(QJsonValue::Undefined);
};

}  // namespace core
