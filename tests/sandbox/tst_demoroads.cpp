// The README's demo roads, walked over HTTP against the demo service as the demo mode builds it
// (every module, the built-in data, the accounts linked): each demo account and what the README
// promises of it. A module that changes another's data (an account taken over, a product's
// bank, a photo key) breaks a road here.
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTest>
#include <QUrlQuery>
#include <memory>

#include "sandbox/HttpHelpers.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoModules.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using namespace sandboxtest;
using sandbox::DemoAccounts;

namespace {

const QString kConsultant = QStringLiteral("13800138000");
const QString kNewConsultant = QStringLiteral("13900139000");
const QString kUnbound = QStringLiteral("13700137000");
const QString kCode = QStringLiteral("123456");

// One running application: its own connection, city and signed-in headers.
struct App {
    QUrl base;
    QNetworkAccessManager nam;
    QByteArray userId;
    QByteArray token;
    QByteArray city;

    // The whole envelope of a GET with the parameters.
    QJsonObject get(const QString& path, const QVariantMap& params = {}) {
        QUrl url = base.resolved(QUrl(path));
        QUrlQuery query;
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            query.addQueryItem(it.key(), it.value().toString());
        }
        url.setQuery(query);
        RawHeaders headers;
        if (!userId.isEmpty()) {
            headers = {{"appuserid", userId}, {"appusertoken", token}};
        }
        if (!city.isEmpty()) {
            headers.append({"citycode", city});
        }
        return jsonOf(send(nam, url, "GET", {}, headers)->readAll());
    }
    // The "data" of a reply that must succeed.
    QJsonObject data(const QString& path, const QVariantMap& params = {}) {
        const QJsonObject reply = get(path, params);
        [&] {
            QVERIFY2(reply.value("code").toInt(-99) == 0,
                     qPrintable(path + ": " + reply.value("msg").toString()));
        }();
        return reply.value("data").toObject();
    }
    QJsonArray list(const QString& path, const QVariantMap& params = {}) {
        return data(path, params).value("list").toArray();
    }
    // Signs in with the demo code, as the sign-in screen does; the sign-in's user record.
    QJsonObject signIn(const QString& mobile) {
        const QJsonObject asked = data("/sms2/login", {{"mobile", mobile}, {"type", "sms"}});
        Q_UNUSED(asked);
        const QJsonObject in =
            data("/user2/login",
                 {{"mobile", mobile}, {"smscode", kCode}, {"nickname", QStringLiteral("新人")}});
        userId = in.value("appuserid").toString().toUtf8();
        token = in.value("appusertoken").toString().toUtf8();
        return in.value("userinfo").toObject();
    }
    QJsonObject profile() { return data("/user2/profile").value("userinfo").toObject(); }
};

QString text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? QString::number(v.toDouble(), 'f', -1) : v.toString();
}

// "/order2/edit"'s parameters for order: the values given and every photo group it holds.
QVariantMap orderEdit(const QJsonObject& order, const QVariantMap& values) {
    QVariantMap edit = values;
    edit.insert("orderid", text(order, "orderid"));
    for (const QJsonValue& g : order.value("imgs").toArray()) {
        QStringList addresses;
        for (const QJsonValue& u : g.toObject().value("data").toArray()) {
            addresses.append(u.toString());
        }
        edit.insert(text(g.toObject(), "key"), addresses.join(u','));
    }
    return edit;
}

}  // namespace

class TestDemoRoads : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<sandbox::Server> m_server;
    std::unique_ptr<sandbox::DemoService> m_demo;

    std::unique_ptr<App> app() {
        auto a = std::make_unique<App>();
        a->base = m_server->baseUrl();
        return a;
    }

