#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>

#include "platform/ImageNamed.h"
#include "support/TestEnvironment.h"

namespace {

// The folders of application code; tests, tools and the sandbox draw no application images.
const QStringList kCodeFolders{"app",       "ui",        "platform", "core",         "kits",
                               "account",   "home",      "products", "declarations", "orders",
                               "transfers", "valuation", "messages", "wallet",       "activities"};

struct Use {
    QString name;
    QString where;
};

// Every image name the code asks for: imageNamed("name") calls, ":/images/..." paths, and
// image-name constants (`constexpr const char* LineImage = "..."`).
QList<Use> imageUses() {
    // Plain (not raw) literals: moc does not read raw strings.
    static const QList<QRegularExpression> patterns{
        QRegularExpression(QStringLiteral(
            "imageNamed\\(\\s*(?:QStringLiteral\\(|QLatin1String\\(|u)?\\s*\"([^\"]+)\"")),
        QRegularExpression(QStringLiteral("\":/images/([^\"%]+)\"")),
        QRegularExpression(
            QStringLiteral("constexpr\\s+const\\s+char\\s*\\*\\s*\\w*Image\\s*=\\s*\"([^\"]+)\"")),
    };
    QList<Use> uses;
    const QDir root(QStringLiteral(BROKER_SOURCE_DIR));
    for (const QString& folder : kCodeFolders) {
        if (!root.exists(folder)) {
            continue;
        }
        QDirIterator it(root.filePath(folder), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                if (lines.at(i).trimmed().startsWith(QLatin1String("//"))) {
                    continue;  // comments show the forms, not names
                }
                for (const QRegularExpression& pattern : patterns) {
                    auto matches = pattern.globalMatch(lines.at(i));
                    while (matches.hasNext()) {
                        uses.append(
                            {matches.next().captured(1),
                             QStringLiteral("%1:%2").arg(root.relativeFilePath(path)).arg(i + 1)});
                    }
                }
            }
        }
    }
    return uses;
}

}  // namespace

class TestImages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Named images are read by Qt's own PNG reader: the first images of a run (the launch's)
    // load no image format plugin. First, before anything else here reads an image.
    void namedImagesLoadNoFormatPlugin() {
        for (const char* name : {"nav_bar.png", "qx_tab_home", "qxz_2ui_plus"}) {
            QVERIFY2(!platform::imageNamed(QString::fromLatin1(name)).isNull(), name);
        }
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("/imageformats/"), mapped.constData());
    }

    void theScanSeesTheCode() {
        QStringList names;
        for (const Use& use : imageUses()) {
            names.append(use.name);
        }
        // Names known to be in use, so a broken scan cannot pass by finding nothing.
        for (const char* known : {"loading_logo", "loading_loop", "qx_750x1334_ydy_bg01",
                                  "qx_app_line_down", "SCNavTabBar.bundle/arrow.png"}) {
            QVERIFY2(names.contains(QLatin1String(known)), known);
        }
    }

    void everyNameInUseResolves_data() {
        QTest::addColumn<QString>("name");
        for (const Use& use : imageUses()) {
            QTest::newRow(qPrintable(use.where + " " + use.name)) << use.name;
        }
    }

    void everyNameInUseResolves() {
        QFETCH(QString, name);
        const QString path =
            name.startsWith(QLatin1String(":/")) ? name : platform::imagePath(name);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY2(!platform::imageNamed(name).isNull(), qPrintable(name));
    }

    void pathsOfNames() {
        QCOMPARE(platform::imagePath("qx_icon_none"), QStringLiteral(":/images/qx_icon_none.png"));
        QCOMPARE(platform::imagePath("nav_bar.png"), QStringLiteral(":/images/nav_bar.png"));
        QVERIFY(platform::imageNamed("no_such_picture").isNull());
    }
};

BROKER_TEST_MAIN(TestImages)
#include "tst_images.moc"
