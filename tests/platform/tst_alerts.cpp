/*
 * Drives alerts, action sheets, HUDs and status bar notices in a test window and checks which
 * button index each tap reports and when the overlay goes away. A test puts up an overlay, taps it
 * through its widget or through the window, then compares what a delegate, handler or signal spy
 * received with the lists of overlays still visible. Recorder stands in for a screen and collects
 * the taps. Everything timed moves through platform::Clock::advance, so arrival and expiry are
 * checked to the millisecond without waiting. The window in m_window is opened before and closed
 * after each test function and each data row, so no overlay carries over.
 */
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "platform/ActionSheet.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/Hud.h"
#include "platform/StatusBarNotice.h"
#include "platform/Window.h"
#include "support/Drawn.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

using platform::ActionSheet;
using platform::AlertView;
using platform::Hud;
using platform::StatusBarNotice;
using platform::Window;
using testsupport::closeTestWindow;
using testsupport::flushDeletes;
using testsupport::openTestWindow;

namespace {
// A screen-like delegate of both kinds, as screens are.
class Recorder : public QObject,
                 public platform::AlertViewDelegate,
                 public platform::ActionSheetDelegate {
public:
    QList<QPair<int, int>> alertTaps;  // tag, index
    QList<int> sheetTaps;
    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override {
        // The tag is kept with the index so that a test can tell which alert reported, not only
        // which button.
        alertTaps.append({alertView->tag(), buttonIndex});
    }
    void clickedButtonAtIndex(ActionSheet* actionSheet, int buttonIndex) override {
        // The sheet tests show one sheet at a time, so the index alone identifies the tap.
        Q_UNUSED(actionSheet);
        sheetTaps.append(buttonIndex);
    }
};
}  // namespace

class AlertsTest : public QObject {
    Q_OBJECT

private:
    Window* m_window = nullptr;

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row as well as each plain test, so a row
    // never sees an alert left by the row before it.
    void init() { m_window = openTestWindow(); }
    void cleanup() { closeTestWindow(m_window); }

