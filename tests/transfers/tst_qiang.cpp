// The take overlay: shown above the taker's detail after a take, the call allowed only once
// the share panel is closed or answered, the organisation saved with the take, and the call.
#include <QAccessible>
#include <QPushButton>

#include "TransfersTestSupport.h"
#include "core/Session.h"
#include "kits/share/ShareKit.h"
#include "platform/PhoneCall.h"
#include "platform/TextField.h"
#include "platform/UrlOpener.h"
#include "platform/Window.h"
#include "support/LayoutCheck.h"
#include "transfers/FindInfoViewController.h"
#include "transfers/QiangViewController.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

using transfers::QiangViewController;

namespace {
const QString kOpen = QStringLiteral("5001");  // another publisher's open transfer
const QString kSave = QStringLiteral("/shuai/save");
}  // namespace

// open() plays the whole take and leaves the overlay on top, with `detail` beneath it and `screen`
// pointing at the overlay. Every case but thePhoneAsksBeforeCalling starts from there.
class QiangTest : public QObject {
    Q_OBJECT
    transferstest::Fixture f;
    QPointer<transfers::FindInfoViewController> detail;
    QPointer<QiangViewController> screen;

    // Takes the transfer in its detail; the alert's "确定" brings the overlay.
    void open(const QString& pageinfo = QString()) {
        f.setUpMarket();
        f.signIn();
        QJsonObject info;
        bool done = false;
        // Success alone sets `done`, so a failed fetch shows up as a timeout in the wait below.
        core::Global::getData(QStringLiteral("/shuai2/detail"), {{"orderid", kOpen}}, nullptr,
                              [&](const QJsonValue& data) {
                                  info = data.toObject();
                                  done = true;
                              },
                              {});
        QTRY_VERIFY(done);
        detail = qobject_cast<transfers::FindInfoViewController*>(
            ui::routes::findInfo(info, QStringLiteral("save")));
        ui::ScreenPush::push(f.nav->topViewController(), detail);
        QTRY_VERIFY(detail->isVisible());
        f.tap(detail->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        // answerAlert() hands back the message of the alert it answers, so this line both checks
        // the text and lets the overlay come up.
        QCOMPARE(f.answerAlert(), transfers::FindInfoViewController::kTakenText);
        QTRY_VERIFY(f.nav->topViewController() != detail.data());
        screen = qobject_cast<QiangViewController*>(f.nav->topViewController());
        QVERIFY(screen);
        // Set after the overlay has been pushed. It stays empty except in againMarksTheSavedTake,
        // which needs "again".
        screen->pageinfo = pageinfo;
        QTRY_VERIFY(screen->isVisible());
        // The opener's record is static and outlives a screen. Clearing it here means dialled()
        // lists what was opened after the overlay came up.
        platform::UrlOpener::clearRequests();
    }

    QStringList dialled() const {
        QStringList numbers;
        for (const auto& request : platform::UrlOpener::requests()) {
            numbers.append(request.url.toString());
        }
        return numbers;
    }

    // Hands the text straight to the picker's done handler instead of turning the wheel, so a case
    // can also pass a text the picker would not offer. isPick() must be true while the picker is
    // open and false once the choice is taken.
    void choose(const QString& text) {
        screen->select();
        QVERIFY(screen->isPick());
        screen->toobarDonBtnHaveClick(screen->picker().pickView(), text);
        QVERIFY(!screen->isPick());
    }

private Q_SLOTS:
    // ShareKit is one shared object for the whole process, so its response code and recorded
    // shares would carry over from one row to the next without this.
    void init() { kits::share::ShareKit::shared().reset(); }
    void cleanup() { f.tearDown(); }

    void itSitsAboveTheTakenDetail() {
        open();
        // The take is written into the detail below without reopening it: its pageinfo, given as
        // "save" in open(), has changed, and findInfo names the signed-in user as the taker.
        QCOMPARE(detail->pageinfo, QStringLiteral("qianginfo"));
        QCOMPARE(detail->findInfo.value("isjie").toString(), QStringLiteral("1"));
        QCOMPARE(detail->findInfo.value("j_userid").toString(), core::Session::shared().userId());
        QVERIFY(screen->sharePanel());
        QCOMPARE(platform::Window::overlayKind(screen->sharePanel()), platform::OverlayKind::Mask);
        QVERIFY(!screen->callBtn->isEnabled());
        // It takes the focus as it comes up: a screen reader hears what it offers.
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(screen->sharePanel());
        QCOMPARE(panel->role(), QAccessible::Dialog);
        QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("分享到朋友圈，让更多人看到"));
    }

