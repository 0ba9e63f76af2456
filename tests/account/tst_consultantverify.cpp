/*
 * Drives the consultant verification form against the demo service: rows chosen in pickers, photos
 * from a scripted camera, their uploads, then the application and what the form shows after its
 * answer. init() signs a demo user in and pushes a new form for each test, and cleanup() lets go
 * of held uploads before the fixture closes. The tests hold, script or spoil replies by path and
 * compare request counts. A check that nothing more was sent comes after settleRequests(), since a
 * request could otherwise still be on its way.
 */
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "account/AccountScenes.h"
#include "account/ConsultantverifyViewController.h"
#include "account/SignedInConsultant.h"
#include "platform/Camera.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/SceneRegistry.h"
#include "platform/UserDefaults.h"
#include "sandbox/lib/DemoAccounts.h"
#include "support/TestEnvironment.h"
#include "ui/PhotoSlot.h"
#include "ui/TapImageView.h"
#include "ui/ZHPickView.h"
#include "ui/item.h"

using account::ConsultantverifyViewController;
using accounttest::Fixture;
using platform::Camera;
using sandbox::DemoAccounts;

namespace {

const QString kVerify = QStringLiteral("/userbase/consultantverify");
const QString kUpload = QStringLiteral("/upload/static");
// The form reads this again after an application that was refused or whose answer was lost.
const QString kStatus = QStringLiteral("/userbase/getverifystatus");
const QString kUploadFailed = QStringLiteral("上传图片失败，请检查您的网络设置，稍后重试");
const QString kSubmitted = QStringLiteral("恭喜您提交顾问审核成功，请耐心等待审核结果。");

}  // namespace

class TestConsultantVerify : public QObject {
    Q_OBJECT

private:
    // One fixture serves all the tests: its server stays up, while f.setUp() makes the demo
    // service and its data anew.
    Fixture f;
    platform::NavigationController* nav = nullptr;
    // A successful submission pops the form, so this is a QPointer, which turns null when its
    // object is destroyed.
    QPointer<ConsultantverifyViewController> screen;
    QString userId;

    // row is the object name of a row on the form; its right label shows the chosen value.
    QString rowText(const char* row) {
        return screen->findChild<ui::item*>(row)->rightLabel()->text();
    }

    // Opens the row's picker and takes what its wheels show.
    void choose(const char* row) {
        Fixture::tapView(screen->findChild<QWidget*>(row));
        QVERIFY(screen->isPick());
        auto* picker = f.visible<ui::ZHPickView>(QStringLiteral("pickview"));
        // A failed check in a helper returns from the helper only; the calling test goes on with
        // its next line.
        QVERIFY(picker);
        Fixture::tap(picker->doneButton());
        QVERIFY(!screen->isPick());
    }

    // A camera photo into a slot ("cardBtn" or "mingpianBtn").
    void photograph(const char* slotName, QSize size = QSize(640, 480)) {
        const int before = Camera::shotCount();
        // The lambda keeps its own copy of size, since the script can outlast this call. Tests
        // give the two slots different sizes so that their photos can be told apart at the
        // service.
        Camera::setScript(
            [size] { return std::optional<QImage>(Camera::generatedPhoto(1, size)); });
        auto* slot = screen->findChild<ui::PhotoSlot*>(slotName);
        QVERIFY(slot);
        Fixture::tapView(slot->thumbnail(0));
        QCOMPARE(Camera::shotCount(), before + 1);
        // The photo may reach the slot after the tap has returned, so the count is waited for.
        QTRY_COMPARE(slot->count(), 1);
        QVERIFY(!f.visible<QWidget>(QStringLiteral("photoSheet")));  // the camera alone
    }

    // Takes the value each picker opens with. For the institution that is "银行", which several
    // tests expect in the row and in the request.
    void fillRows() {
        choose("jigou");
        choose("city");
        choose("time");
    }

