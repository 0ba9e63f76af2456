// Pop-ups under a keyboard: alerts and action sheets answer Return, Enter, Escape, Tab and the
// arrows as desktop dialogs, and only the keyboard's focus is marked.
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "WindowInputSupport.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/Editing.h"
#include "platform/FocusMark.h"
#include "platform/Switch.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/Drawn.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

using platform::OverlayKind;
using platform::TextField;
using platform::ViewController;
using platform::Window;
using testsupport::ScreenFixture;
using windowinput::Form;
using windowinput::plainOverlay;

namespace {

using Keys = QList<QPair<int, int>>;  // key, modifiers

Keys keys(std::initializer_list<Qt::Key> list) {
    Keys result;
    for (Qt::Key key : list) {
        result.append({key, int(Qt::NoModifier)});
    }
    return result;
}

}  // namespace

class PopupKeysTest : public QObject {
    Q_OBJECT

    ScreenFixture m_screen;

private Q_SLOTS:
    void initTestCase() { platform::Clock::useVirtualTime(); }
    void cleanup() { m_screen.close(); }

    // An alert and an action sheet answer the keyboard as desktop dialogs: the preferred button
    // has the focus when they open, Return and Enter press the focused one, Escape cancels, Tab
    // and the arrows move along the buttons. The focus goes back to the field when they close.
    void aChoiceAnswersTheKeyboard_data() {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<QStringList>("buttons");  // the first is the cancel button
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<bool>("settled");  // the pop-up took the focus before the keys
        const QStringList one{QStringLiteral("确定")};
        const QStringList two{QStringLiteral("取消"), QStringLiteral("确定")};
        const QStringList actions{QStringLiteral("取消"), QStringLiteral("打电话"),
                                  QStringLiteral("发短信")};
        const Keys enter{{Qt::Key_Enter, Qt::KeypadModifier}};
        QTest::newRow("one button: Return") << false << one << keys({Qt::Key_Return}) << 0 << true;
        QTest::newRow("one button: keypad Enter") << false << one << enter << 0 << true;
        QTest::newRow("one button: Escape") << false << one << keys({Qt::Key_Escape}) << 0 << true;
        QTest::newRow("two: Return confirms")
            << false << two << keys({Qt::Key_Return}) << 1 << true;
        QTest::newRow("two: Escape cancels") << false << two << keys({Qt::Key_Escape}) << 0 << true;
        QTest::newRow("two: Tab, Return")
            << false << two << keys({Qt::Key_Tab, Qt::Key_Return}) << 0 << true;
        QTest::newRow("two: Left, Right, Return")
            << false << two << keys({Qt::Key_Left, Qt::Key_Right, Qt::Key_Return}) << 1 << true;
        QTest::newRow("actions: Return on the cancel")
            << false << actions << keys({Qt::Key_Return}) << 0 << true;
        QTest::newRow("actions: Down, Down, Return")
            << false << actions << keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) << 2 << true;
        QTest::newRow("actions: Space after Tab")
            << false << actions << keys({Qt::Key_Tab, Qt::Key_Space}) << 1 << true;
        // A sheet's indexes: the other buttons, then the cancel button.
        QTest::newRow("sheet: Return, first row")
            << true << actions << keys({Qt::Key_Return}) << 0 << true;
        QTest::newRow("sheet: Down, Return")
            << true << actions << keys({Qt::Key_Down, Qt::Key_Return}) << 1 << true;
        QTest::newRow("sheet: Escape cancels")
            << true << actions << keys({Qt::Key_Escape}) << 2 << true;
        // Keys pressed as a sheet comes up, before it took the focus, answer it too (an alert
        // takes none until it has come in: tst_alerts).
        QTest::newRow("sheet: Return at once")
            << true << actions << keys({Qt::Key_Return}) << 0 << false;
        QTest::newRow("sheet: Escape at once")
            << true << actions << keys({Qt::Key_Escape}) << 2 << false;
    }
    void aChoiceAnswersTheKeyboard() {
        QFETCH(bool, sheet);
        QFETCH(QStringList, buttons);
        QFETCH(Keys, keys);
        QFETCH(int, pressed);
        QFETCH(bool, settled);
        Form form;
        m_screen.open(form.screen);
        m_screen.click(form.amount);
        m_screen.typeKeys(QStringLiteral("12"));
        QList<int> answers;
        QPointer<QWidget> choice;
        if (sheet) {
            auto* actions =
                new platform::ActionSheet(QString(), nullptr, buttons.first(), {}, buttons.mid(1));
            actions->setHandler(nullptr, [&answers](int index) { answers << index; });
            actions->showInView();
            choice = actions;
        } else {
            choice = platform::AlertView::showAlert(QStringLiteral("提示"),
                                                    QStringLiteral("确定吗"), buttons, nullptr,
                                                    [&answers](int index) { answers << index; });
        }
        if (settled) {
            QCoreApplication::processEvents();  // the pop-up takes the focus
            QVERIFY(choice->isAncestorOf(m_screen.focused()));
        }
        for (const auto& [key, modifiers] : keys) {
            m_screen.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        QCOMPARE(answers, QList<int>{pressed});
        QVERIFY(m_screen.window->popupLayer().isEmpty());
        QCOMPARE(m_screen.focused(), form.amount);
        QCOMPARE(form.amount->text(), QStringLiteral("12"));
        QCOMPARE(form.ended, 0);
    }

    // The keyboard focus shows as the application's ring while a person uses the keyboard, on
    // every kind of control the same; a click leaves no mark, not even on a control that keeps
    // the focus after it, and not after Tab was used before.
    void onlyTheKeyboardFocusIsMarked_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("button") << "button";
        QTest::newRow("flat styled button") << "styled";
        QTest::newRow("tool button") << "tool";
        QTest::newRow("list") << "list";
        QTest::newRow("field") << "field";
    }
    void onlyTheKeyboardFocusIsMarked() {
        QFETCH(QString, kind);
        Form form;
        QWidget* control = nullptr;
        if (kind == QLatin1String("button") || kind == QLatin1String("styled")) {
            auto* button = new QPushButton(QStringLiteral("余额"), form.screen);
            if (kind == QLatin1String("styled")) {
                button->setFlat(true);
                button->setStyleSheet(
                    QStringLiteral("QPushButton { border: none; background: white; }"));
            }
            control = button;
        } else if (kind == QLatin1String("tool")) {
            auto* button = new QToolButton(form.screen);
            button->setText(QStringLiteral("确定"));
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::StrongFocus);
            control = button;
        } else if (kind == QLatin1String("list")) {
            auto* list = new QListWidget(form.screen);
            list->addItems({QStringLiteral("男"), QStringLiteral("女")});
            control = list;
        } else {
            control = new TextField(form.screen);
        }
        control->setObjectName(QStringLiteral("control"));
        control->setGeometry(20, 240, 200, 80);
        m_screen.open(form.screen);
        m_screen.press(Qt::Key_Tab);  // the keyboard was used before
        for (int i = 0; i < 4 && m_screen.focused() != control; ++i) {
            m_screen.press(Qt::Key_Tab);
        }
        QCOMPARE(m_screen.focused(), control);
        QCOMPARE(platform::FocusMark::markedWidget(), control);
        QVERIFY(testsupport::drawn::showsFocusMark(control));
        // The ring is drawn, not read: a reader meets the control, not a nameless frame.
        const QList<QWidget*> rings = form.screen->window()->findChildren<QWidget*>("focusMark");
        QVERIFY(!rings.isEmpty());
        for (QWidget* ring : rings) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(ring);
            QVERIFY(read && read->state().invisible);
        }

        m_screen.click(control);
        QCOMPARE(m_screen.focused(), control);
        QCOMPARE(platform::FocusMark::markedWidget(), nullptr);
        const QImage clicked = testsupport::drawn::picture(control);
        control->clearFocus();
        if (kind != QLatin1String("field")) {  // a field's caret shows where it types
            QCOMPARE(clicked, testsupport::drawn::picture(control));
        }
        QVERIFY(!testsupport::drawn::showsFocusMark(control));
    }

    // The pointer resting over a flat button draws no desktop hover frame, as on the phone,
    // which has no pointer to hover (the tab bar's centre button is one).
    void thePointerOverAFlatButtonLeavesNoMark() {
        Form form;
        auto* button = new QToolButton(form.screen);
        button->setText(QStringLiteral("+"));
        button->setAutoRaise(true);
        button->setGeometry(20, 240, 200, 80);
        m_screen.open(form.screen);
        QWindow* window = m_screen.window->windowHandle();
        QTest::mouseMove(window, QPoint(5, 5));
        const QImage away = testsupport::drawn::picture(button);
        QTest::mouseMove(window, button->mapTo(m_screen.window, QPoint(30, 15)));
        QVERIFY(button->underMouse());
        QCOMPARE(testsupport::drawn::picture(button), away);
    }

    // A choice opened with a click shows no mark on its preferred button; Tab shows the ring
    // on the button it reaches, the next click takes it away.
    void aChoiceShowsTheKeyboardFocusOnly_data() {
        QTest::addColumn<bool>("sheet");
        QTest::newRow("alert") << false;
        QTest::newRow("action sheet") << true;
    }
    void aChoiceShowsTheKeyboardFocusOnly() {
        QFETCH(bool, sheet);
        Form form;
        form.submit->setFocusPolicy(Qt::StrongFocus);
        QList<QAbstractButton*> buttons;
        QWidget* title = nullptr;
        QObject::connect(form.submit, &QPushButton::clicked, &form.alive, [&] {
            if (sheet) {
                auto* actions = new platform::ActionSheet(
                    QStringLiteral("选择"), nullptr, QStringLiteral("取消"), {},
                    {QStringLiteral("拍照"), QStringLiteral("相册")});
                actions->showInView();
                buttons = {actions->buttonAt(0), actions->buttonAt(1)};
                title = actions->findChild<QWidget*>(QStringLiteral("sheetTitle"));
            } else {
                auto* alert = platform::AlertView::showAlert(
                    QStringLiteral("提示"), QStringLiteral("网络错误"),
                    {QStringLiteral("取消"), QStringLiteral("确定")});
                buttons = {alert->buttonAt(1), alert->buttonAt(0)};  // preferred first
                title = alert->findChild<QWidget*>(QStringLiteral("alertTitle"));
            }
        });
        m_screen.open(form.screen);
        const QImage opener = testsupport::drawn::picture(form.submit);
        m_screen.click(form.submit);
        QCoreApplication::processEvents();
        QCOMPARE(m_screen.focused(), buttons[0]);
        QVERIFY(!testsupport::drawn::showsFocusMark(buttons[0]));
        m_screen.press(Qt::Key_Tab);
        QCOMPARE(m_screen.focused(), buttons[1]);
        QVERIFY(testsupport::drawn::showsFocusMark(buttons[1]));
        QVERIFY(!testsupport::drawn::showsFocusMark(buttons[0]));
        m_screen.click(title);  // the choice stays, the mark goes
        QCOMPARE(m_screen.focused(), buttons[1]);
        QVERIFY(!testsupport::drawn::showsFocusMark(buttons[1]));
        m_screen.click(buttons[0]);
        testsupport::flushDeletes();
        QVERIFY(m_screen.window->popupLayer().isEmpty());
        // The button that opened it has the focus back, drawn as it was before.
        QCOMPARE(m_screen.focused(), form.submit);
        QCOMPARE(testsupport::drawn::picture(form.submit), opener);
    }

    // A read-only field (a picker's value, "6月") shows a choice: Tab into it, a double click or a
    // drag select none of its text; an editable field still selects all on Tab.
    void aReadOnlyFieldTakesNoSelection() {
        Form form;
        auto* term = new TextField(form.screen);
        term->setObjectName(QStringLiteral("term"));
        term->setText(QStringLiteral("6月"));
        term->setReadOnly(true);
        term->setGeometry(20, 220, 200, 40);
        form.other->setText(QStringLiteral("可选"));
        m_screen.open(form.screen);
        m_screen.click(form.amount);
        m_screen.press(Qt::Key_Tab);
        QCOMPARE(m_screen.focused(), form.other);
        QCOMPARE(form.other->selectedText(), QStringLiteral("可选"));
        m_screen.press(Qt::Key_Tab);
        QCOMPARE(m_screen.focused(), term);
        QCOMPARE(term->selectedText(), QString());
        m_screen.doubleClick(term);
        QCOMPARE(term->selectedText(), QString());
        m_screen.press(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(term->selectedText(), QString());
        QCOMPARE(term->text(), QStringLiteral("6月"));
    }

    // The phone's switch: a click or Space flips it, drawn as a track in the tint when on and
    // white when off, never a desktop check box.
    void theSwitchFlipsLikeThePhones() {
        Form form;
        auto* anonymous = new platform::Switch(form.screen);
        anonymous->setAccessibleName(QStringLiteral("匿名发布"));
        anonymous->setGeometry(300, 220, platform::Switch::kWidth, 50);
        m_screen.open(form.screen);
        const QColor tint = platform::colorFromHex(platform::kTintColor);
        const auto trackShows = [&](const QColor& colour) {
            const QImage image = testsupport::drawn::picture(anonymous);
            // Beside the knob: the track's left part when on, the right part when off.
            const QPoint at(anonymous->isChecked() ? 8 : anonymous->width() - 8,
                            image.height() / 2);
            return testsupport::drawn::near(image.pixelColor(at), colour, 24);
        };
        QVERIFY(!anonymous->isChecked());
        QVERIFY(trackShows(Qt::white));
        m_screen.click(anonymous);
        QVERIFY(anonymous->isChecked());
        QVERIFY(trackShows(tint));
        QCOMPARE(platform::FocusMark::markedWidget(), nullptr);  // a click marks nothing
        m_screen.press(Qt::Key_Space);
        QVERIFY(!anonymous->isChecked());
        QVERIFY(trackShows(Qt::white));
    }

    // The Return that makes a field raise its alert (an editor refusing what it holds) is not
    // also the alert's answer: the person reads it first.
    void theReturnThatRaisesAnAlertDoesNotAnswerIt() {
        Form form;
        QObject::connect(form.amount, &QLineEdit::returnPressed, &form.alive, [] {
            platform::AlertView::showAlert(QStringLiteral("提示"), QStringLiteral("请输入正确名称"),
                                           {QStringLiteral("确定")});
        });
        m_screen.open(form.screen);
        m_screen.click(form.amount);
        m_screen.typeKeys(QStringLiteral("x"));
        m_screen.press(Qt::Key_Return);
        QCOMPARE(ScreenFixture::alertMessages(), QStringList{QStringLiteral("请输入正确名称")});
        QCOMPARE(ScreenFixture::answerAlertWithKey(Qt::Key_Return),
                 QStringLiteral("请输入正确名称"));
        QCOMPARE(m_screen.focused(), form.amount);
    }

    // A pop-up with nothing to answer (a loading view, a guide) lets Return and Escape end
    // there, pressed as it comes up or later: nothing behind it hears them.
    void returnAndEscapeEndAtAPopupThatHasNoAnswer() {
        Form form;
        m_screen.open(form.screen);
        m_screen.click(form.amount);
        m_screen.typeKeys(QStringLiteral("12"));
        QSignalSpy submits(form.submit, &QPushButton::clicked);
        form.submit->setFocusPolicy(Qt::StrongFocus);
        QPointer<QWidget> loading = plainOverlay(m_screen.window, OverlayKind::Loading);
        for (int round = 0; round < 2; ++round) {
            for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
                m_screen.press(key);
            }
            QCoreApplication::processEvents();
        }
        QVERIFY(loading && loading->isVisible());
        QCOMPARE(submits.count(), 0);
        QCOMPARE(form.amount->text(), QStringLiteral("12"));
        QCOMPARE(form.ended, 0);
        m_screen.window->removeOverlay(loading);
        QCOMPARE(m_screen.focused(), form.amount);
    }
};

BROKER_TEST_MAIN(PopupKeysTest)
#include "tst_popupkeys.moc"
