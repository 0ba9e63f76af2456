/*
 * Drives the real-name form and the text editor it opens against a test server backed by demo
 * accounts, and checks what is sent, shown, stored and reported. A typical test signs in through
 * the service, pushes the form on the current navigation stack, fills its rows through the editor
 * and submits with the right bar button. The form's outcome is then read from the alert, the
 * stack, the session and the demo account. Helpers share the fixture, the current stack and the
 * signed-in user's id, so sign-in comes before whatever needs that id. Time in transitions is
 * moved by hand on the platform clock, while answers from the server are waited for.
 */
#include <QAccessible>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include "account/AccountScenes.h"
#include "account/AccountTestSupport.h"
#include "account/EditorTransition.h"
#include "account/LoginTestViewController.h"
#include "account/RealNameEntries.h"
#include "account/RealNameViewController.h"
#include "account/RealNameverifyViewController.h"
#include "account/SetUserInfoViewController.h"
#include "core/SessionDefaults.h"
#include "kits/analytics/Analytics.h"
#include "platform/Animation.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/SceneRegistry.h"
#include "sandbox/lib/DemoAccounts.h"
#include "support/LayoutCheck.h"
#include "support/TestEnvironment.h"
#include "ui/item.h"

using account::RealNameBaseViewController;
using account::SetUserInfoViewController;
using accounttest::Fixture;
using platform::Clock;
using sandbox::DemoAccounts;

namespace {

// The first path files an application; the second reads its state back, which the form does after
// a lost or refused answer. Tests count, hold and spoil requests by these paths.
const QString kVerify = QStringLiteral("/userbase/realverify");
const QString kStatus = QStringLiteral("/userbase/getverifystatus");

}  // namespace

// The slots are independent of one another: init builds a new stack before each one and cleanup
// tears the fixture down, so a slot may leave screens open or the session changed.
class TestRealName : public QObject {
    Q_OBJECT

private:
    // Holds the server, the demo service behind it and the root screen on which the stacks are
    // presented.
    Fixture f;
    // The stack that openStanding and edit work on. A test that wants them to act elsewhere points
    // this at another stack and puts it back afterwards.
    platform::NavigationController* nav = nullptr;
    // Filled by signIn from the session; tests use it to look the user up in the demo accounts and
    // to check which user a request was sent for.
    QString m_userId;

    // Signs the demo consultant without any verification in, through the service.
    void signIn() {
        // With the code fixed beforehand, the login below can send "123456" without reading a
        // message. The code is still requested first, and the login waits for that answer.
        f.demo->accounts().setFixedCode("123456");
        bool done = false;
        core::Global::getData("/sms2/login",
                              {{"mobile", DemoAccounts::kDemoNewUserMobile}, {"type", "sms"}},
                              nullptr, [&](const QJsonValue&) { done = true; }, {});
        QTRY_VERIFY(done);
        // Cleared for reuse; otherwise the second wait would pass at once on the first request's
        // answer.
        done = false;
        core::Global::getData("/user2/login",
                              {{"mobile", DemoAccounts::kDemoNewUserMobile}, {"smscode", "123456"}},
                              nullptr,
                              [&](const QJsonValue& data) {
                                  // The session is saved before the flag is set, so the user id
                                  // read after the wait is already there.
                                  account::saveSignInSession(data);
                                  done = true;
                              },
                              {});
        QTRY_VERIFY(done);
        m_userId = core::Session::shared().userId();
    }

    // The standing variant pushed on a navigation stack, as the profile does.
    RealNameBaseViewController* openStanding() {
        // Made by scene name, which works because initTestCase has registered the scenes. The push
        // is not animated, and the callers use the form straight away.
        auto* screen = qobject_cast<RealNameBaseViewController*>(
            platform::SceneRegistry::instantiate("realnameverify"));
        nav->pushViewController(screen, false);
        return screen;
    }

    // Presses the right bar button by emitting its signal. Emitting works on a disabled item too,
    // so the enabled check before it is what makes this equal to a press a user could make.
    void tapRight(platform::ViewController* screen) {
        platform::BarButtonItem* item = screen->navigationItem()->rightBarButtonItem();
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        Q_EMIT item->triggered();
    }

