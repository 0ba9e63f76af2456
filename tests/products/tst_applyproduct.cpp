/*
 * Drives the application form by simulated taps against the demo service and judges it by what
 * reaches the server, which alerts come up and what the order store then holds. Each test starts
 * with open(), which builds a new service, signs in and pushes the form for one product; the test
 * then adds photos and taps submit. A submit runs in a fixed order: the form checks its photo
 * groups, uploads the photos, then sends one application. The tests hold or spoil replies at one
 * of these stages and count the requests per path to see how far the form went. Those counts start
 * at zero because signing in clears the recorded requests.
 */
#include <QJsonArray>
#include <QPushButton>
#include <QScrollArea>

#include "kits/analytics/Analytics.h"
#include "platform/ActionSheet.h"
#include "platform/Camera.h"
#include "products/ApplyProductViewController.h"
#include "products/ProductsTestSupport.h"
#include "sandbox/lib/DemoOrders.h"
#include "support/SandboxFixture.h"
#include "ui/PhotoSection.h"
#include "ui/PhotoSlot.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/TapImageView.h"

using products::ApplyProductViewController;

namespace {
const QString kAdd = QStringLiteral("/order2/add");
const QString kUpload = QStringLiteral("/upload/static");
// Requested by none of these steps: the lost-answer test uses it to show that the form does not
// fetch the order list by itself.
const QString kOrders = QStringLiteral("/order2/list");
}  // namespace

// Qt Test runs the private slots only, so the helpers above them are plain members. A slot ending
// in _data supplies the rows for the slot of the same name, and init() and cleanup() run around
// every row.
class ApplyProductTest : public QObject {
    Q_OBJECT
    productstest::Fixture f;
    // A guarded pointer: it does not keep the form alive, and it turns null if the form is
    // deleted.
    QPointer<ApplyProductViewController> screen;

    // The application for a demo product (its groups replaced when groups is given), as the
    // product detail pushes it, with the consultant signed in.
    void open(const QString& productnum, const QJsonObject& param,
              const std::optional<QJsonArray>& groups = std::nullopt) {
        // setUpProducts() cannot be used here: it assigns addModules itself, with the catalogue
        // alone, and the order store would be missing.
        f.addModules = [](sandbox::DemoService& service) {
            service.addModule(std::make_unique<sandbox::DemoProducts>());
            service.addModule(std::make_unique<sandbox::DemoOrders>());
        };
        f.setUp();
        // The server outlives the tests; an earlier test may have held its uploads.
        f.server->holdReplies(kUpload, false);
        f.window->activateWindow();
        products::registerScenes();
        f.nav = new platform::NavigationController(new platform::ViewController);
        QVERIFY(f.root->presentViewController(f.nav, false));
        f.signIn();
        // The analytics records are shared by the whole process. Clearing them after the sign-in
        // leaves submitEvents() only what this form reports.
        kits::analytics::Analytics::shared().reset();
        QJsonObject record = f.demo->module<sandbox::DemoProducts>()->detail(productnum);
        QVERIFY(!record.isEmpty());
        // No value keeps the catalogue's own groups, while an empty array replaces them with none.
        // The two must stay distinct, since the tests without groups pass QJsonArray().
        if (groups) {
            record.insert(QStringLiteral("imgverify"), *groups);
        }
        platform::ViewController* made = ui::routes::applyProduct(param, record);
        screen = qobject_cast<ApplyProductViewController*>(made);
        QVERIFY(screen);
        screen->setTitle(QStringLiteral("补充资料"));
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen,
                                     ui::ScreenPush::backTitled(QStringLiteral(" "))));
        QTRY_VERIFY(screen->isVisible());
    }

    // Amounts are strings in the form the detail screen sends, where 1万 is 1000000:
    // "60000000.000000" stands for 60万. A null QString for a rate gives the case of a rate left
    // empty.
    static QJsonObject param(const QString& productnum, const QString& money,
                             const QString& cp = QStringLiteral("0.70"),
                             const QString& scp = QStringLiteral("0.60")) {
        return QJsonObject{{"i_money", money},
                           {"i_deadline", "12"},
                           {"cp", cp},
                           {"scp", scp},
                           {"productnum", productnum}};
    }

    // value() gives null for an index past the last group, where at() would assert.
    ui::PhotoSlot* slotAt(int i) const { return screen->photoSection()->photoSlots().value(i); }
    QPushButton* submitButton() const { return screen->findChild<QPushButton*>("comfirBtn"); }

    // Takes a camera photo into the slot's add button.
    void addCameraPhoto(ui::PhotoSlot* slot) {
        // The photos already taken fill thumbnails 0 to before - 1, so thumbnail(before) is the
        // add button. With one photo in the slot, that is thumbnail(1).
        const int before = slot->count();
        f.tapView(slot->thumbnail(before));
        platform::ActionSheet* sheet = nullptr;
        for (platform::ActionSheet* s : platform::ActionSheet::visibleSheets()) {
            if (s->objectName() == QLatin1String("photoSheet")) {
                sheet = s;
            }
        }
        QVERIFY(sheet);
        // The text is checked before the tap, so a change in the order of the sheet's buttons
        // fails here and not later as a missing photo.
        QCOMPARE(sheet->buttonAt(0)->text(), QStringLiteral("拍照"));
        f.tap(sheet->buttonAt(0));
        // The photo arrives after the tap. Waiting for it also gives the next call for this slot
        // the right count to start from.
        QTRY_COMPARE(slot->count(), before + 1);
    }

    void fillEveryGroup() {
        for (ui::PhotoSlot* slot : screen->photoSection()->photoSlots()) {
            addCameraPhoto(slot);
        }
    }

    int submitEvents() const {
        int n = 0;
        for (const auto& r : kits::analytics::Analytics::shared().records()) {
            // The comparison adds 1 when both the kind and the name match, and 0 otherwise.
            n += r.kind == QLatin1String("event") && r.name == QLatin1String("submit_order");
        }
        return n;
    }

