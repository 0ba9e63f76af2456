#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "account/AccountTestSupport.h"
#include "platform/FieldHint.h"
#include "platform/Window.h"
#include "support/Drawn.h"
#include "support/LayoutCheck.h"
#include "support/TestEnvironment.h"
#include "wallet/LMPopInputPasswordView.h"
#include "wallet/WalletTestSupport.h"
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

    // The pop-up asked for, what it hands on gathered in given; nullptr when it did not come.
    LMPopInputPasswordView* ask(QObject* context, QStringList* given) const {
        wallet::askPayPassword(context, [given](const QString& digits) { *given << digits; });
        return shown();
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

    // Nothing can be selected or copied out of the field.
    void noCopyOut() {
        auto* pop = new LMPopInputPasswordView;
        pop->pop();
        f.typeKeys(QStringLiteral("1234"));
        f.press(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!pop->textFiled()->hasSelectedText());
        f.press(Qt::Key_Home, Qt::ShiftModifier);
        QVERIFY(!pop->textFiled()->hasSelectedText());
        QGuiApplication::clipboard()->clear();
        f.press(Qt::Key_C, Qt::ControlModifier);
        f.press(Qt::Key_X, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QCOMPARE(pop->textFiled()->text(), QStringLiteral("1234"));
    }

    // Nor pasted in, by any road: the field keeps what was typed and says what it takes, and
    // the refused paste costs only itself (the digits typed right after it count). "99" would
    // fit: it is the paste that is refused, not its digits.
    void noPasteIn_data() {
        QTest::addColumn<QString>("road");
        for (const QString& road : wallettest::kPasteRoads) {
            QTest::newRow(road.toUtf8().constData()) << road;
        }
    }
    void noPasteIn() {
        QFETCH(QString, road);
        auto* pop = new LMPopInputPasswordView;
        pop->pop();
        YLPasswordTextFiled* field = pop->textFiled();
        f.typeKeys(QStringLiteral("1234"));
        QSignalSpy refused(field, &platform::TextField::typingRefused);
        bool menuOpened = false;
        wallettest::pasteBy(f, field, road, QStringLiteral("99"), menuOpened);
        QVERIFY(!menuOpened);
        QCOMPARE(field->text(), QStringLiteral("1234"));
        QCOMPARE(field->visibleDots(), 4);
        QCOMPARE(field->shownHint(), QStringLiteral("密码为6位数字"));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(f.focused(), field);
        f.typeKeys(QStringLiteral("56"));
        QCOMPARE(field->text(), QStringLiteral("123456"));
        QVERIFY(field->shownHint().isEmpty());
        QVERIFY(pop->ensureButton()->isEnabled());
    }

    // The caret is never drawn, so it never leaves the end: a click on the first cell or a
    // caret key puts no digit among the others, and Backspace takes the last one.
    void theCaretStaysAtTheEnd_data() {
        QTest::addColumn<QString>("move");
        QTest::newRow("a click on the first cell") << "click";
        QTest::newRow("Home") << "home";
        QTest::newRow("Left") << "left";
        QTest::newRow("Shift+Home") << "shift+home";
    }
    void theCaretStaysAtTheEnd() {
        QFETCH(QString, move);
        auto* pop = new LMPopInputPasswordView;
        pop->pop();
        YLPasswordTextFiled* field = pop->textFiled();
        f.typeKeys(QStringLiteral("1234"));
        if (move == QLatin1String("click")) {
            QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, {},
                              field->mapTo(f.window, QPoint(8, field->height() / 2)));
        } else if (move == QLatin1String("home")) {
            f.press(Qt::Key_Home);
        } else if (move == QLatin1String("left")) {
            f.press(Qt::Key_Left);
            f.press(Qt::Key_Left);
        } else {
            f.press(Qt::Key_Home, Qt::ShiftModifier);
        }
        QCOMPARE(f.focused(), field);
        f.press(Qt::Key_Backspace);
        f.typeKeys(QStringLiteral("56"));
        QCOMPARE(field->text(), QStringLiteral("12356"));
    }

    // Return (or Enter) answers as an alert's preferred button: "确定" once the six digits are
    // in, exactly once; before that it is refused with the field's hint and the pop-up stays.
    // Escape is "取消". A second key finds the pop-up answered.
    void keys_data() {
        QTest::addColumn<QString>("typed");  // "!": then Backspace
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("six, Return") << "654321" << int(Qt::Key_Return) << QList<int>{1} << true;
        QTest::newRow("six, Enter") << "654321" << int(Qt::Key_Enter) << QList<int>{1} << true;
        QTest::newRow("five, Return") << "12345" << int(Qt::Key_Return) << QList<int>() << false;
        QTest::newRow("five after six, Return")
            << "123456!" << int(Qt::Key_Return) << QList<int>() << false;
        QTest::newRow("none, Enter") << "" << int(Qt::Key_Enter) << QList<int>() << false;
        QTest::newRow("six, Escape") << "654321" << int(Qt::Key_Escape) << QList<int>{0} << false;
    }
    void keys() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QList<int>, indexes);
        QFETCH(bool, goesOn);
        QStringList given;
        QObject context;
        LMPopInputPasswordView* pop = ask(&context, &given);
        QVERIFY(pop);
        QList<int> answered;
        connect(pop, &LMPopInputPasswordView::buttonClicked, &context,
                [&answered](int i, const QString&) { answered << i; });
        f.typeKeys(typed.endsWith(QLatin1Char('!')) ? typed.chopped(1) : typed);
        if (typed.endsWith(QLatin1Char('!'))) {
            f.press(Qt::Key_Backspace);
        }
        const QString held = pop->textFiled()->text();
        f.press(Qt::Key(key));
        f.press(Qt::Key(key));
        QCOMPARE(answered, indexes);
        QCOMPARE(given, goesOn ? QStringList{held} : QStringList());
        if (indexes.isEmpty()) {
            QVERIFY(pop->isVisible());
            QCOMPARE(pop->textFiled()->text(), held);
            QCOMPARE(pop->textFiled()->shownHint(), QStringLiteral("密码为6位数字"));
            QCOMPARE(f.focused(), pop->textFiled());
        } else {
            QTRY_VERIFY(!shown() || !shown()->isVisible());
            QVERIFY(f.window->overlays(kPopUpKinds).isEmpty());
        }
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
        LMPopInputPasswordView* pop = ask(&context, &given);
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

    // The hint of a refusal covers no control and no text of the pop-up: it stands between the
    // field and the buttons, which moved down as the pop-up grew to hold it. "取消" shows as it
    // did before the hint came and takes a click; once the hint goes, the pop-up is as it was.
    void theHintCoversNoButton_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a letter") << "letter";
        QTest::newRow("a paste") << "paste";
        QTest::newRow("Return before six digits") << "return";
    }
    void theHintCoversNoButton() {
        QFETCH(QString, how);
        QStringList given;
        QObject context;
        LMPopInputPasswordView* pop = ask(&context, &given);
        QVERIFY(pop);
        QList<int> answered;
        connect(pop, &LMPopInputPasswordView::buttonClicked, &context,
                [&answered](int i, const QString&) { answered << i; });
        auto* cancel = pop->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        const QList<QWidget*> views{pop->findChild<QLabel*>(QStringLiteral("titleLabel")),
                                    pop->textFiled(), cancel, pop->ensureButton()};
        f.typeKeys(QStringLiteral("12"));
        const QImage cancelBefore = testsupport::drawn::picture(cancel);
        const QRect popBefore = pop->geometry();
        QList<QRect> before;
        for (QWidget* view : views) {
            before << view->geometry();
        }
        if (how == QLatin1String("letter")) {
            f.typeKeys(QStringLiteral("a"));
        } else if (how == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("3456"));
            f.press(Qt::Key_V, Qt::ControlModifier);
        } else {
            f.press(Qt::Key_Return);
        }
        QCOMPARE(pop->textFiled()->shownHint(), how == QLatin1String("letter")
                                                    ? QStringLiteral("只能输入数字")
                                                    : QStringLiteral("密码为6位数字"));
        auto* hint = f.visible<platform::FieldHint>();
        QVERIFY(hint);
        const QRect box(hint->mapTo(f.window, QPoint(0, 0)), hint->size());
        QVERIFY(QRect(pop->mapTo(f.window, QPoint(0, 0)), pop->size()).contains(box));
        for (QWidget* view : views) {
            QVERIFY2(!QRect(view->mapTo(f.window, QPoint(0, 0)), view->size()).intersects(box),
                     qPrintable(view->objectName()));
        }
        const QStringList findings = testsupport::layoutcheck::findings(f.window);
        QVERIFY2(!findings.join(u'\n').contains(QStringLiteral("hint over")),
                 qPrintable(findings.join(u'\n')));
        QCOMPARE(pop->height(), LMPopInputPasswordView::kHeight + hint->openedRoom());
        QCOMPARE(cancel->y(), before.at(2).y() + hint->openedRoom());
        QCOMPARE(testsupport::drawn::picture(cancel), cancelBefore);
        if (how == QLatin1String("return")) {
            // 取消 takes a click with the hint up.
            f.click(cancel);
            QCOMPARE(answered, QList<int>{0});
            QTRY_VERIFY(!shown() || !shown()->isVisible());
            return;
        }
        f.press(Qt::Key_Backspace);
        QVERIFY(!hint->isVisible());
        QCOMPARE(pop->geometry(), popBefore);
        for (qsizetype i = 0; i < views.size(); ++i) {
            QCOMPARE(views.at(i)->geometry(), before.at(i));
        }
        QVERIFY(answered.isEmpty());
    }
};

BROKER_TEST_MAIN(TestPayPasswordPopup)
#include "tst_paypasswordpopup.moc"
