#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "support/TestEnvironment.h"

// Screens are wired by type (docs/screens.md, "House rules"): this reads the feature folders
// and names every line that wires screens by name instead.
namespace {

const QStringList kFeatureFolders{"account",    "activities", "app",       "declarations",
                                  "home",       "messages",   "orders",    "products",
                                  "quickapply", "transfers",  "valuation", "wallet"};

struct Rule {
    const char* name;
    QRegularExpression pattern;
    QStringList folders;  // empty: every feature folder
};

const QList<Rule>& rules() {
    static const QList<Rule> all{
        // A dynamic property read back: what was tapped, a stack handed down, a state.
        {"dynamic property read",
         QRegularExpression(QStringLiteral("(?<![sS]et)(?<![\\w])property\\s*\\(")),
         {}},
        // A method called by its name.
        {"call by name",
         QRegularExpression(QStringLiteral("invokeMethod\\s*\\([^;]*,\\s*\"[A-Za-z_]")),
         {}},
        {"method looked up by name",
         QRegularExpression(QStringLiteral("indexOf(Method|Slot|Signal)\\s*\\(")),
         {}},
        // Another screen recognised by its name. (The shell's notification routers compare the
        // top screen with a route's class to leave it alone; they call nothing on it.)
        {"screen found by name",
         QRegularExpression(
             QStringLiteral("objectName\\(\\)\\s*==|==\\s*[\\w>.-]*objectName\\(\\)")),
         {"account", "activities", "declarations", "home", "messages", "orders", "products",
          "quickapply", "transfers", "valuation", "wallet"}},
    };
    return all;
}

bool isComment(const QString& line) {
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1String("//")) || trimmed.startsWith(QLatin1Char('*'));
}

QStringList hits(const Rule& rule) {
    QStringList found;
    const QDir root(QStringLiteral(BROKER_SOURCE_DIR));
    for (const QString& folder : rule.folders.isEmpty() ? kFeatureFolders : rule.folders) {
        QDirIterator it(root.filePath(folder), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                found.append(QStringLiteral("%1: unreadable").arg(path));
                continue;
            }
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                if (!isComment(lines.at(i)) && rule.pattern.match(lines.at(i)).hasMatch()) {
                    found.append(QStringLiteral("%1:%2: %3")
                                     .arg(root.relativeFilePath(path))
                                     .arg(i + 1)
                                     .arg(lines.at(i).trimmed()));
                }
            }
        }
    }
    return found;
}

const Rule* ruleNamed(const QString& name) {
    for (const Rule& rule : rules()) {
        if (QLatin1String(rule.name) == name) {
            return &rule;
        }
    }
    return nullptr;
}

}  // namespace

class ScreenWiringTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each rule knows the wiring it stands for, and lets the typed forms through.
    void rulesTellByNameFromTyped_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("caught");
        const auto row = [](const char* rule, const char* line, bool caught) {
            QTest::addRow("%s: %s", rule, line) << rule << line << caught;
        };
        row("dynamic property read", "switch (tapped->property(\"tag\").toInt()) {", true);
        row("dynamic property read",
            "auto* nav = "
            "qobject_cast<N*>(property(\"parentnavigationController\").value<QObject*>());",
            true);
        row("dynamic property read", "view->setProperty(\"tag\", 3000);", false);
        row("dynamic property read",
            "connect(cell, &C::clicked, this, [this, tag] { open(tag); });", false);
        row("call by name",
            "QMetaObject::invokeMethod(below, \"updateXiangqing\", Qt::DirectConnection);", true);
        row("call by name", "QMetaObject::invokeMethod(this, &Home::start, Qt::QueuedConnection);",
            false);
        row("call by name",
            "QMetaObject::invokeMethod(this, [this] { go(); }, Qt::QueuedConnection);", false);
        row("method looked up by name", "page->metaObject()->indexOfMethod(\"pageDidAppear()\")",
            true);
        row("screen found by name",
            "if (below->objectName() == QLatin1String(\"MyZhuanInfoViewController\")) {", true);
        row("screen found by name", "connect(edit, &AddShuai::edited, this, &MyZhuan::update);",
            false);
    }
    void rulesTellByNameFromTyped() {
        QFETCH(QString, rule);
        QFETCH(QString, line);
        QFETCH(bool, caught);
        const Rule* found = ruleNamed(rule);
        QVERIFY(found);
        QVERIFY(found->pattern.isValid());
        QCOMPARE(found->pattern.match(line).hasMatch(), caught);
    }

    // No feature folder wires screens by name.
    void featuresWireByType_data() {
        QTest::addColumn<QString>("rule");
        for (const Rule& rule : rules()) {
            QTest::newRow(rule.name) << QString::fromLatin1(rule.name);
        }
    }
    void featuresWireByType() {
        QFETCH(QString, rule);
        const Rule* found = ruleNamed(rule);
        QVERIFY(found);
        // The folders are there to be read, so an empty result means something.
        QVERIFY(QDir(QStringLiteral(BROKER_SOURCE_DIR)).exists(QStringLiteral("transfers")));
        const QStringList lines = hits(*found);
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
    }
};

BROKER_TEST_MAIN(ScreenWiringTest)
#include "tst_screenwiring.moc"
