/*
 * Feeds small JSON bodies to Envelope::read and checks what the resulting envelope reports.
 * read_data lists each body with the Reading expected of it, and read parses the body once and
 * runs the same checks on the document and on the value inside it. The rows fix which codes mean
 * success, which end the session, and what remains of fields that are null, absent or of another
 * type. hasCodeWantsTheExactValue covers the exact comparison, which a code cut to a whole number
 * must not pass.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <optional>

#include "core/Envelope.h"
#include "support/TestEnvironment.h"

using core::Envelope;

namespace {
// What a reply reads as.
struct Reading {
    // False when the top level is a list, a number or no JSON; an empty object still counts as an
    // object.
    bool isObject;
    // Empty when the code is absent or unreadable, which must stay distinct from 0, the success
    // code.
    std::optional<qint32> code;
    // Kept apart from code because the two can disagree: a code of 0.5 reads as 0 and is still no
    // success.
    bool success;
    bool endsSession;
    QString msg;
    // Undefined for an absent field and Null for an explicit null; QCOMPARE tells the two apart.
    QJsonValue data;
};
}  // namespace

class TestEnvelope : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Reading>("expected");

        // Stands for a field that is not in the body, unlike the explicit null below.
        const QJsonValue none(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        const QJsonObject item{{"id", 1}};
        const std::optional<qint32> noCode;

        // Valid envelopes.
        QTest::newRow("success with data") << QByteArray(R"({"code":0,"msg":"ok","data":{"id":1}})")
                                           << Reading{true, 0, true, false, "ok", item};
        QTest::newRow("refusal") << QByteArray(R"({"code":1,"msg":"手机号格式不正确"})")
                                 << Reading{true, 1, false, false, "手机号格式不正确", none};
        QTest::newRow("session ends at -1")
            << QByteArray(R"({"code":-1})") << Reading{true, -1, false, true, "", none};
        // The codes -1 to -18 end the session; this row and the one for -19 pin the lower edge
        // from both sides.
        QTest::newRow("session ends at -18")
            << QByteArray(R"({"code":-18})") << Reading{true, -18, false, true, "", none};
        QTest::newRow("-19 is a refusal")
            << QByteArray(R"({"code":-19})") << Reading{true, -19, false, false, "", none};
        QTest::newRow("WeChat user without account")
            << QByteArray(R"({"code":-10000,"data":{"opendata":{}}})")
            << Reading{true, -10000, false, false, "", QJsonObject{{"opendata", QJsonObject{}}}};

        // Null fields.
        QTest::newRow("null code") << QByteArray(R"({"code":null,"msg":"n"})")
                                   << Reading{true, noCode, false, false, "n", none};
        QTest::newRow("null msg") << QByteArray(R"({"code":3,"msg":null})")
                                  << Reading{true, 3, false, false, "", none};
        QTest::newRow("null data")
            << QByteArray(R"({"code":0,"data":null})") << Reading{true, 0, true, false, "", null};

        // Missing fields.
        QTest::newRow("empty object")
            << QByteArray("{}") << Reading{true, noCode, false, false, "", none};
        // A missing code does not empty the rest: msg and data are still read.
        QTest::newRow("missing code")
            << QByteArray(R"({"msg":"无权限","data":[1]})")
            << Reading{true, noCode, false, false, "无权限", QJsonArray{1}};

        // Fields of the wrong type.
        QTest::newRow("code as text 0")
            << QByteArray(R"({"code":"0","data":"x"})") << Reading{true, 0, true, false, "", "x"};
        // Blanks around the number are tolerated, so " -5 " reads as -5 and ends the session like
        // the number would.
        QTest::newRow("code as text -5")
            << QByteArray(R"({"code":" -5 "})") << Reading{true, -5, false, true, "", none};
        QTest::newRow("code as text -10000")
            << QByteArray(R"({"code":"-10000"})") << Reading{true, -10000, false, false, "", none};
        // The whole text has to be a number; reading just the leading -5 would end the session by
        // mistake.
        QTest::newRow("code as other text")
            << QByteArray(R"({"code":"-5x"})") << Reading{true, noCode, false, false, "", none};
        QTest::newRow("code as empty text")
            << QByteArray(R"({"code":""})") << Reading{true, noCode, false, false, "", none};
        QTest::newRow("code as true")
            << QByteArray(R"({"code":true})") << Reading{true, noCode, false, false, "", none};
        // A plain conversion to a number would turn false into 0 and so into a success; it has to
        // give no code instead.
        QTest::newRow("code as false")
            << QByteArray(R"({"code":false})") << Reading{true, noCode, false, false, "", none};
        QTest::newRow("code as list")
            << QByteArray(R"({"code":[0]})") << Reading{true, noCode, false, false, "", none};
        QTest::newRow("code as object")
            << QByteArray(R"({"code":{"v":0}})") << Reading{true, noCode, false, false, "", none};
        // The cut value is 0, but success looks at the value before the cut, so half a code is not
        // taken for a success.
        QTest::newRow("code with a fraction cut, never exactly 0")
            << QByteArray(R"({"code":0.5})") << Reading{true, 0, false, false, "", none};
        // Unlike success, the end of the session goes by the cut value: -1.5 becomes -1, which
        // lies in the range.
        QTest::newRow("-1.5 cut to -1")
            << QByteArray(R"({"code":-1.5})") << Reading{true, -1, false, true, "", none};
        // Wrapped to 32 bits this number would be -1 and end the session; held at the largest
        // qint32 it is a plain refusal.
        QTest::newRow("2^32-1 held, not wrapped to -1")
            << QByteArray(R"({"code":4294967295})")
            << Reading{true, 2147483647, false, false, "", none};
        // Wrapping would give 0 here, a false success. The expected minimum is written as a
        // difference because 2147483648 does not fit an int.
        QTest::newRow("-2^32 held") << QByteArray(R"({"code":-4294967296})")
                                    << Reading{true, -2147483647 - 1, false, false, "", none};
        QTest::newRow("text beyond 32 bits held")
            << QByteArray(R"({"code":"4294967295"})")
            << Reading{true, 2147483647, false, false, "", none};
        QTest::newRow("msg as number")
            << QByteArray(R"({"code":3,"msg":404})") << Reading{true, 3, false, false, "404", none};
        QTest::newRow("msg as object") << QByteArray(R"({"code":3,"msg":{"a":1}})")
                                       << Reading{true, 3, false, false, "", none};
        QTest::newRow("msg as list")
            << QByteArray(R"({"code":3,"msg":["a"]})") << Reading{true, 3, false, false, "", none};
        QTest::newRow("data as text")
            << QByteArray(R"({"code":0,"data":"t"})") << Reading{true, 0, true, false, "", "t"};

        // Not an envelope at all.
        QTest::newRow("list") << QByteArray(R"([{"code":0}])")
                              << Reading{false, noCode, false, false, "", none};
        // A QJsonDocument holds an object or an array, so a bare 0 parses to a null document and
        // reaches the envelope as Undefined.
        QTest::newRow("number") << QByteArray("0")
                                << Reading{false, noCode, false, false, "", none};
        QTest::newRow("not JSON") << QByteArray("<html>")
                                  << Reading{false, noCode, false, false, "", none};
    }

    void read() {
        QFETCH(QByteArray, body);
        QFETCH(Reading, expected);
        const QJsonDocument document = QJsonDocument::fromJson(body);
        // An array is passed on as an array instead of Undefined, so the value overload also has
        // to turn down a list that contains a valid envelope.
        const QJsonValue value = document.isObject()  ? QJsonValue(document.object())
                                 : document.isArray() ? QJsonValue(document.array())
                                                      : QJsonValue(QJsonValue::Undefined);
        // The document and the value it holds read alike.
        for (const Envelope& envelope : {Envelope::read(document), Envelope::read(value)}) {
            QCOMPARE(envelope.isObject(), expected.isObject);
            QCOMPARE(envelope.code(), expected.code);
            QCOMPARE(envelope.isSuccess(), expected.success);
            QCOMPARE(envelope.endsSession(), expected.endsSession);
            QCOMPARE(envelope.msg(), expected.msg);
            QCOMPARE(envelope.data(), expected.data);
            // Ties the two queries together: a success must also answer to hasCode(0). Rows with
            // code 0 but no success, such as 0.5, are left out.
            if (expected.code && expected.success) {
                QVERIFY(envelope.hasCode(0));
            }
        }
    }

    void hasCodeWantsTheExactValue() {
        const Envelope wechat = Envelope::read(QJsonObject{{"code", -10000}});
        QVERIFY(wechat.hasCode(-10000));
        QVERIFY(!wechat.hasCode(0));
        // code() would cut this to -10000, so comparing the cut value would wrongly match.
        QVERIFY(!Envelope::read(QJsonObject{{"code", -10000.5}}).hasCode(-10000));
        // A missing code must not pass for 0, which would turn an empty object into a success.
        QVERIFY(!Envelope::read(QJsonObject{}).hasCode(0));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
BROKER_TEST_MAIN(TestEnvelope)
#include "tst_envelope.moc"
