#include <QImage>
#include <QTest>

#include "platform/AttributedLabel.h"
#include "platform/PlainLabel.h"
#include "support/TestEnvironment.h"

using platform::AttributedLabel;
using Run = platform::AttributedLabel::Run;

namespace {

int pixelsOf(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Antialiased edges blend; the glyphs' cores keep the run's colour.
            if (qAbs(c.red() - colour.red()) < 24 && qAbs(c.green() - colour.green()) < 24 &&
                qAbs(c.blue() - colour.blue()) < 24) {
                ++count;
            }
        }
    }
    return count;
}

QImage rendered(AttributedLabel& label) {
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label.render(&image);
    return image;
}

}  // namespace

class TestAttributedLabel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each run is drawn in its own colour, and the whole reads as the runs joined.
    void runsKeepTheirColours() {
        AttributedLabel label;
        const QFont font = platform::PlainLabel::fontNamed(QStringLiteral("Helvetica-Bold"), 20);
        label.setRuns({AttributedLabel::run(QStringLiteral("存在"), font, 0x333333),
                       AttributedLabel::run(QStringLiteral("3"), font, 0xFF0000),
                       AttributedLabel::run(QStringLiteral("个风险"), font, 0x333333)});
        QCOMPARE(label.text(), QStringLiteral("存在3个风险"));
        label.resize(label.sizeHint() + QSize(4, 4));
        const QImage image = rendered(label);
        QVERIFY(pixelsOf(image, QColor(0xFF, 0, 0)) > 5);
        QVERIFY(pixelsOf(image, QColor(0x33, 0x33, 0x33)) > pixelsOf(image, QColor(0xFF, 0, 0)));
    }

    // A value holding markup is shown as the characters it is made of.
    void markupIsText() {
        const QFont font = platform::PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 14);
        AttributedLabel plain;
        plain.setRuns({{QStringLiteral("粗"), font, Qt::black}});
        AttributedLabel marked;
        marked.setRuns({{QStringLiteral("<b>粗</b><img src=x>"), font, Qt::black}});
        QCOMPARE(marked.text(), QStringLiteral("<b>粗</b><img src=x>"));
        QVERIFY(marked.sizeHint().width() > plain.sizeHint().width() * 4);
    }

    // One line by default: a long text is cut to the width, not wrapped; with no limit it wraps
    // and grows taller as the width shrinks.
    void linesAndWidth() {
        const QFont font = platform::PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 14);
        AttributedLabel label;
        const QString longText = QStringLiteral("请检查您的网络设置，稍后重试。").repeated(6);
        label.setRuns({{longText, font, Qt::black}});
        QVERIFY(!label.hasHeightForWidth());
        const int oneLine = label.sizeHint().height();
        label.resize(120, oneLine);
        const QImage image = rendered(label);  // draws within its width without failing
        QCOMPARE(image.width(), 120);

        label.setNumberOfLines(0);
        QVERIFY(label.hasHeightForWidth());
        QVERIFY(label.heightForWidth(120) > oneLine * 3);
        QVERIFY(label.heightForWidth(240) < label.heightForWidth(120));
        label.setNumberOfLines(2);
        QCOMPARE(label.heightForWidth(120), label.heightForWidth(4000) * 2);
    }

    // A line limit the text goes past: the lines above the last as the whole text lays them
    // out, the last one cut with "…" (drawn otherwise than the same line of the whole text); a
    // text within the limit draws as it would without one.
    void lastAllowedLineEndsInAnEllipsis_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::newRow("past the limit")
            << QStringLiteral("还差: 11400 成长值升级为一个很长很长很长很长很长的等级名称") << true;
        QTest::newRow("within it") << QStringLiteral("还差: 11400 成长值") << false;
    }
    void lastAllowedLineEndsInAnEllipsis() {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        const QFont font = platform::PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 13);
        AttributedLabel limited;
        AttributedLabel whole;
        for (AttributedLabel* label : {&limited, &whole}) {
            label->setRuns({AttributedLabel::run(text.left(4), font, 0x333333),
                            AttributedLabel::run(text.mid(4), font, 0x7B1AD9)});
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        limited.setNumberOfLines(2);
        whole.setNumberOfLines(0);
        const int line = limited.heightForWidth(4000);
        limited.resize(120, 2 * line);
        whole.resize(120, 2 * line);
        QCOMPARE(limited.heightForWidth(120), cut ? 2 * line : whole.heightForWidth(120));
        const QImage a = rendered(limited);
        const QImage b = rendered(whole);
        QCOMPARE(a.copy(0, 0, 120, line), b.copy(0, 0, 120, line));
        QCOMPARE(a.copy(0, line, 120, line) == b.copy(0, line, 120, line), !cut);
        // The cut line keeps the run's colour up to the "…".
        QVERIFY(pixelsOf(a.copy(0, line, 120, line), QColor(0x7B, 0x1A, 0xD9)) > 5 || !cut);
    }

    // Line spacing goes between wrapped lines only: n lines grow by n - 1 spacings, and a
    // single line not at all.
    void lineSpacing_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("spacing");
        QTest::newRow("narrow, 5") << 120 << 5;
        QTest::newRow("wide, 5") << 300 << 5;
        QTest::newRow("narrow, 8") << 120 << 8;
        QTest::newRow("one line") << 4000 << 5;
    }
    void lineSpacing() {
        QFETCH(int, width);
        QFETCH(int, spacing);
        const QFont font = platform::PlainLabel::systemFontOfSize(14);
        AttributedLabel label;
        label.setRuns(
            {{QStringLiteral("订单放款后的返佣已计入可提现余额。").repeated(4), font, Qt::black}});
        label.setNumberOfLines(0);
        const int plain = label.heightForWidth(width);
        const int lineHeight = label.heightForWidth(4000);
        const int lines = qRound(qreal(plain) / lineHeight);
        label.setLineSpacing(spacing);
        QCOMPARE(label.lineSpacing(), qreal(spacing));
        QVERIFY(qAbs(label.heightForWidth(width) - (plain + (lines - 1) * spacing)) <= 1);
        // Drawing stays inside the fitted height.
        label.resize(width, label.heightForWidth(width));
        QCOMPARE(rendered(label).height(), label.heightForWidth(width));
    }

    void emptyRunsDrawNothing() {
        AttributedLabel label;
        QCOMPARE(label.text(), QString());
        label.resize(50, 20);
        const QImage image = rendered(label);
        QCOMPARE(pixelsOf(image, Qt::white), 50 * 20);
    }
};

BROKER_TEST_MAIN(TestAttributedLabel)
#include "tst_attributedlabel.moc"
