// The demo service grows by modules: a module's paths and data files are served, its state is
// the one every client sees, and the accounts module is the first of them.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <memory>

#include "sandbox/HttpHelpers.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoFeedback.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using namespace sandboxtest;
using sandbox::DemoAccounts;
using sandbox::DemoService;
using sandbox::RecordedRequest;
using sandbox::Response;

namespace {

// A small market, the way a later subsystem's module looks: seeded from its data file, a path
// that changes it for the signed-in user and one that lists it.
class MarketModule : public sandbox::DemoModule {
public:
    QString name() const override { return QStringLiteral("market"); }
    QStringList paths() const override {
        return {QStringLiteral("/market/publish"), QStringLiteral("/market/list"),
                QStringLiteral("/same/path")};
    }
    QStringList dataFiles() const override { return {QStringLiteral("market.json")}; }
    bool loadData(const QString& file, const QJsonObject& content, QString* error) override {
        if (!content.value(QStringLiteral("items")).isArray()) {
            *error = file + QStringLiteral(": no \"items\"");
            return false;
        }
        items = content.value(QStringLiteral("items")).toArray();
        return true;
    }
    void attach(DemoService& demo) override { service = &demo; }

    Response handle(const RecordedRequest& request) override {
        if (request.path == QLatin1String("/same/path")) {
            return Response::envelope(0, QStringLiteral("module"));
        }
        if (request.path == QLatin1String("/market/list")) {
            return Response::envelope(0, QJsonObject{{QStringLiteral("list"), items}});
        }
        const QString userId = service->accounts().signedInUser(request);
        if (userId.isEmpty()) {
            return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
        }
        items.append(QJsonObject{{QStringLiteral("title"), request.queryValue("title")},
                                 {QStringLiteral("userid"), userId}});
        return Response::envelope(0, QJsonObject{{QStringLiteral("count"), items.size()}});
    }

    DemoService* service = nullptr;
    QJsonArray items;
};

// A module that wants an accounts path: the first module keeps it.
class GreedyModule : public sandbox::DemoModule {
public:
    QString name() const override { return QStringLiteral("greedy"); }
    QStringList paths() const override { return {QStringLiteral("/sms2/login")}; }
    Response handle(const RecordedRequest&) override {
        return Response::envelope(0, QStringLiteral("greedy"));
    }
};

// One running application: its own network access and its own signed-in headers.
struct Client {
    QNetworkAccessManager nam;
    RawHeaders headers;

    QJsonObject get(const QUrl& base, const QString& path, const QVariantMap& params = {}) {
        QUrl url = base.resolved(QUrl(path));
        QUrlQuery query;
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            query.addQueryItem(it.key(), it.value().toString());
        }
        url.setQuery(query);
        const auto reply = send(nam, url, "GET", {}, headers);
        return jsonOf(reply->readAll());
    }

    // Signs in with the demo code and keeps the user headers.
    QString signIn(const QUrl& base, const QString& mobile) {
        get(base, QStringLiteral("/sms2/login"), {{"mobile", mobile}, {"type", "sms"}});
        const QJsonObject data = get(base, QStringLiteral("/user2/login"),
                                     {{"mobile", mobile},
                                      {"smscode", DemoAccounts::kDemoCode},
                                      {"nickname", QStringLiteral("新人")}})
                                     .value("data")
                                     .toObject();
        headers = {{"appuserid", data.value("appuserid").toString().toUtf8()},
                   {"appusertoken", data.value("appusertoken").toString().toUtf8()}};
        return data.value("appuserid").toString();
    }
};

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The market's seed and one static reply.
QByteArray marketData() {
    return QJsonDocument(
               QJsonObject{
                   {"about", "the market's seed and one static reply"},
                   {"/market/rules", QJsonObject{{"code", 0}, {"data", "每人每天最多发布三单"}}},
                   {"/same/path", QJsonObject{{"code", 0}, {"data", "file"}}},
                   {"items", QJsonArray{QJsonObject{{"title", "种子单"}, {"userid", "0"}}}}})
        .toJson();
}

}  // namespace

