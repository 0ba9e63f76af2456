// The demo catalogue as the running demo serves it: pages of six, the filters, the type tree,
// the product records, the commission and the served logos and pages.
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTest>
#include <QUrlQuery>
#include <memory>

#include "sandbox/HttpHelpers.h"
#include "sandbox/lib/DemoProducts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using namespace sandboxtest;
using sandbox::DemoProducts;

// Runs the demo catalogue behind a live sandbox server and asks it over HTTP, then holds the
// replies against the records the DemoProducts module gives directly through products() and
// detail(). Requests go through get(), and list() builds on it for the product list. init() and
// cleanup() run around each test and each data row, so server, service and catalogue are fresh
// every time. Inside init() the order counts: the server starts, the module is added, the data is
// loaded, and then the service is installed.
class TestDemoProducts : public QObject {
    Q_OBJECT
    std::unique_ptr<sandbox::Server> server;
    // Declared after the server, so it is also destroyed before it: the service was given the
    // server's raw pointer.
    std::unique_ptr<sandbox::DemoService> demo;
    // One manager serves the whole class, while the server behind it is replaced for every test;
    // URLs are therefore built from the current baseUrl() and not kept between tests.
    QNetworkAccessManager nam;

    // Resolves the path against the running server, turns the parameters into the query and
    // returns the parsed body. The HTTP status is not looked at here; a test that needs it calls
    // send() itself, as logosAndPages() does.
    QJsonObject get(const QString& path, const QVariantMap& params = {}) {
        QUrl url = server->baseUrl().resolved(QUrl(path));
        QUrlQuery query;
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            query.addQueryItem(it.key(), it.value().toString());
        }
        url.setQuery(query);
        const auto reply = send(nam, url);
        return jsonOf(reply->readAll());
    }
    // Unwraps data.list from the reply. A missing key at any step becomes an empty object or array
    // and not a failure, so an error reply reads the same as an empty page.
    QJsonArray list(const QVariantMap& params) {
        return get(QStringLiteral("/product2/list"), params)
            .value("data")
            .toObject()
            .value("list")
            .toArray();
    }

