// The demo order store as the forms reach it: signed in, with photos the service handed out.
#include <QImage>

#include "core/Global.h"
#include "core/PhotoUpload.h"
#include "products/ProductsTestSupport.h"
#include "sandbox/lib/DemoOrders.h"

using sandbox::DemoOrders;

// Sends requests straight through core::Global, without a screen, and compares the service's
// answer with what the order store then holds. Each test calls start() first, gets photo addresses
// from uploaded(), and passes them on with send().
class DemoOrdersTest : public QObject {
    Q_OBJECT
    productstest::Fixture f;

    // No screen is opened, so this sets up the service without a navigation stack. Passing false
    // leaves out the sign-in, for the test of the ended session.
    void start(bool signedIn = true) {
        f.addModules = [](sandbox::DemoService& service) {
            service.addModule(std::make_unique<sandbox::DemoProducts>());
            service.addModule(std::make_unique<DemoOrders>());
        };
        f.setUp();
        if (signedIn) {
            f.signIn();
        }
    }

    // Looked up on each call, because start() sets up the service anew for every test.
    DemoOrders* orders() const { return f.demo->module<DemoOrders>(); }

    // An address the service handed out for a photo.
    void upload(QString& address) {
        // A new QImage holds undefined pixels until it is filled.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The failure callback does nothing: a failed upload leaves address empty, and the wait
        // below then fails the test.
        core::PhotoUpload::uploadImgBack(
            image, this, [&address](const QString& url) { address = url; }, [] {});
        QTRY_VERIFY(!address.isEmpty());
    }
    // The QTRY macros return without a value on failure, so they need a void function. That is why
    // the waiting is done in upload() with an out parameter and this wrapper returns the result.
    QString uploaded() {
        QString address;
        upload(address);
        return address;
    }

    // Sends path with params; the refusal's message, or "" on success.
    void send(const QString& path, const QVariantMap& params, QString& message) {
        bool done = false;
        core::Global::getData(
            path, params, nullptr, [&done](const QJsonValue&) { done = true; },
            [&done, &message](const QString& text) {
                // Written on a refusal only, so after a success the message is still what the
                // caller passed in.
                message = text;
                done = true;
            });
        QTRY_VERIFY(done);
    }
    // Starts from an empty message, so an empty result means the request was accepted, and it can
    // be compared directly with a refusal column of "".
    QString send(const QString& path, const QVariantMap& params) {
        QString message;
        send(path, params, message);
        return message;
    }

private Q_SLOTS:
    void cleanup() { f.tearDown(); }

    // "1001" takes 50万 to 1000万 and the groups "img_idnum", "img_house" and "img_bank".
    void addChecksAmountAndPhotos_data() {
        // In "i_money" 1万 is 1000000, so the range of "1001" runs from 50000000 to 1000000000.
        // 60000000 (60万) lies inside it, 100 below it and 2000000000 (2000万) above it.
        QTest::addColumn<QString>("money");
        QTest::addColumn<bool>("identity");
        QTest::addColumn<QString>("bank");  // "served", "foreign" or ""
        QTest::addColumn<QString>("refusal");
        QTest::newRow("accepted") << "60000000.000000" << true << "served"
                                  << "";
        QTest::newRow("below the range")
            << "100.000000" << true << "served" << DemoOrders::kAmountRefused;
        QTest::newRow("above the range")
            << "2000000000.000000" << true << "served" << DemoOrders::kAmountRefused;
        QTest::newRow("a group missing")
            << "60000000.000000" << false << "served" << QStringLiteral("请上传身份证的照片");
        // An address the service did not hand out counts as no photo: the refusal is the same as
        // for an empty group.
        QTest::newRow("a foreign address")
            << "60000000.000000" << true << "foreign" << QStringLiteral("请上传银行流水的照片");
        QTest::newRow("an empty group")
            << "60000000.000000" << true << "" << QStringLiteral("请上传银行流水的照片");
    }
    void addChecksAmountAndPhotos() {
        QFETCH(QString, money);
        QFETCH(bool, identity);
        QFETCH(QString, bank);
        QFETCH(QString, refusal);
        start();
        QVariantMap params{{"i_money", money},
                           {"i_deadline", "12"},
                           {"cp", "0.70"},
                           {"scp", "0.60"},
                           {"productnum", "1001"}};
        // Without identity the key is left out altogether, whereas an empty bank below sends its
        // key with no value. Both must be refused, each naming its own group.
        if (identity) {
            params.insert("img_idnum", uploaded() + "," + uploaded());
        }
        params.insert("img_house", uploaded());
        if (bank == QLatin1String("served")) {
            params.insert("img_bank", uploaded());
        } else if (bank == QLatin1String("foreign")) {
            params.insert("img_bank", QStringLiteral("http://elsewhere.example/a.jpg"));
        } else {
            params.insert("img_bank", QString());
        }
        QCOMPARE(send("/order2/add", params), refusal);
        // A refused application must leave nothing in the store.
        QCOMPARE(orders()->orderCount(), refusal.isEmpty() ? 1 : 0);
    }

    // One order per product of "orderinfo", each in state "待处理".
    void createOrderMakesOnePerProduct() {
        start();
        const QString photo = uploaded();
        // Each entry of "orderinfo" is a product number, its "cp" and its "scp", closed by a
        // semicolon. "1004,1.2,0;1001,0,0.5;" therefore gives two orders, and the last semicolon
        // does not start a third. One photo address may serve several groups.
        QVariantMap params{{"i_money", "60000000.000000"},
                           {"i_deadline", "12"},
                           {"loantype", "2"},
                           {"catbigk", "xinyong"},
                           {"catsmallk", "xy_gx"},
                           {"orderinfo", "1004,1.2,0;1001,0,0.5;"},
                           {"img_idnum", photo + "," + photo},
                           {"img_house", photo},
                           {"img_bank", photo}};
        // Every group the search asked for is needed.
        QVariantMap withoutBank = params;
        // Removed from a copy, so that params is still complete for the second request.
        withoutBank.remove("img_bank");
        QCOMPARE(send("/quick2/createorder", withoutBank), QStringLiteral("请上传银行流水的照片"));
        QCOMPARE(orders()->orderCount(), 0);
        QCOMPARE(send("/quick2/createorder", params), QString());
        QCOMPARE(orders()->orderCount(), 2);
        const sandbox::RecordedRequest request = f.server->lastRequest("/quick2/createorder");
        const QList<QJsonObject> mine = orders()->orders(f.demo->accounts().signedInUser(request));
        QCOMPARE(mine.size(), 2);
        // The orders are listed here in the sequence of "orderinfo", 1004 before 1001.
        QCOMPARE(mine.at(0).value("productnum").toString(), QStringLiteral("1004"));
        QCOMPARE(mine.at(0).value("cp").toString(), QStringLiteral("1.2"));
        QCOMPARE(mine.at(1).value("scp").toString(), QStringLiteral("0.5"));
        for (const QJsonObject& o : mine) {
            QCOMPARE(o.value("state").toString(), DemoOrders::kStateNew);
        }
    }

    // Signed out, the reply ends the session and nothing is stored.
    void signedOutEndsTheSession() {
        start(false);
        // A session-ending reply calls nothing back.
        core::Global::getData("/order2/add", {{"productnum", "1001"}}, nullptr, {}, {});
        // The count of ended sessions is the sign to wait for. send() would not do here, as it
        // waits for a callback that does not come.
        QTRY_COMPARE(f.sessionEnds, 1);
        QCOMPARE(orders()->orderCount(), 0);
    }
};

QTEST_MAIN(DemoOrdersTest)
#include "tst_demoorders.moc"