class TestDemoModules : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<sandbox::Server> m_server;
    std::unique_ptr<DemoService> m_demo;
    MarketModule* m_market = nullptr;

    QUrl base() const { return m_server->baseUrl(); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFile(m_dir.filePath("market.json"), marketData()));
    }

    void init() {
        m_server = std::make_unique<sandbox::Server>();
        QVERIFY(m_server->start());
        m_demo = std::make_unique<DemoService>(m_server.get());
        m_market = static_cast<MarketModule*>(m_demo->addModule(std::make_unique<MarketModule>()));
        QVERIFY2(m_demo->loadData(m_dir.path()), qPrintable(m_demo->errorString()));
        m_demo->install();
    }

    void cleanup() {
        m_demo.reset();
        m_server.reset();
    }

    // The service's own modules come first (the accounts, the feedback desk), then the modules
    // in the order added, each found by its type.
    void modulesInOrder() {
        const QList<sandbox::DemoModule*> modules = m_demo->modules();
        QCOMPARE(modules.size(), 3);
        QCOMPARE(modules.at(0)->name(), QStringLiteral("accounts"));
        QCOMPARE(modules.at(1), m_demo->module<sandbox::DemoFeedback>());
        QCOMPARE(modules.at(2), m_market);
        QCOMPARE(m_demo->module<DemoAccounts>(), &m_demo->accounts());
        QCOMPARE(m_demo->module<MarketModule>(), m_market);
        QCOMPARE(m_demo->module<GreedyModule>(), nullptr);
        QCOMPARE(m_market->service, m_demo.get());
    }

    // The module's paths answer from its state; its data file seeded that state and serves its
    // static replies; a module's path wins over a data file's; other paths stay unknown.
    void modulePathsServed_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("code");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("msg");
        QTest::newRow("seeded list")
            << "/market/list" << 0
            << QJsonValue(QJsonObject{
                   {"list", QJsonArray{QJsonObject{{"title", "种子单"}, {"userid", "0"}}}}})
            << "";
        QTest::newRow("static reply of its file")
            << "/market/rules" << 0 << QJsonValue("每人每天最多发布三单") << "";
        QTest::newRow("module over file") << "/same/path" << 0 << QJsonValue("module") << "";
        QTest::newRow("signed out") << "/market/publish" << -1 << QJsonValue() << "请重新登录";
        QTest::newRow("unknown") << "/market/none" << 1 << QJsonValue() << "未知接口";
    }
    void modulePathsServed() {
        QFETCH(QString, path);
        QFETCH(int, code);
        QFETCH(QJsonValue, data);
        QFETCH(QString, msg);
        Client client;
        const QJsonObject reply = client.get(base(), path);
        QCOMPARE(reply.value("code").toInt(99), code);
        if (!data.isNull()) {
            QCOMPARE(reply.value("data"), data);
        }
        QCOMPARE(reply.value("msg").toString(), msg);
    }

    // Two applications against one service: what one publishes, the other lists; an account
    // one signs up, the other finds registered; neither sees a copy.
    void stateSharedBetweenClients() {
        Client first;
        Client second;
        const QString firstUser = first.signIn(base(), DemoAccounts::kDemoMobile);
        QVERIFY(!firstUser.isEmpty());
        QCOMPARE(first.get(base(), "/market/publish", {{"title", "房贷转单"}}).value("code"), 0);

        const QJsonArray seen =
            second.get(base(), "/market/list").value("data").toObject().value("list").toArray();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(1).toObject().value("title").toString(), QStringLiteral("房贷转单"));
        QCOMPARE(seen.at(1).toObject().value("userid").toString(), firstUser);

        // A new account made by the second application is known to the first.
        const QString newcomer = QStringLiteral("13600136000");
        QCOMPARE(first.get(base(), "/sms2/login", {{"mobile", newcomer}, {"type", "sms"}})
                     .value("data")
                     .toObject()
                     .value("isregister")
                     .toString(),
                 QStringLiteral("1"));
        const QString secondUser = second.signIn(base(), newcomer);
        QVERIFY(!secondUser.isEmpty());
        QVERIFY(secondUser != firstUser);
        QCOMPARE(first.get(base(), "/sms2/login", {{"mobile", newcomer}, {"type", "sms"}})
                     .value("data")
                     .toObject()
                     .value("isregister")
                     .toString(),
                 QStringLiteral("2"));

        // Each application's token is its own; both publish into the one market.
        QCOMPARE(second.get(base(), "/market/publish", {{"title", "车贷转单"}})
                     .value("data")
                     .toObject()
                     .value("count")
                     .toInt(),
                 3);
        QCOMPARE(m_market->items.size(), 3);
        QCOMPARE(m_market->items.at(2).toObject().value("userid").toString(), secondUser);
    }

    // A module's data file missing or unusable stops the load, naming the file (and the module,
    // unless the file is no JSON at all: then it fails as any data file does).
    void badDataFile_data() {
        QTest::addColumn<QByteArray>("content");  // empty: no file
        QTest::addColumn<bool>("namesModule");
        QTest::newRow("missing") << QByteArray() << true;
        QTest::newRow("not JSON") << QByteArray("{\"items\": [") << false;
        QTest::newRow("refused by the module") << QByteArray("{\"items\": {}}") << true;
    }
    void badDataFile() {
        QFETCH(QByteArray, content);
        QFETCH(bool, namesModule);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (!content.isEmpty()) {
            QVERIFY(writeFile(dir.filePath("market.json"), content));
        }
        sandbox::Server server;
        DemoService demo(&server);
        demo.addModule(std::make_unique<MarketModule>());
        QVERIFY(!demo.loadData(dir.path()));
        QCOMPARE(demo.errorString().startsWith(QStringLiteral("market module: ")), namesModule);
        QVERIFY2(demo.errorString().contains(QStringLiteral("market.json")),
                 qPrintable(demo.errorString()));
    }

    // A path two modules name stays with the first (the accounts' sign-in here).
    void firstModuleKeepsItsPath() {
        sandbox::Server server;
        QVERIFY(server.start());
        DemoService demo(&server);
        demo.addModule(std::make_unique<GreedyModule>());
        QVERIFY2(demo.loadData(), qPrintable(demo.errorString()));
        demo.install();
        Client client;
        const QJsonObject reply =
            client.get(server.baseUrl(), "/sms2/login",
                       {{"mobile", DemoAccounts::kDemoMobile}, {"type", "sms"}});
        QCOMPARE(reply.value("code").toInt(99), 0);
        QCOMPARE(reply.value("data").toObject().value("isregister").toString(),
                 QStringLiteral("2"));
    }
};

BROKER_TEST_MAIN(TestDemoModules)
#include "tst_demomodules.moc"
