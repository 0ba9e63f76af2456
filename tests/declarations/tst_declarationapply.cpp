/*
 * Exercises the photo form of a loan declaration through its real screen while a sandbox server
 * answers its requests. The tests that need the screen go through open, which sets up the fixture,
 * hands the form its values and pushes it; photos then come in through the camera sheet. A submit
 * runs in stages: a check for empty groups, one upload per photo, then one order request once the
 * uploads have succeeded. The tests steer these stages by holding, refusing or spoiling replies,
 * and judge them by request counts, alerts and the orders made. Held uploads must be released
 * before the fixture is torn down.
 */
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>

#include "core/PhotoUpload.h"
#include "core/Session.h"
#include "declarations/DeclarationApplyViewController.h"
#include "declarations/DeclarationsTestSupport.h"
#include "platform/ActionSheet.h"
#include "platform/AttributedLabel.h"
#include "platform/Camera.h"
#include "platform/PlainLabel.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"
#include "ui/PhotoFormSubmit.h"
#include "ui/PhotoSection.h"
#include "ui/PhotoSlot.h"
#include "ui/ProductHeader.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

using declarations::DeclarationApplyViewController;

namespace {

// These paths are the keys under which the sandbox server counts, holds and answers requests, so
// they must match what the form sends.
const QString kCreate = QStringLiteral("/quick2/createorder");
const QString kUpload = QStringLiteral("/upload/static");
const QString kOrders = QStringLiteral("/order2/list");

// Builds a product as the form receives it. The defaults describe a product shown with its deal
// rate, product_cp; passing isservice "2" makes the form show scp instead, which layout relies on
// for product B.
QJsonObject entry(const char* num, const char* cpname = "银行", const char* productCp = "1.2%",
                  const char* isservice = "0", const char* scp = "0.50") {
    return QJsonObject{{"productnum", num},       {"title", QStringLiteral("产品") + num},
                       {"cpname", cpname},        {"product_cp", productCp},
                       {"isservice", isservice},  {"scp", scp},
                       {"catbigname", "房产抵押"}};
}

}  // namespace

// One fixture member serves all the tests in turn: open sets it up, cleanup takes it down. The
// helpers read screen without a null check, so they are usable only after open has run.
class DeclarationApplyTest : public QObject {
    Q_OBJECT
    declarationstest::Fixture f;
    // A QPointer turns null when the controller is destroyed, so no dangling address is carried
    // from one test into the next.
    QPointer<DeclarationApplyViewController> screen;

    // The places in info matter: amount in 万, term, loan type, big category, small category and
    // rate. With {"60.00", "12月", "2", "fangdi", "", "1.20"} the form sends loantype 2, catbigk
    // fangdi, an empty catsmallk, and 1.20 inside orderinfo.
    void open(const QList<QJsonObject>& products, const QStringList& info,
              const QString& cptype = QStringLiteral("cp"),
              const QJsonArray& groups = sandbox::DemoProducts::photoGroups()) {
        f.setUpDeclarations();
        // Uploads are answered at once unless a test asks for holding after open returns.
        f.server->holdReplies(kUpload, false);
        screen = new DeclarationApplyViewController;
        screen->setProductList(products);
        screen->setDaikuanInfo(info);
        screen->setImgverify(groups);
        screen->setCptype(cptype);
        screen->setTitle(QStringLiteral("上传材料"));
        // The form's values are all set before the push, so the screen is first shown with its
        // full content.
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(screen->isVisible());
    }

    // The catalogue's entry as the product search lists it.
    QJsonObject demoEntry(const QString& num) const { return f.initialCatalogue().detail(num); }

    // value() gives null for a place that doesn't exist, where at() would assert; callers must
    // pass the index of a group handed to open.
    ui::PhotoSlot* slotAt(int i) const { return screen->photoSection()->photoSlots().value(i); }
    QPushButton* submitButton() const { return screen->findChild<QPushButton*>("startBtn"); }