    // Presses the button as a user would. oneSubmissionAtATime() calls comfirInfo() directly
    // instead for its second press, because the window is covered by then.
    void submit() { Fixture::tap(screen->findChild<QPushButton*>("comfirBtn")); }

    // Uploads answered with addresses named after the photo's size, whatever the demo keeps.
    void scriptUploadsBySize() {
        // The size comes from the decoded upload, so a 320 by 240 photo gets an address ending in
        // "320x240.jpg". The address then shows which photo it belongs to, whatever order the
        // uploads arrive in. A request without an "upfile" part is refused with code 1.
        f.server->setHandler(kUpload, [](const sandbox::RecordedRequest& request) {
            for (const sandbox::MultipartPart& part : request.parts) {
                if (part.name == "upfile") {
                    const QImage image = QImage::fromData(part.data);
                    return sandbox::Response::envelope(
                        0, QJsonObject{{"fileurl", QStringLiteral("https://img.test/%1x%2.jpg")
                                                       .arg(image.width())
                                                       .arg(image.height())},
                                       {"thumburl", "https://img.test/t.jpg"}});
                }
            }
            return sandbox::Response::envelope(1, QJsonValue(), "no file");
        });
    }

private Q_SLOTS:
    // init() makes the form by name through SceneRegistry, so the scenes have to be registered
    // before the first test.
    void initTestCase() { account::registerScenes(); }

    void init() {
        f.setUp();
        Camera::reset();
        // This has to follow f.setUp(), which resets the session. The id is kept for looking up
        // the account's state in the demo service.
        userId = accounttest::signIn(f, DemoAccounts::kDemoNewUserMobile);
        auto* root = new platform::ViewController;
        nav = new platform::NavigationController(root);
        QVERIFY(f.root->presentViewController(nav, false));
        // The web pages' bridge opens it by its class name, the profile by its scene name.
        for (const QString& id : {QStringLiteral("consultantverify"),
                                  QStringLiteral("ConsultantverifyViewController")}) {
            // These instances serve only to check the type and title and are destroyed at the end
            // of each pass. The form under test is made after the loop.
            std::unique_ptr<platform::ViewController> made(
                platform::SceneRegistry::instantiate(id));
            QVERIFY(qobject_cast<ConsultantverifyViewController*>(made.get()));
            QCOMPARE(made->title(), QStringLiteral("金融顾问认证"));
        }
        screen = qobject_cast<ConsultantverifyViewController*>(
            platform::SceneRegistry::instantiate("consultantverify"));
        // The stack now holds the root and the form, so a size of 1 later means that the form has
        // closed.
        nav->pushViewController(screen, false);
    }

    void cleanup() {
        Camera::setScript({});
        // Nothing held stays for the next test.
        while (f.server->releaseHeld(kUpload, 0)) {
        }
        // A test that stopped at a failed check may have left holding on, and the server lives on
        // into the next test.
        f.server->holdReplies(kUpload, false);
        f.tearDown();
    }

    // Each check stops the submission before anything is uploaded.
    void checksInOrder_data() {
        // Rows are filled from the front in the order jigou, city, time, so 2 means that only the
        // time is missing.
        QTest::addColumn<int>("rowsFilled");
        // The first slot stays empty in every case. With all rows filled, a photo in the second
        // slot alone must therefore still bring up the card message.
        QTest::addColumn<bool>("secondPhoto");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << 0 << false << "请输入从业机构";
        QTest::newRow("institution") << 1 << false << "请输入从业城市";
        QTest::newRow("and city") << 2 << false << "请输入从业时间";
        QTest::newRow("all rows") << 3 << false << "请补充名片信息";
        QTest::newRow("only the second photo") << 3 << true << "请补充名片信息";
        // The rows are checked before the photos: with both the institution and the first photo
        // missing, the message is about the institution.
        QTest::newRow("nothing but a photo") << 0 << true << "请输入从业机构";
    }

