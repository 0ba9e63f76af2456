#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "account/AccountTestSupport.h"
#include "platform/Window.h"
#include "support/TestEnvironment.h"
#include "wallet/LMPopInputPasswordView.h"
#include "wallet/YLPasswordTextFiled.h"

using wallet::LMPopInputPasswordView;
using wallet::YLPasswordTextFiled;

namespace {

// The dimmed window and the pop-up.
const platform::OverlayKinds kPopUpKinds =
    platform::OverlayKind::Mask | platform::OverlayKind::Sheet;

}  // namespace

class TestPayPasswordPopup : public QObject {
    Q_OBJECT

private:
    accounttest::Fixture f;

    LMPopInputPasswordView* shown() const {
        return f.window ? f.window->findChild<LMPopInputPasswordView*>() : nullptr;
    }

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // What a person sees and can do before typing anything.
    void opens() {
        auto* pop = new LMPopInputPasswordView;
        pop->pop();
        QCOMPARE(f.window->overlays(kPopUpKinds).size(), 2);
        QVERIFY(f.showsText(QStringLiteral("请输入支付密码")));
        QVERIFY(!pop->ensureButton()->isEnabled());
        QCOMPARE(f.window->focusWidget(), pop->textFiled());
        // 100 points above the middle of the window, whatever the frame was.
        QCOMPARE(pop->y() + pop->height() / 2, f.window->height() / 2 - 100);
        QCOMPARE(pop->x() + pop->width() / 2, f.window->width() / 2);
        QCOMPARE(pop->width(), 300);
        // Touches on the dimmed window do nothing.
        auto* overlay = f.window->findChild<QWidget*>(QStringLiteral("overlayView"));
        QVERIFY(overlay);
        f.tapView(overlay, QPoint(5, 5));
        QVERIFY(shown());
        QVERIFY(overlay->isVisible());
    }

    void typing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("ensureEnabled");
        QTest::newRow("nothing") << ""
                                 << "" << false;
        QTest::newRow("five") << "12345"
                              << "12345" << false;
        QTest::newRow("six") << "123456"
                             << "123456" << true;
        QTest::newRow("a seventh is refused") << "1234567"
                                              << "123456" << true;
        QTest::newRow("a letter costs only itself and what follows it") << "12a3"
                                                                        << "12" << false;
    }
    void typing() {
        QFETCH(QString, typed);
        QFETCH(QString, held);
        QFETCH(bool, ensureEnabled);
        auto* pop = new LMPopInputPasswordView;
        pop->pop();
        f.type(pop->textFiled(), typed);
        QCOMPARE(pop->textFiled()->text(), held);
        QCOMPARE(pop->textFiled()->visibleDots(), held.size());
        QCOMPARE(pop->ensureButton()->isEnabled(), ensureEnabled);
        // The digits themselves are never drawn.
        QCOMPARE(pop->textFiled()->echoMode(), QLineEdit::Password);
        QCOMPARE(pop->textFiled()->contextMenuPolicy(), Qt::NoContextMenu);
    }

    // Once six digits were typed, "确定" stays enabled when one is deleted.
    void deletingKeepsEnsure() {
        auto* pop = new LMPopInputPasswordView;
        pop->pop();
        f.type(pop->textFiled(), QStringLiteral("123456"));
        QTest::keyClick(pop->textFiled(), Qt::Key_Backspace);
        QCOMPARE(pop->textFiled()->visibleDots(), 5);
        QVERIFY(pop->ensureButton()->isEnabled());
    }

    // Nothing can be selected or copied out of the field; a paste goes through its rule: kept
    // when the digits fit, refused whole with the hint when they do not.
    void noCopyOut() {
        auto* pop = new LMPopInputPasswordView;
        pop->pop();
        f.type(pop->textFiled(), QStringLiteral("1234"));
        QTest::keySequence(pop->textFiled(), QKeySequence::SelectAll);
        QVERIFY(!pop->textFiled()->hasSelectedText());
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(pop->textFiled(), QKeySequence::Copy);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QGuiApplication::clipboard()->setText(QStringLiteral("999"));
        QTest::keySequence(pop->textFiled(), QKeySequence::Paste);
        QCOMPARE(pop->textFiled()->text(), QStringLiteral("1234"));
        QCOMPARE(pop->textFiled()->shownHint(), QStringLiteral("密码为6位数字"));
        QGuiApplication::clipboard()->setText(QStringLiteral("99"));
        QTest::keySequence(pop->textFiled(), QKeySequence::Paste);
        QCOMPARE(pop->textFiled()->text(), QStringLiteral("123499"));
        QVERIFY(pop->textFiled()->shownHint().isEmpty());
    }

    // The report, then the pop-up goes; only "确定" with six digits goes on.
    void reports_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("cancel, empty") << ""
                                       << "cancelButton" << 0 << false;
        QTest::newRow("cancel, six") << "123456"
                                     << "cancelButton" << 0 << false;
        QTest::newRow("ensure, six") << "654321"
                                     << "ensureButton" << 1 << true;
        QTest::newRow("ensure, five after six") << "1234567!"
                                                << "ensureButton" << 1 << false;
    }
    void reports() {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(int, index);
        QFETCH(bool, goesOn);
        QStringList given;
        QObject context;
        wallet::askPayPassword(&context, [&given](const QString& digits) { given << digits; });
        LMPopInputPasswordView* pop = shown();
        QVERIFY(pop);
        QList<int> indexes;
        QStringList texts;
        connect(pop, &LMPopInputPasswordView::buttonClicked, &context,
                [&](int i, const QString& text) {
                    indexes << i;
                    texts << text;
                });
        if (typed.endsWith(QLatin1Char('!'))) {
            f.type(pop->textFiled(), typed.chopped(1));
            QTest::keyClick(pop->textFiled(), Qt::Key_Backspace);
        } else {
            f.type(pop->textFiled(), typed);
        }
        const QString held = pop->textFiled()->text();
        f.tap(pop->findChild<QPushButton*>(button));
        QCOMPARE(indexes, QList<int>{index});
        QCOMPARE(texts, QStringList{held});
        QCOMPARE(given, goesOn ? QStringList{held} : QStringList());
        QTRY_VERIFY(!shown() || !shown()->isVisible());
        QVERIFY(f.window->overlays(kPopUpKinds).isEmpty());
    }
};

BROKER_TEST_MAIN(TestPayPasswordPopup)
#include "tst_paypasswordpopup.moc"