    // Adds one photo the way a user would. The thumbnail at index count is the place after the
    // last photo: with two photos taken, thumbnails 0 and 1 are filled and 2 is tapped. The slot
    // must still be below its limit.
    void addCameraPhoto(ui::PhotoSlot* slot) {
        const int before = slot->count();
        f.tapView(slot->thumbnail(before));
        platform::ActionSheet* sheet = nullptr;
        // Other action sheets may be visible as well, so the photo sheet is picked out by its
        // object name.
        for (platform::ActionSheet* s : platform::ActionSheet::visibleSheets()) {
            if (s->objectName() == QLatin1String("photoSheet")) {
                sheet = s;
            }
        }
        QVERIFY(sheet);
        f.tap(sheet->buttonAt(0));
        // The photo may arrive after the tap has returned, so the count is polled. Waiting here
        // lets the next call read a settled count.
        QTRY_COMPARE(slot->count(), before + 1);
    }

    // The visible texts, with those of the styled labels.
    bool shows(const QString& text) const {
        if (f.showsText(text)) {
            return true;
        }
        // These labels are compared by their whole text, so an expected string must include its
        // spacing, as in "贷款金额  12.50 万" with two blanks.
        for (auto* label : screen->findChildren<platform::AttributedLabel*>()) {
            if (label->isVisible() && label->text() == text) {
                return true;
            }
        }
        return false;
    }

