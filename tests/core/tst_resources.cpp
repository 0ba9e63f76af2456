/*
 * Checks the city tables, the table loader, the images and the layers of the app configuration.
 * The table tests compare the two city tables with each other, so a city changed in one must be
 * changed in the other. The configuration tests write the user's file or set environment variables
 * and then call AppConfig::reload(), after which shared() shows the new values. That state belongs
 * to the whole process, so it is reset before and after each test.
 */
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include "core/AppConfig.h"
#include "core/ResourceTables.h"
#include "platform/Paths.h"
#include "support/TestEnvironment.h"

using core::AppConfig;
using core::ResourceTables;

namespace {

// A self-signed certificate (no key needed here) standing in for the sandbox's private CA.
const char kTestCaPem[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBjTCCATOgAwIBAgIUe8QKLMLs1J4amE/8jDm8KYysixUwCgYIKoZIzj0EAwIw\n"
    "GzEZMBcGA1UEAwwQUmVzb3VyY2UgVGVzdCBDQTAgFw0yNjEyMTQwNTE2NTBaGA8y\n"
    "MTI2MTEyMDA1MTY1MFowGzEZMBcGA1UEAwwQUmVzb3VyY2UgVGVzdCBDQTBZMBMG\n"
    "ByqGSM49AgEGCCqGSM49AwEHA0IABPPSUqrGdwe22QFNLN/CDVcAVCDNCfvEkGZh\n"
    "Zq8MTF+5xedoiWR/B3R58G/5Xd8TsarXbNOap+qXhj0WWhYpQCajUzBRMB0GA1Ud\n"
    "DgQWBBTw/MO663FlRcw0yIE2NWpMExCrxzAfBgNVHSMEGDAWgBTw/MO663FlRcw0\n"
    "yIE2NWpMExCrxzAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0gAMEUCIF2d\n"
    "ktVp7PTGmHnoMi5kyMplO3fEfFn4EQaN+DZZX/ozAiEAshQP6uURqsxGCIywD7c+\n"
    "ip6IO1RQQhM9r8TBov8S9mc=\n"
    "-----END CERTIFICATE-----\n";

// The tests write to this path and resetConfig() removes it, so an override does not outlive its
// test.
QString userConfigPath() {
    return platform::Paths::configDir() + QStringLiteral("/config.json");
}

// A failed check returns from this helper only: the calling test is marked as failed but runs on.
// Truncating keeps the tail of a longer earlier file out of the new contents.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The pattern must cover the whole text: \d{6} accepts "110000" but not "1100001", which an
// unanchored match would let through.
bool matches(const QString& pattern, const QString& text) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// "name##code" → {name, code}; empty pair when the entry has another form.
QPair<QString, QString> splitEntry(const QString& entry) {
    // Empty parts are kept by split(), so "##110000" gives two parts and is turned down for its
    // empty name, and "a##b##c" for having three. Callers recognise a bad entry by the empty name.
    const QStringList parts = entry.split(QStringLiteral("##"));
    if (parts.size() != 2 || parts[0].isEmpty() || !matches(QStringLiteral("\\d{6}"), parts[1])) {
        return {};
    }
    return {parts[0], parts[1]};
}

}  // namespace

// QTest runs the private slots as tests and pairs each with the slot of the same name plus _data.
// resetConfig() stands in the plain private section so that it is not run as a test.
class TestResources : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row too, so a row does not see the file or environment of the row
    // before it.
    void init() { resetConfig(); }
    // The _data functions run before init(), so shippedConfigForms_data() depends on this reset by
    // the test before it to find the shipped values.
    void cleanup() { resetConfig(); }

    void cityCodeCities();
    void cityCodeChooserSections();
    void pickerTable();
    void loaderMissingOrBadName_data();
    void loaderMissingOrBadName();
    void loaderParse_data();
    void loaderParse();
    void shippedConfigForms_data();
    void shippedConfigForms();
    void userFileAndEnvironmentOverride();
    void apiBaseOverride_data();
    void apiBaseOverride();
    void badUserFileKeepsShippedValues_data();
    void badUserFileKeepsShippedValues();
    void allowedWebOrigins();
    void caFileIsTrusted();
    void images_data();
    void images();

private:
    // The reload comes last because it reads the sources again; done earlier, shared() would keep
    // the values of the file and variables removed here.
    static void resetConfig() {
        qunsetenv("BROKER_API_BASE");
        qunsetenv("BROKER_CA_FILE");
        QFile::remove(userConfigPath());
        AppConfig::reload();
    }
};

