// Home-screen quick actions: which systems get them, what each sends, the new-version guard,
// and the desktop entry that carries them on Linux.
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTest>

#include "app/PageCommands.h"
#include "app/QuickActions.h"
#include "core/Session.h"
#include "support/TestEnvironment.h"

using app::QuickActions;
using app::ShortcutItem;

namespace {
// A page controller that records what changPage receives.
class Recorder : public app::PageCommands {
public:
    // Records titles in call order, so comparing the whole list checks the count as well as the
    // text, and an empty list proves nothing was sent.
    void changPage(const QString& title) override { pages.append(title); }
    void openLogin() override {}
    void pushPage(const QString&, const QString&) override {}
    void stop() override {}
    void start() override {}
    QStringList pages;
};

// The values of one group of a desktop entry (QSettings would mangle the keys' case and the
// "[Desktop Action x]" names).
QMap<QString, QMap<QString, QString>> readDesktopEntry(const QString& path) {
    QMap<QString, QMap<QString, QString>> groups;
    QFile file(path);
    // An unreadable file gives an empty map, which the caller sees as a missing "Type" value and a
    // failed comparison.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return groups;
    }
    QString group;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // A header opens a group that lasts until the next header. Dropping the first and last
        // character turns "[Desktop Entry]" into "Desktop Entry", the form the lookups use.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
        } else if (line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#'))) {
            // Splits at the first '=' only, because a value may hold one itself: "Exec=app
            // --action=1" becomes the key "Exec" and the value "app --action=1".
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            groups[group].insert(line.left(eq), line.mid(eq + 1));
        }
    }
    return groups;
}
}  // namespace

class QuickActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The installed actions and the session are shared by the whole process. Without both resets,
    // items left by an earlier test would break the checks that expect none, and a leftover
    // new-version flag would block sending.
    void init() {
        QuickActions::reset();
        core::Session::shared().reset();
    }

    void theThreeActions() {
        QuickActions::createItem();
        const QList<ShortcutItem> items = QuickActions::shortcutItems();
        QCOMPARE(items.size(), 3);
        const QStringList titles{"我要报单", "我要接单", "我要转单"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(items.at(i).type, QStringLiteral("com.qxfn.qx"));
            QCOMPARE(items.at(i).localizedTitle, titles.at(i));
            QVERIFY(items.at(i).localizedSubtitle.isEmpty());
            // Icon numbers start at one while the list starts at zero, so index 0 must carry
            // "qx_discover_icon_01" and index 2 "qx_discover_icon_03".
            QCOMPARE(items.at(i).iconTemplateName,
                     QStringLiteral("qx_discover_icon_0%1").arg(i + 1));
            // The icon is one of the application's images.
            QVERIFY(!QImage(QStringLiteral(":/images/%1.png").arg(items.at(i).iconTemplateName))
                         .isNull());
        }
    }

    // Built on systems above 9.0 only.
    void systemVersions_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("built");
        QTest::newRow("9.1") << "9.1" << true;
        QTest::newRow("9.0") << "9.0" << false;
        QTest::newRow("9") << "9" << false;
        // The rows pin down a reading of the leading number up to a second point or other text,
        // compared strictly with 9.0. "9.0.1" reads as 9.0 and fails, "9.3.5" as 9.3 and passes,
        // "9.x" as 9 and fails, "10." as 10 and passes.
        QTest::newRow("9.0.1 reads as 9.0") << "9.0.1" << false;
        QTest::newRow("9.3.5") << "9.3.5" << true;
        QTest::newRow("10.3") << "10.3" << true;
        QTest::newRow("8.4") << "8.4" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not a number") << "iOS" << false;
        QTest::newRow("leading spaces") << "  9.5" << true;
        QTest::newRow("signed") << "+9.2" << true;
        QTest::newRow("negative") << "-10" << false;
        QTest::newRow("point without digits") << "10." << true;
        QTest::newRow("9. then text") << "9.x" << false;
        QTest::newRow("fraction only") << ".95" << false;
        QTest::newRow("text after") << "9.1beta" << true;
    }
    void systemVersions() {
        QFETCH(QString, version);
        QFETCH(bool, built);
        QCOMPARE(QuickActions::createItemWhenSupported(version), built);
        // An unsupported version must leave the list as init() emptied it, so the return value and
        // the installed count have to agree.
        QCOMPARE(QuickActions::shortcutItems().size(), built ? 3 : 0);
    }

    // An action sends changPage with its title, except during a new version's launches.
    void performAction_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("newVersion");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("报单") << 1 << false << QStringList{"我要报单"};
        QTest::newRow("接单") << 2 << false << QStringList{"我要接单"};
        QTest::newRow("转单") << 3 << false << QStringList{"我要转单"};
        QTest::newRow("报单, new version") << 1 << true << QStringList();
        QTest::newRow("转单, new version") << 3 << true << QStringList();
    }
    void performAction() {
        QFETCH(int, action);
        QFETCH(bool, newVersion);
        QFETCH(QStringList, pages);
        QuickActions::createItem();
        // The flag is set after the items are installed, and the item is still found below. The
        // guard is therefore tested where the action is performed, not where it is created.
        core::Session::shared().isNewVersion = newVersion;
        Recorder controller;
        const auto item = QuickActions::installedAction(action);
        QVERIFY(item.has_value());
        // The return value tells whether the title was sent, so it is the opposite of the
        // new-version flag and must match the recorded pages.
        QCOMPARE(QuickActions::performActionForShortcutItem(*item, &controller), !newVersion);
        QCOMPARE(controller.pages, pages);
    }

    // Without a controller nothing is sent.
    void noChangPage() {
        QuickActions::createItem();
        // With the new-version guard out of the way, the null controller is the one remaining
        // reason for the false result.
        core::Session::shared().isNewVersion = false;
        QVERIFY(!QuickActions::performActionForShortcutItem(QuickActions::standardItems().first(),
                                                            nullptr));
    }

    void arguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");  // 0: none
        QTest::newRow("none") << QStringList{"brokerapp"} << 0;
        QTest::newRow("1") << QStringList{"brokerapp", "--action=1"} << 1;
        QTest::newRow("3 after others") << QStringList{"brokerapp", "-x", "--action=3"} << 3;
        QTest::newRow("0") << QStringList{"brokerapp", "--action=0"} << 0;
        // A second digit makes the argument name no action at all; it must not be cut down to
        // action 1.
        QTest::newRow("two digits") << QStringList{"brokerapp", "--action=12"} << 0;
        QTest::newRow("text") << QStringList{"brokerapp", "--action=我要报单"} << 0;
        // The number has to follow '=' within the same argument, so a value passed as the next
        // argument is not picked up.
        QTest::newRow("separate value") << QStringList{"brokerapp", "--action", "1"} << 0;
    }
    void arguments() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        const std::optional<int> found = QuickActions::actionFromArguments(arguments);
        // An absent result becomes 0 here, matching the rows that expect no action.
        QCOMPARE(found.value_or(0), action);
    }

    // An action number names an installed action; none before createItem or beyond three.
    void installedActions() {
        QVERIFY(!QuickActions::installedAction(1));
        QuickActions::createItem();
        // Action numbers count from one: 3 is the last of the three items, and 0 and 4 fall just
        // outside the range on either side.
        QCOMPARE(QuickActions::installedAction(3)->localizedTitle, QStringLiteral("我要转单"));
        QVERIFY(!QuickActions::installedAction(0));
        QVERIFY(!QuickActions::installedAction(4));
    }

    // The desktop entry's actions carry the same titles and icons, in the same order, and
    // launch with their numbers.
    void desktopEntryMatches() {
        const QString path = QFINDTESTDATA("../../app/brokerapp.desktop");
        QVERIFY(!path.isEmpty());
        const auto groups = readDesktopEntry(path);
        QCOMPARE(groups.value("Desktop Entry").value("Type"), QStringLiteral("Application"));
        // Desktop entry lists usually end with a semicolon, so "a;b;c;" would split into four
        // parts, the last one empty, if empty parts were kept.
        const QStringList actions =
            groups.value("Desktop Entry").value("Actions").split(';', Qt::SkipEmptyParts);
        QCOMPARE(actions.size(), 3);
        const QList<ShortcutItem> items = QuickActions::standardItems();
        for (int i = 0; i < 3; ++i) {
            // The group is looked up by the identifier from the "Actions" list. A missing group
            // yields empty values, so the name comparison below fails.
            const auto group = groups.value("Desktop Action " + actions.at(i));
            QCOMPARE(group.value("Name"), items.at(i).localizedTitle);
            QCOMPARE(group.value("Icon"), items.at(i).iconTemplateName);
            // The command line is split as a launch would pass it and run through the
            // application's own argument parser, so the first listed action must yield 1 and the
            // third 3.
            const QStringList exec = group.value("Exec").split(' ');
            QCOMPARE(QuickActions::actionFromArguments(exec).value_or(0), i + 1);
        }
    }
};

BROKER_TEST_MAIN(QuickActionsTest)
#include "tst_quickactions.moc"
