// The chaos mode: which replies it spoils, how, and that a seed replays the same faults. The
// hostile texts: which texts of a reply they replace, and which kind each gets.
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTest>

#include "sandbox/HttpHelpers.h"
#include "sandbox/lib/Chaos.h"
#include "sandbox/lib/HostileTexts.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using sandbox::Chaos;
using sandbox::HostileTexts;
using sandbox::RecordedRequest;
using sandbox::Response;

namespace {

// A reply with something of every kind to spoil: texts, numbers, a list of objects.
Response richReply() {
    QJsonArray list;
    for (int i = 0; i < 3; ++i) {
        list.append(QJsonObject{{"cursor", QString::number(i)}, {"title", "房抵贷"}, {"n", i}});
    }
    // The figures come in both forms, money as a string and count as a JSON number.
    return Response::envelope(0, QJsonObject{{"list", list}, {"money", "12.50"}, {"count", 3}},
                              QStringLiteral("ok"));
}

// Query and body stay at their defaults, so two of these requests differ in nothing but the path.
RecordedRequest request(const QString& path) {
    RecordedRequest r;
    r.method = "GET";
    r.path = path;
    return r;
}

// Joins status, the never flag and the body into one string, so a change in any of the three makes
// two replies compare unequal. The bars keep neighbouring values from running together.
QString fingerprint(const Response& r) {
    return QString::number(r.status) + QLatin1Char('|') + QString::number(r.never) +
           QLatin1Char('|') + QString::fromUtf8(r.body);
}

}  // namespace