    static QByteArray download(const QString& url) {
        QNetworkAccessManager nam;
        // Declared after nam and therefore destroyed before it. The manager is the reply's parent;
        // were it to go first, it would delete the reply and the pointer would delete it a second
        // time.
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(url))));
        // QTRY_VERIFY leaves its function with a plain return, which a function returning
        // QByteArray can't contain. The lambda gives it a void function to return from.
        [&] { QTRY_VERIFY(reply->isFinished()); }();
        return reply->readAll();
    }

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row as well as each plain test, so no row
    // starts with camera settings left by another.
    void init() { platform::Camera::reset(); }
    void cleanup() {
        // orderinfo never calls open, so after its rows there may be no server to release.
        if (f.server) {
            // Holding is switched off first, so that an upload arriving during the loop isn't held
            // anew; the loop then ends when releaseHeld finds nothing left.
            f.server->holdReplies(kUpload, false);
            while (f.server->releaseHeld(kUpload)) {
            }
        }
        f.tearDown();
    }

    // Each product's item, the last chosen first, each closed by ";".
    void orderinfo_data() {
        // An item reads number, deal rate, fee rate. Mode "cp" puts the rate in the second field
        // and "scp" in the third, with 0 in the other; without a mode both are 0.
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("cptype");
        QTest::addColumn<QString>("expected");
        QTest::newRow("A then B, deal rate") << 2 << "cp"
                                             << "B,1.2,0;A,1.2,0;";
        QTest::newRow("A then B, fee rate") << 2 << "scp"
                                            << "B,0,1.2;A,0,1.2;";
        QTest::newRow("A then B, no mode") << 2 << ""
                                           << "B,0,0;A,0,0;";
        QTest::newRow("A, B, C") << 3 << "cp"
                                 << "C,1.2,0;B,1.2,0;A,1.2,0;";
        QTest::newRow("A alone") << 1 << "scp"
                                 << "A,0,1.2;";
        QTest::newRow("none") << 0 << "cp"
                              << "";
    }
    void orderinfo() {
        QFETCH(int, count);
        QFETCH(QString, cptype);
        QFETCH(QString, expected);
        QList<QJsonObject> products;
        for (const char* num : {"A", "B", "C"}) {
            // Takes the first count products: for 2, A and B are added, and at C the size 2 is no
            // longer below 2.
            if (products.size() < count) {
                products.append(entry(num));
            }
        }
        QCOMPARE(DeclarationApplyViewController::orderInfoFor(products, cptype, "1.2"), expected);
    }

    // One product: its header and summary, groups from 150; several: a row each and the groups
    // from 50 × count + 58; no groups: the content ends 20 under where they would start.
    void layout_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("withGroups");
        QTest::addColumn<int>("groupsTop");
        // Two products start their groups at 50 × 2 + 58 = 158 and three at 208. One product has
        // the taller header block and its own fixed 150.
        QTest::newRow("one") << 1 << true << 150;
        QTest::newRow("two") << 2 << true << 158;
        QTest::newRow("three") << 3 << true << 208;
        QTest::newRow("three, no groups") << 3 << false << 208;
    }
    void layout() {
        QFETCH(int, count);
        QFETCH(bool, withGroups);
        QFETCH(int, groupsTop);
        QList<QJsonObject> products{entry("A", "平安银行", "0.68%"),
                                    entry("B", "微众银行", "1.2%", "2", "0.50"),
                                    entry("C", "招商银行", "0.9%")};
        products = products.mid(0, count);
        open(products, {"12.50", "12月", "2", "fangdi", "fd_yz", "1.20"}, "cp",
             withGroups ? sandbox::DemoProducts::photoGroups() : QJsonArray());
        QCOMPARE(screen->groupsTop(), groupsTop);
        // The side of a square thumbnail on a 375 wide screen, by integer division: 315 / 4 gives
        // 78. A group with one row is then 78 + 60 = 138 high, with a gap of 10 below it.
        const int k = (375 - 60) / 4;
        if (withGroups) {
            QCOMPARE(screen->photoSection()->photoSlots().size(), 3);
            QCOMPARE(slotAt(0)->y(), groupsTop);
            // limits 2, 1 and 5: one, one and two rows of thumbnails
            const int last = groupsTop + (k + 60) + 10 + (k + 60) + 10;
            // For one product the third group starts at 150 + 138 + 10 + 138 + 10 = 446. Its two
            // rows of thumbnails bring the content to 446 + 156 + 90 = 692.
            QCOMPARE(slotAt(2)->y(), last);
            QCOMPARE(screen->content()->height(), last + 2 * k + 90);
        } else {
            QCOMPARE(screen->content()->height(), groupsTop + 20);
        }
        QVERIFY(shows(QStringLiteral("贷款金额  12.50 万")));
        QVERIFY(shows(QStringLiteral("贷款期限  12月")));
        auto* amount = screen->findChild<platform::AttributedLabel*>("oneMoney");
        // The amount is a run of its own, second in the label, so that it alone can carry the
        // accent colour.
        QCOMPARE(amount->runs().at(1).text, QStringLiteral("12.50"));
        QCOMPARE(amount->runs().at(1).color, QColor(0x7B1AD9));
        if (count == 1) {
            QVERIFY(screen->oneProductView() && screen->oneProductView()->isVisible());
            auto* header = screen->findChild<ui::ProductHeader*>();
            QCOMPARE(header->productName()->text(), QStringLiteral("产品A"));
            QCOMPARE(header->type()->text(), QStringLiteral("平安银行"));
            QCOMPARE(header->cp()->text(), QStringLiteral("0.68%"));
        } else {
            // With several products the header for a single one must not exist at all; a hidden
            // one would fail here too.
            QVERIFY(!screen->oneProductView());
            for (int i = 0; i < count; ++i) {
                QWidget* row = screen->findChild<QWidget*>(QStringLiteral("productRow%1").arg(i));
                QVERIFY(row);
                QCOMPARE(row->geometry(), QRect(0, 50 * i, 375, 50));
            }
            // A product priced by a service fee shows its fee rate.
            QVERIFY(shows(QStringLiteral("平安银行 0.68%")));
            // B is the entry with isservice "2": its product_cp of 1.2% is passed over for scp,
            // and the percent sign is added, since "0.50" comes without one.
            QVERIFY(shows(QStringLiteral("微众银行 0.50%")));
            QVERIFY(f.showsText(QStringLiteral("产品B")));
        }
        // The scroll area has to end above the submit button, or the last thumbnails could lie
        // beneath it.
        QVERIFY(screen->findChild<QScrollArea*>("scrollView")->geometry().bottom() <
                submitButton()->geometry().top());
    }

    // Values handed on short of six read as empty, and nothing breaks.
    void shortHandOver() {
        // Only the amount is given. The missing rate leaves an empty second field in "A,,0;",
        // while the third is still the 0 of the "cp" mode.
        open({entry("A")}, {"3"}, "cp", QJsonArray());
        QCOMPARE(screen->orderinfo(), QStringLiteral("A,,0;"));
        const QVariantMap params = screen->fixedParams();
        // The amount is multiplied by 1000000 and written with six decimals, so "3" becomes
        // 3000000.000000. A missing term turns into the number 0, but a missing loan type stays an
        // empty text.
        QCOMPARE(params.value("i_money").toString(), QStringLiteral("3000000.000000"));
        QCOMPARE(params.value("i_deadline").toString(), QStringLiteral("0"));
        QCOMPARE(params.value("loantype").toString(), QString());
        QVERIFY(shows(QStringLiteral("贷款金额  3 万")));
        QVERIFY(shows(QStringLiteral("贷款期限  ")));
    }

    // The first empty group is named; nothing is uploaded; the event counts each tap.
    void firstEmptyGroupNamed() {
        // All three groups are empty at the first tap, yet a single alert names just the first of
        // them.
        open({demoEntry("1001")}, {"60.00", "12月", "2", "fangdi", "fd_yz", "1.20"});
        f.tap(submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QStringLiteral("请补全身份证的照片信息。"));
        // With the first group filled, the check moves on to the second, although the third is
        // empty as well.
        addCameraPhoto(slotAt(0));
        f.tap(submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QStringLiteral("请补全房产证的照片信息。"));
        QCOMPARE(f.events(ui::PhotoFormSubmit::kEvent), 2);
        QCOMPARE(f.server->requestCount(kUpload), 0);
        QCOMPARE(f.server->requestCount(kCreate), 0);
    }

    // The request: the loan's values, "orderinfo" and each group's addresses in slot order,
    // whatever order the uploads finished in; the order made, the alert and the order lists.
    void createsTheOrder() {
        const QJsonObject a = demoEntry("1001");
        const QJsonObject b = demoEntry("1004");
        open({a, b}, {"60.00", "12月", "2", "fangdi", "", "1.20"});
        addCameraPhoto(slotAt(0));
        addCameraPhoto(slotAt(1));
        for (int i = 0; i < 3; ++i) {
            addCameraPhoto(slotAt(2));
        }
        // The JPEG bytes of the bank photos, in slot order, are kept as the reference: they
        // identify each held upload and later each address sent.
        QList<QByteArray> bank;
        for (const ui::PhotoSlot::Image& image : slotAt(2)->images()) {
            bank.append(core::PhotoUpload::jpegData(image.photo.image));
        }
        f.server->holdReplies(kUpload);
        f.tap(submitButton());
        // One, one and three photos make five uploads, all waiting together, so the form doesn't
        // wait for one before starting the next.
        QTRY_COMPARE(f.server->heldCount(kUpload), 5);
        // A second press while the uploads are under way must not start another round.
        f.tapAgain(submitButton());
        QCOMPARE(f.server->requestCount(kUpload), 5);
        // The bank photos finish second, third, first; the others after them.
        QList<int> places;
        for (const sandbox::RecordedRequest& r : f.server->requests(kUpload)) {
            // places runs parallel to the server's held uploads and tells which bank photo each
            // one carries, or -1 for a photo of another group.
            places.append(int(bank.indexOf(r.parts.value(0).data)));
        }
        // If the uploads came in slot order, places is -1, -1, 0, 1, 2. Place 1 is released at
        // index 3, leaving -1, -1, 0, 2; then place 2, again at index 3; then place 0 at index 2.
        // Each release must drop its entry, or the later indexes would point at the wrong upload.
        for (int place : {1, 2, 0}) {
            QVERIFY(f.server->releaseHeld(kUpload, int(places.indexOf(place))));
            places.removeAt(places.indexOf(place));
        }
        // Two uploads are still held, and the order request may not go out before the last of
        // them.
        QCOMPARE(f.server->requestCount(kCreate), 0);
        while (f.server->releaseHeld(kUpload)) {
        }
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), ui::PhotoFormSubmit::kSuccessText);
        QTRY_VERIFY(f.overlaysClear());

        QCOMPARE(f.server->requestCount(kCreate), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kCreate);
        // Six items for the loan and its products, and one for each of the three photo groups.
        QCOMPARE(sent.query.queryItems().size(), 9);
        QCOMPARE(sent.queryValue("i_money"), QStringLiteral("60000000.000000"));
        QCOMPARE(sent.queryValue("i_deadline"), QStringLiteral("12"));
        QCOMPARE(sent.queryValue("loantype"), QStringLiteral("2"));
        QCOMPARE(sent.queryValue("catbigk"), QStringLiteral("fangdi"));
        // An empty value alone wouldn't tell an empty item from a missing one, so the key's
        // presence is checked separately.
        QVERIFY(sent.query.hasQueryItem("catsmallk"));
        QCOMPARE(sent.queryValue("catsmallk"), QString());
        QCOMPARE(sent.queryValue("orderinfo"), QStringLiteral("1004,1.20,0;1001,1.20,0;"));
        QCOMPARE(sent.queryValue("img_idnum").split(',').size(), 1);
        QCOMPARE(sent.queryValue("img_house").split(',').size(), 1);
        const QStringList addresses = sent.queryValue("img_bank").split(',');
        QCOMPARE(addresses.size(), 3);
        // Fetching each address back shows that the list follows the slot's order and not the
        // order in which the uploads finished.
        for (int place = 0; place < 3; ++place) {
            QCOMPARE(download(addresses.at(place)), bank.at(place));
        }

        auto* orders = f.demo->module<sandbox::DemoOrders>();
        // One request with two products makes two orders, one per item of orderinfo.
        QCOMPARE(orders->orderCount(), 2);
        platform::ViewController* top = f.nav->topViewController();
        QCOMPARE(top->objectName(), ui::routes::orders.className());
        QCOMPARE(top->title(), QStringLiteral("我的订单"));
        QCOMPARE(top->property("flag").toString(), QStringLiteral("backtop"));
    }

    // A refused upload: one alert, no order request; the next submit uploads every photo again.
    void failedUploadSendsNothing() {
        open({demoEntry("1001")}, {"60.00", "12月", "2", "fangdi", "fd_yz", "1.20"});
        addCameraPhoto(slotAt(0));
        addCameraPhoto(slotAt(1));
        addCameraPhoto(slotAt(2));
        // This answer stands for all uploads until the handler is removed, so each of the three is
        // refused.
        f.server->replyEnvelope(kUpload, 1, QJsonValue(), QStringLiteral("上传失败"));
        f.tap(submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), core::PhotoUpload::kFailureText);
        QTRY_VERIFY(f.overlaysClear());
        // Three refusals, but no second alert once the first is answered.
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kCreate), 0);
        QCOMPARE(f.server->requestCount(kUpload), 3);
        // Removing the refusing handler leaves the path without the demo's own answer, so the demo
        // is installed again before the next submit.
        f.server->removeHandler(kUpload);
        f.demo->install();
        f.tap(submitButton());
        QTRY_COMPARE(f.server->requestCount(kCreate), 1);
        // Three more uploads on top of the three refused: nothing is reused from the failed round.
        QCOMPARE(f.server->requestCount(kUpload), 6);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), ui::PhotoFormSubmit::kSuccessText);
        QCOMPARE(f.demo->module<sandbox::DemoOrders>()->orderCount(), 1);
    }

    // 12.5 万 goes as twelve and a half million with six decimals; a refusal keeps the photos.
    void refusalKeepsThePhotos() {
        open({demoEntry("1001")}, {"12.50", "12月", "2", "fangdi", "fd_yz", "1.20"});
        addCameraPhoto(slotAt(0));
        addCameraPhoto(slotAt(1));
        addCameraPhoto(slotAt(2));
        f.tap(submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), sandbox::DemoOrders::kAmountRefused);
        QTRY_VERIFY(f.overlaysClear());
        // 12.50 times 1000000 gives 12500000.000000, an amount the demo service refuses.
        QCOMPARE(f.server->lastRequest(kCreate).queryValue("i_money"),
                 QStringLiteral("12500000.000000"));
        QCOMPARE(slotAt(2)->count(), 1);
        QCOMPARE(f.nav->topViewController(), screen.data());
        f.tap(submitButton());
        QTRY_COMPARE(f.server->requestCount(kCreate), 2);
        // After a refused order the next submit uploads the three photos again, although the first
        // round had succeeded.
        QCOMPARE(f.server->requestCount(kUpload), 6);
        QTRY_VERIFY(f.topAlert());
        f.answerAlert();
    }

    // The service made the order and its answer was lost: one request, one order, no success
    // alert but the lost text, the photos kept; until the order lists have been read again a
    // press (a click, the keyboard) sends nothing; then the form takes a press again.
    void lostAnswerPointsToTheOrders_data() {
        QTest::addColumn<QString>("reply");  // what reaches the app after the service acted
        QTest::newRow("502") << "502";
        QTest::newRow("connection closed") << "drop";
        QTest::newRow("a page, not the envelope") << "html";
    }
    void lostAnswerPointsToTheOrders() {
        QFETCH(QString, reply);
        open({demoEntry("1001")}, {"60.00", "12月", "2", "fangdi", "fd_yz", "1.20"});
        addCameraPhoto(slotAt(0));
        addCameraPhoto(slotAt(1));
        addCameraPhoto(slotAt(2));
        // Set up after the photos and before the tap, so that the reply spoiled is the one to this
        // submit's order request.
        testsupport::spoilNextReply(*f.server, kCreate, reply);
        f.tap(submitButton());
        QTRY_VERIFY(f.topAlert());
        // Comparing the whole list also proves that no success or network alert stands beside this
        // one.
        QCOMPARE(f.alertMessages(), QStringList{DeclarationApplyViewController::kLostText});
        QVERIFY(DeclarationApplyViewController::kLostText.contains(QStringLiteral("我的订单")));
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), DeclarationApplyViewController::kLostText);
        f.settleRequests();
        QVERIFY(f.overlaysClear());

        // Nothing here shows whether the order was made: a press asks before any photo goes up,
        // and Return keeps what may already be there.
        const QString question = QStringLiteral("这笔报单可能已经提交，确定仍要继续吗？");
        // Two presses in a row may raise only one question, and the list compared below would show
        // a second.
        f.click(submitButton());
        f.tapAgain(submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{question});
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), question);
        f.settleRequests();
        QVERIFY(!f.topAlert());
        // Still the counts of the first submit: answering with Return sent neither photos nor an
        // order.
        QCOMPARE(f.server->requestCount(kUpload), 3);
        QCOMPARE(f.server->requestCount(kCreate), 1);
        QCOMPARE(f.server->requestCount(kOrders), 0);
        // The order exists at the service even though its answer never arrived, which is why the
        // form can't simply report a failure.
        QCOMPARE(f.demo->module<sandbox::DemoOrders>()->orderCount(), 1);
        QCOMPARE(f.nav->topViewController(), screen.data());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(slotAt(i)->count(), 1);
        }

        // "确定" sends it once more, photos and all.
        f.tap(submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), question);
        QTRY_COMPARE(f.server->requestCount(kCreate), 2);
        QCOMPARE(f.server->requestCount(kUpload), 6);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), ui::PhotoFormSubmit::kSuccessText);
        // The service doesn't recognise a repeat: sending again makes a second order, hence the
        // question beforehand.
        QCOMPARE(f.demo->module<sandbox::DemoOrders>()->orderCount(), 2);
    }

    // The order request never reached the service: the network text, nothing read again.
    void unsentOrderKeepsTheNetworkText() {
        open({demoEntry("1001")}, {"60.00", "12月", "2", "fangdi", "fd_yz", "1.20"});
        addCameraPhoto(slotAt(0));
        addCameraPhoto(slotAt(1));
        addCameraPhoto(slotAt(2));
        // A server is started only to obtain a free port, and its address is kept after it has
        // gone, so connecting there fails at once instead of reaching some other service.
        QUrl nowhere;
        {
            sandbox::Server gone;
            QVERIFY(gone.start());
            nowhere = gone.baseUrl();
        }  // nothing listens on that port any more
        // The network goes away while the photos are on their way up.
        f.server->holdReplies(kUpload);
        f.tap(submitButton());
        // The three uploads must have reached the live server before the address changes;
        // otherwise they would fail themselves and the order request would never be tried.
        QTRY_COMPARE(f.server->heldCount(kUpload), 3);
        core::Session::shared().apiBaseURL = nowhere;
        while (f.server->releaseHeld(kUpload)) {
        }
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), core::kNetworkErrorText);
        QTRY_VERIFY(f.overlaysClear());
        // The session is shared by the whole process, so the address is put back. It also has to
        // precede settleRequests, so that a late request would reach the live server and show in
        // the counts below.
        core::Session::shared().apiBaseURL = f.server->baseUrl();
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kCreate), 0);
        QCOMPARE(f.server->requestCount(kOrders), 0);
        QCOMPARE(slotAt(2)->count(), 1);
    }
};

// The .moc file is included after this because a Q_OBJECT class defined in a .cpp needs its
// generated code in the same translation unit.
BROKER_TEST_MAIN(DeclarationApplyTest)
#include "tst_declarationapply.moc"