void TestResources::cityCodeCities() {
    const QJsonArray table = ResourceTables::array(QStringLiteral("cityCode"));
    // The table is a pair: element 0 lists the cities with their keys, codes and names, element 1
    // groups them by initial for the chooser.
    QCOMPARE(table.size(), 2);
    const QJsonArray cities = table.at(0).toArray();
    QVERIFY(cities.size() > 300);

    QSet<QString> keys, codes, names;
    for (const QJsonValue& value : cities) {
        const QJsonObject city = value.toObject();
        const QString key = city.value(QStringLiteral("citykey")).toString();
        const QString code = city.value(QStringLiteral("citycode")).toString();
        const QString name = city.value(QStringLiteral("cityname")).toString();
        // Keys and codes must be JSON strings. A number would become an empty text in toString()
        // and fail the six-digit pattern.
        QVERIFY2(matches(QStringLiteral("\\d{6}"), key), qPrintable(key));
        QVERIFY2(matches(QStringLiteral("\\d{6}"), code), qPrintable(code));
        QVERIFY(!name.isEmpty());
        keys.insert(key);
        codes.insert(code);
        names.insert(name);
    }
    // Look-ups take the first match and the city wheels map names back to codes, so every
    // key, code and name names one city.
    QCOMPARE(keys.size(), cities.size());
    QCOMPARE(codes.size(), cities.size());
    QCOMPARE(names.size(), cities.size());

    const QJsonObject beijing = cities.at(0).toObject();
    QCOMPARE(beijing.value(QStringLiteral("citykey")).toString(), QStringLiteral("110000"));
    QCOMPARE(beijing.value(QStringLiteral("citycode")).toString(), QStringLiteral("110000"));
    QCOMPARE(beijing.value(QStringLiteral("cityname")).toString(), QStringLiteral("北京市"));
    // The other municipalities are listed under their province-level codes, just as 110000 is
    // above.
    for (const char* municipality : {"120000", "310000", "500000"}) {
        QVERIFY(codes.contains(QLatin1String(municipality)));
    }
    QVERIFY(names.contains(QStringLiteral("广州市")));
    QVERIFY(names.contains(QStringLiteral("安庆市")));
}

void TestResources::cityCodeChooserSections() {
    const QJsonArray table = ResourceTables::array(QStringLiteral("cityCode"));
    // The first half of the table serves as the reference against which the sections are checked.
    QHash<QString, QString> nameForCode;
    for (const QJsonValue& value : table.at(0).toArray()) {
        const QJsonObject city = value.toObject();
        nameForCode.insert(city.value(QStringLiteral("citycode")).toString(),
                           city.value(QStringLiteral("cityname")).toString());
    }

    const QJsonArray sections = table.at(1).toArray();
    QVERIFY(!sections.isEmpty());
    // Starts as a null string, which sorts before "A", so the first section passes. After that the
    // strict comparison demands rising initials and rules out two sections with the same letter.
    QString previous;
    QSet<QString> listed;
    for (const QJsonValue& value : sections) {
        const QJsonObject section = value.toObject();
        const QString initial = section.value(QStringLiteral("initial")).toString();
        QVERIFY2(matches(QStringLiteral("[A-Z]"), initial), qPrintable(initial));
        QVERIFY2(initial > previous, qPrintable(initial));
        previous = initial;
        const QJsonArray cities = section.value(QStringLiteral("citylist")).toArray();
        QVERIFY(!cities.isEmpty());
        for (const QJsonValue& entry : cities) {
            const QJsonObject city = entry.toObject();
            const QString key = city.value(QStringLiteral("key")).toString();
            const QString name = city.value(QStringLiteral("name")).toString();
            QVERIFY2(nameForCode.contains(key), qPrintable(key));
            // The chooser shows the table's name without the "市" suffix.
            QString full = nameForCode.value(key);
            // 北京市 is expected as 北京, while a name with another ending must appear unchanged.
            if (full.endsWith(QStringLiteral("市"))) {
                full.chop(1);
            }
            QCOMPARE(name, full);
            QVERIFY2(!listed.contains(key), qPrintable(key));
            listed.insert(key);
        }
    }
    // Each listed key is known and none came twice, so equal counts mean the sections hold exactly
    // the cities of the table.
    QCOMPARE(listed.size(), nameForCode.size());

    // Readings that differ from the characters' common ones land in the right sections.
    const QHash<QString, QString> expected = {
        {QStringLiteral("500000"), QStringLiteral("C")},  // 重庆
        {QStringLiteral("350200"), QStringLiteral("X")},  // 厦门
        {QStringLiteral("430100"), QStringLiteral("C")},  // 长沙
        {QStringLiteral("340300"), QStringLiteral("B")},  // 蚌埠
        {QStringLiteral("340800"), QStringLiteral("A")},  // 安庆
    };
    // Sorting by the more common reading would put 重庆 under Z and 厦门 under S; the sections must
    // have them under C and X.
    for (const QJsonValue& value : sections) {
        const QJsonObject section = value.toObject();
        for (const QJsonValue& entry : section.value(QStringLiteral("citylist")).toArray()) {
            const QString key = entry.toObject().value(QStringLiteral("key")).toString();
            if (expected.contains(key)) {
                QCOMPARE(section.value(QStringLiteral("initial")).toString(), expected.value(key));
            }
        }
    }
}