    void checksInOrder() {
        QFETCH(int, rowsFilled);
        QFETCH(bool, secondPhoto);
        QFETCH(QString, message);
        const char* rows[] = {"jigou", "city", "time"};
        for (int i = 0; i < rowsFilled; ++i) {
            choose(rows[i]);
        }
        if (secondPhoto) {
            photograph("mingpianBtn");
        }
        submit();
        QCOMPARE(Fixture::answerAlert(), message);
        // An upload started by the press would have arrived after this, so the zero counts below
        // mean that none was sent.
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kUpload), 0);
        QCOMPARE(f.server->requestCount(kVerify), 0);
        QVERIFY(f.overlaysClear());
    }

    void rowsShowTheChoices() {
        fillRows();
        QCOMPARE(rowText("jigou"), QStringLiteral("银行"));
        // "province  city" from "province##code##city##code"; the city's code is sent.
        const QStringList city = rowText("city").split("  ");
        QCOMPARE(city.size(), 2);
        QVERIFY(!screen->adcode().isEmpty());
        // A date with a 24-hour time.
        QVERIFY(QDateTime::fromString(rowText("time"), "yyyy-MM-dd HH:mm").isValid());
    }

    void cityResults_data() {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("adcode");
        // Split at "##", the result reads province, code, city, code. The row shows parts one and
        // three, "广东省  深圳市", and adcode() gives part four, "440300".
        QTest::newRow("four parts") << "广东省##440000##深圳市##440300"
                                    << "广东省  深圳市"
                                    << "440300";
        // A result without the city's parts is not half used: the province is not shown and its
        // code is not taken.
        QTest::newRow("two parts") << "广东省##440000"
                                   << ""
                                   << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void cityResults() {
        QFETCH(QString, result);
        QFETCH(QString, shown);
        QFETCH(QString, adcode);
        Fixture::tapView(screen->findChild<QWidget*>("city"));
        // Hands the result straight to the form, without a picker, so that results can be tried
        // which the wheels may not offer. The tap before it opens the city's picker, which has to
        // count as closed afterwards even when the result is unusable.
        screen->toobarDonBtnHaveClick(nullptr, result);
        QCOMPARE(rowText("city"), shown);
        QCOMPARE(screen->adcode(), adcode);
        QVERIFY(!screen->isPick());
    }

    void onePhotoSendsOneAddress() {
        fillRows();
        photograph("cardBtn");
        // Read before submitting, because answering the success alert closes the form.
        const QString adcode = screen->adcode();
        submit();
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), kSubmitted);
        QCOMPARE(f.server->requestCount(kUpload), 1);
        QCOMPARE(f.server->requestCount(kVerify), 1);
        const auto sent = f.server->lastRequest(kVerify);
        // The three items are the ones read below, so the time row has to be filled but is not
        // sent among them.
        QCOMPARE(sent.query.queryItems().size(), 3);
        QCOMPARE(sent.queryValue("company"), QStringLiteral("银行"));
        QCOMPARE(sent.queryValue("adcode"), adcode);
        // Two photos are joined by a comma; one photo must not leave a comma with an empty place
        // beside it.
        QVERIFY(!sent.queryValue("cardphoto").contains(','));
        // The address sent has to be one the demo service gave out for the upload, not a local
        // name.
        QVERIFY(f.demo->isStoredFile(sent.queryValue("cardphoto")));
        // The alert's button closes the form; the openers see the review running.
        QTRY_COMPARE(nav->viewControllers().size(), 1);
        // State "2" has to stand in both session copies as well as in the service's own record,
        // since screens may read either copy.
        QCOMPARE(core::Session::shared().profileInfo.value("consultantstatus").toString(), "2");
        QCOMPARE(core::Session::shared().userInfo.value("consultantstatus").toString(), "2");
        QCOMPARE(f.demo->accounts().user(userId).value("consultantstatus").toString(), "2");
        QVERIFY(f.overlaysClear());
    }

    // Makes the uploads finish in the opposite order to the slots and expects the addresses in
    // slot order all the same.
    void twoPhotosInSlotOrder() {
        scriptUploadsBySize();
        // The application is answered by script too, so the result does not depend on what the
        // demo service makes of the scripted addresses.
        f.server->replyEnvelope(kVerify, 0, QJsonObject());
        fillRows();
        photograph("cardBtn", QSize(640, 480));
        photograph("mingpianBtn", QSize(320, 240));
        f.server->holdReplies(kUpload);
        submit();
        // Two held uploads at once show that the second photo does not wait for the first one's
        // answer.
        QTRY_COMPARE(f.server->heldCount(kUpload), 2);
        // The second slot's photo finishes first.
        const QList<sandbox::RecordedRequest> uploads = f.server->requests(kUpload);
        // The order in which the uploads arrived is not taken for granted: the second slot's photo
        // is found by its width of 320.
        int secondIndex = -1;
        for (int i = 0; i < uploads.size(); ++i) {
            for (const sandbox::MultipartPart& part : uploads.at(i).parts) {
                if (part.name == "upfile" && QImage::fromData(part.data).width() == 320) {
                    secondIndex = i;
                }
            }
        }
        QVERIFY(secondIndex >= 0);
        QVERIFY(f.server->releaseHeld(kUpload, secondIndex));
        f.settleRequests();
        // One address has come back and one upload is still held, so the application must not have
        // gone yet.
        QCOMPARE(f.server->requestCount(kVerify), 0);
        // With the other reply released, the one still held is now at index 0, whichever index it
        // had before.
        QVERIFY(f.server->releaseHeld(kUpload, 0));
        QTRY_COMPARE(f.server->requestCount(kVerify), 1);
        QCOMPARE(f.server->lastRequest(kVerify).queryValue("cardphoto"),
                 QStringLiteral("https://img.test/640x480.jpg,https://img.test/320x240.jpg"));
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), kSubmitted);
    }

    // A failed upload sends nothing; the next submission uploads both again and sends once.
    void failedUploadThenResubmission() {
        fillRows();
        photograph("cardBtn", QSize(640, 480));
        photograph("mingpianBtn", QSize(320, 240));
        // Only the 320 wide photo is refused. The other upload succeeds, so the form ends up with
        // one usable address and one failure.
        f.server->setHandler(kUpload, [](const sandbox::RecordedRequest& request) {
            for (const sandbox::MultipartPart& part : request.parts) {
                if (part.name == "upfile" && QImage::fromData(part.data).width() == 320) {
                    return sandbox::Response::envelope(1, QJsonValue(), "too big");
                }
            }
            return sandbox::Response::envelope(
                0, QJsonObject{{"fileurl", "https://img.test/first.jpg"},
                               {"thumburl", "https://img.test/t.jpg"}});
        });
        submit();
        QTRY_VERIFY(Fixture::topAlert());
        f.settleRequests();
        // Comparing the whole list shows that the failed submission raised a single alert, with no
        // second one from the other upload.
        QCOMPARE(Fixture::alertMessages(), QStringList{kUploadFailed});
        QCOMPARE(Fixture::answerAlert(), kUploadFailed);
        QCOMPARE(f.server->requestCount(kUpload), 2);
        QCOMPARE(f.server->requestCount(kVerify), 0);
        QVERIFY(f.overlaysClear());

        // Removing the scripted handler leaves the path without the demo's own answer until
        // install() puts it back.
        f.server->removeHandler(kUpload);
        f.demo->install();
        submit();
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), kSubmitted);
        f.settleRequests();
        // Two uploads from the failed attempt and two from this one make 4: the photo that had
        // gone through is uploaded again.
        QCOMPARE(f.server->requestCount(kUpload), 4);
        QCOMPARE(f.server->requestCount(kVerify), 1);
        const QStringList sent = f.server->lastRequest(kVerify).queryValue("cardphoto").split(',');
        QCOMPARE(sent.size(), 2);
        // The address received during the failed attempt must not be carried over into the new
        // application.
        QVERIFY(!sent.contains("https://img.test/first.jpg"));
    }

    // The application went out and its answer was lost, or it was refused because one is under
    // review already: the alert says so (where to look, or the service's words), the state is
    // read again at once and the button shows it; until that read has ended nothing is uploaded
    // or sent again, and the rows and the photo stay. One application reached the service.
    void filedApplicationShowsTheReview_data() {
        QTest::addColumn<QString>("reply");  // a lost answer, or "" for a refusal
        QTest::addColumn<QString>("alert");
        const QString lost = ConsultantverifyViewController::kLostText;
        QTest::newRow("connection closed") << "drop" << lost;
        QTest::newRow("502") << "502" << lost;
        QTest::newRow("a page, not the envelope") << "html" << lost;
        QTest::newRow("refused: under review") << "" << QString("顾问认证审核中，请耐心等待。");
    }
    void filedApplicationShowsTheReview() {
        QFETCH(QString, reply);
        QFETCH(QString, alert);
        if (reply.isEmpty()) {
            // The account is put under review before the form is sent, so the service itself
            // refuses the application. In the other cases it accepts the application and only the
            // answer is spoiled.
            f.demo->accounts().setConsultantState(userId, "2");
        } else {
            f.spoil(kVerify, reply);
        }
        fillRows();
        photograph("cardBtn");
        // Holding the state read keeps open the time between the alert and the new button state,
        // so that a press in between can be tested.
        f.server->holdReplies(kStatus);
        submit();
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::topAlert()->message(), alert);
        // After a lost answer the user cannot know the outcome, so the text has to name the place
        // to look, "我的认证". The refusal carries the service's own words and is exempt.
        QVERIFY(alert.contains("我的认证") || reply.isEmpty());
        // The alert is still up here, which shows that the state read does not wait for it to be
        // answered.
        QTRY_COMPARE(f.server->heldCount(kStatus), 1);
        QCOMPARE(Fixture::answerAlertWithKey(Qt::Key_Return), alert);

        auto* button = screen->findChild<QPushButton*>("comfirBtn");
        submit();  // before the state is back: nothing goes
        f.settleRequests();
        // Both counts stay at 1, from the first submission: the second press did not even upload
        // the photo.
        QCOMPARE(f.server->requestCount(kUpload), 1);
        QCOMPARE(f.server->requestCount(kVerify), 1);
        QVERIFY(!Fixture::topAlert());
        QCOMPARE(button->text(), QStringLiteral("提交审核"));

        // Holding ends before the release, so a later state read would be answered at once.
        f.server->holdReplies(kStatus, false);
        QVERIFY(f.server->releaseHeld(kStatus));
        QTRY_VERIFY(!button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("待审核"));
        QCOMPARE(button->accessibleName(), QStringLiteral("待审核"));
        // Unlike after a success, the form stays on top and keeps what was entered.
        QCOMPARE(nav->topViewController(), screen.data());
        QCOMPARE(rowText("jigou"), QStringLiteral("银行"));
        QVERIFY(!rowText("city").isEmpty());
        QCOMPARE(screen->findChild<ui::PhotoSlot*>("cardBtn")->count(), 1);
        QCOMPARE(core::Session::shared().profileInfo.value("consultantstatus").toString(), "2");
        QCOMPARE(core::Session::shared().userInfo.value("consultantstatus").toString(), "2");
        QCOMPARE(f.demo->accounts().user(userId).value("consultantstatus").toString(), "2");
        QVERIFY(f.overlaysClear());

        // The button takes no press now.
        f.tapAgain(button);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kUpload), 1);
        QCOMPARE(f.server->requestCount(kVerify), 1);
        QVERIFY(!Fixture::topAlert());
    }

    // Refused for what was sent, with nothing filed: the state read says so and the form stays.
    void refusalWithNothingFiledKeepsTheForm() {
        // The scripted refusal never reaches the demo's accounts, so the state read that follows
        // finds no application under review.
        f.server->replyEnvelope(kVerify, 1, QJsonValue(), "名片照片无效，请重新上传");
        fillRows();
        photograph("cardBtn");
        submit();
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QStringLiteral("名片照片无效，请重新上传"));
        QTRY_COMPARE(f.server->requestCount(kStatus), 1);
        // The count above shows only that the state read has arrived. Settling gives its answer
        // time to reach the form before the button is checked.
        f.settleRequests();
        auto* button = screen->findChild<QPushButton*>("comfirBtn");
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("提交审核"));
        QCOMPARE(rowText("jigou"), QStringLiteral("银行"));
        QVERIFY(f.overlaysClear());
    }

    void oneSubmissionAtATime() {
        fillRows();
        photograph("cardBtn");
        // The held upload keeps the first submission running for as long as the test needs.
        f.server->holdReplies(kUpload);
        submit();
        QTRY_COMPARE(f.server->heldCount(kUpload), 1);
        QVERIFY(!f.overlaysClear());
        screen->comfirInfo();  // a second press while it runs
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kUpload), 1);
        QVERIFY(f.server->releaseHeld(kUpload, 0));
        // Holding is switched off only after the release; the submission then runs on to its alert
        // by itself.
        f.server->holdReplies(kUpload, false);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), kSubmitted);
        QCOMPARE(f.server->requestCount(kVerify), 1);
    }

    void cameraRefused() {
        platform::Permissions::setCamera(platform::Permissions::Status::Denied);
        auto* slot = screen->findChild<ui::PhotoSlot*>("cardBtn");
        Fixture::tapView(slot->thumbnail(0));
        QCOMPARE(Fixture::answerAlert(),
                 QStringLiteral("请在设备的<设置-隐私-相机>中允许访问相机。"));
        QCOMPARE(slot->count(), 0);
        // The camera was reset in init(), so zero means that the refusal came before any picture
        // was taken.
        QCOMPARE(Camera::shotCount(), 0);
    }

    // Another photo for a slot replaces the first.
    void retakeReplaces() {
        photograph("cardBtn", QSize(640, 480));
        auto* slot = screen->findChild<ui::PhotoSlot*>("cardBtn");
        // The new photo is 300 wide against 640 for the first, so the width tells which one the
        // slot holds.
        Camera::setScript([] {
            return std::optional<QImage>(Camera::generatedPhoto(2, {300, 200}));
        });
        Fixture::tapView(slot->thumbnail(0));
        // value(0) gives an empty entry when the list has none, so the wait can keep asking while
        // the photo is being replaced.
        QTRY_COMPARE(slot->images().value(0).photo.image.width(), 300);
        QCOMPARE(slot->count(), 1);
    }

    // The institution typed in the editor comes back through the user default; a new form
    // starts without it.
    void institutionFromTheEditor() {
        QCOMPARE(platform::UserDefaults::standard().stringForKey(
                     ConsultantverifyViewController::kCompanyDefault),
                 QString());
        // Writing the default directly takes the place of the editor. The value comes first, then
        // the key.
        platform::UserDefaults::standard().setObject(
            "某某银行支行", ConsultantverifyViewController::kCompanyDefault);
        auto* other = new platform::ViewController;
        // Covering the form and coming back makes it appear again, as on a return from the editor,
        // and the row then has to show the typed name.
        nav->pushViewController(other, false);
        nav->popViewController(false);
        QCOMPARE(rowText("jigou"), QStringLiteral("某某银行支行"));
    }
};

BROKER_TEST_MAIN(TestConsultantVerify)
#include "tst_consultantverify.moc"
