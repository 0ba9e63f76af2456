/*
 * Drives the consultant's profile screen against a scripted server: loading, how each row shows
 * its value, saving gender, birthday and avatar, and which rows lead on to other screens. A test
 * first scripts a reply where it needs its own, then pushes the screen and waits for the load,
 * then taps rows and compares the labels, the recorded requests and the shared session. Where no
 * reply is scripted, the demo account's data answers. The session, camera and album folder are
 * global state, so they are set before each test and the camera and album are put back after it.
 */
#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "account/MyTabTestSupport.h"
#include "account/UserInfoViewController.h"
#include "core/PhotoUpload.h"
#include "core/RCDataBaseManager.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Camera.h"
#include "platform/DatePicker.h"
#include "platform/Permissions.h"
#include "platform/PhotoPicker.h"
#include "platform/PhotoScale.h"
#include "platform/PickerWheel.h"
#include "platform/PlainLabel.h"
#include "platform/Window.h"
#include "support/LayoutCheck.h"
#include "ui/PlaceholderScreen.h"
#include "ui/ScreenPush.h"
#include "ui/ZHPickView.h"
#include "ui/item.h"

using account::UserInfoViewController;
using accounttest::Fixture;
using platform::Clock;
using platform::Permissions;
using sandbox::DemoAccounts;

// QTest calls init() before and cleanup() after each test row, so every data row starts with a
// fresh sign-in and an empty profile. The helpers above the slots use QVERIFY, which on failure
// leaves only the helper; the calling test runs on.
class TestUserInfo : public QObject {
    Q_OBJECT

private:
    mytabtest::Harness h;
    // Points at the screen pushed last: open() replaces it, so after a pop it must not be used
    // until open() has run again.
    UserInfoViewController* screen = nullptr;
    // Holds the one photo that the album tests pick; the folder lives as long as the test object,
    // across all tests.
    QTemporaryDir album;

    // Pushes a new profile screen on whatever is on top and waits until it is the top one. It
    // doesn't wait for the load, so tests of a failing load can use it directly.
    void open() {
        screen = new UserInfoViewController;
        screen->setTitle("基本资料");
        QVERIFY(ui::ScreenPush::push(h.nav->topViewController(), screen));
        QTRY_COMPARE(h.nav->topViewController(), static_cast<platform::ViewController*>(screen));
    }

    // Opens the profile and waits for its load.
    void openLoaded() {
        // Both waits are needed: the flag says the profile has arrived, and the overlay check says
        // nothing still covers the rows that the test is about to tap.
        open();
        QTRY_VERIFY(core::Session::shared().isUserInfoLoaded);
        QTRY_VERIFY(h.f.overlaysClear());
    }

    // Rows with an arrow show their value in a different label from rows without one, so a test
    // must pick the helper that fits the row. Tags run from 11 to 19.
    QString arrowText(int tag) const { return screen->row(tag)->rightLabel()->text(); }
    QString plainText(int tag) const { return screen->row(tag)->noArrowRightLabel()->text(); }

    // A complete profile in which numbers and states are strings, as the tests expect them on the
    // wire. Tests overwrite single keys, so a row's text can be traced to the one value changed.
    // The key "brithday" is spelled this way in the requests too.
    static QJsonObject baseProfile() {
        return QJsonObject{{"nickname", "张三"},
                           {"gender", "1"},
                           {"brithday", "1990-03-07"},
                           {"phone", "13812345678"},
                           {"realname", "张三"},
                           {"realnameverify", "4"},
                           {"consultantstatus", "1"},
                           {"starnum", "1"},
                           {"regcode", "R1"},
                           {"avatar", ""},
                           {"rongyun", QJsonObject{{"token", "t"}}}};
    }

    // Must run before the screen is opened, since the load happens then. Code 0 marks success, and
    // the profile has to sit under "userinfo" for the load to count.
    void scriptProfile(const QJsonObject& profile) {
        h.f.server->replyEnvelope("/userbase/getuserinfo", 0, QJsonObject{{"userinfo", profile}});
    }

