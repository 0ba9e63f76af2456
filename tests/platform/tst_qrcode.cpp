#include <QTest>

#include "platform/QRCodeImage.h"
#include "support/QrDecoder.h"
#include "support/TestEnvironment.h"

using platform::QRCodeImage;

class TestQRCode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What is drawn reads back as the text, at the sizes the screens use and beyond.
    void decodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::newRow("order id") << "C10001" << 375;
        QTest::newRow("small") << "C10001" << 120;
        QTest::newRow("chinese") << "订单号：券-2024" << 320;
        QTest::newRow("long") << QString(300, QLatin1Char('7')) << 414;
        QTest::newRow("url") << "https://example.com/coupon?id=1&t=2" << 256;
    }
    void decodes() {
        QFETCH(QString, text);
        QFETCH(int, size);
        const QImage image = QRCodeImage::image(text, size);
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(testsupport::decodeQr(image), QStringList{text});
    }

    // Black on white only, whole pixels a module, and a white quiet zone of four modules.
    void crisp() {
        const QString text = QStringLiteral("C10002");
        const int size = 300;
        const QImage image = QRCodeImage::image(text, size);
        const int modules = QRCodeImage::moduleCount(text);
        QVERIFY(modules >= 21);
        const int scale = size / (modules + 2 * QRCodeImage::kQuietModules);
        QVERIFY(scale >= 1);
        const int offset = (size - modules * scale) / 2;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                QVERIFY(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255));
                const bool inCode = x >= offset && y >= offset && x < offset + modules * scale &&
                                    y < offset + modules * scale;
                if (!inCode) {
                    QCOMPARE(pixel, qRgb(255, 255, 255));
                }
            }
        }
        // The finder pattern's corner module is dark and fills its whole square.
        for (int dy = 0; dy < scale; ++dy) {
            for (int dx = 0; dx < scale; ++dx) {
                QCOMPARE(image.pixel(offset + dx, offset + dy), qRgb(0, 0, 0));
            }
        }
    }

    // Nothing to draw gives a null image, never a broken one.
    void nothing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::newRow("empty text") << "" << 200;
        QTest::newRow("too small") << "C10001" << 10;
        QTest::newRow("too long") << QString(8000, QLatin1Char('x')) << 400;
    }
    void nothing() {
        QFETCH(QString, text);
        QFETCH(int, size);
        QVERIFY(QRCodeImage::image(text, size).isNull());
    }
};

BROKER_TEST_MAIN(TestQRCode)
#include "tst_qrcode.moc"
