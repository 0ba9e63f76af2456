// The application's own message types: their wire bodies, archives, digests and how the kit
// builds them from what arrives.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "kits/im/RCIM.h"
#include "kits/im/RCUnknownMessage.h"
#include "messages/MessageTypes.h"
#include "messages/MyDefinedPhoneMessage.h"
#include "messages/MyDefinedPhoneMessageAgree.h"
#include "messages/MyDefinedPhoneMessageReject.h"
#include "messages/MyDefinedProductMessage.h"
#include "support/TestEnvironment.h"

using messages::MyDefinedMessage;
using Field = std::optional<QString>;

namespace {
std::shared_ptr<MyDefinedMessage> make(const QString& objectName) {
    kits::im::RCIM im;
    for (const auto& type : messages::applicationMessageTypes()) {
        im.registerMessageType(type);
    }
    return std::dynamic_pointer_cast<MyDefinedMessage>(im.createContent(objectName, {}));
}
}  // namespace

class TestMessageTypes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesAndFlags() {
        const QStringList names{"RBK:ProductMessage", "RBK:PhoneMsg", "RBK:PhoneAgree",
                                "RBK:PhoneReject"};
        const auto types = messages::applicationMessageTypes();
        QCOMPARE(types.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(types.at(i).objectName, names.at(i));
            QCOMPARE(types.at(i).persistentFlag, 3);
            const auto content = types.at(i).create();
            QCOMPARE(content->objectName(), names.at(i));
            QCOMPARE(content->persistentFlag(), 3);
        }
        kits::im::RCIM im;
        for (const auto& type : types) {
            im.registerMessageType(type);
        }
        QCOMPARE(im.registeredMessageTypes(), names);
    }

    void encoding_data() {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<Field>("content");
        QTest::addColumn<Field>("extra");
        QTest::addColumn<Field>("image");
        QTest::addColumn<QJsonObject>("body");
        const QString request = QStringLiteral("我想要和您交换联系方式，您是否同意");
        QTest::newRow("request with a number")
            << "RBK:PhoneMsg" << Field(request) << Field("13800138000") << Field()
            << QJsonObject{{"KEY_TXTMSG_CONTENT", request}, {"KEY_TXTMSG_EXTRA", "13800138000"}};
        QTest::newRow("request without a number")
            << "RBK:PhoneMsg" << Field(request) << Field() << Field()
            << QJsonObject{{"KEY_TXTMSG_CONTENT", request}};
        QTest::newRow("refusal: empty extra written")
            << "RBK:PhoneReject" << Field("拒绝了交换联系方式的申请") << Field("") << Field()
            << QJsonObject{{"KEY_TXTMSG_CONTENT", "拒绝了交换联系方式的申请"},
                           {"KEY_TXTMSG_EXTRA", ""}};
        QTest::newRow("image address when set")
            << "RBK:ProductMessage" << Field("产品") << Field() << Field("https://x/a.png")
            << QJsonObject{{"KEY_TXTMSG_CONTENT", "产品"},
                           {"KEY_TXTMSG_EXTREIMAGE", "https://x/a.png"}};
    }
    void encoding() {
        QFETCH(QString, objectName);
        QFETCH(Field, content);
        QFETCH(Field, extra);
        QFETCH(Field, image);
        QFETCH(QJsonObject, body);
        auto message = make(objectName);
        QVERIFY(message);
        message->content = content;
        message->extra = extra;
        message->extraImage = image;
        const QByteArray bytes = message->encode();
        QVERIFY(!bytes.contains('\n'));  // compact
        QCOMPARE(QJsonDocument::fromJson(bytes).object(), body);
        // And back.
        auto decoded = make(objectName);
        decoded->decode(bytes);
        QCOMPARE(decoded->content, content);
        QCOMPARE(decoded->extra, extra);
        QCOMPARE(decoded->extraImage, image);
        QCOMPARE(decoded->conversationDigest(), content.value_or(QString()));
    }

    void decoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Field>("content");
        QTest::addColumn<Field>("extra");
        QTest::addColumn<Field>("image");
        QTest::newRow("no extra") << QByteArray(R"({"KEY_TXTMSG_CONTENT":"a"})") << Field("a")
                                  << Field() << Field();
        QTest::newRow("not JSON") << QByteArray("<b>hi") << Field() << Field() << Field();
        QTest::newRow("an array") << QByteArray(R"(["a"])") << Field() << Field() << Field();
        QTest::newRow("a number as extra")
            << QByteArray(R"({"KEY_TXTMSG_CONTENT":"a","KEY_TXTMSG_EXTRA":13800138000})")
            << Field("a") << Field() << Field();
        QTest::newRow("null and object fields")
            << QByteArray(R"({"KEY_TXTMSG_CONTENT":null,"KEY_TXTMSG_EXTREIMAGE":{}})") << Field()
            << Field() << Field();
        QTest::newRow("oversized")
            << (QByteArray(R"({"KEY_TXTMSG_CONTENT":")") + QByteArray(70 * 1024, 'x') + "\"}")
            << Field() << Field() << Field();
    }
    void decoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(Field, content);
        QFETCH(Field, extra);
        QFETCH(Field, image);
        for (const QString& name :
             {QStringLiteral("RBK:PhoneMsg"), QStringLiteral("RBK:PhoneAgree"),
              QStringLiteral("RBK:ProductMessage")}) {
            auto message = make(name);
            message->decode(bytes);
            QCOMPARE(message->content, content);
            QCOMPARE(message->extra, extra);
            QCOMPARE(message->extraImage, image);
        }
    }

    void noBytesLeavesTheFields() {
        auto message = make(QStringLiteral("RBK:PhoneMsg"));
        message->content = QStringLiteral("keep");
        message->decode(QByteArray());
        QCOMPARE(message->content, Field("keep"));
    }

    void archive() {
        auto message = make(QStringLiteral("RBK:PhoneAgree"));
        message->content = QStringLiteral("同意了交换联系方式的申请");
        message->extra = QStringLiteral("13800138000");
        message->extraImage = QStringLiteral("https://x/y.png");
        const QVariantMap archived = message->archive();
        QCOMPARE(archived.keys(), (QStringList{"content", "extra", "extreImage"}));
        auto restored = make(QStringLiteral("RBK:PhoneAgree"));
        restored->unarchive(archived);
        QCOMPARE(restored->content, message->content);
        QCOMPARE(restored->extra, message->extra);
        QCOMPARE(restored->extraImage, message->extraImage);
    }

    // The kit builds a registered class from the object name; an unknown name keeps its body.
    void kitBuildsByObjectName() {
        kits::im::RCIM im;
        for (const auto& type : messages::applicationMessageTypes()) {
            im.registerMessageType(type);
        }
        const QByteArray body = R"({"KEY_TXTMSG_CONTENT":"产品A"})";
        auto product = im.createContent(QStringLiteral("RBK:ProductMessage"), body);
        QVERIFY(std::dynamic_pointer_cast<messages::MyDefinedProductMessage>(product));
        QCOMPARE(product->conversationDigest(), QStringLiteral("产品A"));
        auto unknown = im.createContent(QStringLiteral("RBK:Other"), body);
        QVERIFY(std::dynamic_pointer_cast<kits::im::RCUnknownMessage>(unknown));
        QCOMPARE(unknown->encode(), body);
        QCOMPARE(unknown->objectName(), QStringLiteral("RBK:Other"));
    }
};

BROKER_TEST_MAIN(TestMessageTypes)
#include "tst_messagetypes.moc"
