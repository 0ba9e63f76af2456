// The demo service's wallet: figures, account flow pages, trade details, coupons and the
// provider's registration, over real HTTP.
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTest>
#include <QUrlQuery>
#include <memory>

#include "core/Global.h"
#include "core/Session.h"
#include "sandbox/HttpHelpers.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/DemoWallet.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using core::Global;
using core::Session;
using sandbox::DemoAccounts;
using sandbox::DemoWallet;
using namespace sandboxtest;

namespace {

// Result of one request. It starts as not done and not ok, so a request that times out reads as a
// failure.
struct Outcome {
    bool done = false;
    bool ok = false;
    QJsonObject data;
    QString message;
};

// Takes the cursors out of a page in row order, for checking the order and for asking for the next
// page.
QStringList cursors(const QJsonArray& rows) {
    QStringList out;
    for (const QJsonValue& row : rows) {
        out << row.toObject().value("cursor").toString();
    }
    return out;
}

}  // namespace

class TestDemoWallet : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<sandbox::Server> m_server;
    std::unique_ptr<sandbox::DemoService> m_demo;
    // Owned by m_demo and valid only between init() and cleanup(). Tests use it to set up states
    // and to compare replies with the stored rows.
    DemoWallet* m_wallet = nullptr;
    QNetworkAccessManager m_nam;
    QString m_userId;

    // Sends the request and waits for its callback, at most 10 seconds. The shared outcome
    // outlives this call if the answer comes later.
    Outcome get(const QString& path, const QVariantMap& params = {}) {
        auto outcome = std::make_shared<Outcome>();
        Global::getData(
            path, params, this,
            [outcome](const QJsonValue& data) {
                *outcome = {true, true, data.toObject(), {}};
            },
            [outcome](const QString& message) {
                *outcome = {true, false, {}, message};
            });
        // The lambda gives the macro a void function to return from; get() then goes on and
        // returns what it has.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 10000); }();
        return *outcome;
    }

    // Can be called again within a test: it replaces both m_userId and the session headers, so
    // later requests belong to the new user.
    void signIn(const QString& mobile) {
        QVERIFY(get("/sms2/login", {{"mobile", mobile}, {"type", "sms"}}).ok);
        const Outcome login =
            get("/user2/login", {{"mobile", mobile}, {"smscode", DemoAccounts::kDemoCode}});
        QVERIFY(login.ok);
        m_userId = login.data.value("appuserid").toString();
        Session::shared().userHeaders = QJsonObject{
            {"appuserid", m_userId}, {"appusertoken", login.data.value("appusertoken")}};
    }

    // Fetches one page of the account flow. An empty action asks for the first page, "2" for rows
    // older than the cursor and "1" for newer ones; offset is the page size.
    QJsonArray page(const QString& tab, const QString& cursor, const QString& offset,
                    const QString& action) {
        const Outcome reply =
            get("/pay/flow",
                {{"typeid", tab}, {"cursor", cursor}, {"offset", offset}, {"action", action}});
        // Marks the test as failed when the request was refused. The list returned is then empty,
        // so callers need no check of their own.
        [&] { QVERIFY(reply.ok); }();
        return reply.data.value("list").toArray();
    }