void TestResources::pickerTable() {
    // Codes of the other table, gathered first so that each city the picker offers can be looked
    // up in them.
    QSet<QString> cityCodes;
    for (const QJsonValue& value :
         ResourceTables::array(QStringLiteral("cityCode")).at(0).toArray()) {
        cityCodes.insert(value.toObject().value(QStringLiteral("citycode")).toString());
    }

    const QJsonArray provinces = ResourceTables::array(QStringLiteral("city"));
    // The count is exact, so adding or removing a province in the table needs a change here as
    // well.
    QCOMPARE(provinces.size(), 31);
    QSet<QString> offered;
    for (const QJsonValue& value : provinces) {
        // One key per element: the province entry; its value the province's cities.
        const QJsonObject province = value.toObject();
        // Checked before keys().first() is used: with no key that call would have nothing to
        // return, and with two the second would go unread.
        QCOMPARE(province.size(), 1);
        const QString provinceEntry = province.keys().first();
        const auto [provinceName, provinceCode] = splitEntry(provinceEntry);
        QVERIFY2(!provinceName.isEmpty(), qPrintable(provinceEntry));
        // A province code has zeros in its last four digits, and its cities share the first two:
        // 340800 belongs under 340000.
        QVERIFY2(provinceCode.endsWith(QStringLiteral("0000")), qPrintable(provinceEntry));

        const QJsonArray cities = province.value(provinceEntry).toArray();
        QVERIFY2(!cities.isEmpty(), qPrintable(provinceEntry));
        for (const QJsonValue& entry : cities) {
            QVERIFY(entry.isString());
            const auto [cityName, cityCode] = splitEntry(entry.toString());
            QVERIFY2(!cityName.isEmpty(), qPrintable(entry.toString()));
            QCOMPARE(cityCode.left(2), provinceCode.left(2));
            QVERIFY2(cityCodes.contains(cityCode), qPrintable(entry.toString()));
            offered.insert(cityCode);
        }
    }
    // Set equality works in both directions: the picker offers no city the code table lacks and
    // leaves out none that it has.
    QCOMPARE(offered, cityCodes);

    // A municipality is its own single city.
    const QJsonObject beijing = provinces.at(0).toObject();
    // The only city carries the same name and code as the province entry, so the second wheel
    // repeats the first.
    QCOMPARE(beijing.value(QStringLiteral("北京市##110000")).toArray(),
             QJsonArray{QStringLiteral("北京市##110000")});
}

// Names that must not reach a file: load() takes a bare table name, so neither a path that climbs
// out of the folder nor a name with its extension may find one.
void TestResources::loaderMissingOrBadName_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("noSuchTable");
    QTest::newRow("empty") << QString();
    QTest::newRow("path outside data") << QStringLiteral("../config/app");
    QTest::newRow("with extension") << QStringLiteral("cityCode.json");
}

void TestResources::loaderMissingOrBadName() {
    QFETCH(QString, name);
    // The two calls report a failure differently: load() gives Undefined, while array() gives an
    // empty array that a caller can loop over without a check.
    QVERIFY(ResourceTables::load(name).isUndefined());
    QVERIFY(ResourceTables::array(name).isEmpty());
    // A second look-up answers from the cache the same way.
    QVERIFY(ResourceTables::load(name).isUndefined());
}