    // Picks a gender through the real picker: wheel row 0 is saved as "1" (男) and row 1 as "2"
    // (女). isPick() must be true right after the tap, and the caller checks when it falls back to
    // false.
    void choose(int wheelRow) {
        Fixture::tapView(screen->row(13));
        QVERIFY(screen->isPick());
        auto* sheet = h.f.find<ui::ZHPickView>("pickview");
        QVERIFY(sheet);
        QListWidget* wheel = sheet->pickerView()->componentView(0);
        // The click goes to the viewport because a list's item rectangles are in viewport
        // coordinates.
        QTest::mouseClick(wheel->viewport(), Qt::LeftButton, {},
                          wheel->visualItemRect(wheel->item(wheelRow)).center());
        QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    }

    // Sets the date on the picker directly and confirms with the done button. The pick type is
    // checked because gender and birthday share the same kind of picker sheet.
    void chooseDate(const QDate& date) {
        Fixture::tapView(screen->row(14));
        QVERIFY(screen->isPick());
        QCOMPARE(screen->pickType(), QString("age"));
        auto* sheet = h.f.find<ui::ZHPickView>("pickview");
        QVERIFY(sheet && sheet->datePicker());
        // The time of 21:30 is there to be dropped: the save is expected to carry the date alone,
        // such as 1992-11-05.
        sheet->datePicker()->setDate(QDateTime(date, QTime(21, 30)));
        QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    }

    // Taps the avatar and then a button of the sheet by index: 0 takes a photo, 1 opens the album.
    // The titles are compared first so that a changed button order fails here and not later in an
    // unrelated check.
    void openPhotoSheet(int button) {
        Fixture::tapView(h.f.find<QWidget>("showimg"));
        auto* sheet = h.f.find<platform::ActionSheet>("photoSheet");
        QVERIFY(sheet);
        QCOMPARE(sheet->buttonTitleAtIndex(0), QString("拍照"));
        QCOMPARE(sheet->buttonTitleAtIndex(1), QString("从手机相册中选择"));
        QCOMPARE(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QString("取消"));
        QTest::mouseClick(sheet->buttonAt(button), Qt::LeftButton);
    }

private Q_SLOTS:
    // The scenes are registered once, before any test pushes a screen. The album photo is written
    // once as well, since the tests only read it.
    void initTestCase() {
        account::registerScenes();
        QVERIFY(album.isValid());
        QVERIFY(platform::Camera::generatedPhoto(1).save(album.filePath("photo.jpg"), "JPEG"));
    }

    void init() {
        // The harness comes first because signing in needs what it sets up. The profile is emptied
        // last, after the sign-in.
        h.setUp(false);
        platform::PhotoPicker::setAlbumDirectory(album.path());
        platform::Camera::reset();
        h.signIn(DemoAccounts::kDemoMobile);
        // The profile screen loads while no profile is known.
        core::Session::shared().profileInfo = QJsonObject();
    }

    // The camera script and album folder are set through static calls and would otherwise carry
    // over into the next test.
    void cleanup() {
        platform::Camera::reset();
        platform::PhotoPicker::setAlbumDirectory(QString());
        h.tearDown();
    }

