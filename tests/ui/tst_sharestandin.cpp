// With nothing scripted, a share shows the person what would go to WeChat and waits for their
// answer: "已发送" gives "分享成功", "已取消" gives "分享失败"; nothing claims success alone.
#include <QAbstractButton>
#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "kits/share/ShareKit.h"
#include "kits/share/ShareStandIn.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/RemoteImageView.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "ui/share/ShareSheet.h"

using kits::share::ShareKit;
using kits::share::ShareStandIn;

class ShareStandInTest : public QObject {
    Q_OBJECT

private:
    platform::Window* m_window = nullptr;
    platform::ViewController* m_host = nullptr;
    // Made on m_host by init(). One test deletes it early and nulls it, so cleanup() leaves it
    // alone.
    ui::ShareSheet* m_sheet = nullptr;

    ShareStandIn* standIn() const {
        const QList<QWidget*> sheets = m_window->overlays(platform::OverlayKind::Sheet);
        for (QWidget* sheet : sheets) {
            if (auto* shown = qobject_cast<ShareStandIn*>(sheet)) {
                return shown;
            }
        }
        return nullptr;
    }
    QString label(const char* name) const {
        auto* found = standIn() ? standIn()->findChild<QLabel*>(name) : nullptr;
        return found ? found->text() : QStringLiteral("<none>");
    }
    // The newest visible alert, or null. Alerts are asked of the class, not of m_window, so one
    // left over from an earlier row would be found here too.
    static platform::AlertView* alert() {
        const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }

private Q_SLOTS:
    void init() {
        platform::Animation::setInstant(true);
        ShareKit::shared().reset();
        qunsetenv("BROKER_SHARE_RESULT");
        m_window = new platform::Window;
        m_host = new platform::ViewController;
        m_window->setRootViewController(m_host);
        m_window->makeKeyAndVisible();
        m_sheet = new ui::ShareSheet(m_host);
        m_sheet->shareUrl = QStringLiteral("https://www.loanbroker.example/p/1");
        // The tags are deliberate: personAnswers() expects them to be shown literally.
        m_sheet->shareContent = QStringLiteral("<b>房产抵押贷</b> 月息0.6%");
        m_sheet->chatImage = [] { return QImage(QStringLiteral(":/images/qxgw_logo_about.png")); };
    }