private Q_SLOTS:
    void init() { platform::Camera::reset(); }
    void cleanup() { f.tearDown(); }

    // The groups stack from y 10; without any the content is 30 high.
    void groupsLayout_data() {
        QTest::addColumn<QJsonArray>("groups");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("contentHeight");
        // Integer division: 315 / 4 gives 78. The second row then expects 10 + 138 + 10 + 216 + 30
        // = 404, the group with limit 5 being two thumbnails high and the one with limit 1 a
        // single one. The limits come once as a string and once as a number, and both must be
        // read.
        const int k = (375 - 60) / 4;
        QTest::newRow("none") << QJsonArray() << QStringList() << 30;
        QTest::newRow("limits 1 and 5")
            << QJsonArray{QJsonObject{{"key", "a"}, {"title", "身份证"}, {"limit", "1"}},
                          QJsonObject{{"key", "b"}, {"title", "流水"}, {"limit", 5}}}
            << QStringList{"身份证(最多1张)", "流水(最多5张)"}
            << 10 + (k + 60) + 10 + (2 * k + 60) + 30;
    }
    void groupsLayout() {
        QFETCH(QJsonArray, groups);
        QFETCH(QStringList, titles);
        QFETCH(int, contentHeight);
        open("1001", param("1001", "60000000.000000"), groups);
        // Comes before slotAt(0), which would be null if the form had built no groups.
        QCOMPARE(screen->photoSection()->photoSlots().size(), titles.size());
        if (!titles.isEmpty()) {
            QCOMPARE(slotAt(0)->geometry().top(), 10);
        }
        for (const QString& t : titles) {
            QVERIFY2(f.showsText(t), qPrintable(t));
        }
        QCOMPARE(screen->content()->height(), contentHeight);
        QVERIFY(submitButton()->isVisible());
        QVERIFY(screen->scrollArea()->geometry().bottom() < submitButton()->geometry().top());
    }

    // No groups: one tap sends the five values at once, the empty rate as it came.
    void withoutGroupsSendsTheFiveValues() {
        open("1001", param("1001", "60000000.000000", QString()), QJsonArray());
        f.tap(submitButton());
        QTRY_COMPARE(f.server->requestCount(kAdd), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kAdd);
        // Exactly five, so a form without groups adds no image key, not even an empty one.
        QCOMPARE(sent.query.queryItems().size(), 5);
        QCOMPARE(sent.queryValue("i_money"), QString("60000000.000000"));
        QCOMPARE(sent.queryValue("i_deadline"), QString("12"));
        // The empty value compared next would not by itself show that the key was sent at all.
        QVERIFY(sent.query.hasQueryItem("cp"));
        QCOMPARE(sent.queryValue("cp"), QString());
        QCOMPARE(sent.queryValue("scp"), QString("0.60"));
        QCOMPARE(sent.queryValue("productnum"), QString("1001"));
        QCOMPARE(f.server->requestCount(kUpload), 0);
    }

    // The first empty group is named; nothing is uploaded; the event counts every tap.
    void firstEmptyGroupNamed() {
        open("1001", param("1001", "60000000.000000"));
        f.tap(submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QStringLiteral("请补全身份证的照片信息。"));
        // With the first group filled, the same tap must now name the second, which shows that the
        // groups are checked in order.
        addCameraPhoto(slotAt(0));
        f.tap(submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QStringLiteral("请补全房产证的照片信息。"));
        QCOMPARE(submitEvents(), 2);
        QCOMPARE(f.server->requestCount(kUpload), 0);
        QCOMPARE(f.server->requestCount(kAdd), 0);
    }

    // Photos in every group: uploaded, the order made by the service, the alert, and the order
    // lists pushed with "backtop".
    void successLandsOnTheOrders() {
        open("1001", param("1001", "60000000.000000"));
        addCameraPhoto(slotAt(0));
        addCameraPhoto(slotAt(0));
        addCameraPhoto(slotAt(1));
        addCameraPhoto(slotAt(2));
        // Held before the tap, so that the uploads are still under way when the second tap comes.
        f.server->holdReplies(kUpload);
        f.tap(submitButton());
        // Two photos in the first group and one in each of the others make 4 uploads.
        QTRY_COMPARE(f.server->heldCount(kUpload), 4);
        // A second tap while the photos upload sends nothing more.
        f.tapAgain(submitButton());
        QCOMPARE(f.server->requestCount(kUpload), 4);
        // The replies go out last first, so the uploads finish in the reverse of their order. Each
        // address must still end up under its own group's key, joined by commas: 2, 1 and 1 below.
        QVERIFY(f.server->releaseHeld(kUpload, 3));
        QVERIFY(f.server->releaseHeld(kUpload, 2));
        QVERIFY(f.server->releaseHeld(kUpload, 1));
        QVERIFY(f.server->releaseHeld(kUpload, 0));
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), ApplyProductViewController::kSuccessText);
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.server->requestCount(kAdd), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kAdd);
        QCOMPARE(sent.queryValue("img_idnum").split(',').size(), 2);
        QCOMPARE(sent.queryValue("img_house").split(',').size(), 1);
        QCOMPARE(sent.queryValue("img_bank").split(',').size(), 1);

        auto* orders = f.demo->module<sandbox::DemoOrders>();
        QCOMPARE(orders->orderCount(), 1);
        // The user is taken from the recorded request, so the order is looked up under the account
        // that sent it.
        const QString user = f.demo->accounts().signedInUser(sent);
        QCOMPARE(orders->orders(user).size(), 1);
        QCOMPARE(orders->orders(user).first().value("state").toString(),
                 sandbox::DemoOrders::kStateNew);

        platform::ViewController* top = f.nav->topViewController();
        QVERIFY(top != screen);
        QCOMPARE(top->objectName(), ui::routes::orders.className());
        QCOMPARE(top->title(), QStringLiteral("我的订单"));
        QCOMPARE(top->property("flag").toString(), QStringLiteral("backtop"));
    }

    // A refusal (an amount outside the product's range): its message, the overlay gone, the
    // photos kept; the next submit uploads them again.
    void refusalKeepsThePhotos() {
        // The form lets this amount through and only the service refuses it, which is why the
        // photos have gone up by the time the alert shows.
        open("1001", param("1001", "100.000000"));
        fillEveryGroup();
        f.tap(submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), sandbox::DemoOrders::kAmountRefused);
        QTRY_VERIFY(f.overlaysClear());
        const int groups = int(screen->photoSection()->photoSlots().size());
        QCOMPARE(f.server->requestCount(kUpload), groups);
        QCOMPARE(slotAt(0)->count(), 1);
        QCOMPARE(f.nav->topViewController(), screen.data());
        f.tap(submitButton());
        QTRY_COMPARE(f.server->requestCount(kAdd), 2);
        // The addresses of the first attempt are not reused: three groups with one photo each make
        // 3 uploads, then 6.
        QCOMPARE(f.server->requestCount(kUpload), 2 * groups);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), sandbox::DemoOrders::kAmountRefused);
        QCOMPARE(f.demo->module<sandbox::DemoOrders>()->orderCount(), 0);
    }

    // The service made the order and its answer was lost: the application went once, the alert
    // sends the consultant to "我的订单" in place of the success, the form stays with its photos,
    // and a press asks whether to apply again before any photo goes up.
    void lostAnswerPointsToTheOrders() {
        open("1001", param("1001", "60000000.000000"));
        fillEveryGroup();
        // Spoils only the next reply on this path. The service still handles the request, so the
        // order exists although the form hears nothing.
        testsupport::spoilNextReply(*f.server, kAdd, QStringLiteral("drop"));
        f.tap(submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), ApplyProductViewController::kLostText);
        // Gives a repeated request time to show up before the counts below are taken.
        f.settleRequests();
        f.tap(submitButton());
        QTRY_VERIFY(f.topAlert());
        // Kept to compare with the question asked at the next press, which must read the same
        // after a cancel.
        const QString question = f.topAlert()->message();
        QVERIFY(question.endsWith(ui::FormRequest::kConfirmTail));
        QCOMPARE(f.answerAlert(QStringLiteral("取消")), question);
        f.settleRequests();
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kAdd), 1);
        // Still the three of the first submit: cancelling came before any upload.
        QCOMPARE(f.server->requestCount(kUpload), 3);
        QCOMPARE(f.server->requestCount(kOrders), 0);
        QCOMPARE(f.demo->module<sandbox::DemoOrders>()->orderCount(), 1);
        QCOMPARE(f.nav->topViewController(), screen.data());
        QCOMPARE(slotAt(0)->count(), 1);

        f.tap(submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), question);
        // Agreeing sends the application a second time, and this reply arrives as usual, so the
        // success alert follows.
        QTRY_COMPARE(f.server->requestCount(kAdd), 2);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), ApplyProductViewController::kSuccessText);
    }
};

// The Q_OBJECT class is declared in this .cpp, so the file moc makes from it has to be included
// after it.
QTEST_MAIN(ApplyProductTest)
#include "tst_applyproduct.moc"