    void delegateGetsTheTappedIndex_data() {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QStringList>("others");
        // The button is looked up by its title and the index is checked apart from it, so a row
        // fails if the numbering shifts even though the right button was tapped.
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<int>("index");
        QTest::newRow("cancel is 0") << "稍后" << QStringList{"切换"} << "稍后" << 0;
        QTest::newRow("first other is 1") << "稍后" << QStringList{"切换"} << "切换" << 1;
        // The cancel button takes 0 and the others follow in order, so the second of the others,
        // 相册, is 1 + 1 = 2.
        QTest::newRow("three buttons") << "取消" << QStringList{"拍照", "相册"} << "相册" << 2;
        // A null cancel title means there is no cancel button, and the others then start at 0: 查看,
        // again the second of them, is 1 here and not 2.
        QTest::newRow("no cancel") << QString() << QStringList{"确定", "查看"} << "查看" << 1;
    }
    void delegateGetsTheTappedIndex() {
        QFETCH(QString, cancel);
        QFETCH(QStringList, others);
        QFETCH(QString, tapped);
        QFETCH(int, index);
        Recorder recorder;
        auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("是否切换？"), &recorder,
                                    cancel, others);
        // A tag other than zero shows that the delegate is handed this very alert: the row "cancel
        // is 0" must record {7, 0}.
        alert->setTag(7);
        alert->show();
        QCOMPARE(AlertView::visibleAlerts(), QList<AlertView*>{alert});
        // -1 stands for "no cancel button"; the test is on a null title, which is how the "no
        // cancel" row passes it.
        QCOMPARE(alert->cancelButtonIndex(), cancel.isNull() ? -1 : 0);
        QSignalSpy dismissed(alert, &AlertView::dismissed);
        QAbstractButton* button = alert->buttonWithTitle(tapped);
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), tapped);
        testsupport::ScreenFixture::tap(button);
        // Comparing the whole list also proves that one tap is told once, not on press and again
        // on release.
        QCOMPARE(recorder.alertTaps, (QList<QPair<int, int>>{{7, index}}));
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(dismissed.first().first().toInt(), index);
        // The clock has not been advanced since the tap, so the alert must leave both lists at
        // once and not at the end of some animation.
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QVERIFY(m_window->overlays().isEmpty());
    }

    // A confirmation whose 确定 raises a warning at once, in the same place (a lost answer's):
    // the second press of a double click, of two clicks, of Return, Enter or Space pressed twice
    // lands on the warning while it comes in and does nothing, so the warning is seen. Once it
    // has come in, one press answers it; a press begun before then does not.
    void anAlertTakesNoPressWhileItComesIn_data() {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("double click") << "double click";
        QTest::newRow("two clicks") << "click";
        QTest::newRow("Return twice") << "Return";
        QTest::newRow("Enter twice") << "Enter";
        QTest::newRow("Space twice") << "Space";
    }
    void anAlertTakesNoPressWhileItComesIn() {
        QFETCH(QString, gesture);
        QObject context;
        // Filled in by the handler below while the first press is still being delivered. As a
        // QPointer it turns null if the warning is destroyed, so the checks on it don't read a
        // dead object.
        QPointer<AlertView> warning;
        QList<int> warningTaps;
        // Both alerts have the same two titles, 取消 and 确定, which lets the 确定 of one lie exactly
        // over the 确定 of the other.
        AlertView* confirm = AlertView::showAlert(
            QStringLiteral("提示"), QStringLiteral("确定要完结本单交易吗？"),
            {QStringLiteral("取消"), QStringLiteral("确定")}, &context, [&](int index) {
                if (index == 1) {
                    warning = AlertView::showAlert(
                        QStringLiteral("提示"), QStringLiteral("本单交易可能已经完结。"),
                        {QStringLiteral("取消"), QStringLiteral("确定")}, &context,
                        [&warningTaps](int tapped) { warningTaps.append(tapped); });
                }
            });
        // An alert starts out not arrived, and only the clock changes that. The confirmation is
        // brought past its own arrival first, as otherwise it would ignore the first press and the
        // warning would never be raised.
        QVERIFY(!confirm->hasArrived());
        platform::Clock::advance(AlertView::kArrivalMs);
        QVERIFY(confirm->hasArrived());
        QWindow* handle = m_window->windowHandle();
        // Taken in window coordinates while the confirmation is still up, since the later clicks
        // go to this point whichever alert is there by then.
        const QPoint at =
            confirm->buttonAt(1)->mapTo(m_window, confirm->buttonAt(1)->rect().center());
        // The mouse gestures fall through to Space as well, but `once` does not use the key for
        // them.
        const Qt::Key key = gesture == QLatin1String("Return")  ? Qt::Key_Return
                            : gesture == QLatin1String("Enter") ? Qt::Key_Enter
                                                                : Qt::Key_Space;
        const bool mouse =
            gesture == QLatin1String("click") || gesture == QLatin1String("double click");
        // Input is sent to the window and not to a button, so Qt itself decides by position or
        // focus which alert receives it. Sending it to a chosen button would skip the very thing
        // tested here.
        const auto once = [&] {
            if (mouse) {
                QTest::mouseClick(handle, Qt::LeftButton, {}, at);
            } else {
                QTest::keyClick(handle, key);
            }
        };
        if (gesture == QLatin1String("double click")) {
            // A double click already contains both presses, so this one call plays the whole
            // gesture: the first press answers the confirmation, the second meets the warning.
            QTest::mouseDClick(handle, Qt::LeftButton, {}, at);
        } else {
            once();
            // Checked between the presses, so that a first press that raised nothing is reported
            // here and not mistaken for a warning that ignored the second.
            QVERIFY(warning);
            once();
        }
        QVERIFY(warning);
        QCOMPARE(AlertView::visibleAlerts(), QList<AlertView*>{warning.data()});
        // Without this match the empty tap list below would prove nothing, as the second press
        // might simply have missed the warning's button.
        QCOMPARE(warning->buttonAt(1)->mapTo(m_window, warning->buttonAt(1)->rect().center()), at);
        QVERIFY(warningTaps.isEmpty());
        if (mouse) {
            // Held down through the arrival: the release after it does not answer.
            QTest::mousePress(handle, Qt::LeftButton, {}, at);
            platform::Clock::advance(AlertView::kArrivalMs);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
            QVERIFY(warningTaps.isEmpty());
        }
        // For the keyboard rows this is the first time that passes since the warning was raised.
        // The mouse rows have already advanced once during the held press.
        platform::Clock::advance(AlertView::kArrivalMs);
        QVERIFY(warning->hasArrived());
        once();
        // Exactly one entry: the presses ignored earlier must not be delivered late, together with
        // this one.
        QCOMPARE(warningTaps, QList<int>{1});
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    void goneDelegateIsNotCalled() {
        auto* recorder = new Recorder();
        auto* alert =
            new AlertView(QStringLiteral("提示"), QString(), recorder, QStringLiteral("确定"));
        alert->show();
        // The recorder is freed after show() and before the tap, so the alert was given a delegate
        // that no longer exists. The tap must still dismiss the alert, and a call to the delegate
        // would reach freed memory.
        delete recorder;
        testsupport::ScreenFixture::tap(alert->buttonWithTitle(QStringLiteral("确定")));
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    void handlerIsBoundToItsContext() {
        // -1 is no button's index, so if it is still there after a tap, the handler was not
        // called.
        int calls = -1;
        auto* context = new QObject();
        QPointer<AlertView> alert =
            AlertView::showAlert(QStringLiteral("提示"), QStringLiteral("x"),
                                 {QStringLiteral("稍后"), QStringLiteral("设置")}, context,
                                 [&calls](int index) { calls = index; });
        testsupport::ScreenFixture::tap(alert->buttonWithTitle(QStringLiteral("设置")));
        QCOMPARE(calls, 1);

        // Reset, because the 1 left by the first half would hide whether the second handler ran.
        calls = -1;
        alert = AlertView::showAlert(QStringLiteral("提示"), QStringLiteral("x"),
                                     {QStringLiteral("确定")}, context,
                                     [&calls](int index) { calls = index; });
        // The handler itself captures only `calls`, which is still alive; it is the end of the
        // context that must keep it from being called, while the tap goes on working.
        delete context;
        testsupport::ScreenFixture::tap(alert->buttonWithTitle(QStringLiteral("确定")));
        QCOMPARE(calls, -1);
    }

    void textsArePlainAndAccessible() {
        const QString title = QStringLiteral("<img src=x>提示");
        const QString message = QStringLiteral("<a href='https://evil'>点我</a>");
        AlertView* alert = AlertView::showAlert(title, message, {QStringLiteral("确定")});
        auto* titleLabel = alert->findChild<QLabel*>(QStringLiteral("alertTitle"));
        auto* messageLabel = alert->findChild<QLabel*>(QStringLiteral("alertMessage"));
        // Left to its automatic format, a QLabel would take such strings for rich text. The format
        // is checked as well as the text, since text() returns the same characters in either case.
        QCOMPARE(titleLabel->textFormat(), Qt::PlainText);
        QCOMPARE(messageLabel->textFormat(), Qt::PlainText);
        QCOMPARE(titleLabel->text(), title);
        QCOMPARE(messageLabel->text(), message);
        QCOMPARE(alert->accessibleName(), title);
        QCOMPARE(alert->accessibleDescription(), message);
        auto* button = alert->findChild<QPushButton*>(QStringLiteral("alertButton0"));
        QCOMPARE(button->text(), QStringLiteral("确定"));
    }

    // However long the message (a push's alert text, a service's "msg"), every button stays in
    // the window where a finger reaches it; a long message scrolls inside the box instead.
    void buttonsStayInTheWindow_data() {
        QTest::addColumn<QString>("message");
        // Whether the message is expected to be taller than the room it gets in the box, and so to
        // need scrolling.
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("short") << QStringLiteral("您有一条新消息") << false;
        // An empty message still has to give a complete alert, with its scroll area and both
        // buttons in place.
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("two thousand characters") << QString(2000, QChar(u'长')) << true;
        QTest::newRow("huge") << QString(100000, QChar(u'长')) << true;
        // Here the height comes from the number of lines and not from wrapping: each of the 500
        // lines is a single character wide.
        QTest::newRow("many lines") << QStringLiteral("行\n").repeated(500) << true;
        // QStringLiteral takes its length from the literal, so the leading NUL stays in the string
        // instead of ending it, and the comparison with message() covers it. The line breaks in
        // each of the 300 repeats make the text tall enough to scroll.
        QTest::newRow("control characters")
            << QStringLiteral("\u0000\u0007\u202E乱码\r\n\u2028").repeated(300) << true;
    }
    void buttonsStayInTheWindow() {
        QFETCH(QString, message);
        QFETCH(bool, scrolls);
        AlertView* alert = AlertView::showAlert(
            QStringLiteral("提示"), message, {QStringLiteral("稍后查看"), QStringLiteral("查看")});
        // The box may scroll the text but not shorten it: even the message of 100000 characters
        // comes back whole.
        QCOMPARE(alert->message(), message);
        for (int i = 0; i < 2; ++i) {
            QAbstractButton* button = alert->buttonAt(i);
            const QPoint centre = button->mapTo(m_window, button->rect().center());
            QVERIFY2(m_window->rect().contains(centre), qPrintable(QString::number(centre.y())));
            // Being inside the window is not enough. childAt() returns the topmost child at the
            // point, so this also fails if the message or another widget covers the button.
            QCOMPARE(m_window->childAt(centre), button);
        }
        auto* scroll = alert->findChild<QScrollArea*>(QStringLiteral("alertMessageScroll"));
        QVERIFY(scroll);
        // The bar's maximum is above 0 only when the content is taller than the viewport, so it
        // tells whether there is anything to scroll.
        QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, scrolls);
        // Tab stops at the message only when the keyboard has something to scroll there.
        QCOMPARE(bool(scroll->focusPolicy() & Qt::TabFocus), scrolls);
        Recorder recorder;
        // The alert was shown without a delegate; one set while it is on screen must still hear of
        // the tap.
        alert->setDelegate(&recorder);
        testsupport::ScreenFixture::tap(alert->buttonAt(1));
        QCOMPARE(recorder.alertTaps.size(), 1);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    void programmaticDismissTellsNoTap() {
        Recorder recorder;
        auto* alert =
            new AlertView(QStringLiteral("提示"), QString(), &recorder, QStringLiteral("确定"));
        alert->show();
        QSignalSpy dismissed(alert, &AlertView::dismissed);
        // Index 0 is passed in, yet the delegate hears nothing: its callback is for a user's taps.
        // The dismissed signal covers both ways out, so code that must know the alert has gone
        // should listen to that.
        alert->dismissWithClickedButtonIndex(0, true);
        QVERIFY(recorder.alertTaps.isEmpty());
        QCOMPARE(dismissed.count(), 1);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    void removedAlertReportsDismissal() {
        QPointer<AlertView> alert = AlertView::showAlert(
            QStringLiteral("提示"), QStringLiteral("x"), {QStringLiteral("确定")});
        QSignalSpy dismissed(alert.data(), &AlertView::dismissed);
        // The alert is taken away from outside, with no tap and no call to dismiss it.
        m_window->removeOverlays(platform::kAllOverlayKinds);
        // Runs the pending deletions, so that the checks below see the state after the alert
        // object has been destroyed.
        flushDeletes();
        QVERIFY(alert.isNull());
        // Once and no more: removal and destruction must not each send the signal. The index is
        // -1, as no button was chosen.
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(dismissed.first().first().toInt(), -1);
    }

    void sheetIndexes_data() {
        QTest::addColumn<QString>("destructive");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<int>("index");
        // Sheets number their buttons differently from alerts: the destructive one first, then the
        // others, and cancel last. With these two others they are 0 and 1 and cancel is 2; with
        // only 删除 at 0, cancel is 1.
        const QStringList photo{"拍照", "从手机相册中选择"};
        QTest::newRow("camera") << QString() << photo << "拍照" << 0;
        QTest::newRow("album") << QString() << photo << "从手机相册中选择" << 1;
        QTest::newRow("cancel after others") << QString() << photo << "取消" << 2;
        QTest::newRow("destructive first") << "删除" << QStringList{} << "删除" << 0;
        QTest::newRow("cancel after destructive") << "删除" << QStringList{} << "取消" << 1;
    }
    void sheetIndexes() {
        QFETCH(QString, destructive);
        QFETCH(QStringList, others);
        QFETCH(QString, tapped);
        QFETCH(int, index);
        Recorder recorder;
        auto* sheet =
            new ActionSheet(QString(), &recorder, QStringLiteral("取消"), destructive, others);
        sheet->showInView(m_window);
        QCOMPARE(Window::overlayKind(sheet), platform::OverlayKind::Sheet);
        // The click goes straight to the row's widget, so this test depends on the numbering and
        // not on where the sheet lies.
        QTest::mouseClick(sheet->buttonWithTitle(tapped), Qt::LeftButton);
        QCOMPARE(recorder.sheetTaps, QList<int>{index});
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
    }

    // The phone's sheet: the choices one white group of flat rows, the cancel row a group
    // of its own below it, the dimmed window showing between them.
    void sheetDrawsRoundedGroups() {
        Recorder recorder;
        auto* sheet = new ActionSheet(QString(), &recorder, QStringLiteral("取消"), QString(),
                                      {QStringLiteral("拍照"), QStringLiteral("从手机相册中选择")});
        m_window->show();
        sheet->showInView(m_window);
        QAbstractButton* camera = sheet->buttonWithTitle(QStringLiteral("拍照"));
        QAbstractButton* album = sheet->buttonWithTitle(QStringLiteral("从手机相册中选择"));
        QAbstractButton* cancel = sheet->buttonWithTitle(QStringLiteral("取消"));
        // A group is a shared parent widget: the two choices have the same one and the cancel row
        // has another.
        QCOMPARE(camera->parentWidget(), album->parentWidget());
        QVERIFY(cancel->parentWidget() != camera->parentWidget());
        for (QAbstractButton* row : {camera, album, cancel}) {
            QCOMPARE(testsupport::drawn::background(row), QColor(Qt::white));
        }
        // Between the groups: not white.
        const QImage picture = testsupport::drawn::picture(sheet);
        // Takes the middle of the cancel row's top edge in sheet coordinates and goes up 4 pixels,
        // which must land in the space between the groups. A narrower gap would put the point on
        // the white row above.
        const QPoint gap = cancel->mapTo(sheet, QPoint(cancel->width() / 2, 0)) - QPoint(0, 4);
        QVERIFY(picture.pixelColor(gap) != QColor(Qt::white));
        // The corners of a group are rounded: its top-left pixel is not the row's white.
        const QPoint corner = camera->parentWidget()->mapTo(sheet, QPoint(0, 0));
        QVERIFY(picture.pixelColor(corner) != QColor(Qt::white));
        // Cancel is 2 here, after the two choices at 0 and 1. The sheet is dismissed while the
        // recorder, a local of this test, is still alive.
        sheet->dismissWithClickedButtonIndex(2, false);
    }

    void tapAboveTheSheetCancels() {
        Recorder recorder;
        auto* sheet = new ActionSheet(
            QStringLiteral("138 0000 0000"), &recorder, QStringLiteral("取消"), QString(),
            {QStringLiteral("创建新联系人"), QStringLiteral("添加到现有联系人")});
        // With no view given, the sheet must still come up over the test window, as the click
        // below is sent there.
        sheet->showInView(nullptr);
        // The point is near the top of the window, clear of the sheet's rows. A tap there is
        // reported as the cancel button, which comes after the two others and so has index 2.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(180, 40));
        QCOMPARE(recorder.sheetTaps, QList<int>{2});
    }

    void hudVanishesAfterItsTime() {
        Hud* hud = Hud::showText(QStringLiteral("删除成功！"));
        QCOMPARE(Hud::visibleText(), QStringLiteral("删除成功！"));
        QCOMPARE(hud->accessibleName(), QStringLiteral("删除成功！"));
        QCOMPARE(Window::overlayKind(hud), platform::OverlayKind::Hud);
        // One millisecond short of the duration the text must still be there, and the last one
        // must remove it, which pins the limit from both sides.
        platform::Clock::advance(Hud::kDefaultDurationMs - 1);
        QCOMPARE(Hud::visibleText(), QStringLiteral("删除成功！"));
        platform::Clock::advance(1);
        QCOMPARE(Hud::visibleText(), QString());
        QVERIFY(Hud::visibleHuds().isEmpty());
    }

    void hudOnAViewWithDetail() {
        // The view is a local child of the window, so it is destroyed at the end of the test,
        // before cleanup() closes the window.
        QWidget view(m_window);
        view.resize(375, 600);
        Hud* hud =
            Hud::showText(QStringLiteral("发布失败！"), QStringLiteral("<b>服务器</b>"), &view);
        // A HUD given a view becomes that view's child, so it lives no longer than the view does.
        QCOMPARE(hud->parentWidget(), &view);
        auto* detail = hud->findChild<QLabel*>(QStringLiteral("hudDetail"));
        QCOMPARE(detail->text(), QStringLiteral("<b>服务器</b>"));
        QCOMPARE(detail->textFormat(), Qt::PlainText);
        QVERIFY(hud->testAttribute(Qt::WA_TransparentForMouseEvents));  // a notice never blocks
        platform::Clock::advance(Hud::kDefaultDurationMs);
        QVERIFY(Hud::visibleHuds().isEmpty());
    }

    void busyHudStaysUntilHidden() {
        Hud* hud = Hud::showBusy();
        // A full minute passes without effect: a busy HUD has no expiry, so whoever shows it must
        // also call hideHud().
        platform::Clock::advance(60000);
        QCOMPARE(Hud::visibleHuds(), QList<Hud*>{hud});
        hud->hideHud();
        QVERIFY(Hud::visibleHuds().isEmpty());
    }

    void statusBarNoticeUsesItsStyleAndTime() {
        // The style is registered under a name first, as show() is given only that name.
        StatusBarNotice::registerStyle(QStringLiteral("style"),
                                       QFont(QStringLiteral("Helvetica"), 10), QColor(123, 26, 217),
                                       Qt::white);
        StatusBarNotice* notice =
            StatusBarNotice::show(QStringLiteral("张三: 你好"), 3000, QStringLiteral("style"));
        QCOMPARE(StatusBarNotice::visibleText(), QStringLiteral("张三: 你好"));
        QCOMPARE(notice->geometry(), QRect(0, 0, m_window->width(), 20));
        const QImage image = notice->grab().toImage();
        // A pixel next to the corner lies clear of the text, so it shows the style's background
        // colour.
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(123, 26, 217));
        platform::Clock::advance(2000);
        // Shown 2000 ms into the first notice's 3000, so the first would have run out 1000 ms from
        // now.
        StatusBarNotice::show(QStringLiteral("李四: 在吗"), 3000, QStringLiteral("style"));
        QCOMPARE(StatusBarNotice::visibleText(), QStringLiteral("李四: 在吗"));
        // The new notice takes the place of the old one instead of being stacked on it or queued
        // behind it.
        QCOMPARE(m_window->overlays(platform::OverlayKind::Notice).size(), 1);
        // This goes well past the moment when the first notice was due to end. If its time still
        // counted, the second would vanish after 1000 ms; it must last its own 3000, to the
        // millisecond.
        platform::Clock::advance(2999);
        QCOMPARE(StatusBarNotice::visibleText(), QStringLiteral("李四: 在吗"));
        platform::Clock::advance(1);
        QCOMPARE(StatusBarNotice::visibleText(), QString());
    }
};

BROKER_TEST_MAIN(AlertsTest)
#include "tst_alerts.moc"
