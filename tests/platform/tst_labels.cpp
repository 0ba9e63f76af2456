// What labels draw, read from the drawn pixels and the accessibility tree: their colour in any
// parent, the one line-breaking rule of multi-line text, installed fonts, and the names a
// screen reader reads.
#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/AttributedLabel.h"
#include "platform/DatePicker.h"
#include "platform/PickerWheel.h"
#include "platform/PlainLabel.h"
#include "platform/TextLines.h"
#include "support/Drawn.h"
#include "support/TestEnvironment.h"

using platform::AttributedLabel;
using platform::PlainLabel;
namespace drawn = testsupport::drawn;

namespace {

QString accessibleName(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// Every name under the interface, depth first.
void collectNames(QAccessibleInterface* iface, QStringList& names) {
    if (!iface) {
        return;
    }
    names.append(iface->text(QAccessible::Name));
    for (int i = 0; i < iface->childCount(); ++i) {
        collectNames(iface->child(i), names);
    }
}

// The rows of the picture that hold ink (differ from the top-left pixel).
QList<int> inkedRows(const QImage& image) {
    QList<int> rows;
    const QRgb back = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != back) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

}  // namespace

class TestLabels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A label keeps its own colour inside a button, whose text colour its style sheet sets,
    // whether the colour came through setTextColor or the palette.
    void colourInAnyParent_data() {
        QTest::addColumn<QString>("parentSheet");
        QTest::addColumn<bool>("throughPalette");
        QTest::newRow("button, setTextColor")
            << "QPushButton { color: black; background: white; border: none; }" << false;
        QTest::newRow("button, palette")
            << "QPushButton { color: black; background: white; border: none; }" << true;
        QTest::newRow("button without sheet") << QString() << false;
    }
    void colourInAnyParent() {
        QFETCH(QString, parentSheet);
        QFETCH(bool, throughPalette);
        QWidget window;
        window.resize(300, 100);
        auto* button = new QPushButton(&window);
        button->setStyleSheet(parentSheet);
        button->setGeometry(0, 0, 300, 100);
        const QList<QColor> colours{QColor(0x82, 0x84, 0x88), QColor(0xFF, 0, 0)};
        QList<PlainLabel*> labels;
        for (int i = 0; i < colours.size(); ++i) {
            auto* label = new PlainLabel(QStringLiteral("存在2个风险 MMM"), button);
            label->setFontNamed(QStringLiteral("Helvetica-Bold"), 20);
            if (throughPalette) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, colours[i]);
                label->setPalette(palette);
            } else {
                label->setTextColor(colours[i]);
            }
            label->setGeometry(10, 10 + 40 * i, 280, 30);
            labels.append(label);
        }
        window.show();
        for (int i = 0; i < colours.size(); ++i) {
            const QColor ink = drawn::ink(labels[i]);
            QVERIFY2(drawn::near(ink, colours[i]),
                     qPrintable(ink.name() + " drawn, " + colours[i].name() + " set"));
        }
    }

    // Multi-line text breaks between words and, where a word does not fit, inside it: a
    // 300-character token is drawn whole over as many lines as it needs, each a full line.
    void wrapsAnywhereWhenAWordDoesNotFit() {
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: white;"));
        window.resize(320, 600);
        const QString token = QString(300, QLatin1Char('x'));
        auto* label = new PlainLabel(token, &window);
        label->setFontNamed(QStringLiteral("Helvetica-light"), 14);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const int lineHeight = platform::textlines::height(QStringLiteral("x"), label->font(), 200);
        const int height = label->heightForWidth(200);
        const int lines = height / lineHeight;
        QCOMPARE(height % lineHeight, 0);  // a whole number of lines
        QVERIFY2(lines >= 5, qPrintable(QString::number(lines)));
        label->setGeometry(10, 10, 200, height);
        QVERIFY(label->showsWholeText());
        window.show();
        const QImage picture = drawn::picture(label);
        // Ink reaches the right edge on the first line and reaches the last line.
        const QImage firstLineEnd = picture.copy(150, 0, 50, lineHeight);
        QVERIFY(!inkedRows(firstLineEnd).isEmpty());
        QVERIFY(inkedRows(picture).last() >= height - lineHeight);
        // The measuring rule of cells gives the same height.
        QCOMPARE(platform::textlines::height(token, label->font(), 200), height);

        // Too small for it: reported, so layouts and checks can see it.
        label->resize(200, lineHeight * 2);
        QVERIFY(!label->showsWholeText());
    }

    // A line limit and a line spacing: the height is that many lines and spacings, and the
    // cut text ends in "…" inside the label.
    void lineLimitAndSpacing() {
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: white;"));
        window.resize(320, 300);
        const QString text = QStringLiteral("活动介绍").repeated(40);
        auto* limited = new PlainLabel(text, &window);
        auto* whole = new PlainLabel(text, &window);
        for (PlainLabel* label : {limited, whole}) {
            label->setFontNamed(QStringLiteral("Helvetica-light"), 14);
            label->setWordWrap(true);
            label->setLineSpacing(5);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        limited->setNumberOfLines(2);
        const int lineHeight =
            platform::textlines::height(QStringLiteral("活"), limited->font(), 250);
        QCOMPARE(limited->heightForWidth(250), 2 * lineHeight + 5);
        QVERIFY(whole->heightForWidth(250) > 2 * lineHeight + 5);
        QCOMPARE((whole->heightForWidth(250) + 5) % (lineHeight + 5), 0);
        limited->setGeometry(0, 0, 250, limited->heightForWidth(250));
        whole->setGeometry(0, 100, 250, whole->heightForWidth(250));
        QVERIFY(limited->showsWholeText());  // cut on purpose
        window.show();
        // The two lines of the cut label are the whole label's first line and a different
        // second line (ending in "…").
        const QImage cut = drawn::picture(limited);
        const QImage full = drawn::picture(whole).copy(0, 0, 250, cut.height());
        QCOMPARE(cut.copy(0, 0, 250, lineHeight), full.copy(0, 0, 250, lineHeight));
        QVERIFY(cut != full);
    }

    // The phone's font names stand for an installed family: no substitute picked by the
    // system decides widths.
    void fontsNameInstalledFamilies_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Helvetica-light") << "Helvetica-light";
        QTest::newRow("Helvetica-Bold") << "Helvetica-Bold";
        QTest::newRow("PingFangSC-Regular") << "PingFangSC-Regular";
        QTest::newRow("system") << QString();
    }
    void fontsNameInstalledFamilies() {
        QFETCH(QString, name);
        const QFont font =
            name.isEmpty() ? PlainLabel::systemFontOfSize(14) : PlainLabel::fontNamed(name, 14);
        QVERIFY2(QFontDatabase::hasFamily(font.family()), qPrintable(font.family()));
        QCOMPARE(QFontInfo(font).family(), font.family());
        QCOMPARE(font.family(), PlainLabel::fontFamily());
    }

    // An attributed label's runs, and a picker's rows drawn as views, are read by their text.
    void screenReaderReadsFigures() {
        AttributedLabel label;
        const QFont font = PlainLabel::systemFontOfSize(13);
        label.setRuns({AttributedLabel::run(QStringLiteral("0.12"), font, 0xFF6600),
                       AttributedLabel::run(QStringLiteral(" 万"), font, 0x333333)});
        QCOMPARE(accessibleName(&label), QStringLiteral("0.12 万"));
        label.setRuns({AttributedLabel::run(QStringLiteral("3"), font, 0xFF6600)});
        QCOMPARE(accessibleName(&label), QStringLiteral("3"));
        // A name the screen gave stays.
        label.setAccessibleName(QStringLiteral("已报名人数"));
        label.setRuns({AttributedLabel::run(QStringLiteral("4"), font, 0xFF6600)});
        QCOMPARE(accessibleName(&label), QStringLiteral("已报名人数"));

        platform::PickerWheel wheel;
        wheel.setComponents({{QStringLiteral("2026年"), QStringLiteral("2027年")}});
        wheel.setRowViews(0, 40, [](int row) {
            auto* view =
                new PlainLabel(row == 0 ? QStringLiteral("2026年") : QStringLiteral("2027年"));
            return view;
        });
        wheel.show();
        QStringList names;
        collectNames(QAccessible::queryAccessibleInterface(wheel.componentView(0)), names);
        QVERIFY2(
            names.contains(QStringLiteral("2026年")) && names.contains(QStringLiteral("2027年")),
            qPrintable(names.join(u'|')));
    }

    // Every wheel of a date picker draws its selected row in its middle, first and last rows
    // too (the month wheel on December, the day wheel on the 1st).
    void dateWheelsSelectInTheirMiddle_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::newRow("December 31st, 23:59") << QDateTime(QDate(2026, 12, 31), QTime(23, 59));
        QTest::newRow("January 1st, 00:00") << QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    }
    void dateWheelsSelectInTheirMiddle() {
        QFETCH(QDateTime, date);
        platform::DatePicker picker;
        picker.setDate(date);
        picker.resize(375, 216);
        picker.show();
        QCoreApplication::processEvents();  // the lists lay their rows out
        platform::PickerWheel* wheel = picker.wheel();
        for (int c = 0; c < wheel->numberOfComponents(); ++c) {
            QListWidget* column = wheel->componentView(c);
            const QRect row = column->visualItemRect(column->currentItem());
            QVERIFY2(qAbs(row.center().y() - column->viewport()->rect().center().y()) <= 1,
                     qPrintable(QStringLiteral("wheel %1: row at %2").arg(c).arg(row.y())));
        }
    }
};

BROKER_TEST_MAIN(TestLabels)
#include "tst_labels.moc"