void TestResources::loaderParse_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("type");
    // Empty input gives the same Undefined as broken input, so a caller cannot tell the two apart
    // by the result.
    QTest::newRow("empty") << QByteArray() << int(QJsonValue::Undefined);
    QTest::newRow("cut off") << QByteArray("[[{\"citykey\":") << int(QJsonValue::Undefined);
    QTest::newRow("not json") << QByteArray("<plist/>") << int(QJsonValue::Undefined);
    // A lone string is valid JSON by itself, but parse() accepts only an array or an object at the
    // top level.
    QTest::newRow("bare string") << QByteArray("\"text\"") << int(QJsonValue::Undefined);
    // The whole text has to be JSON; a complete array followed by anything but blanks is turned
    // down.
    QTest::newRow("trailing junk") << QByteArray("[] x") << int(QJsonValue::Undefined);
    QTest::newRow("array") << QByteArray("[[], []]") << int(QJsonValue::Array);
    QTest::newRow("object") << QByteArray("{\"a\": 1}") << int(QJsonValue::Object);
}

void TestResources::loaderParse() {
    QFETCH(QByteArray, json);
    QFETCH(int, type);
    QCOMPARE(int(ResourceTables::parse(json).type()), type);
}

// The rows compare the form of each shipped value, not the value itself, so a key can be replaced
// by another of the same form without touching this test.
void TestResources::shippedConfigForms_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    const AppConfig& config = AppConfig::shared();
    const QString hex32 = QStringLiteral("[0-9a-f]{32}");
    const QString hex24 = QStringLiteral("[0-9a-f]{24}");
    QTest::newRow("API base URL") << config.apiBaseURL().toString()
                                  << QStringLiteral("https://[^/\\s]+/(\\S*/)?");
    QTest::newRow("share URL") << config.shareURL() << QStringLiteral("https://[^/\\s]+\\S*");
    QTest::newRow("map key") << config.mapKey() << hex32;
    QTest::newRow("support-chat site id")
        << config.supportChatSiteId() << QStringLiteral("kf_[0-9]{4}");
    QTest::newRow("support-chat SDK key")
        << config.supportChatSDKKey()
        << QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    QTest::newRow("IM app key") << config.imAppKey() << QStringLiteral("[a-z0-9]{13}");
    QTest::newRow("analytics app key") << config.analyticsAppKey() << hex24;
    QTest::newRow("WeChat app id") << config.wechatAppId() << QStringLiteral("wx[0-9a-f]{16}");
    QTest::newRow("WeChat app secret") << config.wechatAppSecret() << hex32;
    // The three trailing blanks belong to the key. Trimming the value anywhere on its way from the
    // file would make this row fail.
    QTest::newRow("push app key") << config.pushAppKey() << hex24 + QStringLiteral("   ");
    QTest::newRow("push channel") << config.pushChannel() << QStringLiteral("Publish channel");
}

void TestResources::shippedConfigForms() {
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    // The quotes around the value make leading and trailing blanks visible in the failure message.
    QVERIFY2(matches(pattern, value), qPrintable(QStringLiteral("'%1'").arg(value)));
}

void TestResources::userFileAndEnvironmentOverride() {
    // A separate object loaded before the file exists, so the reload() below cannot change the
    // values compared later.
    const AppConfig shipped = AppConfig::load();
    writeFile(userConfigPath(), R"({"apiBaseURL": "https://api.other.example/v2/",
                                     "mapKey": "0123456789abcdef0123456789abcdef",
                                     "pushChannel": "Test channel"})");
    AppConfig::reload();
    const AppConfig& fromFile = AppConfig::shared();
    QCOMPARE(fromFile.apiBaseURL(), QUrl(QStringLiteral("https://api.other.example/v2/")));
    QCOMPARE(fromFile.mapKey(), QStringLiteral("0123456789abcdef0123456789abcdef"));
    QCOMPARE(fromFile.pushChannel(), QStringLiteral("Test channel"));
    // The file is merged key by key: what it does not mention keeps its shipped value.
    QCOMPARE(fromFile.imAppKey(), shipped.imAppKey());
    QCOMPARE(fromFile.pushAppKey(), shipped.pushAppKey());

    // The environment wins over the user's file.
    qputenv("BROKER_API_BASE", "http://127.0.0.1:8765/");
    AppConfig::reload();
    QCOMPARE(AppConfig::shared().apiBaseURL(), QUrl(QStringLiteral("http://127.0.0.1:8765/")));
    // The variable replaces the address alone; the map key still comes from the user's file.
    QCOMPARE(AppConfig::shared().mapKey(), QStringLiteral("0123456789abcdef0123456789abcdef"));
}