// Most tests call Chaos::apply directly with built requests and replies, which needs no network;
// installedOnTheServer is the one that goes over HTTP. Each Chaos gets a fixed seed and a share
// from 0 to 1, so a failing run can be repeated exactly. The tests compare what apply returns with
// the reply that went in, and use log() to learn which fault was chosen. The last two tests do the
// same for HostileTexts, whose outcome depends on a round number instead of a seed.
class TestChaos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shareDecidesHowMany_data() {
        QTest::addColumn<double>("share");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("none") << 0.0 << 0 << 0;
        // At a share of 0.2 about 200 of 1000 replies should be spoilt. With independent draws the
        // standard deviation is near 13, so 120 to 280 allows about six of them either way, while
        // a share that is ignored or doubled falls outside.
        QTest::newRow("a fifth") << 0.2 << 120 << 280;
        QTest::newRow("all") << 1.0 << 1000 << 1000;
    }
    void shareDecidesHowMany() {
        QFETCH(double, share);
        QFETCH(int, low);
        QFETCH(int, high);
        Chaos chaos(7, share);
        const Response reply = richReply();
        int spoilt = 0;
        for (int i = 0; i < 1000; ++i) {
            const Response out = chaos.apply(request("/p"), reply);
            // Counts by comparing contents, not by reading the log, so the log can be checked
            // against it afterwards.
            spoilt += fingerprint(out) != fingerprint(reply) ? 1 : 0;
        }
        QVERIFY2(spoilt >= low && spoilt <= high, qPrintable(QString::number(spoilt)));
        // Both sides are capped at 200, so the log may drop entries as long as it still holds 200.
        // With 187 spoilt replies it must hold exactly 187, with 1000 at least 200, and with none
        // it must be empty.
        QCOMPARE(int(qMin<qsizetype>(chaos.log().size(), 200)), qMin(spoilt, 200));
    }

    void everyFaultTurnsUp() {
        Chaos chaos(11, 1.0);
        QSet<int> seen;
        for (int i = 0; i < 600; ++i) {
            chaos.apply(request("/p"), richReply());
            // Reads the log after every request, so a fault is seen even if its entry is dropped
            // later.
            for (const Chaos::Entry& e : chaos.log()) {
                seen.insert(int(e.fault));
            }
        }
        // Everything but the upload fault, which needs an upload reply.
        QCOMPARE(seen.size(), Chaos::kFaultCount - 1);
        QVERIFY(!seen.contains(int(Chaos::Fault::UploadWithoutAddress)));
    }

    void faultsSpoilWhatTheySay() {
        Chaos chaos(3, 1.0);
        const QJsonObject original = QJsonDocument::fromJson(richReply().body).object();
        for (int i = 0; i < 400; ++i) {
            const Response out = chaos.apply(request("/p"), richReply());
            // At share 1.0 every reply is spoilt and logged, so the last entry belongs to the
            // apply just made. At a lower share it could be left from an earlier request, or be
            // missing.
            const Chaos::Fault fault = chaos.log().last().fault;
            // Parsed before the fault is known. For an empty or unreadable body this is an empty
            // object, which the cases for those faults do not look at.
            const QJsonObject body = QJsonDocument::fromJson(out.body).object();
            switch (fault) {
                case Chaos::Fault::EmptyBody:
                    QVERIFY(out.body.isEmpty());
                    break;
                case Chaos::Fault::NotJson:
                    QVERIFY(QJsonDocument::fromJson(out.body).isNull());
                    // The broken body arrives under a 200, so a client that checks just the HTTP
                    // status would take it for a good reply.
                    QCOMPARE(out.status, 200);
                    break;
                case Chaos::Fault::HttpError:
                    QVERIFY(out.status >= 500);
                    break;
                case Chaos::Fault::Stall:
                    QVERIFY(out.never);
                    break;
                case Chaos::Fault::SessionEnd:
                    // A missing code would read as 0 here, so the check also proves that the field
                    // is present.
                    QCOMPARE(body.value("code").toInt(), -1);
                    break;
                default:
                    // The spoilt field lies inside; the code stays, so the reply still reads
                    // as a success with a bad payload.
                    QCOMPARE(body.value("code"), original.value("code"));
                    // Compares parsed objects, so JSON that is merely formatted differently does
                    // not pass for spoilt.
                    QVERIFY(body != original);
                    break;
            }
        }
    }

    void uploadsLoseTheirAddress() {
        Chaos chaos(5, 1.0);
        const Response upload =
            Response::envelope(0, QJsonObject{{"fileurl", "http://127.0.0.1/f/1.jpg"}});
        bool lost = false;
        // The upload fault is one of several that an upload reply can draw, so the test keeps
        // asking until it comes up. The other faults are passed over, and 50 requests without it
        // fail the test.
        for (int i = 0; i < 50 && !lost; ++i) {
            const Response out = chaos.apply(request("/upload"), upload);
            if (chaos.log().last().fault == Chaos::Fault::UploadWithoutAddress) {
                const QJsonObject body = QJsonDocument::fromJson(out.body).object();
                // The envelope still reports success, so a client has to look for fileurl itself.
                QCOMPARE(body.value("code").toInt(), 0);
                QVERIFY(!body.value("data").toObject().contains("fileurl"));
                lost = true;
            }
        }
        QVERIFY(lost);
    }

    void aSeedReplays() {
        Chaos first(42, 0.5);
        Chaos again(42, 0.5);
        Chaos other(43, 0.5);
        bool differs = false;
        for (int i = 0; i < 200; ++i) {
            // Seven paths share 200 requests, so each is asked 28 or 29 times. The replay is
            // thereby checked across paths and across repeats of one path.
            const QString path = QStringLiteral("/p%1").arg(i % 7);
            const QString a = fingerprint(first.apply(request(path), richReply()));
            QCOMPARE(fingerprint(again.apply(request(path), richReply())), a);
            // Once a difference is found the short circuit stops asking other, which is harmless
            // because nothing else depends on its state.
            differs = differs || fingerprint(other.apply(request(path), richReply())) != a;
        }
        QVERIFY(differs);
    }

    // Requests sent together reach the service in any order: a path's n-th request gets the
    // same reply whatever other paths came in between.
    void pathsDoNotShiftEachOther() {
        Chaos inOrder(42, 0.5);
        Chaos shuffled(42, 0.5);
        QHash<QString, QStringList> first;
        QHash<QString, QStringList> second;
        for (int i = 0; i < 60; ++i) {
            const QString path = QStringLiteral("/p%1").arg(i % 3);
            first[path].append(fingerprint(inOrder.apply(request(path), richReply())));
        }
        // Counting down asks the paths in the order 2, 1, 0 instead of 0, 1, 2. Each path still
        // gets 20 requests, and its list is in order of arrival, so position n in both maps is
        // that path's n-th request.
        for (int i = 59; i >= 0; --i) {
            const QString path = QStringLiteral("/p%1").arg(i % 3);
            second[path].append(fingerprint(shuffled.apply(request(path), richReply())));
        }
        QCOMPARE(second, first);
    }

    // Two kinds of one path asked for at once (a screen's lists): each kind keeps its faults
    // whichever arrives first.
    void queriesDoNotShiftEachOther() {
        const auto kind = [](int type) {
            RecordedRequest r = request(QStringLiteral("/list"));
            r.query.addQueryItem(QStringLiteral("type"), QString::number(type));
            return r;
        };
        Chaos oneFirst(42, 0.5);
        Chaos twoFirst(42, 0.5);
        for (int i = 0; i < 40; ++i) {
            const QString one = fingerprint(oneFirst.apply(kind(1), richReply()));
            const QString two = fingerprint(oneFirst.apply(kind(2), richReply()));
            // Asks kind 2 before kind 1, the reverse of oneFirst. If the two shared one count per
            // path, kind 2 would take the place in the sequence that kind 1 had there, and the
            // replies would stop matching.
            QCOMPARE(fingerprint(twoFirst.apply(kind(2), richReply())), two);
            QCOMPARE(fingerprint(twoFirst.apply(kind(1), richReply())), one);
        }
    }

    void stallsCanBeLeftOut() {
        Chaos chaos(9, 1.0);
        // The share stays at 1.0, so 500 spoilt replies would be very likely to include a stall if
        // the setting had no effect.
        chaos.setStallsAllowed(false);
        for (int i = 0; i < 500; ++i) {
            QVERIFY(!chaos.apply(request("/p"), richReply()).never);
        }
    }

    void laterAndStreamedRepliesAreLeftAlone() {
        Chaos chaos(1, 1.0);
        Response later;
        // A reply with a deferred handler has no finished body yet that could be spoilt. The
        // handler is never run; it just has to be set.
        later.deferred = [](sandbox::Answer) {};
        QVERIFY(chaos.apply(request("/p"), later).deferred);
        QVERIFY(chaos.apply(request("/p"), Response::stall()).never);
        // At share 1.0 an ordinary reply would have been logged, so an empty log shows that both
        // were passed over.
        QVERIFY(chaos.log().isEmpty());
    }

    void installedOnTheServer() {
        sandbox::Server server;
        QVERIFY(server.start());
        server.reply(QStringLiteral("/p"), richReply());
        Chaos chaos(2, 1.0);
        // A stalled reply would hold send() until its 15 second timeout.
        chaos.setStallsAllowed(false);
        chaos.install(server);
        QNetworkAccessManager nam;
        const QUrl url = server.baseUrl().resolved(QUrl(QStringLiteral("/p")));
        auto reply = sandboxtest::send(nam, url);
        QCOMPARE(chaos.log().size(), 1);
        // A fault may show in the body or in the status alone, so a change in either is enough.
        QVERIFY(reply->readAll() != richReply().body || sandboxtest::httpStatus(*reply) != 200);
        // Share 0 takes it off again.
        Chaos off(2, 0.0);
        off.install(server);
        auto plain = sandboxtest::send(nam, url);
        QCOMPARE(plain->readAll(), richReply().body);
    }

    // Only what a person reads is replaced (the records' Chinese texts, in lists and nested
    // objects); ids, codes, figures, dates, addresses and the envelope's own message stay.
    void hostileTextsReplaceShownTextsOnly() {
        QJsonArray list;
        for (int i = 0; i < 3; ++i) {
            list.append(QJsonObject{{"orderid", QString::number(100 + i)},
                                    {"title", "房抵贷"},
                                    {"ctime", "2026-12-14 10:00"},
                                    {"logo", "https://127.0.0.1/files/1.jpg"},
                                    {"user", QJsonObject{{"nickname", "张三"}, {"status", "2"}}}});
        }
        const Response reply = Response::envelope(
            0, QJsonObject{{"list", list}, {"money", 12.5}, {"catname", "房产"}}, "成功");
        // Round 0. The expected texts below come from kindFor with the same object, so the test
        // does not fix which kind a key gets.
        const HostileTexts texts(0);
        const QJsonObject out =
            QJsonDocument::fromJson(texts.apply(request("/p"), reply).body).object();
        QCOMPARE(out.value("code").toInt(), 0);
        // Chinese as well, but it belongs to the envelope and not to data, so it must stay.
        QCOMPARE(out.value("msg").toString(), QString("成功"));
        const QJsonObject data = out.value("data").toObject();
        QCOMPARE(data.value("money").toDouble(), 12.5);
        // A field outside any list counts as row 0.
        QCOMPARE(data.value("catname").toString(), HostileTexts::text(texts.kindFor("catname", 0)));
        const QJsonArray rows = data.value("list").toArray();
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject row = rows.at(i).toObject();
            QCOMPARE(row.value("orderid").toString(), QString::number(100 + i));
            QCOMPARE(row.value("ctime").toString(), QString("2026-12-14 10:00"));
            QCOMPARE(row.value("logo").toString(), QString("https://127.0.0.1/files/1.jpg"));
            QCOMPARE(row.value("title").toString(), HostileTexts::text(texts.kindFor("title", i)));
            const QJsonObject user = row.value("user").toObject();
            // A nested object takes the row number of the list entry around it; it does not start
            // again at 0.
            QCOMPARE(user.value("nickname").toString(),
                     HostileTexts::text(texts.kindFor("nickname", i)));
            QCOMPARE(user.value("status").toString(), QString("2"));
        }
        // A body that is not an envelope goes as it is.
        const Response page = Response::raw("<html>页面</html>", "text/html");
        // The page contains Chinese text, so this fails if replacement works on raw text and not
        // on an envelope's data.
        QCOMPARE(texts.apply(request("/h5"), page).body, page.body);
    }

    // A key gets one kind in every reply (a nickname reads the same everywhere), each row of a
    // list the next kind, and over the rounds every field gets every kind.
    void hostileTextsTakeTurns() {
        QSet<int> rows;
        QSet<int> rounds;
        for (int i = 0; i < HostileTexts::kKindCount; ++i) {
            // Two separate objects must agree, so the kind depends on round, key and row and not
            // on earlier calls.
            QCOMPARE(HostileTexts(0).kindFor("nickname", i),
                     HostileTexts(0).kindFor("nickname", i));
            rows.insert(int(HostileTexts(0).kindFor("nickname", i)));
            rounds.insert(int(HostileTexts(i).kindFor("nickname", 0)));
        }
        // There are as many calls as kinds, so a full set means that no kind came twice, whether
        // the row moves on or the round does.
        QCOMPARE(rows.size(), HostileTexts::kKindCount);
        QCOMPARE(rounds.size(), HostileTexts::kKindCount);
        // Long, unbroken, mixed scripts, marks of direction, empty: each hostile in its own way.
        QVERIFY(HostileTexts::text(HostileTexts::Kind::Long).count(u' ') > 10);
        QVERIFY(!HostileTexts::text(HostileTexts::Kind::Unbroken).contains(u' '));
        // U+202E is the right-to-left override, which reverses the display of the text after it.
        QVERIFY(HostileTexts::text(HostileTexts::Kind::RightToLeft).contains(QChar(0x202E)));
        QVERIFY(HostileTexts::text(HostileTexts::Kind::Empty).isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// after it.
BROKER_TEST_MAIN(TestChaos)
#include "tst_chaos.moc"