private Q_SLOTS:
    // The demo service as tools/run-demo.sh starts it.
    void init() {
        m_server = std::make_unique<sandbox::Server>();
        QVERIFY(m_server->start());
        m_demo = std::make_unique<sandbox::DemoService>(m_server.get());
        sandbox::addDemoModules(*m_demo);
        QVERIFY2(m_demo->loadData(sandbox::DemoService::builtInDataDir()),
                 qPrintable(m_demo->errorString()));
        m_demo->install();
        sandbox::linkDemoAccounts(*m_demo);
    }
    void cleanup() {
        m_demo.reset();
        m_server.reset();
    }

    // "Sign in", "Verifications": 13800138000 is a verified consultant; 13900139000 has
    // nothing verified; 13700137000 signs in without a verified number and binds one on
    // "手机绑定"; any other number signs up.
    void accounts() {
        auto a = app();
        QCOMPARE(
            text(a->data("/sms2/login", {{"mobile", kConsultant}, {"type", "sms"}}), "isregister"),
            QStringLiteral("2"));
        QCOMPARE(text(a->data("/sms2/login", {{"mobile", "13612345678"}, {"type", "sms"}}),
                      "isregister"),
                 QStringLiteral("1"));
        const QJsonObject consultant = a->signIn(kConsultant);
        QCOMPARE(QString::fromUtf8(a->userId), QStringLiteral("10100"));
        QCOMPARE(text(consultant, "realnameverify"), QStringLiteral("4"));
        QCOMPARE(text(consultant, "consultantstatus"), QStringLiteral("4"));
        QCOMPARE(text(consultant, "ismobile"), QStringLiteral("2"));

        auto fresh = app();
        const QJsonObject newcomer = fresh->signIn(kNewConsultant);
        QCOMPARE(text(newcomer, "realnameverify"), QStringLiteral("1"));
        QCOMPARE(text(newcomer, "consultantstatus"), QStringLiteral("1"));

        auto unbound = app();
        const QJsonObject before = unbound->signIn(kUnbound);
        QCOMPARE(text(before, "ismobile"), QStringLiteral("1"));
        const QJsonObject asked =
            unbound->data("/sms2/authenticationmobile", {{"mobile", kUnbound}, {"type", "sms"}});
        QCOMPARE(text(asked, "ismobile"), QStringLiteral("1"));
        const QJsonObject bound = unbound->data("/user2/authenticationmobile",
                                                {{"mobile", kUnbound}, {"smscode", kCode}});
        QCOMPARE(text(bound.value("userinfo").toObject(), "ismobile"), QStringLiteral("2"));
        QCOMPARE(text(unbound->profile(), "ismobile"), QStringLiteral("2"));
    }

    // "Partner programme": 13800138000 has joined a team and pages through 14 partners, 朱琳 and
    // 马超 among them; 13900139000 lists only 13800138000 and joins with its code R10100.
    void partners() {
        auto a = app();
        a->signIn(kConsultant);
        QCOMPARE(text(a->data("/partner/my", {{"size", "0"}}), "isjoin"), QStringLiteral("1"));
        QStringList names;
        QString cursor;
        for (int page = 0; page < 5; ++page) {
            const QJsonArray rows = a->list("/partner/my", {{"size", "6"}, {"cursor", cursor}});
            if (rows.isEmpty()) {
                break;
            }
            for (const QJsonValue& row : rows) {
                names.append(text(row.toObject(), "nickname"));
            }
            cursor = text(rows.last().toObject(), "cursor");
        }
        QCOMPARE(names.size(), 14);
        QVERIFY(names.contains(QStringLiteral("朱琳")));
        QVERIFY(names.contains(QStringLiteral("马超")));

        auto b = app();
        b->signIn(kNewConsultant);
        QCOMPARE(text(b->data("/partner/my", {{"size", "0"}}), "isjoin"), QString());
        const QJsonArray listed = b->list("/partner/my", {{"size", "6"}});
        QCOMPARE(listed.size(), 1);
        QCOMPARE(text(listed.first().toObject(), "userid"), QStringLiteral("10100"));
        QCOMPARE(b->get("/partner/join", {{"regcode", "R10100"}}).value("code").toInt(-99), 0);
        QCOMPARE(text(b->data("/partner/my", {{"size", "0"}}), "isjoin"), QStringLiteral("1"));
    }

    // "Home page, city chooser, ranking": 成都市 (510100) has no banners, lines or products;
    // every recommended card names its product's bank and rate as the catalogue does; the
    // ranking is in order, with the signed-in consultant's own row among them.
    void homePage() {
        auto a = app();
        for (const QByteArray& city : {QByteArray(), QByteArray("110000"), QByteArray("310000"),
                                       QByteArray("440100"), QByteArray("440300")}) {
            a->city = city;
            const QJsonArray cards = a->data("/index2/index").value("recommend").toArray();
            QVERIFY(!cards.isEmpty());
            for (const QJsonValue& v : cards) {
                const QJsonObject card = v.toObject();
                const QJsonObject product =
                    a->data("/product2/detail", {{"productnum", text(card, "productnum")}});
                QCOMPARE(text(card, "title"), text(product, "title"));
                QCOMPARE(text(card, "cpname"), text(product, "cpname"));
                QCOMPARE(text(card, "product_cp"), text(product, "product_cp"));
            }
        }
        a->city = "510100";
        const QJsonObject chengdu = a->data("/index2/index");
        QVERIFY(chengdu.value("focus").toArray().isEmpty());
        QVERIFY(chengdu.value("scroll").toArray().isEmpty());
        QVERIFY(chengdu.value("recommend").toArray().isEmpty());

        a->signIn(kConsultant);
        const QJsonObject rank = a->data("/index/orderrank");
        const QJsonArray rows = rank.value("list").toArray();
        int own = 0;
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            QCOMPARE(text(row, "ranknum"), QString::number(i + 1));
            if (i > 0) {
                QVERIFY2(text(rows.at(i - 1).toObject(), "ordernum").toInt() >=
                             text(row, "ordernum").toInt(),
                         qPrintable(QStringLiteral("row %1 out of order").arg(i + 1)));
            }
            if (text(row, "isself") == QLatin1String("1")) {
                ++own;
                QCOMPARE(text(row, "ordernum"), text(rank.value("myinfo").toObject(), "ordernum"));
            }
        }
        QCOMPARE(own, 1);
    }

    // "Product catalogue" and "Declarations": 18 products, "信用贷-闪电贷" refused as withdrawn,
    // "0.3-5万" with "3年以上" finds nothing, 1万 of 房产抵押 finds none; a declared order keeps
    // its photos under keys its product's groups have, so it edits with them.
    void catalogueAndDeclarations() {
        auto a = app();
        const QJsonArray all = a->list("/product2/list", {{"size", "100"}});
        QCOMPARE(all.size(), 18);
        bool refused = false;
        for (const QJsonValue& v : all) {
            const QJsonObject row = v.toObject();
            if (text(row, "title") == QStringLiteral("信用贷-闪电贷")) {
                refused = a->get("/product2/detail", {{"productnum", text(row, "productnum")}})
                              .value("code")
                              .toInt() != 0;
            }
        }
        QVERIFY(refused);
        QVERIFY(a->list("/product2/list", {{"size", "100"}, {"moneytype", "1"}, {"monthtype", "4"}})
                    .isEmpty());
        a->signIn(kConsultant);
        QVERIFY(
            a->list("/quick2/productsearch", {{"i_money", "1000000.000000"}, {"catbigk", "fangdi"}})
                .isEmpty());

        // A declaration of two products, photos in every group the search asks for.
        const QJsonObject found = a->data("/quick2/productsearch",
                                          {{"i_money", "60000000.000000"}, {"catbigk", "fangdi"}});
        const QJsonArray products = found.value("list").toArray();
        QVERIFY(products.size() >= 2);
        QVariantMap params{{"i_money", "60000000.000000"},
                           {"i_deadline", "12"},
                           {"loantype", "2"},
                           {"catbigk", "fangdi"},
                           {"catsmallk", ""}};
        params.insert("orderinfo", text(products.at(0).toObject(), "productnum") + ",1.20,0;" +
                                       text(products.at(1).toObject(), "productnum") + ",1.20,0;");
        QHttpMultiPart* upload = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        upload->append(formPart("upfile", "photo", "a.jpg", "image/jpeg"));
        const QString photo =
            jsonOf(post(a->nam, a->base.resolved(QUrl("/upload/static")), upload)->readAll())
                .value("data")
                .toObject()
                .value("fileurl")
                .toString();
        QVERIFY(!photo.isEmpty());
        for (const QJsonValue& g : found.value("imgverify").toArray()) {
            params.insert(text(g.toObject(), "key"), photo);
        }
        const QJsonArray numbers =
            a->data("/quick2/createorder", params).value("ordernum").toArray();
        QCOMPARE(numbers.size(), 2);
        const QJsonObject order =
            a->data("/order2/detail", {{"orderid", numbers.first().toString()}});
        const QJsonObject product =
            a->data("/product2/detail", {{"productnum", text(order, "productnum")}});
        // Its commission is the product's calculation for what was asked, breakdown and all.
        const QJsonObject expected =
            a->data("/product/calcrebate", {{"productnum", text(order, "productnum")},
                                            {"i_money", "60000000.000000"},
                                            {"i_deadline", "12"},
                                            {"cp", "1.20"},
                                            {"scp", "0"}});
        QVERIFY(text(expected, "money").toDouble() > 0);
        QCOMPARE(text(order, "money"), text(expected, "money"));
        QCOMPARE(order.value("show").toObject().value("moneydetail").toArray().size(),
                 expected.value("rebatedetail").toArray().size());
        QSet<QString> keys;
        for (const QJsonValue& g : product.value("imgverify").toArray()) {
            keys.insert(text(g.toObject(), "key"));
        }
        for (const QJsonValue& g : order.value("imgs").toArray()) {
            const QJsonObject group = g.toObject();
            QVERIFY2(keys.contains(text(group, "key")), qPrintable(text(group, "key")));
            QVERIFY(!group.value("data").toArray().isEmpty());
        }
        // Edited untouched, the order keeps its photos.
        const QVariantMap edit = orderEdit(
            order,
            {{"i_money", "60000000.000000"}, {"i_deadline", "12"}, {"cp", "1.20"}, {"scp", ""}});
        QCOMPARE(a->get("/order2/edit", edit).value("msg").toString(), QString());
    }

    // "Loan orders", "Quick applications": 13800138000 has 16 orders, each with its photos
    // under its product's keys, and nine quick applications; a new user has none.
    void ordersAndApplications() {
        auto a = app();
        a->signIn(kConsultant);
        const QJsonArray orders = a->list("/order2/list", {{"size", "100"}});
        QCOMPARE(orders.size(), 16);
        for (const QJsonValue& v : orders) {
            const QJsonObject order =
                a->data("/order2/detail", {{"orderid", text(v.toObject(), "orderid")}});
            const QJsonObject product =
                a->data("/product2/detail", {{"productnum", text(order, "productnum")}});
            QSet<QString> keys;
            for (const QJsonValue& g : product.value("imgverify").toArray()) {
                keys.insert(text(g.toObject(), "key"));
            }
            for (const QJsonValue& g : order.value("imgs").toArray()) {
                QVERIFY2(keys.contains(text(g.toObject(), "key")),
                         qPrintable(text(order, "orderid") + ": " + text(g.toObject(), "key")));
            }
        }
        QCOMPARE(a->list("/apply/record", {{"size", "50"}}).size(), 9);

        auto b = app();
        b->signIn(QStringLiteral("13612345678"));
        QVERIFY(b->list("/order2/list", {{"size", "100"}}).isEmpty());
    }

    // "Loan orders": an order edited to a new amount and rate has the commission the product's
    // calculation gives for them, in its detail (with its breakdown's base) and in the list;
    // edited back to its own amount and rate, the one for those.
    void anEditedOrderHasItsNewCommission() {
        auto a = app();
        a->signIn(kConsultant);
        QJsonObject order;
        for (const QJsonValue& v : a->list("/order2/list", {{"size", "100"}})) {
            const QJsonObject detail =
                a->data("/order2/detail", {{"orderid", text(v.toObject(), "orderid")}});
            if (text(detail, "isedit") == QLatin1String("1") &&
                !detail.value("show").toObject().value("moneydetail").toArray().isEmpty()) {
                order = detail;
                break;
            }
        }
        QVERIFY(!order.isEmpty());
        const QString orderid = text(order, "orderid");
        const QJsonObject product =
            a->data("/product2/detail", {{"productnum", text(order, "productnum")}});
        // The amount (1/100 yuan) halfway up the product's range, the rate one point over its
        // lowest; then the order's own values again.
        const double low = text(product, "minrange").toDouble();
        const double high = text(product, "maxrange").toDouble();
        const QString amount = QString::number(high > 0 ? (low + high) / 2 : low * 2, 'f', 0);
        const QString term = text(order, "i_deadline");
        const QString lowest =
            text(a->data("/product/calcrebate", {{"productnum", text(order, "productnum")},
                                                 {"i_money", amount},
                                                 {"i_deadline", term},
                                                 {"cp", "0"},
                                                 {"scp", "0"}}),
                 "lcp");
        const QString rate = QString::number(lowest.toDouble() + 1, 'f', 2);
        const QList<std::pair<QString, QString>> edits{{amount, rate},
                                                       {text(order, "i_money"), text(order, "cp")}};
        for (const auto& [money, cp] : edits) {
            const QVariantMap edit = orderEdit(order, {{"i_money", money},
                                                       {"i_deadline", term},
                                                       {"cp", cp},
                                                       {"scp", text(order, "scp")}});
            QCOMPARE(a->get("/order2/edit", edit).value("msg").toString(), QString());
            const QJsonObject expected =
                a->data("/product/calcrebate", {{"productnum", text(order, "productnum")},
                                                {"i_money", money},
                                                {"i_deadline", term},
                                                {"cp", cp},
                                                {"scp", text(order, "scp")}});
            const QJsonObject edited = a->data("/order2/detail", {{"orderid", orderid}});
            QCOMPARE(text(edited, "i_money"), money);
            QCOMPARE(text(edited, "money"), text(expected, "money"));
            for (const QJsonValue& part : expected.value("rebatedetail").toArray()) {
                for (const QJsonValue& line :
                     edited.value("show").toObject().value("moneydetail").toArray()) {
                    if (text(line.toObject(), "title") == text(part.toObject(), "title")) {
                        QCOMPARE(text(line.toObject(), "content"),
                                 text(part.toObject(), "money") + text(part.toObject(), "unit"));
                    }
                }
            }
            bool listed = false;
            for (const QJsonValue& v : a->list("/order2/list", {{"size", "100"}})) {
                if (text(v.toObject(), "orderid") == orderid) {
                    QCOMPARE(text(v.toObject(), "money"), text(expected, "money"));
                    listed = true;
                }
            }
            QVERIFY(listed);
        }
    }

    // "Transfer market", "Wallet": 22 transfers, some by 13800138000, "过桥垫资" finds none;
    // 13800138000's balance is 1,234,567.50 with two demo cards.
    void marketAndWallet() {
        auto a = app();
        a->signIn(kConsultant);
        const QJsonArray transfers = a->list("/shuai2/index", {{"offset", "100"}});
        QCOMPARE(transfers.size(), 22);
        int own = 0;
        for (const QJsonValue& v : transfers) {
            own += text(v.toObject(), "c_userid") == QLatin1String("10100") ? 1 : 0;
        }
        QVERIFY(own > 0 && own < 22);
        QVERIFY(a->list("/shuai2/index", {{"offset", "100"}, {"catbigk", "guoqiao"}}).isEmpty());
        QCOMPARE(text(a->data("/user2/profile"), "money").toDouble(), 1234567.5);
        QCOMPARE(a->list("/wallet/mybind").size(), 2);
    }
};

BROKER_TEST_MAIN(TestDemoRoads)
#include "tst_demoroads.moc"
