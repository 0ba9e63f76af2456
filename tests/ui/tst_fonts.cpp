/*
 * Checks that Chinese text can really be drawn on the machine running the tests. One test asks the
 * font database for families and their characters. The other draws labels into images and compares
 * their pixels, so it also covers the font that the application's labels ask for.
 */
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QRawFont>
#include <QTest>

#include "platform/PlainLabel.h"
#include "support/TestEnvironment.h"

namespace {

// Pixels of the grab that differ from its background (the top-left pixel).
int inkedPixels(const QImage& image) {
    // Relies on the text leaving the corner free; a glyph there would turn the count round.
    const QRgb background = image.pixel(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) != background;
        }
    }
    return count;
}

// The label is never shown: grab() paints it straight into an image. The fixed size and colours
// make two results differ only by their text.
QImage render(const QString& text) {
    QLabel label(text);
    label.setFont(platform::PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 30));
    label.setAutoFillBackground(true);
    label.setStyleSheet(QStringLiteral("QLabel { background: white; color: black; }"));
    label.resize(200, 60);
    return label.grab().toImage();
}

}  // namespace

// Without fonts-noto-cjk every Chinese text shows as empty boxes and nothing else fails.
class TestFonts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFamilyCoversHanScript() {
        const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        QVERIFY2(!families.isEmpty(), "no font family for Simplified Chinese");
        bool noto = false;
        bool covers = false;
        for (const QString& family : families) {
            noto = noto || family.contains(QLatin1String("CJK"));
            const QRawFont raw =
                QRawFont::fromFont(QFont(family), QFontDatabase::SimplifiedChinese);
            // A family must have both characters to count. The two flags are gathered separately,
            // so different families may set them.
            covers = covers || (raw.supportsCharacter(QChar(0x8D37)) &&  // 贷
                                raw.supportsCharacter(QChar(0x6B3E)));   // 款
        }
        QVERIFY2(noto, qPrintable(families.join(", ")));
        QVERIFY(covers);
    }

    void aWindowRendersChineseText() {
        const QImage loan = render(QStringLiteral("贷款"));
        const QImage empty = render(QString());
        // The baseline: with no text nothing differs from the background, so the pixels counted
        // below come from glyphs.
        QCOMPARE(inkedPixels(empty), 0);
        QVERIFY(inkedPixels(loan) > 100);
        // Missing glyphs would all be the same box: two different characters must differ.
        const QImage first = render(QStringLiteral("贷"));
        const QImage second = render(QStringLiteral("款"));
        QVERIFY(inkedPixels(first) > 50);
        QVERIFY(first != second);
    }
};

BROKER_TEST_MAIN(TestFonts)
#include "tst_fonts.moc"