private Q_SLOTS:
    void init() {
        server = std::make_unique<sandbox::Server>();
        QVERIFY(server->start());
        demo = std::make_unique<sandbox::DemoService>(server.get());
        // The module has to be in place before loadData(), because that call is what loads the
        // data of the added modules.
        demo->addModule(std::make_unique<DemoProducts>());
        QVERIFY(demo->loadData());
        demo->install();
    }
    void cleanup() {
        // The service goes first, while the server its raw pointer names still exists.
        demo.reset();
        server.reset();
    }

    // Walks the list the way a scrolling client does. The first request has an empty cursor and
    // action; each later one sends the cursor of the last row received together with "history".
    void pagesOfSixToTheEnd() {
        QStringList numbers;
        QString cursor;
        QString action;
        for (int page = 0; page < 4; ++page) {
            const QJsonArray rows =
                list({{"cursor", cursor}, {"size", "6"}, {"action", action}, {"isrecommend", "0"}});
            // With 18 products, pages 0, 1 and 2 bring six rows each and page 3 brings none, which
            // shows that the list ends and does not start over.
            QCOMPARE(rows.size(), page < 3 ? 6 : 0);
            for (const QJsonValue& row : rows) {
                numbers.append(row.toObject().value("productnum").toString());
            }
            // The last page is empty and last() needs an element, so the cursor moves only when
            // rows came.
            if (!rows.isEmpty()) {
                cursor = rows.last().toObject().value("cursor").toString();
            }
            action = QStringLiteral("history");
        }
        // 6 + 6 + 6 + 0 rows must equal the product count; together with the first and last
        // numbers this fixes where the walk begins and ends.
        QCOMPARE(numbers.size(), DemoProducts::kProductCount);
        QCOMPARE(numbers.first(), QStringLiteral("1001"));
        QCOMPARE(numbers.last(), QStringLiteral("1018"));
        // These titles are looked up in the module's own records and not in the pages collected
        // above. The literals are UTF-8 bytes, hence fromUtf8() in the comparison.
        for (const char* name : {"房抵贷-优享", "信用贷-工薪", "车抵贷-快批"}) {
            bool found = false;
            for (const QJsonObject& p : demo->module<DemoProducts>()->products()) {
                found = found || p.value("title").toString() == QString::fromUtf8(name);
            }
            QVERIFY2(found, name);
        }
    }

    void filters_data() {
        QTest::addColumn<QVariantMap>("params");
        // True where the filter must leave nothing. The other rows must leave some products but
        // not all of them.
        QTest::addColumn<bool>("none");
        QTest::newRow("recommended") << QVariantMap{{"isrecommend", "1"}} << false;
        QTest::newRow("50-500万") << QVariantMap{{"moneytype", "3"}} << false;
        QTest::newRow("1-30天") << QVariantMap{{"monthtype", "5"}} << false;
        QTest::newRow("a sub-type")
            << QVariantMap{{"catbigk", "fangdi"}, {"catsmallk", "fd_ez"}} << false;
        // Two filters sent together must both hold, and no product satisfies this pair.
        QTest::newRow("0.3-5万 over three years")
            << QVariantMap{{"moneytype", "1"}, {"monthtype", "4"}} << true;
    }
    void filters() {
        QFETCH(QVariantMap, params);
        QFETCH(bool, none);
        // A page of 20 is larger than the whole catalogue of 18, so every match fits into one
        // reply and no cursor is needed.
        params.insert("size", "20");
        const QJsonArray rows = list(params);
        QCOMPARE(rows.isEmpty(), none);
        if (none) {
            return;
        }
        // Fewer rows than products means the filter did remove something; a server that ignored
        // the parameter would return all 18 and fail here.
        QVERIFY(rows.size() < DemoProducts::kProductCount);
        for (const QJsonValue& row : rows) {
            // The row supplies only the product number; the filtered fields are read from the
            // module's full record. The recommended flag and the sub-type are compared there,
            // while the amount and term filters are held by the row counts above.
            const QJsonObject record =
                demo->module<DemoProducts>()->detail(row.toObject().value("productnum").toString());
            if (params.contains("isrecommend")) {
                QCOMPARE(record.value("isrecommend").toString(), QStringLiteral("1"));
            }
            if (params.contains("catsmallk")) {
                QCOMPARE(record.value("catsmallk").toString(),
                         params.value("catsmallk").toString());
            }
        }
    }

    // The tree needs both shapes, types with sub-types and types without, so that a client meets
    // each of them in the demo. Every type must also carry a key.
    void typeTree() {
        const QJsonArray types = get(QStringLiteral("/quick2/getproducttype"))
                                     .value("data")
                                     .toObject()
                                     .value("list")
                                     .toArray();
        QVERIFY(types.size() >= 4);
        int withSub = 0;
        int withoutSub = 0;
        for (const QJsonValue& t : types) {
            const QJsonArray sub = t.toObject().value("subdata").toArray();
            (sub.isEmpty() ? withoutSub : withSub) += 1;
            QVERIFY(!t.toObject().value("k").toString().isEmpty());
        }
        QVERIFY(withSub > 0);
        QVERIFY(withoutSub > 0);
    }

    // Checks the catalogue as a whole: the records taken together must show each variant a product
    // page has to handle. The numbers come from the module, the details from the server.
    void recordsCoverTheirCases() {
        QSet<QString> loantypes;
        QSet<QString> ratePairs;
        bool noMaximum = false;
        bool emptyBreakdown = false;
        for (const QJsonObject& p : demo->module<DemoProducts>()->products()) {
            const QString num = p.value("productnum").toString();
            // This product is refused by design and has no record to inspect; its reply is checked
            // at the end.
            if (num == DemoProducts::kRefusedProduct) {
                continue;
            }
            const QJsonObject record =
                get("/product2/detail", {{"productnum", num}}).value("data").toObject();
            QCOMPARE(record.value("productnum").toString(), num);
            loantypes.insert(record.value("loantype").toString());
            // Joins the two flags into one key, iscp first: "1" and "0" give "10". The set then
            // shows which combinations occur.
            ratePairs.insert(record.value("iscp").toString() +
                             record.value("isservice").toString());
            // A maxrange of "0" is the case with no upper limit; one such record is enough.
            noMaximum = noMaximum || record.value("maxrange").toString() == QLatin1String("0");
            emptyBreakdown = emptyBreakdown || record.value("rebatedetail").toArray().isEmpty();
            QVERIFY(!record.value("kefu").toObject().value("kf_team_code").toString().isEmpty());
            QVERIFY(!record.value("imgverify").toArray().isEmpty());
            // The page address must point at the server of this very test, whose base URL is known
            // only once it runs.
            QVERIFY(record.value("htmlurl").toString().startsWith(server->baseUrl().toString()));
        }
        // Set equality works both ways: a missing variant fails, and so does an unexpected value.
        QCOMPARE(loantypes, (QSet<QString>{"1", "2", "3"}));
        QCOMPARE(ratePairs, (QSet<QString>{"00", "01", "10", "11"}));
        QVERIFY(noMaximum);
        QVERIFY(emptyBreakdown);
        const QJsonObject refused =
            get("/product2/detail", {{"productnum", DemoProducts::kRefusedProduct}});
        QCOMPARE(refused.value("code").toInt(), 1);
        QCOMPARE(refused.value("msg").toString(), DemoProducts::kRefusedMessage);
    }

    void logosAndPages() {
        const QJsonObject good = demo->module<DemoProducts>()->detail("1001");
        // The logo and page addresses in a record are absolute, so they are requested as they
        // stand, without resolving them against the base URL.
        const auto logo = send(nam, QUrl(good.value("logo").toString()));
        QCOMPARE(httpStatus(*logo), 200);
        // Status 200 alone would accept any bytes; decoding them proves that the body is an image.
        QVERIFY(!QImage::fromData(logo->readAll()).isNull());
        const auto page = send(nam, QUrl(good.value("htmlurl").toString()));
        QCOMPARE(httpStatus(*page), 200);
        QVERIFY(QString::fromUtf8(page->readAll()).contains(QStringLiteral("房抵贷-优享")));
        const QJsonObject broken =
            demo->module<DemoProducts>()->detail(DemoProducts::kBrokenLogoProduct);
        // One product has a logo address that answers 404 on purpose, so that a client's handling
        // of a broken image can be seen.
        QCOMPARE(httpStatus(*send(nam, QUrl(broken.value("logo").toString()))), 404);
    }

    void commission_data() {
        // Amounts are in 1/100 yuan: 50000000 is 500,000 yuan (50万) and 150000000 is 150万, past
        // the 100万 step where lcp goes from 0.68 to 0.88.
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("lcp");
        QTest::newRow("the minimum") << "50000000.000000"
                                     << "6" << 0 << "0.68";
        QTest::newRow("from 100万 the rates rise") << "150000000.000000"
                                                   << "12" << 0 << "0.88";
        QTest::newRow("amount below the product's") << "100.000000"
                                                    << "6" << 1 << "";
        QTest::newRow("term beyond the product's") << "50000000.000000"
                                                   << "121" << 1 << "";
    }
    void commission() {
        QFETCH(QString, money);
        QFETCH(QString, term);
        QFETCH(int, code);
        QFETCH(QString, lcp);
        // cp and scp are the same in every row, so the expected differences come from the amount
        // and the term alone.
        const QJsonObject reply = get("/product2/calcrebate", {{"productnum", "1001"},
                                                               {"i_money", money},
                                                               {"i_deadline", term},
                                                               {"cp", "0.9"},
                                                               {"scp", "0.5"}});
        QCOMPARE(reply.value("code").toInt(), code);
        // A refusal must explain itself in msg. It carries no commission to compare, so the row
        // ends here.
        if (code != 0) {
            QVERIFY(!reply.value("msg").toString().isEmpty());
            return;
        }
        const QJsonObject data = reply.value("data").toObject();
        // The rate is compared as text, so its format counts too: "0.680" would fail.
        QCOMPARE(data.value("lcp").toString(), lcp);
        QVERIFY(data.value("money").toString().toDouble() > 0);
        QCOMPARE(data.value("rebatedetail").toArray().size(), 3);
    }

    // "/quick2/productsearch": the type and the amount pick the products; the groups come along.
    void productSearch_data() {
        QTest::addColumn<QString>("money");  // 1/100 yuan
        QTest::addColumn<QString>("big");
        QTest::addColumn<QString>("small");
        // Products that must be among the results; others may appear as well if their type fits.
        // An empty list means that nothing may be found.
        QTest::addColumn<QStringList>("numbers");
        // 60000000.00 / 100 is 600,000 yuan, that is 60万; the last row's 1000000.00 is 1万.
        QTest::newRow("60万 of 房产抵押") << "60000000.00"
                                          << "fangdi"
                                          << "" << QStringList{"1001", "1004"};
        QTest::newRow("60万 of 一押") << "60000000.00"
                                      << "fangdi"
                                      << "fd_yz" << QStringList{"1001"};
        QTest::newRow("1万 of 房产抵押 finds none") << "1000000.00"
                                                    << "fangdi"
                                                    << "" << QStringList{};
    }
    void productSearch() {
        QFETCH(QString, money);
        QFETCH(QString, big);
        QFETCH(QString, small);
        QFETCH(QStringList, numbers);
        const QJsonObject data = get(QStringLiteral("/quick2/productsearch"), {{"i_money", money},
                                                                               {"i_deadline", "12"},
                                                                               {"loantype", "2"},
                                                                               {"catbigk", big},
                                                                               {"catsmallk", small},
                                                                               {"cptype", ""},
                                                                               {"cp", "0"}})
                                     .value("data")
                                     .toObject();
        QStringList found;
        for (const QJsonValue& row : data.value("list").toArray()) {
            found.append(row.toObject().value("productnum").toString());
            // Only the presence of cp and scp is required, whatever their values, while the type
            // name must not be empty.
            QVERIFY(row.toObject().contains("cp"));
            QVERIFY(row.toObject().contains("scp"));
            QVERIFY(!row.toObject().value("catbigname").toString().isEmpty());
        }
        for (const QString& n : numbers) {
            QVERIFY2(found.contains(n), qPrintable(n));
        }
        // The opposite direction: each product found, expected or extra, must have the requested
        // type in its record.
        for (const QString& n : found) {
            const QJsonObject record = demo->module<DemoProducts>()->detail(n);
            QCOMPARE(record.value("catbigk").toString(), big);
            // An empty sub-type in the request means any sub-type, so there is nothing to compare.
            if (!small.isEmpty()) {
                QCOMPARE(record.value("catsmallk").toString(), small);
            }
        }
        if (numbers.isEmpty()) {
            QVERIFY(found.isEmpty());
        }
        // The groups are checked in every row, including the one that finds no product, and both
        // their order and their limits as strings must match.
        QJsonArray limits;
        for (const QJsonValue& g : data.value("imgverify").toArray()) {
            limits.append(g.toObject().value("limit"));
        }
        QCOMPARE(limits, (QJsonArray{"2", "1", "5"}));
    }
};

BROKER_TEST_MAIN(TestDemoProducts)
#include "tst_demoproducts.moc"