// An override is taken if it is https, or plain http to the local machine, and has a host but
// neither credentials nor a query. Otherwise the shipped address stays in use.
void TestResources::apiBaseOverride_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");  // empty: the shipped address stays
    QTest::newRow("sandbox") << "http://127.0.0.1:8765/"
                             << "http://127.0.0.1:8765/";
    QTest::newRow("localhost") << "http://localhost:9000/"
                               << "http://localhost:9000/";
    QTest::newRow("ipv6 loopback") << "http://[::1]:9000/"
                                   << "http://[::1]:9000/";
    // A missing final slash is added rather than refused: ".../base" becomes ".../base/", the form
    // that the shipped address has too.
    QTest::newRow("https, slash added") << "https://api.test.example/base"
                                        << "https://api.test.example/base/";
    QTest::newRow("https with port") << "https://127.0.0.1:8443/"
                                     << "https://127.0.0.1:8443/";
    // The same scheme passes in the rows above, so it is the host outside the local machine that
    // makes this one fail.
    QTest::newRow("plain http elsewhere") << "http://api.test.example/"
                                          << "";
    QTest::newRow("other scheme") << "ftp://127.0.0.1/"
                                  << "";
    QTest::newRow("file") << "file:///etc/"
                          << "";
    QTest::newRow("no host") << "https:///path/"
                             << "";
    QTest::newRow("credentials") << "https://user:pw@api.test.example/"
                                 << "";
    QTest::newRow("query") << "https://api.test.example/?a=1"
                           << "";
    QTest::newRow("not an address") << "not an address"
                                    << "";
}

void TestResources::apiBaseOverride() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // Copied before the variable is set, because reload() changes what shared() returns.
    const QUrl shipped = AppConfig::shared().apiBaseURL();
    qputenv("BROKER_API_BASE", value.toUtf8());
    if (expected.isEmpty()) {
        // Has to be announced before reload() logs it. A message that is announced but never comes
        // fails the test, so a refused address must also be reported, not just dropped.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("API base URL")));
    }
    AppConfig::reload();
    QCOMPARE(AppConfig::shared().apiBaseURL(), expected.isEmpty() ? shipped : QUrl(expected));
}

// A file that is no JSON object is reported as a whole. In a proper object, a value of the wrong
// type is passed over without a warning, and its shipped value stays.
void TestResources::badUserFileKeepsShippedValues_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("warns");
    QTest::newRow("not json") << QByteArray("mapKey = x") << true;
    QTest::newRow("array") << QByteArray("[\"mapKey\"]") << true;
    QTest::newRow("wrong types") << QByteArray(R"({"mapKey": 5, "apiBaseURL": null,
                                                   "imAppKey": ["x"], "pushAppKey": {}})")
                                 << false;
    QTest::newRow("empty object") << QByteArray("{}") << false;
}

void TestResources::badUserFileKeepsShippedValues() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, warns);
    const AppConfig shipped = AppConfig::load();
    writeFile(userConfigPath(), contents);
    if (warns) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a JSON object")));
    }
    // This call reads the file and logs the announced warning; shared() is not involved in this
    // test.
    const AppConfig config = AppConfig::load();
    QCOMPARE(config.apiBaseURL(), shipped.apiBaseURL());
    QCOMPARE(config.mapKey(), shipped.mapKey());
    QCOMPARE(config.imAppKey(), shipped.imAppKey());
    QCOMPARE(config.pushAppKey(), shipped.pushAppKey());
}

