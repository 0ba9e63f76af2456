// The home tab's demo replies: page data per city, the update switch, the ranking signed out and
// the banner pictures.
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "sandbox/lib/DemoHome.h"
#include "support/TestEnvironment.h"

using sandbox::DemoHome;
using sandbox::RecordedRequest;

namespace {

// Builds a request that goes straight to DemoHome::handle(), with no server involved. The default
// city is a null QByteArray and sends no citycode header, while an empty but non-null one would
// send an empty header.
RecordedRequest get(const QString& path, const QByteArray& city = QByteArray(),
                    const QString& query = QString()) {
    RecordedRequest request;
    request.method = "GET";
    request.path = path;
    request.query = QUrlQuery(query);
    if (!city.isNull()) {
        request.headers.insert("citycode", city);
    }
    return request;
}

// Unwraps the data part of the reply. A body that is not JSON or has no data gives an empty
// object, whose values read as empty strings and arrays.
QJsonObject dataOf(const sandbox::Response& response) {
    const QJsonObject reply = QJsonDocument::fromJson(response.body).object();
    return reply.value("data").toObject();
}

}  // namespace

class TestDemoHome : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pageDataPerCity_data() {
        QTest::addColumn<QByteArray>("city");
        QTest::addColumn<int>("banners");
        QTest::addColumn<int>("products");
        QTest::newRow("北京") << QByteArray("110000") << 4 << 12;
        QTest::newRow("上海") << QByteArray("310000") << 3 << 8;
        QTest::newRow("empty city") << QByteArray("510100") << 0 << 0;
        // A code without an entry of its own gets the default page, here 5 banners and 10
        // products.
        QTest::newRow("any other") << QByteArray("999999") << 5 << 10;
    }
    void pageDataPerCity() {
        QFETCH(QByteArray, city);
        QFETCH(int, banners);
        QFETCH(int, products);
        DemoHome home;
        const QJsonObject data = dataOf(home.handle(get("/index2/index", city)));
        QCOMPARE(data.value("focus").toArray().size(), banners);
        QCOMPARE(data.value("recommend").toArray().size(), products);
        // The scroll list is empty exactly when the city has no banners, which among these rows is
        // 510100.
        QCOMPARE(data.value("scroll").toArray().isEmpty(), banners == 0);
        for (const QJsonValue& product : data.value("recommend").toArray()) {
            // The number arrives as a string. Text that is not numeric turns into 0 and so fails
            // the range check.
            const int number = product.toObject().value("productnum").toString().toInt();
            QVERIFY(number >= 1001 && number <= 1018);
        }
        QStringList types;
        for (const QJsonValue& banner : data.value("focus").toArray()) {
            types << banner.toObject().value("type").toString();
            QVERIFY(banner.toObject().value("img").toString().contains("/demo/home/banner"));
        }
        // Product banners are expected once a city has more than one banner: true for the rows
        // with 3, 4 and 5, false for the one with 0.
        QCOMPARE(types.contains("product"), banners > 1);
    }

    // The switch is state inside the DemoHome object, so all the requests have to go to the same
    // instance. A fresh one reports 0, on=1 turns that into 1 and adds the download address, and
    // on=0 takes it back.
    void updateSwitch() {
        DemoHome home;
        QCOMPARE(dataOf(home.handle(get("/app/checkversion"))).value("versionstatus").toString(),
                 QString("0"));
        home.handle(get("/demo/home/update", {}, "on=1"));
        const QJsonObject data = dataOf(home.handle(get("/app/checkversion")));
        QCOMPARE(data.value("versionstatus").toString(), QString("1"));
        QCOMPARE(data.value("lastdownurl").toString(), DemoHome::kDownloadUrl);
        home.handle(get("/demo/home/update", {}, "on=0"));
        QVERIFY(!home.updateRequired());
    }

    // Signed out, nobody's entry is one's own.
    void rankingSignedOut() {
        DemoHome home;
        // The request has no user headers, which is what makes it signed out.
        const QJsonObject data = dataOf(home.handle(get("/index/orderrank")));
        const QJsonArray list = data.value("list").toArray();
        // Also keeps the loop from passing on an empty list and makes first() valid below.
        QVERIFY(list.size() >= 5);
        for (const QJsonValue& entry : list) {
            QCOMPARE(entry.toObject().value("isself").toString(), QString("0"));
        }
        QCOMPARE(list.first().toObject().value("ranknum").toString(), QString("1"));
    }

    void bannerPictures() {
        DemoHome home;
        // The pictures are numbered from 1, so the last index is included.
        for (int i = 1; i <= DemoHome::kBannerImages; ++i) {
            const sandbox::Response response =
                home.handle(get(QString("/demo/home/banner%1.png").arg(i)));
            // Naming the format makes the load fail for data that is not PNG, which then shows as
            // a null image.
            const QImage image = QImage::fromData(response.body, "PNG");
            QVERIFY(!image.isNull());
            QCOMPARE(image.size(), QSize(375, 176));
        }
    }
};

BROKER_TEST_MAIN(TestDemoHome)
#include "tst_demohome.moc"
