/*
 * Checks which addresses UrlOpener lets through, how it records each request, and what it hands on
 * in its two modes. The table-driven tests run in record-only mode and read the outcome from the
 * static request list; the last test turns that mode off and catches what leaves through
 * registered URL handlers and a signal spy. The mode and request list outlive a single test, so
 * init() resets them first.
 */
#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>

#include "platform/UrlOpener.h"
#include "support/TestEnvironment.h"

using platform::UrlOpener;

// Qt Test runs private slots as tests, apart from special names such as init() and the _data
// functions. handleUrl() is therefore a public slot: it can be invoked by name but isn't run as a
// test.
class TestUrlOpener : public QObject {
    Q_OBJECT
public Q_SLOTS:
    // Stands in for the desktop's URL handler, so production mode can be checked offline.
    void handleUrl(const QUrl& url) { m_handed.append(url); }

private Q_SLOTS:
    // Runs before every test function and again before each data row, which is why open() can
    // expect exactly one request per row. It also restores record-only mode if a failed check left
    // a test early.
    void init() {
        UrlOpener::clearRequests();
        UrlOpener::setRecordOnly(true);
        m_handed.clear();
    }
    // Handler registrations are process-wide and point at this object, so they are removed once
    // after the last test. The list must cover each scheme that a test registers.
    void cleanupTestCase() {
        for (const char* scheme : {"https", "http", "file", "tel", "sms", "javascript", "qxfn"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }

    void open_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https page") << "https://www.example.com/h5/about.html?v=1" << true;
        // QUrl lower-cases the scheme while parsing, so this row is accepted like plain https.
        QTest::newRow("https upper-case scheme") << "HTTPS://Example.com/" << true;
        QTest::newRow("https without host") << "https:///path" << false;
        QTest::newRow("http") << "http://www.example.com/" << false;
        QTest::newRow("javascript") << "javascript:alert(document.cookie)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "qxfn://open?page=wallet" << false;
        QTest::newRow("vendor scheme") << "weixin://dl/business" << false;
        QTest::newRow("data") << "data:text/html,<script>1</script>" << false;
        QTest::newRow("ftp") << "ftp://example.com/x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("tel digits") << "tel:13800138000" << true;
        QTest::newRow("tel plus dashes blanks") << "tel:+86 138-0013-8000" << true;
        QTest::newRow("tel letters") << "tel:138abc00" << false;
        QTest::newRow("tel semicolon") << "tel:13800138000;ext=1" << false;
        // %3B is an encoded semicolon, so encoding must not get a character past the digit check.
        QTest::newRow("tel encoded semicolon") << "tel:138%3B1" << false;
        QTest::newRow("tel comma pause") << "tel:10086,1" << false;
        QTest::newRow("tel query") << "tel:13800138000?call=1" << false;
        QTest::newRow("tel fragment") << "tel:13800138000#1" << false;
        // After the two slashes the number is parsed as the authority, leaving the path empty.
        QTest::newRow("tel host form") << "tel://13800138000" << false;
        QTest::newRow("tel empty") << "tel:" << false;
        // Every character here is permitted in a number, yet at least one digit is required.
        QTest::newRow("tel only punctuation") << "tel:+- -" << false;
        // These are digits in Unicode but not in ASCII, so a check built on QChar::isDigit() would
        // wrongly accept them.
        QTest::newRow("tel full-width digits") << QStringLiteral("tel:１３８") << false;
        QTest::newRow("sms digits") << "sms:10086" << true;
        QTest::newRow("sms with body") << "sms:10086?body=hi" << false;
        QTest::newRow("sms letters") << "sms:ten086" << false;
    }
    void open() {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        const QUrl url(address);
        QCOMPARE(UrlOpener::isAllowed(url), accepted);
        QCOMPARE(UrlOpener::open(url), accepted);
        const auto requests = UrlOpener::requests();
        // One entry after both calls shows that isAllowed() records nothing, while open() records
        // refusals too, even for the empty address.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().url, url);
        QCOMPARE(requests.first().verdict,
                 accepted ? UrlOpener::Verdict::Opened : UrlOpener::Verdict::Refused);
    }

    void numberUrls_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("mobile") << "13800138000" << true;
        QTest::newRow("international") << "+86 138-0013-8000" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "138abc" << false;
        QTest::newRow("semicolon") << "138;ext=2" << false;
        QTest::newRow("query smuggled") << "138?body=x" << false;
        QTest::newRow("path smuggled") << "138/../x" << false;
        // A regular expression ending in $ would let this through, because $ also matches before a
        // final newline.
        QTest::newRow("newline") << "138\n" << false;
        QTest::newRow("percent") << "138%3B" << false;
    }
    void numberUrls() {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        const QUrl tel = UrlOpener::telUrl(number);
        const QUrl sms = UrlOpener::smsUrl(number);
        QCOMPARE(tel.isValid(), valid);
        QCOMPARE(sms.isValid(), valid);
        if (valid) {
            QCOMPARE(tel.scheme(), QStringLiteral("tel"));
            QCOMPARE(sms.scheme(), QStringLiteral("sms"));
            // The number comes back whole, and the built address passes the opener.
            QCOMPARE(tel.path(QUrl::FullyDecoded), number);
            QCOMPARE(sms.path(QUrl::FullyDecoded), number);
            QVERIFY(UrlOpener::open(tel));
            QVERIFY(UrlOpener::open(sms));
        } else {
            // A rejected number yields an invalid QUrl, and open() must refuse that as well.
            QVERIFY(!UrlOpener::open(tel));
        }
    }

