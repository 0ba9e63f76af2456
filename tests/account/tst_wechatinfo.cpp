/*
 * Drives the profile form of the sign-in flow through real widgets and checks the outcome on
 * screen, in the session and in the requests recorded by a demo service. Tests reach the form in
 * one of two ways: openCodeMode pushes it directly onto the navigation controller made in init,
 * while the longer walks dismiss that controller and start from the login scene. The helpers work
 * through nav and screen, so a test that takes the second way must point both at its own flow
 * before using them. Server answers arrive asynchronously and are awaited with the QTRY macros,
 * while time-outs and the code countdown run on a virtual clock that tests move by hand.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "account/AccountScenes.h"
#include "account/AccountTestSupport.h"
#include "account/LoginTestViewController.h"
#include "account/LoginViewController.h"
#include "account/RealNameViewController.h"
#include "account/SetUserInfoViewController.h"
#include "account/TestPhoneViewController.h"
#include "account/WeChatInfoViewController.h"
#include "core/PhotoUpload.h"
#include "platform/ActionSheet.h"
#include "platform/BarButtonItem.h"
#include "platform/Camera.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PhotoPicker.h"
#include "platform/PickerWheel.h"
#include "platform/RemoteImageView.h"
#include "platform/SceneRegistry.h"
#include "sandbox/lib/DemoAccounts.h"
#include "support/TestEnvironment.h"
#include "ui/ZHPickView.h"

using account::WeChatInfoViewController;
using accounttest::Fixture;
using kits::share::WeChatAuth;
using platform::Clock;
using platform::Permissions;
using sandbox::DemoAccounts;

// Qt Test runs init and cleanup around every test slot and around each row of its _data slot, so
// rows of one table do not share a form or a navigation stack.
class TestWeChatInfo : public QObject {
    Q_OBJECT

private:
    // One fixture object serves the whole run. Tests compare f.logins and request counts with
    // absolute numbers such as 1, so they rely on setUp and tearDown to start those counts afresh.
    Fixture f;
    // Set by init and replaced by tests that present the login scene; editRealName looks for its
    // editor on top of this controller.
    platform::NavigationController* nav = nullptr;
    // A QPointer turns null by itself when the form is destroyed, which can happen in mid-test
    // when the flow is dismissed or the form is popped. openCodeMode or the test itself fills it,
    // not init.
    QPointer<WeChatInfoViewController> screen;
    // Lives as long as the test object, so the photo written once in initTestCase is there for all
    // tests; the directory is deleted with the object.
    QTemporaryDir album;

    // These accessors look the widget up by object name on every call instead of keeping a
    // pointer, because the form is a new object in each test.
    QLineEdit* nickname() { return f.find<QLineEdit>("nickNameField"); }
    QLabel* sexLabel() { return f.find<QLabel>("sexLabel"); }
    QPushButton* nextStep() { return f.find<QPushButton>("nextStep"); }
    platform::RemoteImageView* avatar() {
        return f.find<platform::RemoteImageView>("showingImage");
    }
    // The sign-in flow is the controller presented on the fixture's root, so nothing presented
    // there means that the whole flow has closed, not just its top screen.
    bool flowDismissed() const { return f.root->presentedViewController() == nullptr; }

    // The service sends a code to the number, as the sign-in screen has it do.
    void sendCode(const QString& mobile) {
        // Set from the success callback. Waiting for it makes sure the service has issued a code
        // before the form is submitted with one.
        bool done = false;
        core::Global::getData("/sms2/login", {{"mobile", mobile}, {"type", "sms"}}, nullptr,
                              [&](const QJsonValue&) { done = true; }, {});
        QTRY_VERIFY(done);
    }

    // The form in code mode for a new number that received the demo code.
    void openCodeMode(const QString& mobile = "13712345678") {
        // The sign-up sends the number and code together, so the service must know the code first.
        // This also leaves one /sms2/login request on the server's count.
        sendCode(mobile);
        auto* form = new WeChatInfoViewController;
        // Mode, number and code are set before the push so that they are in place when the form is
        // shown.
        form->setWeChatLogin(false);
        form->setPhoneNumberStr(mobile);
        form->setCodeNumberStr(DemoAccounts::kDemoCode);
        nav->pushViewController(form, false);
        screen = form;
        QCOMPARE(screen->title(), QString("完善资料"));
        QVERIFY(screen->navigationItem()->hidesBackButton());
    }

    // Goes through the picker as a user would: open from the row, click a wheel entry, confirm.
    // Row and title must agree: row 0 is "男" and is sent as gender "1", row 1 is "女" and is sent
    // as "2".
    void chooseGender(int row, const QString& title) {
        Fixture::tapView(f.find<QWidget>("genderRow"));
        QVERIFY(screen->isPick());
        auto* sheet = f.find<ui::ZHPickView>("pickview");
        QVERIFY(sheet);
        QCOMPARE(f.window->overlays(platform::OverlayKind::Mask).size(), 1);
        QListWidget* wheel = sheet->pickerView()->componentView(0);
        QCOMPARE(wheel->item(row)->text(), title);
        // The click goes to the viewport because visualItemRect gives viewport coordinates and an
        // item view receives its mouse events there.
        QTest::mouseClick(wheel->viewport(), Qt::LeftButton, {},
                          wheel->visualItemRect(wheel->item(row)).center());
        QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
        QCOMPARE(sexLabel()->text(), title);
        QVERIFY(!screen->isPick());
        // Objects released with deleteLater exist until their DeferredDelete event is handled.
        // Delivering those events here lets the following check, and later lookups by name, see no
        // leftover mask or sheet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.window->overlays(platform::OverlayKind::Mask | platform::OverlayKind::Sheet)
                    .isEmpty());
    }

    // Taps the avatar and one of the photo sheet's buttons ("拍照" 0, "从手机相册中选择" 1).
    void openPhotoSheet(int button) {
        Fixture::tapView(avatar());
        auto* sheet = f.find<platform::ActionSheet>("photoSheet");
        QVERIFY(sheet);
        QCOMPARE(sheet->buttonTitleAtIndex(0), QString("拍照"));
        QCOMPARE(sheet->buttonTitleAtIndex(1), QString("从手机相册中选择"));
        // The cancel button is found through the sheet's own index, so this check does not depend
        // on where the sheet places it.
        QCOMPARE(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QString("取消"));
        QTest::mouseClick(sheet->buttonAt(button), Qt::LeftButton);
    }

    // Picks the album's one photo and waits for its upload.
    void pickFromAlbum() {
        // Counted beforehand because a test may upload more than once. The final wait ends when
        // the request reaches the server, not when the form has the answer, so callers wait for
        // imageString separately.
        const int before = f.server->requestCount("/upload/static");
        openPhotoSheet(1);
        auto* picker = f.find<platform::PhotoPicker>("imagePicker");
        QVERIFY(picker);
        QCOMPARE(picker->maxImagesCount(), 1);
        // The picker may list the album after it has opened, and selecting index 0 needs the photo
        // to be there. The exact count of 1 ties this helper to the single file written in
        // initTestCase.
        QTRY_COMPARE(picker->assetCount(), 1);
        picker->toggleSelection(0);
        picker->done();
        QTRY_COMPARE(f.server->requestCount("/upload/static"), before + 1);
    }

    // Opens the editor from a real-name row, types, and submits it.
    void editRealName(platform::ViewController* realName, const char* row, const QString& text) {
        Fixture::tapView(realName->findChild<QWidget*>(row));
        auto* editor = qobject_cast<account::SetUserInfoViewController*>(nav->topViewController());
        QVERIFY(editor);
        Fixture::type(editor->findChild<QLineEdit*>("info"), text);
        Clock::advance(100);
        // Emitting the signal stands in for a tap on the bar button. The stack is compared
        // straight afterwards without waiting, so the editor has to submit and leave within the
        // handler.
        Q_EMIT editor->navigationItem()->rightBarButtonItem()->triggered();
        QCOMPARE(nav->topViewController(), realName);
    }

private Q_SLOTS:
    void initTestCase() {
        // Scenes are registered once, before a test asks the registry for "loginScene".
        account::registerScenes();
        QVERIFY(album.isValid());
        // Exactly one photo goes into the album; a second file would make the asset count in
        // pickFromAlbum fail.
        QVERIFY(platform::Camera::generatedPhoto(1).save(album.filePath("photo.jpg"), "JPEG"));
    }

    void init() {
        f.setUp();
        platform::PhotoPicker::setAlbumDirectory(album.path());
        platform::Camera::reset();
        auto* root = new platform::ViewController;
        // A plain controller plays the sign-in screen under the form. secondTapWhileSigningUp
        // recognises it by this name when the form leads back, so the two must stay the same.
        root->setObjectName("LoginViewController");
        nav = new account::LoginTestViewController(root);
        QVERIFY(f.root->presentViewController(nav, false));
    }

    void cleanup() {
        // The camera script and the album directory are set through static functions and would
        // otherwise carry over into the next test.
        platform::Camera::reset();
        platform::PhotoPicker::setAlbumDirectory(QString());
        f.tearDown();
    }

    // A new number from the sign-in screen through the profile (nickname rules, gender, an
    // album photo) and the real-name step.
    void newNumberSignsUpThroughRealName() {
        // Closes the flow that init presented, because the login scene brings its own navigation
        // controller and takes its place on the root.
        f.root->dismissViewController(false);
        platform::ViewController* scene = platform::SceneRegistry::instantiate("loginScene");
        QVERIFY(f.root->presentViewController(scene, false));
        auto* login = f.find<account::LoginViewController>();
        nav = login->navigationController();
        Fixture::type(f.find<QLineEdit>("phoneNum"), "13712345678");
        Fixture::tap(f.find<QPushButton>("getCodeBtn"));
        // The sign-in screen refuses to go on until a code has been fetched, so the code is typed
        // only after the service has answered.
        QTRY_VERIFY(login->isGetCode());
        Fixture::type(f.find<QLineEdit>("codeNum"), DemoAccounts::kDemoCode);
        Fixture::tap(f.find<QPushButton>("nextBtn"));
        screen = qobject_cast<WeChatInfoViewController*>(nav->topViewController());
        QVERIFY(screen);
        QVERIFY(!screen->weChatLogin());

        // The nickname is asked for before the gender; a blank cannot be typed.
        Fixture::tap(nextStep());
        QCOMPARE(Fixture::answerAlert(), QString("昵称不能为空"));
        Fixture::type(nickname(), "新 顾问");
        QCOMPARE(nickname()->text(), QString("新顾问"));
        Fixture::tap(nextStep());
        QCOMPARE(Fixture::answerAlert(), QString("性别不能为空"));
        QCOMPARE(sexLabel()->text(), QString("请选择"));
        chooseGender(1, "女");
        QCOMPARE(screen->sexKind(), QString("2"));
        // Nobody is signed in yet, but the profile holds the choice.
        QCOMPARE(core::Session::shared().profileInfo.value("gender").toString(), QString("2"));

        pickFromAlbum();
        // The address comes with the upload's reply, later than the request that pickFromAlbum
        // waited for.
        QTRY_VERIFY(!screen->imageString().isEmpty());
        QVERIFY(f.overlaysClear());
        const auto upload = f.server->lastRequest("/upload/static");
        QCOMPARE(upload.parts.size(), 1);
        QCOMPARE(upload.parts[0].name, QByteArray("upfile"));
        QImage sent;
        QVERIFY(sent.loadFromData(upload.parts[0].data, "JPEG"));
        QCOMPARE(sent.width(), sent.height());  // the square the editing frame leaves
        // The form keeps the thumbnail's address, not that of the full picture; the same address
        // is shown, sent with the sign-up and stored in the account.
        QVERIFY(screen->imageString().endsWith("_thumb.jpg"));
        QCOMPARE(avatar()->imageURL().toString(), screen->imageString());

        Fixture::type(f.find<QLineEdit>("inviteCodeField"), "INV01");
        Fixture::tap(nextStep());
        QTRY_COMPARE(f.logins, 1);
        const auto signUp = f.server->lastRequest("/user2/login");
        QCOMPARE(signUp.queryValue("mobile"), QString("13712345678"));
        QCOMPARE(signUp.queryValue("smscode"), DemoAccounts::kDemoCode);
        QCOMPARE(signUp.queryValue("nickname"), QString("新顾问"));
        QCOMPARE(signUp.queryValue("gender"), QString("2"));
        QCOMPARE(signUp.queryValue("regcode"), QString("INV01"));
        QCOMPARE(signUp.queryValue("avatar"), screen->imageString());
        const QString userId = f.demo->accounts().userIdForMobile("13712345678");
        QCOMPARE(f.demo->accounts().user(userId).value("avatar").toString(), screen->imageString());
        // Before the sign-up the profile held only what the form had put there, such as gender
        // "2"; afterwards it must match the signed-in user's record.
        QCOMPARE(core::Session::shared().profileInfo, core::Session::shared().userInfo);

        auto* realName = qobject_cast<account::RealNameViewController*>(nav->topViewController());
        QVERIFY(realName);
        QCOMPARE(realName->title(), QString("实名认证"));
        // The title is optional: value_or("x") makes an unset title fail the comparison, so this
        // passes only if the title was explicitly set to an empty text.
        QCOMPARE(screen->navigationItem()->backBarButtonTitle().value_or("x"), QString());
        QVERIFY(f.overlaysClear());

        editRealName(realName, "name", "张三");
        editRealName(realName, "number", "11010119900307451X");
        Fixture::tap(realName->findChild<QPushButton*>("finishBtn"));
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(f.server->lastRequest("/userbase/realverify").queryValue("realname"),
                 QString("张三"));
        QCOMPARE(Fixture::answerAlert(), QString("恭喜您提交实名审核成功，请耐心等待审核结果。"));
        QVERIFY(flowDismissed());
        QCOMPARE(f.demo->accounts().user(userId).value("realnameverify").toString(), QString("2"));
    }

    // WeChat: a known account signs in at once; an unknown one fills the form in WeChat mode,
    // binds a phone number and is signed in.
    void weChat_data() {
        QTest::addColumn<bool>("known");
        QTest::newRow("known account") << true;
        QTest::newRow("new WeChat user") << false;
    }

    void weChat() {
        QFETCH(bool, known);
        f.root->dismissViewController(false);
        // Both rows run the same script and differ only in identity and token. The bound pair
        // belongs to an account the service already has; the other pair is added below as a WeChat
        // user without a phone number.
        const QString openId = known ? DemoAccounts::kDemoBoundOpenId : QString("oTestWeChat42");
        const QString token = known ? DemoAccounts::kDemoBoundToken : QString("wx-token-42");
        const QString missingAvatar =
            f.server->baseUrl().resolved(QUrl("/files/none.jpg")).toString();
        f.demo->accounts().addWeChatUser("oTestWeChat42", "wx-token-42", "微信#用户(1)",
                                         missingAvatar, "1");
        // The script runs later, on the tap, so it captures its values by copy.
        WeChatAuth::setScript([=] {
            return WeChatAuth::Result{200, {openId, token, "微信#用户(1)", missingAvatar}};
        });
        QVERIFY(f.root->presentViewController(platform::SceneRegistry::instantiate("loginScene"),
                                              false));
        nav = f.find<account::LoginViewController>()->navigationController();
        Fixture::tap(f.find<QPushButton>("weChatLogin"));
        // A known account never sees the form: the flow closes on sign-in and the rest of the test
        // does not apply.
        if (known) {
            QTRY_COMPARE(f.logins, 1);
            QVERIFY(flowDismissed());
            QCOMPARE(core::Session::shared().userInfo.value("phone").toString(),
                     DemoAccounts::kDemoMobile);
            return;
        }

        // The form appears only after the service has answered that the identity is unknown, so
        // the cast is retried until it succeeds and then repeated to store the pointer.
        QTRY_VERIFY(qobject_cast<WeChatInfoViewController*>(nav->topViewController()));
        screen = qobject_cast<WeChatInfoViewController*>(nav->topViewController());
        QVERIFY(screen->weChatLogin());
        QCOMPARE(nickname()->text(), QString("微信用户1"));  // shown without the marks
        QCOMPARE(sexLabel()->text(), QString("男"));
        QCOMPARE(screen->imageString(), missingAvatar);
        QCOMPARE(avatar()->imageURL().toString(), missingAvatar);

        // Unchanged, the WeChat nickname goes on as received; nothing is sent yet.
        Fixture::tap(nextStep());
        auto* bind = qobject_cast<account::TestPhoneViewController*>(nav->topViewController());
        QVERIFY(bind);
        QCOMPARE(bind->title(), QString("验证手机"));
        QCOMPARE(f.server->requestCount("/user2/login"), 0);
        // The form passes on what the later sign-up needs as one object: the profile, the WeChat
        // identity and token, and an empty regcode for the untouched invitation field.
        const QJsonObject handed = bind->thridPaltfromUserInfo();
        QCOMPARE(handed.value("nickname").toString(), QString("微信#用户(1)"));
        QCOMPARE(handed.value("gender").toString(), QString("1"));
        QCOMPARE(handed.value("avatar").toString(), missingAvatar);
        QCOMPARE(handed.value("regcode").toString(), QString(""));
        QCOMPARE(handed.value("openid").toString(), openId);
        QCOMPARE(handed.value("access_token").toString(), token);

        Fixture::type(f.find<QLineEdit>("phoneNum"), "18612345678");
        Fixture::tap(f.find<QPushButton>("getCodeBtn"));
        QTRY_COMPARE(f.server->requestCount("/sms2/login"), 1);
        // The loading overlay takes mouse clicks, so the next input waits until it has gone.
        QTRY_VERIFY(f.overlaysClear());
        Fixture::type(f.find<QLineEdit>("codeNum"), DemoAccounts::kDemoCode);
        Fixture::tap(f.find<QPushButton>("nextStepButton"));
        QTRY_COMPARE(f.logins, 1);
        // Looking the user up by WeChat identity and by phone number must give the same id, which
        // shows that binding joined both to one account.
        const QString userId = f.demo->accounts().userIdForOpenId(openId);
        QVERIFY(!userId.isEmpty());
        QCOMPARE(f.demo->accounts().userIdForMobile("18612345678"), userId);
        QCOMPARE(f.demo->accounts().user(userId).value("nickname").toString(),
                 QString("微信#用户(1)"));
        QVERIFY(core::Session::shared().isLogin);
        auto* realName = qobject_cast<account::RealNameViewController*>(nav->topViewController());
        QVERIFY(realName);
        Q_EMIT realName->navigationItem()->rightBarButtonItem()->triggered();  // 跳过
        QVERIFY(flowDismissed());
    }

    // A failed upload shows its notice and takes nothing: the avatar keeps the address it had
    // (none, or an earlier upload's), and only that goes with the sign-up.
    void uploadFailureStopsTheForm_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("uploadedBefore");
        QTest::newRow("refused") << "refused" << false;
        QTest::newRow("no thumburl") << "noThumb" << false;
        QTest::newRow("time-out") << "stall" << false;
        QTest::newRow("keeps the earlier avatar") << "refused" << true;
    }

    void uploadFailureStopsTheForm() {
        QFETCH(QString, failure);
        QFETCH(bool, uploadedBefore);
        openCodeMode();
        QString earlier;
        if (uploadedBefore) {
            pickFromAlbum();
            QTRY_VERIFY(!screen->imageString().isEmpty());
            earlier = screen->imageString();
        }
        // The server is told to fail only now, so that the earlier upload of the last row still
        // succeeds.
        if (failure == "refused") {
            f.server->replyEnvelope("/upload/static", 1, {}, "上传失败");
        } else if (failure == "noThumb") {
            // The envelope reports success with code 0 but lacks the thumbnail address, which the
            // form must treat like a refusal.
            f.server->replyEnvelope("/upload/static", 0, QJsonObject{{"fileurl", "x.jpg"}});
        } else {
            f.server->replyNever("/upload/static");
        }
        platform::Camera::setScript([] { return platform::Camera::generatedPhoto(7); });
        openPhotoSheet(0);
        // The earlier upload counts too: the last row expects 2 requests, the others 1.
        QTRY_COMPARE(f.server->requestCount("/upload/static"), uploadedBefore ? 2 : 1);
        QCOMPARE(platform::Camera::shotCount(), 1);
        if (failure == "stall") {
            // With no reply the overlay must stay up until the request times out; moving the
            // virtual clock by 10000 ms brings that about without a real wait.
            QVERIFY(!f.overlaysClear());
            Clock::advance(10000);
        }
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), core::PhotoUpload::kFailureText);
        QVERIFY(f.overlaysClear());
        QCOMPARE(screen->imageString(), earlier);
        // Without an earlier address the avatar must show the "add" placeholder, compared as an
        // image; otherwise the address itself is compared.
        if (earlier.isEmpty()) {
            QCOMPARE(avatar()->image(), platform::imageNamed("add").toImage());
        } else {
            QCOMPARE(avatar()->imageURL().toString(), earlier);
        }
        QCOMPARE(f.server->requestCount("/user2/login"), 0);

        // The form must remain usable after the failure, so it is completed and sent. The avatar
        // parameter is then empty in the first three rows and the earlier address in the last.
        Fixture::type(nickname(), "顾问");
        chooseGender(0, "男");
        Fixture::tap(nextStep());
        QTRY_COMPARE(f.logins, 1);
        QCOMPARE(f.server->lastRequest("/user2/login").queryValue("avatar"), earlier);
        QCOMPARE(f.server->lastRequest("/user2/login").queryValue("gender"), QString("1"));
    }

    void permissionRefused_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("camera") << 0 << "请在设备的<设置-隐私-相机>中允许访问相机。";
        QTest::newRow("album") << 1 << "请在设备的<设置-隐私-照片>中允许访问照片。";
    }

    void permissionRefused() {
        QFETCH(int, button);
        QFETCH(QString, message);
        // The two sources get different refusing states, so Denied is covered by the camera row
        // and Restricted by the album row.
        Permissions::setCamera(Permissions::Status::Denied);
        Permissions::setPhotoLibrary(Permissions::Status::Restricted);
        openCodeMode();
        openPhotoSheet(button);
        QCOMPARE(Fixture::answerAlert(), message);
        QVERIFY(!f.find<platform::PhotoPicker>("imagePicker"));
        QCOMPARE(platform::Camera::shotCount(), 0);
        QCOMPARE(f.server->requestCount("/upload/static"), 0);

        // Allowed again, the same choice opens the camera or the album.
        Permissions::reset();
        // An empty optional means that no picture was taken. The shot still counts, which shows
        // that the camera opened, yet nothing may be uploaded.
        platform::Camera::setScript([] { return std::optional<QImage>(); });  // cancelled
        openPhotoSheet(button);
        if (button == 0) {
            QTRY_COMPARE(platform::Camera::shotCount(), 1);
        } else {
            auto* picker = f.find<platform::PhotoPicker>("imagePicker");
            QVERIFY(picker && picker->isVisible());
            f.press(Qt::Key_Escape);  // as 取消
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!f.find<platform::PhotoPicker>("imagePicker"));
        }
        QVERIFY(!Fixture::topAlert());
        QCOMPARE(f.server->requestCount("/upload/static"), 0);
    }

    // While the sign-up runs a second tap sends nothing; one that timed out may have made the
    // account, so the form says so and leads back to the sign-in screen instead of sending the
    // spent code again.
    void secondTapWhileSigningUp() {
        openCodeMode();
        Fixture::type(nickname(), "顾问");
        chooseGender(0, "男");
        // Without a reply the sign-up stays pending, which keeps the overlay up during the second
        // taps.
        f.server->replyNever("/user2/login");
        Fixture::tap(nextStep());
        QTRY_COMPARE(f.server->requestCount("/user2/login"), 1);
        QVERIFY(!f.overlaysClear());
        QTest::mouseClick(nextStep(), Qt::LeftButton);  // the overlay takes the tap
        QTest::keyClick(nextStep(), Qt::Key_Space);     // the keyboard reaches the button
        // A request sent after the taps has arrived: any sign-up they sent would have, too.
        bool answered = false;
        // The flag is set in the failure callback, the last argument: the test expects this path
        // to be answered with an error, and only the arrival of an answer matters.
        core::Global::getData("/sentinel", {}, nullptr, {},
                              [&answered](const QString&) { answered = true; });
        QTRY_VERIFY(answered);
        QCOMPARE(f.server->requestCount("/user2/login"), 1);
        Clock::advance(10000);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), WeChatInfoViewController::kLostText);
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.logins, 0);
        QTRY_COMPARE(nav->topViewController()->objectName(), QString("LoginViewController"));
        QCOMPARE(f.server->requestCount("/user2/login"), 1);
    }

    // The sign-up went out and no readable answer came: the service may have made the account
    // and the code is spent. The alert says so, and the form leads back to the sign-in screen,
    // which asks for a new code as for an expired one; with it the number signs in.
    void aLostSignUpLeadsToSigningInAgain_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("connection closed") << "drop";
        QTest::newRow("502") << "502";
        QTest::newRow("a page, not the envelope") << "html";
    }
    void aLostSignUpLeadsToSigningInAgain() {
        QFETCH(QString, reply);
        const QString mobile = "13900139001";
        f.root->dismissViewController(false);
        QVERIFY(f.root->presentViewController(platform::SceneRegistry::instantiate("loginScene"),
                                              false));
        auto* login = f.find<account::LoginViewController>();
        nav = login->navigationController();
        // Both widgets belong to the sign-in screen, which stays in the stack beneath the form, so
        // the pointers are used again once the form has led back.
        auto* codeField = f.find<QLineEdit>("codeNum");
        auto* codeButton = f.find<QPushButton>("getCodeBtn");
        Fixture::type(f.find<QLineEdit>("phoneNum"), mobile);
        Fixture::tap(codeButton);
        QTRY_VERIFY(login->isGetCode());
        Fixture::type(codeField, DemoAccounts::kDemoCode);
        Fixture::tap(f.find<QPushButton>("nextBtn"));
        screen = qobject_cast<WeChatInfoViewController*>(nav->topViewController());
        QVERIFY(screen);
        Fixture::type(nickname(), "顾问");
        chooseGender(0, "男");

        // Only the answer is spoiled, not the service's work: further down the account exists
        // although f.logins is still 0.
        f.spoil("/user2/login", reply);
        Fixture::tap(nextStep());
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), WeChatInfoViewController::kLostText);
        // Lets outstanding requests finish first, so that a repeated sign-up would show in the
        // count.
        f.settleRequests();
        QCOMPARE(f.server->requestCount("/user2/login"), 1);
        QCOMPARE(f.logins, 0);
        QVERIFY(!f.demo->accounts().userIdForMobile(mobile).isEmpty());  // the service made it
        QTRY_COMPARE(nav->topViewController(), login);
        QVERIFY(f.overlaysClear());
        QCOMPARE(codeField->text(), QString());
        Fixture::type(codeField, DemoAccounts::kDemoCode);  // the spent code is not sent again
        Fixture::tap(f.find<QPushButton>("nextBtn"));
        QCOMPARE(Fixture::answerAlert(), QString("请先获取短信验证码。"));
        QVERIFY(!qobject_cast<WeChatInfoViewController*>(nav->topViewController()));
        f.settleRequests();
        QCOMPARE(f.server->requestCount("/user2/login"), 1);

        // A new code once the countdown has ended: the account is there, the number signs in.
        Clock::advance(60000);
        QVERIFY(codeButton->isEnabled());
        Fixture::tap(codeButton);
        Fixture::answerAlert(QStringLiteral("短信获取"));
        // Two in total: the code fetched at the start and this one.
        QTRY_COMPARE(f.server->requestCount("/sms2/login"), 2);
        // The number now has an account, so the sign-in screen switches to signing in and the next
        // tap does not open the profile form. The code field was filled before the refusal above
        // and is not typed again.
        QTRY_COMPARE(login->nextType(), QString("login"));
        Fixture::tap(f.find<QPushButton>("nextBtn"));
        QTRY_COMPARE(f.logins, 1);
        QCOMPARE(core::Session::shared().userInfo.value("phone").toString(), mobile);
    }

    // A reply that ends the session calls back nothing; once sign-out has taken the overlays
    // away the form can be sent again.
    void sessionEndWhileSigningUp() {
        openCodeMode();
        // Plays the part of sign-out: it counts the event and clears the overlays. The form gets
        // no callback in this case, so the loading overlay has to be removed from here.
        core::Global::setSessionEndedHandler([this] {
            ++f.sessionEnds;
            f.window->removeOverlays(platform::OverlayKind::Loading |
                                     platform::OverlayKind::Blocker | platform::OverlayKind::Mask |
                                     platform::OverlayKind::Sheet);
        });
        Fixture::type(nickname(), "顾问");
        chooseGender(0, "男");
        // Code -1 ends the session, unlike code 1 in the upload test, which reaches the form as an
        // ordinary failure with an alert.
        f.server->replyEnvelope("/user2/login", -1, {}, "登录已过期");
        Fixture::tap(nextStep());
        QTRY_COMPARE(f.sessionEnds, 1);
        QVERIFY(f.overlaysClear());
        QVERIFY(!Fixture::topAlert());
        Fixture::tap(nextStep());
        // A second request proves that the form does not stay locked by the sign-up that was never
        // called back.
        QTRY_COMPARE(f.server->requestCount("/user2/login"), 2);
    }

    // The gender picker closes from the mask without a choice; the invitation field lifts the
    // form while it is edited.
    void pickerMaskAndKeyboard() {
        openCodeMode();
        Fixture::tapView(f.find<QWidget>("genderRow"));
        QVERIFY(screen->isPick());
        // QList::value gives a null pointer for an empty list, so a missing mask fails the next
        // check instead of reading out of range.
        QWidget* mask = f.window->overlays(platform::OverlayKind::Mask).value(0);
        QVERIFY(mask);
        Fixture::tapView(mask);
        QVERIFY(!screen->isPick());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.window->overlays(platform::OverlayKind::Mask | platform::OverlayKind::Sheet)
                    .isEmpty());
        QCOMPARE(sexLabel()->text(), QString("请选择"));
        // The picker writes the gender to the profile only on confirmation, so closing it from the
        // mask must leave the profile empty.
        QVERIFY(core::Session::shared().profileInfo.isEmpty());

        // The resting position is recorded first, so the shift is checked relative to it: 128 up
        // on focus, and back to the same place when a tap on the content ends the editing.
        const int home = screen->y();
        f.find<QLineEdit>("inviteCodeField")->setFocus();
        QCOMPARE(screen->y(), home - 128);
        Fixture::tapView(f.find<QWidget>("scrollContent"), QPoint(10, 500));
        QCOMPARE(screen->y(), home);

        // "关闭" leaves the whole sign-in flow.
        Q_EMIT screen->navigationItem()->leftBarButtonItem()->triggered();
        QVERIFY(flowDismissed());
    }

    // From the keyboard each control is one stop: the nickname and the invitation fields
    // themselves (their rows are none), and the gender row, whose Return opens its picker.
    void eachControlIsOneStop() {
        openCodeMode();
        const QStringList stops = f.tabCycle();
        const qsizetype at = stops.indexOf("nickNameField");
        // The cycle may start at any control, so the nickname's position is looked up and the
        // three names from there must follow one another. Testing at >= 0 first rules out a name
        // that was not found.
        QVERIFY2(at >= 0 && stops.mid(at, 3) ==
                                (QStringList{"nickNameField", "genderRow", "inviteCodeField"}),
                 qPrintable(stops.join(u' ')));
        QVERIFY2(!stops.contains("nicknameRow") && !stops.contains("inviteRow"),
                 qPrintable(stops.join(u' ')));

        QVERIFY(f.tabTo(nickname()));
        f.typeKeys("Lee");
        QCOMPARE(nickname()->text(), QString("Lee"));
        f.press(Qt::Key_Tab);
        QCOMPARE(f.focused(), f.find<QWidget>("genderRow"));
        f.press(Qt::Key_Return);
        QVERIFY(screen->isPick());
    }

    void strippedNickname() {
        // ASCII and full-width marks are treated separately: "/", "<" and ">" stay while their
        // full-width forms go. The blank stays as well, although the nickname field does not let
        // one be typed. By the same rule "微信#用户(1)" is shown as "微信用户1".
        QCOMPARE(WeChatInfoViewController::strippedNickname(
                     "a\"#$%&'()*+-:=@[\\]^_{|}~b ¥•€、「」＂（）／：；＜＞￥c.,!?/<>《》"),
                 QString("ab c.,!?/<>《》"));
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included here,
// after the complete declaration.
BROKER_TEST_MAIN(TestWeChatInfo)
#include "tst_wechatinfo.moc"