    // Opens the editor from a row, types, and submits with "提交".
    void edit(const char* row, const QString& text) {
        // The form is remembered before the row is tapped, because the editor then becomes the top
        // screen. The last check compares against it to prove that submitting closed the editor
        // and uncovered the same form.
        auto* screen = nav->topViewController();
        Fixture::tapView(screen->findChild<QWidget*>(row));
        auto* editor = qobject_cast<SetUserInfoViewController*>(nav->topViewController());
        QVERIFY(editor);
        Fixture::type(editor->findChild<QLineEdit*>("info"), text);
        // The clock moves on after typing, before tapRight requires "提交" to be enabled.
        Clock::advance(100);
        tapRight(editor);
        QCOMPARE(nav->topViewController(), screen);
    }

    // What a screen reader finds under node: the names of everything shown.
    static QStringList shownNames(QAccessibleInterface* node) {
        // An invisible node ends the walk for its whole subtree, so names below a hidden parent
        // are not reported even if the children themselves are not marked invisible.
        if (!node || node->state().invisible) {
            return {};
        }
        // The node's own name comes first, then its children's, depth first. Unnamed nodes add
        // empty strings, which do no harm because callers only ask whether a title is contained.
        QStringList names{node->text(QAccessible::Name)};
        for (int i = 0; i < node->childCount(); ++i) {
            names += shownNames(node->child(i));
        }
        return names;
    }

    // Reads the value a form row displays. A row without a value reads "请输入", so tests compare
    // with that text, not with an empty string. The row must exist on the screen.
    static QString rowText(platform::ViewController* screen, const char* row) {
        return screen->findChild<QWidget*>(row)->findChild<QLabel*>("rightLabel")->text();
    }

private Q_SLOTS:
    void initTestCase() { account::registerScenes(); }

    // The stack starts with a plain screen at the bottom. A pushed form makes two, so a count of
    // one later means that the form has closed and the opener is back.
    void init() {
        f.setUp();
        auto* root = new platform::ViewController;
        nav = new platform::NavigationController(root);
        QVERIFY(f.root->presentViewController(nav, false));
    }

    void cleanup() { f.tearDown(); }

