/*
 * Checks the store behind UserDefaults::standard() against the JSON file it keeps. That store is
 * one shared object, so init points it at a file in a new temporary directory before each test
 * function and data row, and cleanupTestCase gives it the empty path again. Tests change values
 * through the setters and read them back from memory, after reload() or setFilePath() has gone to
 * the disk again, or straight from the file's bytes. Others write the file behind the store's back
 * first and then call reload() to make it look.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

using platform::UserDefaults;

namespace {
// QFile::permissions() reports the owner's rights and the current user's as separate flags, so an
// exact comparison needs both pairs. A group or other bit left on the file makes it fail.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser;

// A file that cannot be opened reads as empty bytes, the same as an empty file. The comparisons
// here expect non-empty content, so a missing file still fails them.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY returns from this helper alone: the test is marked as failed, but its caller
// runs on. The QFile closes on return, which flushes the bytes before a following reload().
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
}  // namespace

class TestUserDefaults : public QObject {
    Q_OBJECT

private:
    // Owns the directory that holds m_path. Assigning a new one in init deletes the old directory
    // with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    UserDefaults& defaults() { return UserDefaults::standard(); }

private Q_SLOTS:
    // The directory comes first because m_path is built from it. No file exists at the new path
    // yet, so the store starts without keys and nothing from the previous test shows through.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("userdefaults.json"));
        defaults().setFilePath(m_path);
    }
    // Leaves the shared store on its default path instead of one in a directory that goes with
    // this object.
    void cleanupTestCase() { defaults().setFilePath(QString()); }

    void defaultFileIsInTheConfigFolder() {
        // init has already set a path; the empty one cancels it and selects the default location.
        defaults().setFilePath(QString());
        QCOMPARE(defaults().filePath(),
                 QDir(platform::Paths::configDir()).filePath(QStringLiteral("userdefaults.json")));
        // The config folder must itself lie under the test root, or the run would touch the
        // person's real settings.
        QVERIFY(defaults().filePath().startsWith(testsupport::tempRoot()));
    }

    void roundTripThroughTheFile_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("string") << QVariant(QStringLiteral("北京 \"quoted\""));
        // This is 2^53 + 1, the first whole number a double cannot hold: passed through a double
        // it would come back as 9007199254740992.
        QTest::newRow("integer") << QVariant(qint64(9007199254740993LL));
        QTest::newRow("negative") << QVariant(-12);
        QTest::newRow("double") << QVariant(2.5);
        QTest::newRow("bool") << QVariant(true);
        // A stored null is a value: the key must still be there after the reload. An invalid
        // QVariant, by contrast, removes its key.
        QTest::newRow("null") << QVariant::fromValue(nullptr);
        QTest::newRow("dictionary")
            << QVariant(QVariantMap{{QStringLiteral("userid"), 42},
                                    {QStringLiteral("rongyun"), QVariantMap{{"a", "b"}}},
                                    {QStringLiteral("tags"), QVariantList{1, "x", false}}});
        QTest::newRow("array") << QVariant(
            QVariantList{QVariantMap{{"citycode", "110100"}}, QVariantList{}, 3.25});
        QTest::newRow("empty dictionary") << QVariant(QVariantMap());
    }
    void roundTripThroughTheFile() {
        QFETCH(QVariant, value);
        defaults().setObject(value, QStringLiteral("key"));
        QCOMPARE(defaults().objectForKey(QStringLiteral("key")), value);
        // The comparison above saw the value in memory; from here on it comes from the file. Whole
        // numbers set as int return as qint64, which QVariant still compares as equal, so this
        // test checks values and not types.
        defaults().reload();
        QVERIFY(defaults().contains(QStringLiteral("key")));
        QCOMPARE(defaults().objectForKey(QStringLiteral("key")), value);
        // Another reader of the same file sees the same thing.
        const QJsonDocument onDisk = QJsonDocument::fromJson(readAll(m_path));
        QVERIFY(onDisk.isObject());
        QCOMPARE(onDisk.object().value(QStringLiteral("key")).toVariant(), value);
    }

    void typedGetters_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("asString");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<qint64>("asInteger");
        QTest::newRow("integer") << QVariant(42) << "42" << true << qint64(42);
        QTest::newRow("zero") << QVariant(0) << "0" << false << qint64(0);
        // A double without a fraction loses its decimal point as text: 3.0 reads as "3".
        QTest::newRow("whole double") << QVariant(3.0) << "3" << true << qint64(3);
        // The integer getter cuts the fraction off and does not round: 2.5 gives 2, as the text
        // "8.9" below gives 8.
        QTest::newRow("fraction") << QVariant(2.5) << "2.5" << true << qint64(2);
        // Out of range for qint64, so the integer getter stops at the largest value instead of
        // wrapping round.
        QTest::newRow("huge double") << QVariant(1e300) << "1.0000000000000001e+300" << true
                                     << std::numeric_limits<qint64>::max();
        QTest::newRow("true") << QVariant(true) << "1" << true << qint64(1);
        QTest::newRow("false") << QVariant(false) << "0" << false << qint64(0);
        // Text has separate rules for each getter: "YES" and "true" are true as a bool but 0 as an
        // integer, because they hold no number.
        QTest::newRow("YES") << QVariant("YES") << "YES" << true << qint64(0);
        QTest::newRow("NO") << QVariant("NO") << "NO" << false << qint64(0);
        QTest::newRow("text 1") << QVariant("1") << "1" << true << qint64(1);
        QTest::newRow("text 0") << QVariant("0") << "0" << false << qint64(0);
        QTest::newRow("text true") << QVariant("true") << "true" << true << qint64(0);
        // Blanks around a number do not stop the integer getter, while the string getter returns
        // them untouched.
        QTest::newRow("text number") << QVariant(" 17 ") << " 17 " << true << qint64(17);
        QTest::newRow("text fraction") << QVariant("8.9") << "8.9" << true << qint64(8);
        QTest::newRow("text") << QVariant("abc") << "abc" << false << qint64(0);
        QTest::newRow("null") << QVariant::fromValue(nullptr) << "" << false << qint64(0);
        QTest::newRow("dictionary") << QVariant(QVariantMap{{"a", 1}}) << "" << false << qint64(0);
        QTest::newRow("array") << QVariant(QVariantList{1}) << "" << false << qint64(0);
        // Setting an invalid QVariant stores nothing, so this row shows what the getters return
        // for an absent key.
        QTest::newRow("missing") << QVariant() << "" << false << qint64(0);
    }
    void typedGetters() {
        QFETCH(QVariant, stored);
        defaults().setObject(stored, QStringLiteral("k"));
        defaults().reload();  // as read back from the file
        QTEST(defaults().stringForKey(QStringLiteral("k")), "asString");
        QTEST(defaults().boolForKey(QStringLiteral("k")), "asBool");
        QTEST(defaults().integerForKey(QStringLiteral("k")), "asInteger");
    }

    // A value of another type gives an empty collection and is not converted: the text under "d"
    // does not become a list of one element.
    void collectionGettersIgnoreOtherTypes() {
        defaults().setObject(QStringLiteral("text"), QStringLiteral("d"));
        defaults().setObject(QVariantMap{{"a", 1}}, QStringLiteral("m"));
        defaults().setObject(QVariantList{"x"}, QStringLiteral("l"));
        QVERIFY(defaults().dictionaryForKey(QStringLiteral("d")).isEmpty());
        QVERIFY(defaults().arrayForKey(QStringLiteral("d")).isEmpty());
        QVERIFY(defaults().arrayForKey(QStringLiteral("m")).isEmpty());
        QVERIFY(defaults().dictionaryForKey(QStringLiteral("l")).isEmpty());
        QCOMPARE(defaults().dictionaryForKey(QStringLiteral("m")).value("a").toInt(), 1);
        QCOMPARE(defaults().arrayForKey(QStringLiteral("l")), QVariantList{"x"});
    }

    void setBoolIntegerAndRemoveReachTheFile() {
        defaults().setBool(true, QStringLiteral("isNewVersion"));
        defaults().setInteger(-7, QStringLiteral("count"));
        defaults().setObject(QStringLiteral("gone"), QStringLiteral("temp"));
        defaults().removeObjectForKey(QStringLiteral("temp"));
        defaults().setObject(QStringLiteral("x"), QStringLiteral("invalidRemoves"));
        // An invalid value for an existing key works like removeObjectForKey.
        defaults().setObject(QVariant(), QStringLiteral("invalidRemoves"));

        // Moving to another file drops the values in memory. Without this step, which the next
        // line confirms, the checks after the return to m_path could pass without reading the
        // disk.
        defaults().setFilePath(m_dir->filePath(QStringLiteral("other.json")));
        QVERIFY(!defaults().contains(QStringLiteral("count")));
        defaults().setFilePath(m_path);  // reopened from disk
        QCOMPARE(defaults().boolForKey(QStringLiteral("isNewVersion")), true);
        QCOMPARE(defaults().integerForKey(QStringLiteral("count")), -7);
        QVERIFY(!defaults().contains(QStringLiteral("temp")));
        QVERIFY(!defaults().contains(QStringLiteral("invalidRemoves")));
    }

    void fileIsReadableByTheOwnerOnly() {
        writeAll(m_path, "{\"old\": 1}");
        // Opens the file to group and others, so the owner-only check below passes only if the
        // next write tightens the rights of an existing file.
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
        defaults().reload();
        defaults().setObject(2, QStringLiteral("new"));
        QCOMPARE(QFile::permissions(m_path), kOwnerOnly);
        // The folder "fresh" does not exist yet; the first write has to create it along with the
        // file.
        defaults().setFilePath(m_dir->filePath(QStringLiteral("fresh/userdefaults.json")));
        defaults().setBool(false, QStringLiteral("k"));
        QCOMPARE(QFile::permissions(defaults().filePath()), kOwnerOnly);
        // No temporary file is left behind.
        QCOMPARE(QDir(m_dir->filePath(QStringLiteral("fresh"))).entryList(QDir::Files),
                 QStringList{"userdefaults.json"});
    }

    // The home screen stores the same flag at every appearance: that costs no write. A value
    // that compares equal across types (true and 1, "1" and 1) is still a change.
    void anUnchangedValueIsNotWrittenAgain() {
        defaults().setObject(QStringLiteral("YES"), QStringLiteral("isHomePage"));
        defaults().setBool(true, QStringLiteral("flag"));
        // The store is not told about this change. If the repeated setters below wrote anything,
        // they would replace the marker.
        writeAll(m_path, "{\"marker\": 1}");  // what is on disk now, to see a rewrite
        defaults().setObject(QStringLiteral("YES"), QStringLiteral("isHomePage"));
        defaults().setBool(true, QStringLiteral("flag"));
        QCOMPARE(readAll(m_path), QByteArray("{\"marker\": 1}"));

        // QVariant holds 1 and true to be equal, so a plain comparison would skip this write. The
        // reload would then find only the marker, and "flag" would be missing.
        defaults().setInteger(1, QStringLiteral("flag"));
        defaults().reload();
        QCOMPARE(defaults().objectForKey(QStringLiteral("flag")).typeId(),
                 QVariant(qint64(1)).typeId());
        // The key was not set again after the marker went in, so its return shows that a write
        // puts out the whole store and not just the changed key.
        QCOMPARE(defaults().stringForKey(QStringLiteral("isHomePage")), QStringLiteral("YES"));
    }

    // Several changes in one write: the file holds all of them or none.
    void setValuesWritesOnce() {
        // Gives the batch a key that is really in the file, so that the invalid value for "gone"
        // has something to remove.
        defaults().setObject(QStringLiteral("stale"), QStringLiteral("gone"));
        defaults().setValues({{QStringLiteral("appuserid"), QStringLiteral("7")},
                              {QStringLiteral("gone"), QVariant()},
                              {QStringLiteral("login"), true}});
        const QJsonObject file = QJsonDocument::fromJson(readAll(m_path)).object();
        QCOMPARE(file.value(QStringLiteral("appuserid")).toString(), QStringLiteral("7"));
        QVERIFY(file.value(QStringLiteral("login")).toBool());
        QVERIFY(!file.contains(QStringLiteral("gone")));
    }

    // What a write killed half-way leaves next to the file goes at the next launch; the file
    // itself and the damaged files kept aside stay.
    void leftoverTemporaryFilesGoAtLaunch() {
        writeAll(m_path, "{\"login\": false, \"citycode\": \"110000\"}");
        const QDir dir(m_dir->path());
        // Both names are the store's file name plus a dot and six letters or digits. The names in
        // kept each miss that pattern: a longer suffix, a shorter one, or another file's name in
        // front.
        const QStringList leftovers{QStringLiteral("userdefaults.json.Ab12Cd"),
                                    QStringLiteral("userdefaults.json.zzzzzz")};
        for (const QString& name : leftovers) {
            // Cut off in the middle of a string, and with login set to true where the real file
            // says false, so the check on login below would show it if a leftover had been read.
            writeAll(dir.filePath(name), "{\"login\": true, \"appuserid\": \"9");
        }
        const QStringList kept{QStringLiteral("userdefaults.json.corrupt-20240101000000"),
                               QStringLiteral("userdefaults.json.bak"),
                               QStringLiteral("other.json.Ab12Cd")};
        for (const QString& name : kept) {
            writeAll(dir.filePath(name), "x");
        }
        defaults().reload();
        for (const QString& name : leftovers) {
            QVERIFY2(!QFile::exists(dir.filePath(name)), qPrintable(name));
        }
        for (const QString& name : kept) {
            QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
        }
        QVERIFY(!defaults().boolForKey(QStringLiteral("login")));
        QCOMPARE(defaults().stringForKey(QStringLiteral("citycode")), QStringLiteral("110000"));
    }

    void corruptFileReadsEmptyAndIsKeptAside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << QByteArray("{\"userinfo\": {\"userid\": 4");
        // Valid JSON, but the root has to be an object, so it counts as damaged too.
        QTest::newRow("array") << QByteArray("[1, 2]");
        // The length is given because the first byte is zero, which would otherwise end the data
        // at once.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe garbage", 12);
    }
    void corruptFileReadsEmptyAndIsKeptAside() {
        QFETCH(QByteArray, content);
        writeAll(m_path, content);
        defaults().reload();
        QVERIFY(!defaults().contains(QStringLiteral("userinfo")));
        QCOMPARE(defaults().integerForKey(QStringLiteral("userinfo")), 0);

        const QStringList aside =
            QDir(m_dir->path()).entryList({QStringLiteral("userdefaults.json.corrupt-*")});
        QCOMPARE(aside.size(), 1);
        // The suffix is 14 digits, in the form of 20240101000000.
        QVERIFY(QRegularExpression(QStringLiteral("^userdefaults\\.json\\.corrupt-\\d{14}$"))
                    .match(aside[0])
                    .hasMatch());
        QCOMPARE(readAll(m_dir->filePath(aside[0])), content);

        // The next change starts a fresh file and leaves the damaged one alone.
        defaults().setObject(QStringLiteral("v"), QStringLiteral("k"));
        defaults().reload();
        QCOMPARE(defaults().stringForKey(QStringLiteral("k")), QStringLiteral("v"));
        QCOMPARE(readAll(m_dir->filePath(aside[0])), content);
    }

    // The names of damaged files are only as fine as a second, so two in quick succession could
    // collide and the later replace the earlier. The pattern accepts whatever suffix the second
    // one gets.
    void secondCorruptionInTheSameSecondKeepsBoth() {
        writeAll(m_path, "{bad");
        defaults().reload();
        writeAll(m_path, "{worse");
        defaults().reload();
        QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.corrupt-*")}).size(), 2);
    }

    // No bytes at all is not valid JSON either, yet it must load as a store without keys.
    void emptyFileReadsEmpty() {
        writeAll(m_path, "");
        defaults().reload();
        QVERIFY(!defaults().contains(QStringLiteral("k")));
    }
};

BROKER_TEST_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