    void cleanup() {
        for (platform::AlertView* shown : platform::AlertView::visibleAlerts()) {
            shown->dismissWithClickedButtonIndex(-1, false);
        }
        delete m_window;
        // Objects given to deleteLater() normally wait for the event loop; flushing them here
        // keeps them from living into the next row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void personAnswers_data() {
        QTest::addColumn<bool>("moments");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("chat, sent") << false << "shareSentButton"
                                    << "成功"
                                    << "分享成功";
        QTest::newRow("chat, cancelled") << false << "shareCancelledButton"
                                         << "抱歉"
                                         << "分享失败";
        QTest::newRow("moments, sent") << true << "shareSentButton"
                                       << "成功"
                                       << "分享成功";
        QTest::newRow("moments, cancelled") << true << "shareCancelledButton"
                                            << "抱歉"
                                            << "分享失败";
    }
    // Title and message follow from the answer alone, so both channels expect the same pair. The
    // choice column is the object name of the button to press.
    void personAnswers() {
        QFETCH(bool, moments);
        QFETCH(QString, choice);
        QFETCH(QString, title);
        QFETCH(QString, message);
        m_sheet->showMask(true);
        QTest::mouseClick(m_sheet->panel()->findChild<QAbstractButton*>(
                              moments ? QStringLiteral("pyqButton") : QStringLiteral("wxButton")),
                          Qt::LeftButton);

        // What would be shared is on the window, as plain text, and nothing is answered yet.
        QVERIFY(standIn());
        QCOMPARE(m_window->overlays().last(), standIn());
        QCOMPARE(label("shareTarget"),
                 moments ? QString("分享到微信朋友圈") : QString("分享给微信好友"));
        QCOMPARE(label("shareText"), QString("<b>房产抵押贷</b> 月息0.6%"));
        // QLabel::text() returns the source string even when it is rendered as rich text, so the
        // comparison above cannot tell; the format can.
        QCOMPARE(standIn()->findChild<QLabel*>("shareText")->textFormat(), Qt::PlainText);
        QCOMPARE(label("shareUrl"), QString("https://www.loanbroker.example/p/1"));
        // The picture goes with a chat share alone: the label must exist when moments is false and
        // be absent when it is true.
        QCOMPARE(standIn()->findChild<QLabel*>("shareImage") != nullptr, !moments);
        // Gives queued work a turn, so an alert raised without an answer would be up by the next
        // check.
        QCoreApplication::processEvents();
        QVERIFY(!alert());

        QTest::mouseClick(standIn()->findChild<QPushButton*>(choice), Qt::LeftButton);
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), title);
        QCOMPARE(alert()->message(), message);
        QVERIFY(!standIn());
        // A cancelled share is recorded as well: the count is 1 in all four rows.
        QCOMPARE(ShareKit::shared().shares().size(), 1);
    }

    // Chosen on the kit's own sheet of targets, the stand-in is titled after the channel and
    // says that channel is missing: a share by SMS or to Weibo says nothing of WeChat.
    void namesTheChannelChosen_data() {
        // The target is the channel's key and also the end of its button's name: "sina" is pressed
        // as "share_sina".
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("line");
        const QString rest = QStringLiteral("，内容不会真正发出。请选择分享的结果：");
        QTest::newRow("WeChat friend") << "wxsession"
                                       << "微信（演示）"
                                       << "此环境没有微信" + rest << "分享给微信好友";
        QTest::newRow("WeChat moments") << "wxtimeline"
                                        << "微信（演示）"
                                        << "此环境没有微信" + rest << "分享到微信朋友圈";
        QTest::newRow("Weibo") << "sina"
                               << "新浪微博（演示）"
                               << "此环境没有新浪微博" + rest << "分享到新浪微博";
        QTest::newRow("SMS") << "sms"
                             << "短信（演示）"
                             << "此环境不能发送短信" + rest << "通过短信分享";
    }
    void namesTheChannelChosen() {
        QFETCH(QString, target);
        QFETCH(QString, title);
        QFETCH(QString, note);
        QFETCH(QString, line);
        int answered = 0;
        // The handler just counts its calls; which code it receives is not checked here.
        QWidget* targets = ShareKit::shared().presentSnsIconSheetView(
            QStringLiteral("key"), QStringLiteral("推荐给好友"), QImage(),
            {"wxsession", "wxtimeline", "sina", "sms"}, m_host, [&answered](int) { ++answered; });
        QVERIFY(targets);
        QTest::mouseClick(targets->findChild<QPushButton*>("share_" + target), Qt::LeftButton);
        QTRY_VERIFY(standIn());
        QStringList texts;
        for (const QLabel* shown : standIn()->findChildren<QLabel*>()) {
            // Hidden labels are left out, as the checks below are about what a person can read.
            if (shown->isVisible()) {
                texts.append(shown->text());
            }
        }
        QCOMPARE(texts.value(0), title);  // at its top
        QCOMPARE(label("shareNote"), note);
        QCOMPARE(label("shareTarget"), line);
        QCOMPARE(standIn()->accessibleName(), title);
        // The two "wx" rows name 微信 rightly; for "sina" and "sms" no visible text may contain it.
        if (!target.startsWith("wx")) {
            for (const QString& text : std::as_const(texts)) {
                QVERIFY2(!text.contains("微信"), qPrintable(text));
            }
        }
        // Cancelling is an answer too, so the handler is expected to run once.
        QTest::mouseClick(standIn()->cancelledButton(), Qt::LeftButton);
        QTRY_COMPARE(answered, 1);
        QVERIFY(!standIn());
    }

    // From the keyboard: the sheet takes the focus, Tab and Space or Return pick a target, the
    // stand-in answers Return ("已发送") and Escape ("已取消"), the result alert Return, and Escape
    // on the sheet closes it.
    void answeredFromTheKeyboard_data() {
        QTest::addColumn<int>("choose");  // presses the focused target
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("Space, Return: sent")
            << int(Qt::Key_Space) << int(Qt::Key_Return) << "分享成功";
        QTest::newRow("Return, Escape: cancelled")
            << int(Qt::Key_Return) << int(Qt::Key_Escape) << "分享失败";
        QTest::newRow("Enter, Return: sent")
            << int(Qt::Key_Enter) << int(Qt::Key_Return) << "分享成功";
    }
    void answeredFromTheKeyboard() {
        QFETCH(int, choose);
        QFETCH(int, answer);
        QFETCH(QString, message);
        // Keys go to the window, not to a chosen widget, so whatever holds the focus receives them
        // and a lost focus makes the test fail.
        const auto press = [this](int key) {
            // A person answers an alert once it has come in.
            testsupport::ScreenFixture::waitForArrival(
                testsupport::ScreenFixture::alertOf(QApplication::focusWidget()));
            QTest::keyClick(m_window->windowHandle(), Qt::Key(key));
            QCoreApplication::processEvents();
        };
        m_sheet->showMask(true);
        QCoreApplication::processEvents();
        // isAncestorOf() is false for the widget itself, so focus on the panel needs its own
        // comparison.
        QVERIFY(m_sheet->panel()->isAncestorOf(QApplication::focusWidget()) ||
                m_sheet->panel() == QApplication::focusWidget());
        // The first Tab stop is the chat button, so every row shares to a chat.
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("wxButton"));
        press(choose);
        QVERIFY(standIn());
        QCOMPARE(QApplication::focusWidget(), standIn()->sentButton());
        press(answer);
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->message(), message);
        QVERIFY(!standIn());
        // Closing the alert must leave the sheet open with the keyboard back on it, or the Escape
        // below would not close it.
        press(Qt::Key_Return);
        QVERIFY(!alert());
        QVERIFY(m_sheet->isOpen());
        press(Qt::Key_Escape);
        QVERIFY(!m_sheet->isOpen());
    }

    // A test or the environment scripts the answer: no stand-in shows.
    void scriptedAnswer_data() {
        QTest::addColumn<bool>("fromEnvironment");
        QTest::newRow("setResponseCode") << false;
        QTest::newRow("BROKER_SHARE_RESULT") << true;
    }
    void scriptedAnswer() {
        QFETCH(bool, fromEnvironment);
        if (fromEnvironment) {
            // Set after init() has reset the kit, so the row passes only if the variable is read
            // later than that.
            qputenv("BROKER_SHARE_RESULT", "200");
        } else {
            ShareKit::shared().setResponseCode(ShareKit::kSuccess);
        }
        m_sheet->showMask(true);
        m_sheet->openPYQ();
        // Checked before the event loop runs again; the alert may take some turns to come, hence
        // the retry below.
        QVERIFY(!standIn());
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->message(), QString("分享成功"));
        qunsetenv("BROKER_SHARE_RESULT");
    }

    // A share record fills the sheet. Its picture loads into a hidden view on the screen; until it
    // has come, or when it is not an http(s) address, the share carries none.
    void shareRecord_data() {
        QTest::addColumn<QString>("icon");
        // Tells whether the view is given the address, not whether a picture arrives: the first
        // row is true and still shares without one.
        QTest::addColumn<bool>("fetched");
        QTest::newRow("not come yet") << "http://127.0.0.1:9/share.png" << true;
        QTest::newRow("a local file") << "file:///etc/hostname" << false;
        QTest::newRow("none") << "" << false;
    }
    void shareRecord() {
        QFETCH(QString, icon);
        QFETCH(bool, fetched);
        ShareKit::shared().setResponseCode(ShareKit::kSuccess);
        m_sheet->setShare(QJsonObject{{"url", "https://www.loanbroker.example/p/2"},
                                      {"content", "转单分享"},
                                      {"icon", icon}});
        auto* view = m_host->findChild<platform::RemoteImageView*>("shareImg");
        QVERIFY(view);
        QCOMPARE(m_sheet->imageView(), view);
        QVERIFY(!view->isVisible());
        QCOMPARE(view->imageURL().isEmpty(), !fetched);
        m_sheet->showMask(true);
        m_sheet->openPYQ();
        QTRY_VERIFY(alert());
        // Also guards constFirst() below, which must not be called on an empty list.
        QCOMPARE(ShareKit::shared().shares().size(), 1);
        const kits::share::ShareRecord shared = ShareKit::shared().shares().constFirst();
        QCOMPARE(shared.url, QString("https://www.loanbroker.example/p/2"));
        QCOMPARE(shared.text, QString("转单分享"));
        // Null in all three rows, so a picture still loading does not hold the share back.
        QVERIFY(shared.image.isNull());
    }

    // The screen that shared goes away before the answer: the answer reaches nobody.
    void hostGoneBeforeTheAnswer() {
        m_sheet->showMask(true);
        m_sheet->openWX();
        QVERIFY(standIn());
        delete m_sheet;
        m_sheet = nullptr;
        QTest::mouseClick(standIn()->findChild<QPushButton*>("shareSentButton"), Qt::LeftButton);
        // Lets a queued answer arrive before the absence of an alert is checked.
        QCoreApplication::processEvents();
        QVERIFY(!alert());
        QVERIFY(!standIn());
    }
};

BROKER_TEST_MAIN(ShareStandInTest)
#include "tst_sharestandin.moc"