    void identityCard_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // This number and the next share their first 17 digits and differ in the last character,
        // yet both are valid. A checksum could accept one of them at most, so the check covers the
        // form of the number and not its check digit.
        QTest::newRow("18 with X") << "11010119900307451X" << true;
        QTest::newRow("18 digits") << "110101199003074518" << true;
        QTest::newRow("15 digits") << "110101900307451" << true;
        QTest::newRow("lower-case x") << "11010119900307451x" << false;
        // Read as 110101, 1990, 13, 07 and 4518: the length is right, but the month is out of
        // range.
        QTest::newRow("month 13") << "110101199013074518" << false;
        QTest::newRow("16 digits") << "1101011990030745" << false;
        QTest::newRow("empty") << "" << false;
        // A pattern that ends in "$" can match before a final newline, so this row requires the
        // match to reach the true end of the text.
        QTest::newRow("trailing newline") << "110101900307451\n" << false;
    }

    void identityCard() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(SetUserInfoViewController::validateIdentityCard(text), valid);
    }

    // Follows one application from the empty form to the pending result: missing fields are
    // refused in order, a bad number is refused, a good pair is sent, and the new state is found
    // in the session and the service.
    void submitThroughTheEditor() {
        signIn();
        auto* screen = openStanding();
        QVERIFY(!screen->isShowingResult());

        tapRight(screen);  // nothing entered: the name is asked for first
        QCOMPARE(Fixture::answerAlert(), QString("请输入真实姓名"));
        edit("name", "张三");
        QCOMPARE(rowText(screen, "name"), QString("张三"));
        // With the name filled in, the check moves on to the next missing field.
        tapRight(screen);
        QCOMPARE(Fixture::answerAlert(), QString("请输入身份证号"));

        // An invalid number keeps "提交" disabled; Return refuses it.
        Fixture::tapView(screen->findChild<QWidget*>("number"));
        auto* editor = qobject_cast<SetUserInfoViewController*>(nav->topViewController());
        Fixture::type(editor->findChild<QLineEdit*>("info"), "11010119900307451x");
        Clock::advance(100);
        QVERIFY(!editor->isSubmitEnabled());
        // Return reaches the editor's check without going through the disabled button, so it needs
        // a refusal of its own. The editor stays open after the alert, which lets the next step
        // cancel it.
        QTest::keyClick(editor->findChild<QLineEdit*>("info"), Qt::Key_Return);
        QCOMPARE(Fixture::answerAlert(), QString("请输入正确名称"));
        Q_EMIT editor->navigationItem()->leftBarButtonItem()->triggered();  // 取消
        // Cancelling hands nothing back: the row still shows its placeholder and not the refused
        // number.
        QCOMPARE(rowText(screen, "number"), QString("请输入"));

        edit("number", "11010119900307451X");
        QCOMPARE(rowText(screen, "number"), QString("11010119900307451X"));
        // In memory only: no file of the application holds the number.
        QDirIterator files(testsupport::tempRoot(), QDir::Files, QDirIterator::Subdirectories);
        // Reads each file under the test's temporary root, subfolders included, and names the file
        // that holds the number if one does. This runs while the number is still on the form,
        // before it is sent.
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("11010119900307451X"), qPrintable(file.fileName()));
        }

        // Taken before submitting, while the form is there to search. QPointer turns null when the
        // object is destroyed, which makes the later check possible without touching freed memory.
        const QPointer<account::RealNameEntries> entries =
            screen->findChild<account::RealNameEntries*>();
        QVERIFY(entries);
        tapRight(screen);
        QTRY_VERIFY(Fixture::topAlert());
        const auto sent = f.server->lastRequest("/userbase/realverify");
        QCOMPARE(sent.queryValue("realname"), QString("张三"));
        QCOMPARE(sent.queryValue("idnum"), QString("11010119900307451X"));
        // Compared as C strings, so the user id in the header has to match the one signIn stored.
        QCOMPARE(sent.header("appuserid").constData(), m_userId.toUtf8().constData());
        QCOMPARE(Fixture::answerAlert(), QString("恭喜您提交实名审核成功，请耐心等待审核结果。"));
        // The alert has to be answered first; the stack is checked after that.
        QCOMPARE(nav->viewControllers().size(), 1);  // back to the opener
        // State "2" is expected in three places: both session records and the demo's own account.
        // The last one shows that the service took the application and that the screen did not
        // merely mark it locally.
        QCOMPARE(core::Session::shared().profileInfo.value("realnameverify").toString(),
                 QString("2"));
        QCOMPARE(core::Session::shared().userInfo.value("realnameverify").toString(), QString("2"));
        QCOMPARE(f.demo->accounts().user(m_userId).value("realnameverify").toString(),
                 QString("2"));
        // Objects released with deleteLater live until their deferred-delete event is handled, so
        // the events are delivered here before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(entries.isNull());  // gone with the form

        // Opened again: the pending result.
        auto* again = openStanding();
        QVERIFY(again->isShowingResult());
        QCOMPARE(again->findChild<QLabel*>("tips")->text(), QString("认证审核中,请耐心等待!"));
        // A result cannot be submitted, so the bar has no right button at all, not a disabled one.
        QVERIFY(!again->navigationItem()->rightBarButtonItem());
    }

    // An 18-character ID number typed in the editor shows whole in its row beside "身份证号";
    // nothing on the form is cut or overlaps.
    void theWholeIdNumberShows() {
        signIn();
        auto* screen = openStanding();
        const QString id = QStringLiteral("11010519491231002X");
        f.click(screen->findChild<QWidget*>("number"));
        auto* editor = qobject_cast<SetUserInfoViewController*>(nav->topViewController());
        QVERIFY(editor);
        f.click(editor->findChild<QWidget*>("info"));
        f.typeKeys(id);
        Clock::advance(100);
        f.click(nav->navigationBar()->findChild<QWidget*>("submitButton"));
        // Goes 50 ms past the closing reveal, so that the layout is measured on the form at rest.
        Clock::advance(account::EditorTransition::kRevealMs + 50);
        QCOMPARE(nav->topViewController(), screen);
        // The held text and the shown text are compared separately: a label can hold the full
        // number and still display a shortened one.
        const platform::PlainLabel* value = screen->findChild<ui::item*>("number")->rightLabel();
        QCOMPARE(value->text(), id);
        QCOMPARE(value->shownText(), id);
        // An empty list means that the layout check found nothing; otherwise the findings are
        // joined into the failure message.
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    // The editor moves in from the top each time it opens. On every opening, while it moves,
    // while it is up and as its "提交" turns on, a screen reader finds "取消" and "提交", and
    // what it found stays: the same two controls, in the tree, for as long as the editor is up.
    void theEditorsButtonsStayReadableWhileItIsUp() {
        signIn();
        auto* screen = openStanding();
        // Transitions are instant in the other tests by default, and here the editor has to be
        // looked at while it moves. The guard turns instant mode back on even when a failed check
        // returns early.
        platform::Animation::setInstant(false);
        const auto restore = qScopeGuard([] { platform::Animation::setInstant(true); });
        const QStringList titles{QStringLiteral("取消"), QStringLiteral("提交")};
        // Openings 0, 2 and 4 use the name row, 1 and 3 the number row, so reopening is covered
        // for both kinds of field.
        for (int opening = 0; opening < 5; ++opening) {
            f.click(screen->findChild<QWidget*>(opening % 2 ? "number" : "name"));
            auto* editor = qobject_cast<SetUserInfoViewController*>(nav->topViewController());
            QVERIFY(editor);
            // Starts empty for each opening, since each opening has its own editor. Controls must
            // stay the same within one opening, not from one to the next.
            QHash<QString, QAccessible::Id> found;
            // Takes 21 samples, at 0, 50 and so on up to 1000 ms. The clock moves at the end of
            // each pass, so the first sample sees the editor before it has moved.
            for (int ms = 0; ms <= 1000; ms += 50) {
                // Typing half way through makes "提交" turn on while sampling goes on, so the
                // samples cover the disabled button, the change and the enabled one. The number
                // row gets a valid ID number because its button stays off otherwise.
                if (ms == 500) {
                    f.click(editor->findChild<QWidget*>("info"));
                    f.typeKeys(opening % 2 ? QStringLiteral("11010119900307451X")
                                           : QStringLiteral("Zhang"));
                }
                // The tree is walked afresh from the window at each sample, as a screen reader
                // would find it, and not from a node kept from an earlier pass.
                const QStringList names =
                    shownNames(QAccessible::queryAccessibleInterface(f.shownWindow()));
                for (const QString& title : titles) {
                    const QString where =
                        QStringLiteral("opening %1, %2 ms: %3").arg(opening).arg(ms).arg(title);
                    QVERIFY2(names.contains(title), qPrintable(where + " is not in the tree"));
                    QWidget* button = nullptr;
                    // Finds the visible widget behind the title, so that its identity can be
                    // followed as well as its name.
                    for (QWidget* w : nav->navigationBar()->findChildren<QWidget*>()) {
                        if (w->isVisible() && w->accessibleName() == title) {
                            button = w;
                        }
                    }
                    QVERIFY2(button, qPrintable(where));
                    // The id belongs to one accessible object. If the button were replaced by
                    // another with the same title, the name check would still pass but the id
                    // would differ from the first one recorded.
                    const QAccessible::Id id =
                        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(button));
                    if (!found.contains(title)) {
                        found.insert(title, id);
                    }
                    QVERIFY2(found.value(title) == id, qPrintable(where + " was made again"));
                }
                Clock::advance(50);
            }
            QVERIFY(editor->isSubmitEnabled());
            f.click(nav->navigationBar()->findChild<QWidget*>("cancelButton"));
            Clock::advance(account::EditorTransition::kRevealMs + 50);
            QCOMPARE(nav->topViewController(), screen);
        }
    }

    // A second press while the first request is open must not file a second application, yet after
    // a lost answer the form has to be usable again.
    void oneSubmitAtATime() {
        signIn();
        auto* screen = openStanding();
        edit("name", "张三");
        edit("number", "110101900307451");
        // The answer never came: the application may have been filed, and the state is read.
        f.checkOneSubmit(
            "/userbase/realverify", [&] { tapRight(screen); }, [&] { tapRight(screen); },
            RealNameBaseViewController::kLostText);
        // The lost answer leads to one read of the state, which finds nothing filed, so the form
        // stays.
        QTRY_COMPARE(f.server->requestCount(kStatus), 1);
        f.settleRequests();
        QCOMPARE(nav->topViewController(), screen);
        QVERIFY(!screen->isShowingResult());  // the held request did not reach the demo
        tapRight(screen);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("恭喜您提交实名审核成功，请耐心等待审核结果。"));
        // Two in total: the one whose answer was lost and the deliberate retry. The extra press in
        // between added none.
        QCOMPARE(f.server->requestCount("/userbase/realverify"), 2);
    }

    // The nickname is saved once however often "提交" or Return is pressed; a failure is told
    // and the editor closes.
    void nicknameSavedOnce() {
        // The editor is pushed directly here, with no row to open it, so the test sets the title
        // itself.
        signIn();
        auto* editor = new SetUserInfoViewController;
        editor->setTitle("昵称");
        nav->pushViewController(editor, false);
        QLineEdit* field = editor->findChild<QLineEdit*>("info");
        Fixture::type(field, "老顾问");
        Clock::advance(100);
        f.checkOneSubmit(
            "/userbase/attsaveinfo", [&] { tapRight(editor); },
            [&] {
                // Tries both ways to submit again. tapRight also requires the button to be
                // enabled, so the single save has to come from the editor's own guard and not from
                // a greyed-out button.
                tapRight(editor);
                QTest::keyClick(field, Qt::Key_Return);
            });
        QTRY_COMPARE(nav->viewControllers().size(), 1);
        // The save failed, so the session keeps the old nickname although "老顾问" was typed and the
        // editor has closed.
        QCOMPARE(core::Session::shared().profileInfo.value("nickname").toString(),
                 QString("新顾问"));
    }

    // Two forms open at once (the profile's and another's): each keeps what was typed into it,
    // and closing one leaves the other's values alone.
    void twoFormsKeepTheirOwnValues() {
        signIn();
        auto* first = openStanding();
        edit("name", "张三");
        edit("number", "11010119900307451X");

        // A second stack is presented over the first, so both forms exist at the same time.
        auto* otherStack = new platform::NavigationController(new platform::ViewController);
        QVERIFY(nav->presentViewController(otherStack, false));
        // The helpers act on nav, so it is switched to the second stack and the first is kept for
        // later.
        platform::NavigationController* firstStack = nav;
        nav = otherStack;
        auto* second = openStanding();
        edit("name", "李四");
        QCOMPARE(rowText(second, "name"), QString("李四"));
        // The first form already holds a number at this point; values shared between forms would
        // show it here instead of the placeholder.
        QCOMPARE(rowText(second, "number"), QString("请输入"));

        // The second form goes away unsent.
        otherStack->dismissViewController(false);
        // Deletes what the dismissal released before the first form is looked at, so that any
        // effect of the second form's end would already show.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        nav = firstStack;
        QCOMPARE(nav->topViewController(), first);
        QCOMPARE(rowText(first, "name"), QString("张三"));

        // Checks the request as well as the rows: what goes out must be the first form's values,
        // not "李四".
        tapRight(first);
        QTRY_VERIFY(Fixture::topAlert());
        const auto sent = f.server->lastRequest("/userbase/realverify");
        QCOMPARE(sent.queryValue("realname"), QString("张三"));
        QCOMPARE(sent.queryValue("idnum"), QString("11010119900307451X"));
        QCOMPARE(Fixture::answerAlert(), QString("恭喜您提交实名审核成功，请耐心等待审核结果。"));
    }

    void refusalKeepsTheForm() {
        signIn();
        // The scripted answer takes the demo's place, so nothing is filed there and the state read
        // afterwards is unchanged.
        f.server->replyEnvelope("/userbase/realverify", 1, {}, "身份证号已被使用");
        auto* screen = openStanding();
        edit("name", "张三");
        edit("number", "110101900307451");
        tapRight(screen);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("身份证号已被使用"));
        QCOMPARE(nav->topViewController(), screen);
        QCOMPARE(rowText(screen, "number"), QString("110101900307451"));
        QTRY_VERIFY(f.overlaysClear());  // once the state read after the refusal has come
        // The state read after the refusal is still "1": the form stays as typed.
        QTRY_COMPARE(f.server->requestCount(kStatus), 1);
        // Waits until the state read is done before checking the form, because it is that answer
        // which could wrongly replace the form with a result.
        f.settleRequests();
        QVERIFY(!screen->isShowingResult());
        QVERIFY(screen->findChild<QWidget*>("name")->isVisible());
        QCOMPARE(rowText(screen, "name"), QString("张三"));
        QVERIFY(screen->navigationItem()->rightBarButtonItem());
    }

    // The application went out and its answer was lost, or a second one was refused because the
    // first went through: the alert says so (where to look, or the service's words), the state
    // is read again at once and the screen shows the review with the name and masked number the
    // service holds, as it does when opened again; until that read has ended "提交" sends
    // nothing, and what was typed stays. One application reached the service.
    void filedApplicationShowsTheReview_data() {
        QTest::addColumn<QString>("reply");  // a lost answer, or "" for a refusal
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("name");  // what the review shows
        QTest::addColumn<QString>("number");
        const QString lost = RealNameBaseViewController::kLostText;
        // The mask keeps three characters at each end: the 15-digit 110101900307451 becomes 110,
        // nine stars and 451. The name and number match what was typed because this application
        // did reach the service.
        QTest::newRow("connection closed") << "drop" << lost << "张三"
                                           << "110*********451";
        QTest::newRow("502") << "502" << lost << "张三"
                             << "110*********451";
        QTest::newRow("a page, not the envelope") << "html" << lost << "张三"
                                                  << "110*********451";
        // Another name and number are on file here, so the review must show "李四" and a number
        // ending in 02X, not what was typed into the form.
        QTest::newRow("refused: filed already")
            << "" << QString("实名认证审核中，请耐心等待") << "李四"
            << "110************02X";
    }
    void filedApplicationShowsTheReview() {
        QFETCH(QString, reply);
        QFETCH(QString, alert);
        QFETCH(QString, name);
        QFETCH(QString, number);
        signIn();
        auto* screen = openStanding();
        edit("name", "张三");
        edit("number", "110101900307451");
        if (reply.isEmpty()) {
            // Filed from elsewhere.
            f.demo->accounts().setUserField(m_userId, "realname", "李四");
            // Changed in the demo alone. The session still holds the old state, so the form opens
            // and sends as usual and the service refuses it.
            f.demo->accounts().setUserField(m_userId, "idnum", "11010519491231002X");
            f.demo->accounts().setRealNameState(m_userId, "2");
        } else {
            f.spoil(kVerify, reply);
        }
        // Held before the submit, so that the time between the alert and the state's arrival can
        // be examined for as long as needed.
        f.server->holdReplies(kStatus);
        tapRight(screen);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::topAlert()->message(), alert);
        // After a lost answer the alert must point to "我的认证"; a refusal shows the service's words
        // and is exempt.
        QVERIFY(alert.contains("我的认证") || reply.isEmpty());
        // The state read is already waiting at the server while the alert is still up, so it does
        // not depend on the alert being answered.
        QTRY_COMPARE(f.server->heldCount(kStatus), 1);
        QCOMPARE(Fixture::answerAlertWithKey(Qt::Key_Return), alert);

        // Until the state is back, "提交" sends nothing.
        tapRight(screen);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kVerify), 1);
        QVERIFY(!Fixture::topAlert());
        QVERIFY(!screen->isShowingResult());
        QCOMPARE(rowText(screen, "name"), QString("张三"));
        QCOMPARE(rowText(screen, "number"), QString("110101900307451"));

        // Holding is switched off first, so later reads pass straight through; then the one
        // already held is let go.
        f.server->holdReplies(kStatus, false);
        QVERIFY(f.server->releaseHeld(kStatus));
        QTRY_VERIFY(screen->isShowingResult());
        QCOMPARE(screen->findChild<QLabel*>("tips")->text(), QString("认证审核中,请耐心等待!"));
        QVERIFY(screen->findChild<QWidget*>("showResult")->isVisible());
        QCOMPARE(screen->findChild<QLabel*>("name1")->text(), name);
        QCOMPARE(screen->findChild<QLabel*>("number1")->text(), number);
        QVERIFY(!screen->findChild<QWidget*>("name")->isVisible());
        QVERIFY(!screen->navigationItem()->rightBarButtonItem());
        QCOMPARE(nav->topViewController(), screen);
        // The state arrived by the read and not by a successful submit, yet it has to end up in
        // the session, in the stored defaults and in the demo's account alike.
        QCOMPARE(core::Session::shared().profileInfo.value("realnameverify").toString(), "2");
        QCOMPARE(core::SessionDefaults::userInfo().value("realnameverify").toString(), "2");
        QCOMPARE(f.demo->accounts().user(m_userId).value("realnameverify").toString(), "2");
        QCOMPARE(f.server->requestCount(kVerify), 1);
        QVERIFY(f.overlaysClear());
        QVERIFY(!Fixture::topAlert());

        // Opened again (from the security centre): the same review.
        nav->popViewController(false);
        auto* again = openStanding();
        QVERIFY(again->isShowingResult());
        QCOMPARE(again->findChild<QLabel*>("name1")->text(), name);
        QCOMPARE(again->findChild<QLabel*>("number1")->text(), number);
        // The numbers read stay in memory: no file of the application holds one.
        QDirIterator files(testsupport::tempRoot(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray data = file.readAll();
            // Both full numbers are searched for, the typed one and the one filed elsewhere, since
            // either may have been read back from the service.
            QVERIFY2(!data.contains("110101900307451") && !data.contains("11010519491231002X"),
                     qPrintable(file.fileName()));
        }
    }

    void result_data() {
        QTest::addColumn<bool>("signUp");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("idnum");
        QTest::addColumn<QString>("tips");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        // The tips text follows from the status: "2" is pending and "4" is verified. The rows then
        // vary the screen variant and the length of the number.
        const QString pending = "认证审核中,请耐心等待!";
        const QString passed = "恭喜您实名认证成功!";
        QTest::newRow("standing, pending, 18") << false << "2"
                                               << "11010119900307451X" << pending << "李四"
                                               << "110************51X";
        QTest::newRow("standing, verified, 15") << false << "4"
                                                << "110101900307451" << passed << "李四"
                                                << "110*********451";
        // Masking applies to 15 and 18 characters; a number of another length, such as these 16
        // digits, is shown as it is.
        QTest::newRow("standing, 16 unmasked") << false << "4"
                                               << "1101011990030745" << passed << "李四"
                                               << "1101011990030745";
        // The sign-up variant shows the pending text but leaves the name and number blank. The
        // standing variant fills them in for the same status.
        QTest::newRow("sign-up, pending shows nothing") << true << "2"
                                                        << "11010119900307451X" << pending << ""
                                                        << "";
        QTest::newRow("sign-up, verified") << true << "4"
                                           << "110101900307451" << passed << "李四"
                                           << "110*********451";
        // Status "3" is not a result, so the form is shown again and the expected texts are
        // unused.
        QTest::newRow("failed shows the form") << false << "3"
                                               << ""
                                               << ""
                                               << ""
                                               << "";
        // The empty status is a marker for the test body, which puts the JSON number 4 in the
        // profile instead of a text.
        QTest::newRow("number status") << false << ""
                                       << ""
                                       << ""
                                       << ""
                                       << "";
    }

    void result() {
        QFETCH(bool, signUp);
        QFETCH(QString, status);
        QFETCH(QString, idnum);
        QFETCH(QString, tips);
        QFETCH(QString, name);
        QFETCH(QString, number);
        // The profile is written straight into the session, so these rows need no sign-in: the
        // screen takes its first state from there. It must be set before the screen is pushed.
        core::Session::shared().profileInfo =
            QJsonObject{{"realnameverify", status.isEmpty() ? QJsonValue(4.0) : QJsonValue(status)},
                        {"realname", "李四"},
                        {"idnum", idnum}};
        // Done after the profile is built, so the screen still gets the number while the
        // expectations below are those of the text "4". The ID number is empty in this row and so
        // is the one shown.
        if (status.isEmpty()) {
            status = "4";  // a number where text is expected reads as its text
            tips = "恭喜您实名认证成功!";
            name = "李四";
        }
        // The two variants are different types, so one side is cast to the shared base to give the
        // conditional a single type.
        RealNameBaseViewController* screen =
            signUp ? static_cast<RealNameBaseViewController*>(new account::RealNameViewController)
                   : new account::RealNameverifyViewController;
        nav->pushViewController(screen, false);
        const bool result = status == "2" || status == "4";
        QCOMPARE(screen->isShowingResult(), result);
        QCOMPARE(screen->findChild<QWidget*>("name")->isVisible(), !result);
        if (result) {
            QCOMPARE(screen->findChild<QLabel*>("tips")->text(), tips);
            QCOMPARE(screen->findChild<QLabel*>("name1")->text(), name);
            QCOMPARE(screen->findChild<QLabel*>("number1")->text(), number);
        }
    }

    void skipClosesTheSignInFlow() {
        // Takes down the stack that init presented, because the sign-in flow has to be presented
        // on the same root.
        f.root->dismissViewController(false);
        auto* realName = new account::RealNameViewController;
        auto* flow = new account::LoginTestViewController(new platform::ViewController);
        QVERIFY(f.root->presentViewController(flow, false));
        flow->pushViewController(realName, false);
        QVERIFY(realName->findChild<QPushButton*>("finishBtn")->isVisible());
        Q_EMIT realName->navigationItem()->rightBarButtonItem()->triggered();
        // Nothing is presented any more: skipping closed the whole flow, not just the real-name
        // screen on top of it.
        QVERIFY(!f.root->presentedViewController());
    }

    // The editor moves in from the top and leaves towards the bottom, on the platform clock;
    // the standing form and the editor report their analytics pages.
    void editorTransitionsAndAnalytics() {
        signIn();
        // Reset after signing in and before the form opens, so the records compared at the end
        // start with this form.
        kits::analytics::Analytics::shared().reset();
        platform::Animation::setInstant(false);
        auto* screen = openStanding();
        Fixture::tapView(screen->findChild<QWidget*>("name"));
        auto* editor = qobject_cast<SetUserInfoViewController*>(nav->topViewController());
        QVERIFY(editor);
        // Starts one full height above its place, just out of sight.
        QCOMPARE(editor->y(), -editor->height());
        Clock::advance(150);
        // After 150 ms it has covered more than half the way but has not arrived; at 350 ms it is
        // in place.
        QVERIFY(editor->y() < 0 && editor->y() > -editor->height() / 2);  // easing out
        Clock::advance(200);
        QCOMPARE(editor->y(), 0);

        Fixture::type(editor->findChild<QLineEdit*>("info"), "张三");
        Clock::advance(100);
        tapRight(editor);
        QCOMPARE(nav->topViewController(), screen);
        // On closing, the form is on top at once and a picture laid over it does the moving. It is
        // looked for in the form's parent, and it starts at 0, covering the form.
        auto* picture = screen->parentWidget()->findChild<QLabel*>("revealPicture");
        QVERIFY(picture);
        QCOMPARE(picture->y(), 0);
        Clock::advance(100);
        QVERIFY(picture->y() > picture->height() / 2);
        // Watches the picture through its end: 250 ms after closing and with deferred deletions
        // delivered, it must be destroyed and not just moved out of view.
        QPointer<QLabel> gone(picture);
        Clock::advance(150);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone);
        QCOMPARE(rowText(screen, "name"), QString("张三"));

        QStringList pages;
        for (const auto& record : kits::analytics::Analytics::shared().records()) {
            pages << record.kind + ":" + record.name;
        }
        // Each page ends before the next begins, and the form begins a second time when the editor
        // closes. A missing or doubled report changes the list.
        QCOMPARE(pages, QStringList({"pageBegin:RealNameView", "pageEnd:RealNameView",
                                     "pageBegin:EditUserInfoView", "pageEnd:EditUserInfoView",
                                     "pageBegin:RealNameView"}));
    }

    void nicknameEditor() {
        signIn();
        auto* editor = new SetUserInfoViewController;
        editor->setTitle("昵称");
        nav->pushViewController(editor, false);
        QLineEdit* field = editor->findChild<QLineEdit*>("info");
        QCOMPARE(field->text(), QString("新顾问"));
        // The field opens with the current nickname, and an unchanged value cannot be submitted.
        // Typing the old name again further down turns the button off once more, so it follows the
        // comparison and not the mere fact of typing.
        QVERIFY(!editor->isSubmitEnabled());
        Fixture::type(field, "老顾问");
        Clock::advance(100);
        QVERIFY(editor->isSubmitEnabled());
        Fixture::type(field, "新顾问");
        Clock::advance(100);
        QVERIFY(!editor->isSubmitEnabled());

        Fixture::type(field, "老顾问");
        Clock::advance(100);
        tapRight(editor);
        QTRY_COMPARE(nav->viewControllers().size(), 1);
        QCOMPARE(f.server->lastRequest("/userbase/attsaveinfo").queryValue("userid"), m_userId);
        // The new name must reach the session, the stored defaults and the demo's account, so that
        // all three agree once the editor has closed.
        QCOMPARE(core::Session::shared().profileInfo.value("nickname").toString(),
                 QString("老顾问"));
        QCOMPARE(core::SessionDefaults::userInfo().value("nickname").toString(), QString("老顾问"));
        QCOMPARE(f.demo->accounts().user(m_userId).value("nickname").toString(), QString("老顾问"));
    }
};

// The class is declared in a source file and uses Q_OBJECT, so its generated moc code has to be
// included below, after the declaration.
BROKER_TEST_MAIN(TestRealName)
#include "tst_realname.moc"