    // Each row changes one key of the base profile and names the row tag, whether that row has an
    // arrow, and the text expected there.
    void rows_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("arrow");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no legal name") << "realname"
                                       << "" << 11 << false << "未实名认证";
        QTest::newRow("legal name") << "realname"
                                    << "李四" << 11 << false << "李四";
        QTest::newRow("nickname") << "nickname"
                                  << "小李" << 12 << true << "小李";
        // "3" leaves the field blank, while the unlisted value "9" further down shows 女 just as
        // "2" does, so a code outside the known ones is not treated as unset.
        QTest::newRow("gender unset") << "gender"
                                      << "3" << 13 << true << "";
        QTest::newRow("male") << "gender"
                              << "1" << 13 << true << "男";
        QTest::newRow("female") << "gender"
                                << "2" << 13 << true << "女";
        QTest::newRow("other gender") << "gender"
                                      << "9" << 13 << true << "女";
        QTest::newRow("birthday") << "brithday"
                                  << "1988-12-01" << 14 << true << "1988-12-01";
        // The first three and last four digits stay and the middle is starred: 13812345678 becomes
        // 138****5678. The five digits of the next case are too few for that and are shown whole.
        QTest::newRow("phone") << "phone"
                               << "13812345678" << 15 << false << "138****5678";
        QTest::newRow("short phone") << "phone"
                                     << "12345" << 15 << false << "12345";
        QTest::newRow("real name rejected") << "realnameverify"
                                            << "3" << 16 << true << "审核失败";
        QTest::newRow("real name not submitted") << "realnameverify"
                                                 << "1" << 16 << true << "";
        QTest::newRow("consultant under review") << "consultantstatus"
                                                 << "2" << 17 << true << "待审核";
        QTest::newRow("consultant verified") << "consultantstatus"
                                             << "4" << 17 << true << "通过审核";
        // The star number maps to a card name: 3 gives 金卡顾问, 6 gives 普卡顾问 and 10 gives 钻石卡顾问. A
        // higher number is therefore not simply a higher card of one rising list.
        QTest::newRow("level 10") << "starnum"
                                  << "10" << 18 << false << "钻石卡顾问";
        QTest::newRow("level 6") << "starnum"
                                 << "6" << 18 << false << "普卡顾问";
        QTest::newRow("level 3") << "starnum"
                                 << "3" << 18 << false << "金卡顾问";
        QTest::newRow("invitation code") << "regcode"
                                         << "R88" << 19 << false << "R88";
    }

    // Loads a profile with the one changed value and reads the label that fits the row. It also
    // checks that the load asked for the signed-in user's id.
    void rows() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, tag);
        QFETCH(bool, arrow);
        QFETCH(QString, shown);
        QJsonObject profile = baseProfile();
        profile.insert(key, value);
        scriptProfile(profile);
        openLoaded();
        QCOMPARE(arrow ? arrowText(tag) : plainText(tag), shown);
        QCOMPARE(h.f.server->lastRequest("/userbase/getuserinfo").queryValue("userid"),
                 core::Session::shared().userId());
    }

    // The consultant's own texts hostile (legal name, nickname, invitation code: long,
    // unbroken, mixed scripts, marks of direction, empty): each right-hand value is drawn from
    // its start and cut with "…", never only its tail; the layout check finds nothing.
    void hostileTextsLayOut_data() { testsupport::layoutcheck::addHostileTextRows(); }
    void hostileTextsLayOut() {
        QFETCH(QString, text);
        QJsonObject profile = baseProfile();
        for (const char* key : {"realname", "nickname", "regcode"}) {
            profile.insert(QLatin1String(key), text);
        }
        scriptProfile(profile);
        openLoaded();
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
        // These are the rows of the three texts replaced above. The label is chosen by hasArrow()
        // because 12 has an arrow and 19 has none, and the tag is the failure message so that a
        // bad row can be told from the others.
        for (const int tag : {11, 12, 19}) {
            const ui::item* row = screen->row(tag);
            QVERIFY2(mytabtest::drawnFromItsStart(row->hasArrow() ? row->rightLabel()
                                                                  : row->noArrowRightLabel()),
                     qPrintable(QString::number(tag)));
        }
    }

    // The load merges the profile into the session; leaving and coming back loads nothing.
    void loadsOnce() {
        // Uses the demo data, since nothing is scripted. The three checks that follow read
        // different stores: the profile, the merged user info and the saved defaults, which all
        // have to be filled by the one load.
        openLoaded();
        const core::Session& session = core::Session::shared();
        QCOMPARE(session.profileInfo.value("nickname").toString(), QString("演示顾问"));
        QCOMPARE(session.userInfo.value("starnum").toString(), QString("3"));
        QCOMPARE(core::SessionDefaults::userInfo().value("consultantstatus").toString(),
                 QString("4"));
        // The first screen still reads 未审核 after its load; the one opened afterwards, with the
        // session already filled, reads 通过审核.
        QCOMPARE(screen->findChild<QLabel*>("realTxt")->text(), QString("未审核"));
        h.nav->popViewController(false);
        open();
        QCOMPARE(screen->findChild<QLabel*>("realTxt")->text(), QString("通过审核"));
        QCOMPARE(plainText(18), QString("金卡顾问"));
        // Even without a profile, a loaded session asks nothing more.
        h.nav->popViewController(false);
        // Emptying the profile leaves isUserInfoLoaded set, and it is this flag that holds back a
        // second request.
        core::Session::shared().profileInfo = QJsonObject();
        open();
        // Lets outstanding requests finish before counting, so that a late one would push the
        // count above 1.
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount("/userbase/getuserinfo"), 1);
    }

    // A reply without "userinfo" is a failed load: alert, and the next appearance tries again.
    void replyWithoutProfile() {
        // The envelope's code is 0, so the request itself succeeds; only the missing key makes the
        // load fail and leaves isUserInfoLoaded false.
        h.f.server->replyEnvelope("/userbase/getuserinfo", 0, QJsonObject{{"other", 1}});
        open();
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), core::kNetworkErrorText);
        QVERIFY(!core::Session::shared().isUserInfoLoaded);
        // Takes the scripted reply away and lets the demo answer again, so that the second
        // appearance can succeed. The two requests counted at the end are the failed load and this
        // retry.
        h.f.server->removeHandler("/userbase/getuserinfo");
        h.f.demo->install();
        h.nav->popViewController(false);
        open();
        QTRY_VERIFY(core::Session::shared().isUserInfoLoaded);
        QCOMPARE(h.f.server->requestCount("/userbase/getuserinfo"), 2);
    }

    // Saves send exactly one field; the same value sends nothing; a failure closes the picker.
    void genderSaves() {
        openLoaded();  // the demo consultant is male
        // Row 0 is male, the value already held. The picker has to be closed at once, without
        // waiting, because there is no reply to wait for.
        choose(0);
        QVERIFY(!screen->isPick());
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount("/userbase/attsaveinfo"), 0);

        choose(1);
        // Here a request is under way, so the check waits for the picker to close after the reply.
        QTRY_VERIFY(!screen->isPick());
        const sandbox::RecordedRequest save = h.f.server->lastRequest("/userbase/attsaveinfo");
        // A single query item shows that the rest of the profile is not sent along with the
        // changed field.
        QCOMPARE(save.query.queryItems().size(), 1);
        QCOMPARE(save.queryValue("gender"), QString("2"));
        QCOMPARE(arrowText(13), QString("女"));
        QCOMPARE(core::Session::shared().profileInfo.value("gender").toString(), QString("2"));
        QVERIFY(h.f.overlaysClear());

        // Code 1 makes the save fail and its message is what the alert must show. The value goes
        // from female back to male, so it differs from the held one and a request really is sent.
        h.f.server->replyEnvelope("/userbase/attsaveinfo", 1, QJsonValue(), "保存失败");
        choose(0);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("保存失败"));
        QVERIFY(!screen->isPick());
        // Label and session must both keep 女 and "2": a new value is taken over only once the
        // server has accepted it.
        QCOMPARE(arrowText(13), QString("女"));
        QCOMPARE(core::Session::shared().profileInfo.value("gender").toString(), QString("2"));
        QVERIFY(h.f.overlaysClear());
    }

    void birthdaySaves() {
        openLoaded();  // born 1990-03-07
        // The date already held sends nothing, although the picker is given a time of day with it.
        chooseDate(QDate(1990, 3, 7));
        QVERIFY(!screen->isPick());
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount("/userbase/attsaveinfo"), 0);

        // A different day is saved as yyyy-MM-dd, and the same string then appears in the row and
        // in the session's profile.
        chooseDate(QDate(1992, 11, 5));
        QTRY_VERIFY(!screen->isPick());
        const sandbox::RecordedRequest save = h.f.server->lastRequest("/userbase/attsaveinfo");
        QCOMPARE(save.query.queryItems().size(), 1);
        QCOMPARE(save.queryValue("brithday"), QString("1992-11-05"));
        QCOMPARE(arrowText(14), QString("1992-11-05"));
        QCOMPARE(core::Session::shared().profileInfo.value("brithday").toString(),
                 QString("1992-11-05"));
    }

    void avatar_data() {
        QTest::addColumn<int>("source");  // 0 camera, 1 album
        QTest::newRow("camera") << 0;
        QTest::newRow("album") << 1;
    }

    // Follows a new avatar from either source through upload and save to every place that keeps
    // its address. Both sources must end in the same result, so the checks after the branch are
    // shared.
    void avatar() {
        QFETCH(int, source);
        openLoaded();
        // Set in both cases, but only the camera case draws on it; the album case takes the file
        // written in initTestCase().
        platform::Camera::setScript([] { return platform::Camera::generatedPhoto(7); });
        openPhotoSheet(source);
        if (source == 1) {
            auto* picker = h.f.find<platform::PhotoPicker>("imagePicker");
            QVERIFY(picker);
            // The picker fills its list after it opens, so index 0 may be selected only once the
            // photo has been counted.
            QTRY_COMPARE(picker->assetCount(), 1);
            picker->toggleSelection(0);
            picker->done();
        }
        QTRY_COMPARE(h.f.server->requestCount("/userbase/attsaveinfo"), 1);
        QTRY_VERIFY(h.f.overlaysClear());
        const sandbox::RecordedRequest save = h.f.server->lastRequest("/userbase/attsaveinfo");
        QCOMPARE(save.query.queryItems().size(), 1);
        const QString address = save.queryValue("avatar");
        // The address saved is that of the thumbnail, recognised by "_thumb" in its name.
        QVERIFY(address.contains("_thumb"));
        const core::Session& session = core::Session::shared();
        // The session is updated after the save's reply, hence the wait. Once user info holds the
        // address, the profile and the defaults are expected to hold it too.
        QTRY_COMPARE(session.userInfo.value("avatar").toString(), address);
        QCOMPARE(session.profileInfo.value("avatar").toString(), address);
        QCOMPARE(core::SessionDefaults::userInfo().value("avatar").toString(), address);
        // The chat user store keeps its own name and portrait for the user. It must get the new
        // address without losing the name.
        const std::optional<kits::im::RCUserInfo> stored =
            core::RCDataBaseManager::shareInstance().getUserByUserId(session.userId());
        QVERIFY(stored);
        QCOMPARE(stored->portraitUri, address);
        QCOMPARE(stored->name, QString("演示顾问"));
    }

    void avatarPermissions_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("camera") << 0 << "请在设备的<设置-隐私-相机>中允许访问相机。";
        QTest::newRow("album") << 1 << "请在设备的<设置-隐私-照片>中允许访问照片。";
    }

    void avatarPermissions() {
        QFETCH(int, source);
        QFETCH(QString, message);
        openLoaded();
        // Each source gets a different refusing status, Denied for the camera and Restricted for
        // the photo library, so the two rows cover both. The refusal must come before a picker
        // opens or a shot is taken.
        Permissions::setCamera(Permissions::Status::Denied);
        Permissions::setPhotoLibrary(Permissions::Status::Restricted);
        openPhotoSheet(source);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), message);
        QVERIFY(!h.f.find<platform::PhotoPicker>("imagePicker"));
        QCOMPARE(platform::Camera::shotCount(), 0);
        Permissions::reset();
    }

    // A photo cut short (the first 200 KB of a large one) decodes with an error: it is refused
    // with the notice a file that is no photo gets, and nothing is uploaded or saved.
    void anAvatarCutShortIsRefused() {
        QTemporaryDir cutAlbum;
        QVERIFY(cutAlbum.isValid());
        // The changing pattern compresses badly, which keeps the JPEG above 200 KB. The size is
        // checked below, because a smaller file would not be cut at all and the test would prove
        // nothing.
        QImage large(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < large.height(); ++y) {
            for (int x = 0; x < large.width(); ++x) {
                large.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
            }
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(large.save(&buffer, "JPEG", 90));
        QVERIFY(jpeg.size() > 200 * 1024);
        QFile cut(cutAlbum.filePath("cut.jpg"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Keeps the first 204800 bytes. The header is intact, so the file still looks like a photo
        // and is listed by the picker; the fault shows only on decoding.
        cut.write(jpeg.left(200 * 1024));
        cut.close();
        // Replaces the folder set in init(), so that the cut file is the only asset; cleanup()
        // clears the setting again.
        platform::PhotoPicker::setAlbumDirectory(cutAlbum.path());
        openLoaded();
        openPhotoSheet(1);
        auto* picker = h.f.find<platform::PhotoPicker>("imagePicker");
        QVERIFY(picker);
        QTRY_COMPARE(picker->assetCount(), 1);
        picker->toggleSelection(0);
        picker->done();
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), platform::PhotoScale::unreadableText());
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount("/upload/static"), 0);
        QCOMPARE(h.f.server->requestCount("/userbase/attsaveinfo"), 0);
        QCOMPARE(core::Session::shared().userInfo.value("avatar").toString(), QString());
    }

    // The upload fails: one alert, nothing saved, the session keeps the old avatar.
    void avatarUploadFails() {
        openLoaded();
        // The upload answers with code 1, so the flow stops before the save. The alert is compared
        // with PhotoUpload's own constant and not with the text in this reply.
        h.f.server->replyEnvelope("/upload/static", 1, QJsonValue(), "上传失败");
        platform::Camera::setScript([] { return platform::Camera::generatedPhoto(7); });
        openPhotoSheet(0);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), core::PhotoUpload::kFailureText);
        QVERIFY(h.f.overlaysClear());
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount("/userbase/attsaveinfo"), 0);
        QCOMPARE(core::Session::shared().userInfo.value("avatar").toString(), QString());
    }

    // An empty message means that no alert is expected; the gate then tells "4" from an unknown
    // state such as "7".
    void consultantGate_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("not submitted") << "1"
                                       << "请先实名认证。";
        QTest::newRow("under review") << "2"
                                      << "实名认证审核中，请耐心等待。";
        QTest::newRow("rejected") << "3"
                                  << "实名认证失败，请重新提交审核。";
        QTest::newRow("verified") << "4"
                                  << "";
        QTest::newRow("unknown") << "7"
                                 << "";
    }

    // Taps the consultant row under each real-name state. States 1 to 3 alert and stay, "4" opens
    // the consultant verification, and an unknown state does nothing.
    void consultantGate() {
        QFETCH(QString, state);
        QFETCH(QString, message);
        QJsonObject profile = baseProfile();
        profile.insert("realnameverify", state);
        profile.insert("consultantstatus", "2");  // the consultant state takes no part
        scriptProfile(profile);
        openLoaded();
        Fixture::tapView(screen->row(17));
        if (!message.isEmpty()) {
            QCOMPARE(Fixture::answerAlert(), message);
            QCOMPARE(h.nav->topViewController(), static_cast<platform::ViewController*>(screen));
        } else if (state == "4") {
            QCOMPARE(h.nav->topViewController()->objectName(),
                     QString("ConsultantverifyViewController"));
            QCOMPARE(h.nav->topViewController()->title(), QString("金融顾问认证"));
        } else {
            QVERIFY(!Fixture::topAlert());
            QCOMPARE(h.nav->topViewController(), static_cast<platform::ViewController*>(screen));
        }
    }

    // Tab stops only on the rows a tap acts on: 真实姓名 only while the name is empty (Return on
    // it opens the verification), never 手机号 or 邀请码, which only show a value.
    void onlyRowsThatActAreTabStops_data() {
        QTest::addColumn<QString>("realname");
        QTest::addColumn<QStringList>("rows");
        // Rows 15 and 19 are missing because they only show a value. Row 11 is put in front when
        // the name is empty, since tabs run from top to bottom.
        const QStringList acting{"row12", "row13", "row14", "row16", "row17", "row18"};
        QTest::newRow("name filled") << "张三" << acting;
        QTest::newRow("name empty") << "" << QStringList{"row11"} + acting;
    }
    void onlyRowsThatActAreTabStops() {
        QFETCH(QString, realname);
        QFETCH(QStringList, rows);
        QJsonObject profile = baseProfile();
        profile.insert("realname", realname);
        scriptProfile(profile);
        openLoaded();
        QStringList reached;
        // The cycle also holds controls that are not rows, so only names starting with "row" are
        // kept. The lists are compared in order, which checks the tab sequence as well as its
        // members.
        for (const QString& name : h.f.tabCycle()) {
            if (name.startsWith(QLatin1String("row"))) {
                reached << name;
            }
        }
        QCOMPARE(reached, rows);
        if (realname.isEmpty()) {
            QVERIFY(h.f.tabTo(screen->row(11)));
            h.f.press(Qt::Key_Return);
            QTRY_COMPARE(h.nav->topViewController()->objectName(),
                         QString("RealNameverifyViewController"));
        }
    }

    // The real-name rows and entry open the verification by state.
    void realNameEntries() {
        // The empty name makes row 11 act on a tap, and state "2" means the verification is under
        // review.
        QJsonObject profile = baseProfile();
        profile.insert("realname", "");
        profile.insert("realnameverify", "2");
        scriptProfile(profile);
        openLoaded();
        Fixture::tapView(screen->row(11));
        QCOMPARE(h.nav->topViewController()->objectName(), QString("RealNameverifyViewController"));
        h.nav->popViewController(false);
        // In the same state the entry called here only alerts, whereas rows 11 and 16 open the
        // verification screen.
        screen->shiming();
        QCOMPARE(Fixture::answerAlert(), QString("实名认证审核中，请耐心等待。"));
        Fixture::tapView(screen->row(16));
        QCOMPARE(h.nav->topViewController()->title(), QString("实名认证"));
    }

    // The level row asks for the grade first; a failure opens nothing.
    void levelRow() {
        openLoaded();
        // A failed grade request must show the server's message and leave the profile on top. With
        // the demo's answer back in place, the same tap opens the level screen.
        h.f.server->replyEnvelope("/app/consultantgrade", 1, QJsonValue(), "等级服务维护中");
        Fixture::tapView(screen->row(18));
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("等级服务维护中"));
        QCOMPARE(h.nav->topViewController(), static_cast<platform::ViewController*>(screen));
        h.f.server->removeHandler("/app/consultantgrade");
        h.f.demo->install();
        Fixture::tapView(screen->row(18));
        QTRY_COMPARE(h.nav->topViewController()->objectName(), QString("UserLevelViewController"));
        QCOMPARE(h.nav->topViewController()->title(), QString("我的等级"));
    }

    void nicknameEditor() {
        openLoaded();
        Fixture::tapView(screen->row(12));
        // Moves the test clock on by hand, because the checks that follow look once and do not
        // wait.
        Clock::advance(400);
        QCOMPARE(h.nav->topViewController()->objectName(), QString("SetUserInfoViewController"));
        QCOMPARE(h.nav->topViewController()->title(), QString("昵称"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so moc's output has to be included below it;
// without that include the class would not link.
BROKER_TEST_MAIN(TestUserInfo)
#include "tst_userinfo.moc"
