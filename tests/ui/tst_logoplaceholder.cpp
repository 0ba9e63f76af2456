#include <QBuffer>
#include <QImage>
#include <QTest>

#include "platform/ImageLoader.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"
#include "ui/LogoPlaceholder.h"
#include "ui/Theme.h"

using platform::RemoteImageView;
using ui::LogoPlaceholder;

namespace {

// Builds a real PNG in memory, so the loader has something it can decode. QBuffer writes straight
// into bytes, which is therefore complete once save() returns.
QByteArray png() {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

class TestLogoPlaceholder : public QObject {
    Q_OBJECT

    sandbox::Server server;
    // Parent of logo, so resetting it deletes the view too; the raw pointers below are valid only
    // between init() and cleanup().
    std::unique_ptr<QWidget> row;
    RemoteImageView* logo = nullptr;
    LogoPlaceholder* placeholder = nullptr;
    int paths = 0;

    // A new address the service answers with response (each test its own, so no cache helps).
    QUrl serve(const sandbox::Response& response) {
        // The counter is raised before use and init() does not reset it, so the first address is
        // /logo/1.png and no later test gets it again.
        const QString path = QStringLiteral("/logo/%1.png").arg(++paths);
        server.reply(path, response);
        // Dropping the leading slash makes the path relative, so it is added to the base address
        // instead of replacing its path.
        return server.baseUrl().resolved(QUrl(path.mid(1)));
    }
    QUrl servePng() { return serve(sandbox::Response::raw(png(), "image/png")); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(server.start()); }

    void init() {
        row = std::make_unique<QWidget>();
        row->resize(375, 60);
        logo = new RemoteImageView(row.get());
        logo->setGeometry(15, 9, 35, 35);
        placeholder = new LogoPlaceholder(logo, 24);
        // A child widget counts as visible only when its parents are shown, so the isVisible()
        // checks depend on this.
        row->show();
    }

    void cleanup() { row.reset(); }

    // The box of the logo's frame: a 0.55-point border in 0xCCCCCC round the title's first
    // character, centred, "Helvetica-light", in the accent colour.
    void looksLikeTheLogosStandIn() {
        placeholder->showLogo(QStringLiteral("好易贷"), serve(sandbox::Response::stall()));
        QVERIFY(placeholder->isVisible());
        QCOMPARE(placeholder->geometry(), logo->rect());
        QCOMPARE(placeholder->letter(), QString("好"));
        platform::PlainLabel* letter = placeholder->letterLabel();
        QCOMPARE(letter->geometry(), placeholder->rect());
        QCOMPARE(letter->alignment(), Qt::AlignCenter);
        QCOMPARE(letter->font().pixelSize(), 24);
        QCOMPARE(letter->font().weight(), QFont::Light);
        QCOMPARE(letter->palette().color(QPalette::WindowText), ui::theme::hex(0x7B1AD9));
        QCOMPARE(placeholder->borderColor(), ui::theme::hex(0xCCCCCC));
        QCOMPARE(LogoPlaceholder::kBorderWidth, 0.55);

        // Drawn: a thin grey edge, the logo's background inside.
        const QImage drawn = placeholder->grab().toImage();
        // Left edge at mid-height. A 0.55 cover of 0xCC over white gives about 0.55 * 204 + 0.45 *
        // 255 = 227 (0xE3), inside the accepted range, which leaves room for differences in
        // antialiasing.
        const QColor edge = drawn.pixelColor(0, drawn.height() / 2);
        QVERIFY2(edge.red() < 0xF5 && edge.red() >= 0xCC && edge.red() == edge.blue(),
                 qPrintable(edge.name()));
        QCOMPARE(drawn.pixelColor(3, 3), QColor(Qt::white));

        // Only the logo is resized; showLogo() is not called again.
        logo->setGeometry(15, 9, 60, 60);  // follows the logo's frame
        QCOMPARE(placeholder->geometry(), logo->rect());
        QCOMPARE(letter->geometry(), placeholder->rect());
    }

    // Gone once the logo has loaded without an error; a failure of any kind leaves it.
    void goneOnlyWhenLoaded_data() {
        // answer is a key that the test turns into an address; "none" matches no branch there and
        // leaves the URL empty.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("stays");
        QTest::newRow("image") << "png" << false;
        QTest::newRow("not found") << "404" << true;
        QTest::newRow("not an image") << "text" << true;
        QTest::newRow("no address") << "none" << true;
        QTest::newRow("not http") << "file" << true;
    }

    void goneOnlyWhenLoaded() {
        QFETCH(QString, answer);
        QFETCH(bool, stays);
        QUrl url;
        if (answer == "png") {
            url = servePng();
        } else if (answer == "404") {
            url = serve(sandbox::Response::raw("no", "text/plain", 404));
        } else if (answer == "text") {
            url = serve(sandbox::Response::raw("<html>logo</html>", "text/html"));
        } else if (answer == "file") {
            url = QUrl::fromLocalFile(QStringLiteral("/etc/hostname"));
        }
        bool finished = false;
        // Connected before showLogo() so that a signal sent during that call is not missed.
        connect(logo, &RemoteImageView::imageLoaded, this, [&] { finished = true; });
        placeholder->showLogo(QStringLiteral("融e贷"), url);
        // Either condition ends the wait, because a load that fails or never starts need not
        // report an image.
        QTRY_VERIFY(finished || !logo->isLoading());
        QCOMPARE(placeholder->isVisible(), stays);
        QCOMPARE(placeholder->letter(), QString("融"));
        QCOMPARE(logo->isShowingPlaceholder(), stays);
    }

    // A row filled again shows only its new record's initial; the earlier record's logo,
    // arriving late, does not take it away. A logo already in memory hides it at once.
    void reusedRow() {
        const QUrl first = servePng();
        placeholder->showLogo(QStringLiteral("甲贷"), first);
        placeholder->showLogo(QStringLiteral("乙贷"),
                              serve(sandbox::Response::raw("no", "text/plain", 404)));
        // Waiting until the first picture is in the cache proves that the late answer did arrive;
        // otherwise the checks below could pass merely because it was still on its way.
        QTRY_VERIFY(!platform::ImageLoader::instance()->cachedImage(first).isNull());
        QTRY_VERIFY(!logo->isLoading());
        QVERIFY(placeholder->isVisible());
        QCOMPARE(placeholder->letter(), QString("乙"));

        // Checked with no wait in between, so the hiding has to happen inside showLogo().
        placeholder->showLogo(QStringLiteral("丙贷"), first);
        QVERIFY(!placeholder->isVisible());
        placeholder->showLogo(QStringLiteral("丁贷"), QUrl());
        QVERIFY(placeholder->isVisible());
        QCOMPARE(placeholder->letter(), QString("丁"));
    }

    void firstCharacter_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("letter");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("chinese") << "好易贷"
                                 << "好";
        QTest::newRow("latin") << "A计划"
                               << "A";
        // This character takes two UTF-16 units, so cutting the title after one QChar would split
        // it.
        QTest::newRow("surrogate pair") << "𠮷祥贷"
                                        << "𠮷";
        // The letter and its accent are two code points but one visible character, and must stay
        // together.
        QTest::newRow("combining mark") << QString("e\u0301clair") << QString("e\u0301");
        QTest::newRow("markup stays text") << "<b>贷</b>"
                                           << "<";
    }

    void firstCharacter() {
        QFETCH(QString, title);
        QFETCH(QString, letter);
        QCOMPARE(LogoPlaceholder::firstCharacter(title), letter);
        // The same title goes through the widget with an empty URL, so no load is needed to see
        // the letter.
        placeholder->showLogo(title, QUrl());
        QCOMPARE(placeholder->letter(), letter);
        QCOMPARE(placeholder->letterLabel()->textFormat(), Qt::PlainText);
    }
};

BROKER_TEST_MAIN(TestLogoPlaceholder)
#include "tst_logoplaceholder.moc"