void TestResources::allowedWebOrigins() {
    // By default only the API origin, following an override of the API address.
    const AppConfig& shipped = AppConfig::shared();
    // The result is compared as a whole list, so a second origin allowed by default would fail
    // here.
    QCOMPARE(shipped.allowedWebOrigins(), QStringList{AppConfig::originOf(shipped.apiBaseURL())});
    qputenv("BROKER_API_BASE", "http://127.0.0.1:8765/");
    AppConfig::reload();
    const AppConfig& local = AppConfig::shared();
    // An origin is scheme, host and port, without the path or the final slash of the address it
    // comes from.
    QCOMPARE(local.allowedWebOrigins(), QStringList{QStringLiteral("http://127.0.0.1:8765")});
    QVERIFY(local.isAllowedWebOrigin(QUrl(QStringLiteral("http://127.0.0.1:8765/h5/x.html"))));
    // This address and the next differ from the allowed origin in one part each, first the port,
    // then the scheme; either is enough to refuse it.
    QVERIFY(!local.isAllowedWebOrigin(QUrl(QStringLiteral("http://127.0.0.1:8766/"))));
    QVERIFY(!local.isAllowedWebOrigin(QUrl(QStringLiteral("https://127.0.0.1:8765/"))));
    // The host is compared whole: matching only its beginning would accept this address.
    QVERIFY(!local.isAllowedWebOrigin(QUrl(QStringLiteral("http://127.0.0.1.evil.example/"))));
    QVERIFY(!local.isAllowedWebOrigin(QUrl()));

    // The user's list replaces the default; entries are compared as origins.
    writeFile(userConfigPath(), R"({"allowedWebOrigins": ["HTTPS://Pages.Test.Example:443/x",
                                                           "not an origin", 7]})");
    AppConfig::reload();
    const AppConfig& listed = AppConfig::shared();
    // The entry is brought to its plain form: lower case, path cut off, and port 443 dropped as
    // the default of https. The text that is no origin and the number 7 leave nothing in the list.
    QCOMPARE(listed.allowedWebOrigins(), QStringList{QStringLiteral("https://pages.test.example")});
    QVERIFY(listed.isAllowedWebOrigin(QUrl(QStringLiteral("https://pages.test.example/a?b"))));
    // The API address is still overridden to this one, yet its origin is no longer allowed for
    // pages: a list in the file has to name it if it is wanted.
    QVERIFY(!listed.isAllowedWebOrigin(QUrl(QStringLiteral("http://127.0.0.1:8765/"))));
    // The header fields go to the API origin only, whatever the list says.
    QVERIFY(listed.isApiOrigin(QUrl(QStringLiteral("http://127.0.0.1:8765/h5/x.html"))));
    // An origin can be allowed for pages without being the API origin; the two questions have
    // separate answers.
    QVERIFY(!listed.isApiOrigin(QUrl(QStringLiteral("https://pages.test.example/a"))));
    QVERIFY(!listed.isApiOrigin(QUrl(QStringLiteral("http://127.0.0.1:8766/"))));
    QVERIFY(!listed.isApiOrigin(QUrl(QStringLiteral("https://127.0.0.1:8765/"))));
    QVERIFY(!listed.isApiOrigin(QUrl()));
}

void TestResources::caFileIsTrusted() {
    const QList<QSslCertificate> certs = QSslCertificate::fromData(kTestCaPem, QSsl::Pem);
    QCOMPARE(certs.size(), 1);
    // A precondition: if the certificate were trusted already, finding it after the reload would
    // prove nothing.
    QVERIFY(!QSslConfiguration::defaultConfiguration().caCertificates().contains(certs.first()));

    // The folder is deleted when the test returns. cleanup() then unsets BROKER_CA_FILE before it
    // reloads, so the deleted path is not read again.
    QTemporaryDir dir;
    const QString caPath = dir.filePath(QStringLiteral("ca.pem"));
    writeFile(caPath, kTestCaPem);
    qputenv("BROKER_CA_FILE", caPath.toUtf8());
    AppConfig::reload();
    QCOMPARE(AppConfig::shared().caFile(), caPath);
    // reload() changes the default TLS configuration of the process, not just the value of
    // caFile(), so requests that use the default accept the new authority.
    QVERIFY(QSslConfiguration::defaultConfiguration().caCertificates().contains(certs.first()));

    // A file without a certificate is reported and trusts nothing new.
    const QString empty = dir.filePath(QStringLiteral("empty.pem"));
    writeFile(empty, "no certificate here");
    qputenv("BROKER_CA_FILE", empty.toUtf8());
    // Counted after the first certificate went in, so an equal number later means the list has
    // neither grown nor shrunk.
    const qsizetype before = QSslConfiguration::defaultConfiguration().caCertificates().size();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("CA file")));
    AppConfig::reload();
    QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates().size(), before);
}

// These names are looked up in the resources built into the program, so renaming an image there
// needs the same change here.
void TestResources::images_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("nav_bar") << QStringLiteral("nav_bar.png");
    QTest::newRow("qx_icon_none") << QStringLiteral("qx_icon_none.png");
    QTest::newRow("loading_logo") << QStringLiteral("loading_logo.png");
}

void TestResources::images() {
    QFETCH(QString, name);
    // QImage reports no error of its own: the image is null both when the resource is missing and
    // when its data cannot be decoded, so the one check covers both.
    const QImage image(QStringLiteral(":/images/") + name);
    QVERIFY2(!image.isNull(), qPrintable(name));
}

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// below it; without that the program would not link.
BROKER_TEST_MAIN(TestResources)
#include "tst_resources.moc"