private Q_SLOTS:
    void init() {
        m_server = std::make_unique<sandbox::Server>();
        QVERIFY(m_server->start());
        m_demo = std::make_unique<sandbox::DemoService>(m_server.get());
        m_wallet = static_cast<DemoWallet*>(m_demo->addModule(std::make_unique<DemoWallet>()));
        QVERIFY(m_demo->loadData());
        m_demo->install();
        Session::shared().reset();
        Session::shared().apiBaseURL = m_server->baseUrl();
        signIn(DemoAccounts::kDemoMobile);
    }

    // The service goes before the server it points to, and m_wallet is not to be used after this.
    void cleanup() {
        m_demo.reset();
        m_server.reset();
    }

    // The wallet's figures follow the user's state: balance in fen, cards, coupons, account.
    void myWallet() {
        // The account keeps yuan and the wallet reports fen as text: 1234.56 times 100 gives
        // "123456".
        m_demo->accounts().setUserField(m_userId, "money", 1234.56);
        QJsonObject data = get("/wallet/mywallet").data;
        QCOMPARE(data.value("freetotal").toString(), QStringLiteral("123456"));
        QCOMPARE(data.value("bindnum").toString(), QStringLiteral("2"));
        QCOMPARE(data.value("couponnum").toString(),
                 QString::number(m_wallet->coupons(m_userId).size()));
        QCOMPARE(data.value("ischinapnr").toString(), QStringLiteral("0"));
        // Takes away the cards and opens the provider account, so both figures must change on the
        // next request, which shows that they are not fixed values.
        m_wallet->setCards(m_userId, {});
        m_wallet->setProviderAccount(m_userId, true);
        data = get("/wallet/mywallet").data;
        QCOMPARE(data.value("bindnum").toString(), QStringLiteral("0"));
        QCOMPARE(data.value("ischinapnr").toString(), QStringLiteral("1"));
    }

    // Pages newest first: a first page, the next older page, and newer rows on refresh; each
    // tab lists only its own movements.
    void flowPages_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("types");  // the row types the tab may hold
        // The first tab covers every type that the other tabs list, and more besides.
        QTest::newRow("all") << "0" << QStringList{"1", "2", "3", "5", "6", "7", "8"};
        QTest::newRow("withdrawals") << "2" << QStringList{"2", "7"};
        QTest::newRow("commissions") << "3" << QStringList{"5"};
        QTest::newRow("partner") << "4" << QStringList{"6"};
    }
    void flowPages() {
        QFETCH(QString, tab);
        QFETCH(QStringList, types);
        const QJsonArray first = page(tab, "", "10", "");
        QVERIFY(!first.isEmpty());
        // The size is an upper limit; a tab with few movements may give a shorter first page.
        QVERIFY(first.size() <= 10);
        for (const QJsonValue& row : first) {
            QVERIFY(types.contains(row.toObject().value("typeid").toString()));
        }
        const QStringList firstCursors = cursors(first);
        for (int i = 1; i < firstCursors.size(); ++i) {
            // Compared as numbers, because as text "9" would sort above "10".
            QVERIFY(firstCursors.at(i - 1).toInt() > firstCursors.at(i).toInt());
        }
        // The older page starts below the last row.
        const QJsonArray older = page(tab, firstCursors.last(), "6", "2");
        for (const QString& cursor : cursors(older)) {
            QVERIFY(cursor.toInt() < firstCursors.last().toInt());
        }
        // Nothing newer yet; a withdrawal makes one newer row in the tabs that list it.
        QVERIFY(page(tab, firstCursors.first(), "6", "1").isEmpty());
        // 1000 yuan covers the withdrawal below, whose 20000 is in fen and so comes to 200 yuan.
        // The pay password is set before applying as well.
        m_demo->accounts().setUserField(m_userId, "money", 1000);
        m_wallet->setPayPasswordHash(m_userId, core::md5Encrypt("123456"));
        QVERIFY(
            get("/withdraw/apply", {{"money", "20000"}, {"bid", "101"}, {"bankaddress", "支行"}})
                .ok);
        // The same request gave an empty page before the withdrawal, so any row in it now comes
        // from that withdrawal.
        const QJsonArray newer = page(tab, firstCursors.first(), "6", "1");
        // True for the tabs "0" and "2". The commission and partner tabs must stay empty, since a
        // withdrawal is not theirs to list.
        if (types.contains("2")) {
            QCOMPARE(newer.size(), 1);
            QCOMPARE(newer.at(0).toObject().value("money").toString(), QStringLiteral("20000"));
            QCOMPARE(newer.at(0).toObject().value("typeid").toString(), QStringLiteral("2"));
        } else {
            QVERIFY(newer.isEmpty());
        }
    }

    // Paging through a tab reaches every row once, then an empty page.
    void flowEnds() {
        QStringList seen;
        // The first page asks for ten rows and later ones for six, so with full pages the 30 rows
        // arrive as 10, 6, 6, 6 and 2, and the empty page after them ends the loop.
        QJsonArray rows = page("0", "", "10", "");
        while (!rows.isEmpty()) {
            seen += cursors(rows);
            // The loop runs only on a page with rows, so seen has a last cursor here, that of the
            // oldest row so far.
            rows = page("0", seen.last(), "6", "2");
        }
        QCOMPARE(seen.size(), m_wallet->flow(m_userId).size());
        QCOMPARE(seen.size(), 30);
        // A set drops duplicates, so equal sizes mean that no row came twice. Together with the
        // count above, none is missing either.
        QCOMPARE(QSet<QString>(seen.begin(), seen.end()).size(), seen.size());
    }

    // A new user has not withdrawn: its withdrawal tab is empty, the others are not.
    void newUserWithdrawalsEmpty() {
        signIn(DemoAccounts::kDemoNewUserMobile);
        QVERIFY(page("2", "", "10", "").isEmpty());
        QVERIFY(!page("3", "", "10", "").isEmpty());
        QVERIFY(!page("0", "", "10", "").isEmpty());
    }

    // The detail of a movement by its id; some hide their bottom block (empty key); an unknown
    // id is refused.
    void flowDetail() {
        // Remember whether a hidden and a shown bottom block have each turned up, as the seeds
        // must offer both cases to the detail view.
        bool hidden = false;
        bool shown = false;
        for (const QJsonValue& value : m_wallet->flow(m_userId)) {
            const QJsonObject row = value.toObject();
            const Outcome detail = get("/pay/flowdetail", {{"id", row.value("id")}});
            QVERIFY(detail.ok);
            // Every kind of movement has the same shape, four content lines and a filled top
            // value; only the bottom block may be blank.
            QCOMPARE(detail.data.value("content").toArray().size(), 4);
            QVERIFY(!detail.data.value("top").toObject().value("value").toString().isEmpty());
            const QString key = detail.data.value("bottom").toObject().value("key").toString();
            hidden = hidden || key.isEmpty();
            shown = shown || !key.isEmpty();
        }
        QVERIFY(hidden && shown);
        const Outcome missing = get("/pay/flowdetail", {{"id", "F1"}});
        QVERIFY(!missing.ok);
        QCOMPARE(missing.message, QStringLiteral("交易记录不存在"));
    }

    // "coupon/index" (no leading slash) lists usable, used and expired coupons of the types
    // "2", "3" and another; the desk marks one used.
    void coupons() {
        const QJsonArray list = get("coupon/index").data.value("list").toArray();
        QSet<QString> statuses;
        QSet<QString> types;
        QString usableCoffee;
        for (const QJsonValue& value : list) {
            const QJsonObject coupon = value.toObject();
            statuses << coupon.value("status").toString();
            types << coupon.value("typeid").toString();
            // Looks for a coupon of type "3" that is still usable, status "1", because the desk is
            // to mark it used further down.
            if (coupon.value("status").toString() == "1" &&
                coupon.value("typeid").toString() == "3") {
                usableCoffee = coupon.value("orderid").toString();
            }
        }
        // Exactly these three states must occur: a missing one fails the test just as an extra one
        // does.
        QCOMPARE(statuses, (QSet<QString>{"1", "2", "3"}));
        QVERIFY(types.contains("2") && types.contains("3") && types.size() >= 3);
        QVERIFY(!usableCoffee.isEmpty());

        // The desk is a page of the service and not part of the app's interface, so it gets a
        // plain POST naming the user and the coupon's order in the query.
        QUrl use = m_server->baseUrl().resolved(QUrl(DemoWallet::kCouponDesk + "/use"));
        QUrlQuery query;
        query.addQueryItem("userid", m_userId);
        query.addQueryItem("orderid", usableCoffee);
        use.setQuery(query);
        const auto reply = send(m_nam, use, "POST");
        QCOMPARE(httpStatus(*reply), 200);
        // Fetches the list again, since the change has to be visible to the app: the coupon's
        // status goes from "1" to "2".
        for (const QJsonValue& value : get("coupon/index").data.value("list").toArray()) {
            if (value.toObject().value("orderid").toString() == usableCoffee) {
                QCOMPARE(value.toObject().value("status").toString(), QStringLiteral("2"));
            }
        }
    }

    // "/chinapnr/regist" names a page on the service's origin whose button opens the account.
    void providerRegistration() {
        const Outcome regist = get("/chinapnr/regist");
        QVERIFY(regist.ok);
        const QUrl page(regist.data.value("url").toString());
        // Host and port must both match, as the server under test runs on the local address given
        // by its base URL.
        QCOMPARE(page.host(), m_server->baseUrl().host());
        QCOMPARE(page.port(), m_server->baseUrl().port());
        QCOMPARE(page.path(), DemoWallet::kRegistPage);
        const auto html = send(m_nam, page);
        const QByteArray body = html->readAll();
        QVERIFY(body.contains("regedit"));
        // Loading the page does not yet open the account. That takes the request to "/done" below.
        QVERIFY(!m_wallet->hasProviderAccount(m_userId));
        QUrl done = m_server->baseUrl().resolved(QUrl(DemoWallet::kRegistPage + "/done"));
        // Carries over the query of the page's address, which holds the ticket that tells the
        // service whose account to open.
        done.setQuery(QUrlQuery(page).query());
        send(m_nam, done)->readAll();
        QVERIFY(m_wallet->hasProviderAccount(m_userId));
        QCOMPARE(get("/wallet/mywallet").data.value("ischinapnr").toString(), QStringLiteral("1"));
        // A made-up ticket opens nothing.
        m_wallet->setProviderAccount(m_userId, false);
        // Same address as the request that worked, with another ticket. The account was switched
        // off just before, so it would show if this one opened it.
        QUrl forged = done;
        forged.setQuery("ticket=R99x1");
        send(m_nam, forged)->readAll();
        QVERIFY(!m_wallet->hasProviderAccount(m_userId));
    }
};

BROKER_TEST_MAIN(TestDemoWallet)
#include "tst_demowallet.moc"