    void theCallWaitsForThePanel_data() {
        QTest::addColumn<bool>("share");
        QTest::newRow("closed") << false;
        QTest::newRow("shared") << true;
    }
    void theCallWaitsForThePanel() {
        QFETCH(bool, share);
        kits::share::ShareKit::shared().setResponseCode(kits::share::ShareKit::kSuccess);
        open();
        // Calls the method directly, past the disabled button, to show that callPhone() itself
        // refuses while the panel waits for an answer.
        screen->callPhone();
        QVERIFY(dialled().isEmpty());
        if (share) {
            f.tap(screen->shareBtn);
            QTRY_VERIFY(f.topAlert());
            QCOMPARE(f.answerAlert(QStringLiteral("好")), QStringLiteral("分享成功"));
            QCOMPARE(kits::share::ShareKit::shared().shares().size(), 1);
        } else {
            f.tap(screen->closeBtn);
        }
        // Goes 50 ms beyond the fade, so that what the panel does at its end has happened before
        // the checks.
        f.advance(QiangViewController::kFadeMs + 50);
        QTRY_VERIFY(screen->isCallAllowed());
        // The panel ends differently in the two rows: after a share it stays as an object that
        // lets the mouse through, after × it is gone. The call is allowed in both.
        if (share) {
            // Faded, still on the window, touched by nothing.
            QVERIFY(screen->sharePanel());
            QVERIFY(screen->sharePanel()->testAttribute(Qt::WA_TransparentForMouseEvents));
        } else {
            QTRY_VERIFY(!screen->sharePanel());
        }
        screen->callPhone();
        QCOMPARE(dialled(), QStringList{QStringLiteral("tel:13900001000")});
    }

    void anInvalidNumberDialsNothing() {
        open();
        // The number is changed in the overlay's own copy after the take. With the panel closed
        // and the call allowed, an empty dialled() can be put down to the number itself, which has
        // more in it than digits.
        screen->qiangInfo.insert("c_mobile", "139;rm -rf");
        f.tap(screen->closeBtn);
        f.advance(QiangViewController::kFadeMs + 50);
        QTRY_VERIFY(screen->isCallAllowed());
        screen->callPhone();
        QVERIFY(dialled().isEmpty());
    }

    void theOrganisationIsSaved_data() {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QStringList>("sent");  // orgtype of each request, in order
        QTest::newRow("其他 sends 6") << QStringList{"其他"} << QStringList{"6"};
        QTest::newRow("互联网金融从业者 sends 4")
            << QStringList{"互联网金融从业者"} << QStringList{"4"};
        // A recognised choice sends its code, 银行 being "1". An unknown text after it sends a
        // second request with the code still held, hence {"1", "1"}; as the first choice it has no
        // code to fall back on, and no request goes out.
        QTest::newRow("an unknown text keeps 银行")
            << QStringList{"银行", "外星机构"} << QStringList{"1", "1"};
        QTest::newRow("an unknown text first sends nothing")
            << QStringList{"外星机构"} << QStringList();
    }
    void theOrganisationIsSaved() {
        QFETCH(QStringList, choices);
        QFETCH(QStringList, sent);
        open();
        for (const QString& choice : choices) {
            choose(choice);
            // The row shows the chosen text even when it is unknown and the code sent is the
            // earlier one.
            QCOMPARE(screen->jigou->text(), choice);
        }
        // The chosen organisation on its row's line, as drawn.
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
        // The button is enabled after the choice although this case does not close the share
        // panel.
        QVERIFY(screen->callBtn->isEnabled());
        // Lets outstanding requests finish before the log is read. This matters most for the row
        // that expects no save, which a retrying compare would pass too early.
        f.settleRequests();
        const QList<sandbox::RecordedRequest> saves = f.server->requests(kSave);
        QStringList codes;
        for (const sandbox::RecordedRequest& r : saves) {
            codes.append(f.query(r, "orgtype"));
            QCOMPARE(f.query(r, "orderid"), kOpen);
        }
        QCOMPARE(codes, sent);
        // With pageinfo left empty, a save does not mark qiangInfo; againMarksTheSavedTake checks
        // the opposite.
        QVERIFY(!screen->qiangInfo.contains("is_save"));
    }