    void recordOnlyHandsNothingOn() {
        for (const char* scheme : {"https", "tel", "sms"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "handleUrl");
        }
        QSignalSpy telephony(UrlOpener::instance(), &UrlOpener::telephonyRequested);
        QVERIFY(UrlOpener::open(QUrl(QStringLiteral("https://example.com/"))));
        QVERIFY(UrlOpener::open(UrlOpener::telUrl(QStringLiteral("10086"))));
        QVERIFY(m_handed.isEmpty());
        QCOMPARE(telephony.count(), 0);
        QCOMPARE(UrlOpener::requests().size(), 2);
    }

    void productionHandsOnlyHttps() {
        for (const char* scheme : {"https", "http", "file", "tel", "sms", "javascript", "qxfn"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "handleUrl");
        }
        // The handlers are registered before this switch, so even a wrongly accepted address would
        // land in m_handed instead of starting a desktop program.
        UrlOpener::setRecordOnly(false);
        QSignalSpy telephony(UrlOpener::instance(), &UrlOpener::telephonyRequested);
        const QUrl page(QStringLiteral("https://example.com/h5/law.html"));
        QVERIFY(UrlOpener::open(page));
        QVERIFY(!UrlOpener::open(QUrl(QStringLiteral("http://example.com/"))));
        QVERIFY(!UrlOpener::open(QUrl(QStringLiteral("file:///etc/passwd"))));
        QVERIFY(!UrlOpener::open(QUrl(QStringLiteral("javascript:alert(1)"))));
        QVERIFY(!UrlOpener::open(QUrl(QStringLiteral("qxfn://x"))));
        QVERIFY(!UrlOpener::open(QUrl(QStringLiteral("tel:1;2"))));
        const QUrl tel = UrlOpener::telUrl(QStringLiteral("138 0013 8000"));
        QVERIFY(UrlOpener::open(tel));
        UrlOpener::setRecordOnly(true);

        // Only the https page reaches the desktop; the number goes to the telephony stand-in.
        QCOMPARE(m_handed, QList<QUrl>{page});
        QCOMPARE(telephony.count(), 1);
        QCOMPARE(telephony.first().first().toUrl(), tel);
        // Seven calls to open() give seven entries: the page, five refusals and the number.
        QCOMPARE(UrlOpener::requests().size(), 7);
    }

private:
    // Addresses received by handleUrl(), in order of arrival.
    QList<QUrl> m_handed;
};

BROKER_TEST_MAIN(TestUrlOpener)
#include "tst_urlopener.moc"