    // The share panel answers the keyboard as a sheet over a mask does: Return and Enter press
    // its focused button as Space does (× closes it, 分享到朋友圈 shares), Escape closes it.
    void theSharePanelAnswersTheKeyboard_data() {
        QTest::addColumn<QString>("focus");  // the button Tab goes to; none: the key comes first
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shared");
        QTest::newRow("Return on ×") << "closeBtn" << int(Qt::Key_Return) << false;
        QTest::newRow("Enter on ×") << "closeBtn" << int(Qt::Key_Enter) << false;
        QTest::newRow("Space on ×") << "closeBtn" << int(Qt::Key_Space) << false;
        QTest::newRow("Return on 分享到朋友圈") << "shareBtn" << int(Qt::Key_Return) << true;
        QTest::newRow("Escape on 分享到朋友圈") << "shareBtn" << int(Qt::Key_Escape) << false;
        QTest::newRow("Escape, nothing focused") << QString() << int(Qt::Key_Escape) << false;
    }
    void theSharePanelAnswersTheKeyboard() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, shared);
        kits::share::ShareKit::shared().setResponseCode(kits::share::ShareKit::kSuccess);
        open();
        f.advance(QiangViewController::kFadeMs + 50);
        // The last row skips this step, so its Escape reaches the panel with no Tab pressed before
        // it.
        if (!focus.isEmpty()) {
            QVERIFY(f.tabTo(screen->sharePanel()->findChild<QPushButton*>(focus)));
        }
        f.press(Qt::Key(key));
        if (shared) {
            QTRY_VERIFY(f.topAlert());
            QCOMPARE(f.answerAlert(QStringLiteral("好")), QStringLiteral("分享成功"));
        }
        // Counting the shares separates the outcomes: a key on × or Escape must close the panel
        // without sharing, even while 分享到朋友圈 has the focus.
        QCOMPARE(kits::share::ShareKit::shared().shares().size(), shared ? 1 : 0);
        f.advance(QiangViewController::kFadeMs + 50);
        QTRY_VERIFY(screen->isCallAllowed());
        // Removal is expected when the panel was closed; after a share it stays on the window,
        // faded.
        if (!shared) {
            QTRY_VERIFY(!screen->sharePanel());
        }
        // The window is the screen's again: Tab reaches 机构类型.
        QVERIFY(f.tabTo(screen->jigou));
    }

    // 机构类型 is a control: Tab reaches it and Return, Enter or Space opens the organisation
    // picker, as a click does; the organisation taken from the picker with Return lets 联系转单人
    // call, from the keyboard too.
    void theOrganisationIsChosenWithKeysOrAClick_data() {
        QTest::addColumn<int>("key");  // 0: a click
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("click") << 0;
    }
    void theOrganisationIsChosenWithKeysOrAClick() {
        QFETCH(int, key);
        open();
        f.click(screen->closeBtn);
        f.advance(QiangViewController::kFadeMs + 50);
        // The panel is a mask over the screen, so it has to be gone before a click or Tab can get
        // to the row under it.
        QTRY_VERIFY(!screen->sharePanel());
        if (key == 0) {
            f.click(screen->jigou);
        } else {
            QVERIFY(f.tabTo(screen->jigou));
            f.press(Qt::Key(key));
        }
        QVERIFY(screen->isPick());
        f.press(Qt::Key_Return);  // "确定　" with the row in the band: the first
        QVERIFY(!screen->isPick());
        QCOMPARE(screen->jigou->text(), QStringLiteral("银行"));
        // A screen reader hears the row's caption and the choice, no longer "请选择".
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(screen->jigou);
        QCOMPARE(reader->role(), QAccessible::Button);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("机构类型 银行"));
        QCOMPARE(reader->text(QAccessible::Description), QString());
        // The same code "1" that theOrganisationIsSaved finds in the request for 银行.
        QCOMPARE(screen->orgType(), QStringLiteral("1"));
        QVERIFY(screen->callBtn->isEnabled());
        QVERIFY(f.tabTo(screen->callBtn));
        f.press(Qt::Key_Return);
        // Two conditions have been met by now, the panel closed and the button enabled, so Return
        // on the button dials the taken transfer's number once.
        QCOMPARE(dialled(), QStringList{QStringLiteral("tel:13900001000")});
    }

    void againMarksTheSavedTake() {
        open(QStringLiteral("again"));
        choose(QStringLiteral("房产经纪人"));
        // Awaited, since the mark need not be there as soon as the choice is made.
        QTRY_COMPARE(screen->qiangInfo.value("is_save").toString(), QStringLiteral("1"));
    }

    void thePhoneAsksBeforeCalling_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("呼叫") << "呼叫" << QStringList{"13900001000"};
        QTest::newRow("取消") << "取消" << QStringList();
    }
    // Works on PhoneCall directly, with no take and no sign-in; the market is set up so that there
    // is a window to show the alert.
    void thePhoneAsksBeforeCalling() {
        QFETCH(QString, answer);
        QFETCH(QStringList, calls);
        f.setUpMarket();
        // The list of calls is static, so entries left by earlier code would break the compare at
        // the end.
        platform::PhoneCall::clearCalls();
        // ask() returns false for an address that is not a phone number's, and true once it has
        // put the question for a tel: one.
        QVERIFY(!platform::PhoneCall::ask(QUrl(QStringLiteral("https://example.com"))));
        QVERIFY(platform::PhoneCall::ask(platform::UrlOpener::telUrl("13900001000")));
        QTRY_VERIFY(f.topAlert());
        // The title is the bare number, without the "tel:" that the URL carries.
        QCOMPARE(f.topAlert()->title(), QStringLiteral("13900001000"));
        QCOMPARE(f.buttonTitles(f.topAlert()), (QStringList{"取消", "呼叫"}));
        f.answerAlert(answer);
        // The call is recorded only on "呼叫"; after "取消" the list must still be empty.
        QCOMPARE(platform::PhoneCall::calls(), calls);
    }
};

// As the class is declared in this .cpp, the .moc include has to follow it for the Q_OBJECT code
// to be built.
BROKER_TEST_MAIN(QiangTest)
#include "tst_qiang.moc"
