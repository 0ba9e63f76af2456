// The window under a keyboard and a mouse, driven as a person does: clicks at a control's centre
// through the window, keys to whatever has the focus, the window losing and regaining the focus.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/Editing.h"
#include "platform/FieldHint.h"
#include "platform/FocusMark.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/PatternTextField.h"
#include "platform/Switch.h"
#include "platform/TapRecognizer.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/Drawn.h"
#include "support/ScreenFixture.h"
#include "support/TestWindow.h"

using platform::OverlayKind;
using platform::TextField;
using platform::ViewController;
using platform::Window;
using testsupport::ScreenFixture;

namespace {

// A form: an amount field whose end of editing writes it with two decimals, a second field and
// a button that takes no focus (as the screens' submit buttons), recording what it saw.
struct Form {
    ViewController* screen = new ViewController;
    TextField* amount = new TextField(screen);
    TextField* other = new TextField(screen);
    QPushButton* submit = new QPushButton(QStringLiteral("提交"), screen);
    QStringList seen;
    int began = 0;
    int ended = 0;
    QObject alive;  // the connections' context: they go with the form, not with its screen

    Form() {
        screen->setObjectName(QStringLiteral("Form"));
        amount->setObjectName(QStringLiteral("amount"));
        amount->setGeometry(20, 100, 200, 40);
        other->setObjectName(QStringLiteral("other"));
        other->setGeometry(20, 160, 200, 40);
        submit->setObjectName(QStringLiteral("submit"));
        submit->setGeometry(20, 400, 200, 44);
        submit->setFocusPolicy(Qt::NoFocus);
        QObject::connect(amount, &TextField::editingDidBegin, &alive, [this] { ++began; });
        QObject::connect(amount, &TextField::editingDidEnd, &alive, [this] {
            ++ended;
            if (!amount->text().isEmpty()) {
                amount->setText(QString::number(amount->text().toDouble(), 'f', 2));
            }
        });
        QObject::connect(submit, &QPushButton::clicked, &alive, [this] { seen << amount->text(); });
    }
};

// A checked field of one kind on a screen of its own, as the screens make them.
TextField* checkedField(ViewController* screen, const QString& kind) {
    using K = TextField::KeyboardType;
    TextField* field = nullptr;
    if (kind.startsWith(QLatin1String("pattern"))) {
        auto* pattern = new platform::PatternTextField(screen);
        if (kind == QLatin1String("pattern amount")) {
            pattern->setKeyboardType(K::DecimalPad);
            pattern->setPattern(QStringLiteral("^\\d{1,9}(\\.\\d{0,2})?$"));
            pattern->setPatternHint(QStringLiteral("最多九位整数和两位小数"));
        } else {
            pattern->setKeyboardType(K::Number);
            pattern->setPattern(QStringLiteral("^\\d{6}$"));
        }
        field = pattern;
    } else {
        field = new TextField(screen);
        if (kind == QLatin1String("decimal")) {
            field->setKeyboardType(K::DecimalPad);
        } else if (kind == QLatin1String("number")) {
            field->setKeyboardType(K::Number);
            field->setLengthLimit(9);
        } else if (kind == QLatin1String("phone")) {
            field->setKeyboardType(K::Phone);
            field->setLengthLimit(11);
        } else if (kind == QLatin1String("text")) {
            field->setLengthLimit(4);
        }
    }
    field->setObjectName(QStringLiteral("checked"));
    field->setGeometry(20, 100, 300, 40);
    field->show();
    return field;
}

// A pop-up over the window and the way it goes.
using Closer = std::function<void()>;
using Keys = QList<QPair<int, int>>;  // key, modifiers

Keys keys(std::initializer_list<Qt::Key> list) {
    Keys result;
    for (Qt::Key key : list) {
        result.append({key, int(Qt::NoModifier)});
    }
    return result;
}
using Opener = std::function<Closer(Window*)>;

QWidget* plainOverlay(Window* window, OverlayKind kind, QRect geometry = {}) {
    auto* overlay = new QWidget;
    if (geometry.isValid()) {
        overlay->setGeometry(geometry);
    }
    window->addOverlay(overlay, kind);
    return overlay;
}

// Qt makes a window's native window again when the window first holds a view drawn through
// OpenGL (the first web page): the old one is destroyed, a new one made and shown.
class RemadeWindow : public Window {
public:
    void remakeNativeWindow() {
        destroy();
        create();
        show();
    }
};

}  // namespace

Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Keys)

class WindowInputTest : public QObject {
    Q_OBJECT

    ScreenFixture m_screen;

private Q_SLOTS:
    void initTestCase() { platform::Clock::useVirtualTime(); }
    void cleanup() { m_screen.close(); }

    // While a pop-up is up, no key and no click reaches the form behind it; the field being
    // edited neither ends nor begins its editing, and gets the focus back when the pop-up goes.
    void popupHoldsTheKeyboardAndTheMouse_data() {
        QTest::addColumn<Opener>("open");
        QTest::newRow("alert") << Opener([](Window*) -> Closer {
            QPointer<platform::AlertView> alert =
                platform::AlertView::showAlert(QStringLiteral("提示"), QStringLiteral("网络错误"),
                                               {QStringLiteral("取消"), QStringLiteral("确定")});
            return [alert] {
                if (alert) {
                    alert->dismissWithClickedButtonIndex(-1, false);
                }
            };
        });
        QTest::newRow("action sheet") << Opener([](Window*) -> Closer {
            QPointer<platform::ActionSheet> sheet =
                new platform::ActionSheet(QString(), nullptr, QStringLiteral("取消"), {},
                                          {QStringLiteral("拍照"), QStringLiteral("相册")});
            sheet->showInView();
            return [sheet] {
                if (sheet) {
                    sheet->dismissWithClickedButtonIndex(-1, false);
                }
            };
        });
        QTest::newRow("mask and a sheet with a button") << Opener([](Window* window) -> Closer {
            QPointer<QWidget> mask = plainOverlay(window, OverlayKind::Mask);
            QPointer<QWidget> sheet =
                plainOverlay(window, OverlayKind::Sheet, QRect(0, 450, window->width(), 200));
            auto* button = new QPushButton(QStringLiteral("确定"), sheet);
            button->setGeometry(10, 10, 100, 40);
            button->show();
            return [window, mask, sheet] {
                window->removeOverlay(sheet);
                window->removeOverlay(mask);
            };
        });
        QTest::newRow("loading view") << Opener([](Window* window) -> Closer {
            QPointer<QWidget> loading = plainOverlay(window, OverlayKind::Loading);
            return [window, loading] { window->removeOverlay(loading); };
        });
        QTest::newRow("busy HUD") << Opener([](Window*) -> Closer {
            QPointer<platform::Hud> hud = platform::Hud::showBusy();
            return [hud] {
                if (hud) {
                    hud->hideHud();
                }
            };
        });
    }
    void popupHoldsTheKeyboardAndTheMouse() {
        QFETCH(Opener, open);
        Form form;
        m_screen.open(form.screen);
        m_screen.click(form.amount);
        m_screen.typeKeys(QStringLiteral("12"));
        QCOMPARE(form.began, 1);

        const Closer close = open(m_screen.window);
        QVERIFY(!m_screen.window->popupLayer().isEmpty());
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab}) {
            m_screen.press(key);
            QVERIFY2(m_screen.window->acceptsInput(m_screen.focused()),
                     qPrintable(m_screen.focused()->objectName()));
        }
        m_screen.typeKeys(QStringLiteral("9"));
        m_screen.click(form.submit);  // an action sheet takes it as its cancel
        QCOMPARE(form.amount->text(), QStringLiteral("12"));
        QCOMPARE(form.other->text(), QString());
        QCOMPARE(form.seen, QStringList());
        QCOMPARE(form.ended, 0);

        close();
        QVERIFY(m_screen.window->popupLayer().isEmpty());
        QCOMPARE(m_screen.focused(), form.amount);
        m_screen.typeKeys(QStringLiteral("3"));
        QCOMPARE(form.amount->text(), QStringLiteral("123"));
        QCOMPARE(form.began, 1);
        QCOMPARE(form.ended, 0);
    }

    // Tab and Backtab go round the pop-up's own controls.
    void tabGoesRoundInsideThePopup() {
        Form form;
        m_screen.open(form.screen);
        Window* window = m_screen.window;
        plainOverlay(window, OverlayKind::Mask);
        QWidget* sheet = plainOverlay(window, OverlayKind::Sheet, QRect(0, 450, 375, 200));
        QList<QPushButton*> buttons;
        for (int i = 0; i < 2; ++i) {
            auto* button = new QPushButton(QStringLiteral("按钮%1").arg(i), sheet);
            button->setGeometry(10 + 120 * i, 10, 100, 40);
            button->show();
            buttons << button;
        }
        QSignalSpy second(buttons.at(1), &QPushButton::clicked);
        QList<QWidget*> visited;
        for (int i = 0; i < 5; ++i) {
            m_screen.press(Qt::Key_Tab);
            visited << m_screen.focused();
        }
        QCOMPARE(visited,
                 (QList<QWidget*>{buttons[0], buttons[1], buttons[0], buttons[1], buttons[0]}));
        m_screen.press(Qt::Key_Backtab);
        QCOMPARE(m_screen.focused(), buttons.at(1));
        m_screen.press(Qt::Key_Space);
        QCOMPARE(second.count(), 1);  // the pop-up's own button works from the keyboard
    }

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
        // Keys pressed as the pop-up comes up, before it took the focus, answer it too.
        QTest::newRow("two: Return at once")
            << false << two << keys({Qt::Key_Return}) << 1 << false;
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

    // A click on an overlay reaches nothing under it: not while it closes, not the second click
    // of a double click on its close button.
    void clickOnAnOverlayReachesNothingUnderIt_data() {
        QTest::addColumn<bool>("twice");
        QTest::newRow("click") << false;
        QTest::newRow("double click") << true;
    }
    void clickOnAnOverlayReachesNothingUnderIt() {
        QFETCH(bool, twice);
        Form form;
        m_screen.open(form.screen);
        QSignalSpy submits(form.submit, &QPushButton::clicked);
        Window* window = m_screen.window;
        QPointer<QWidget> guide = plainOverlay(window, OverlayKind::Other);
        int tappedGuide = 0;
        QObject::connect(platform::TapRecognizer::attach(guide), &platform::TapRecognizer::tapped,
                         guide, [&] { ++tappedGuide; });
        auto* close = new QPushButton(QStringLiteral("✕"), guide);
        close->setGeometry(form.submit->geometry().center().x() - 17,
                           form.submit->geometry().center().y() - 17, 35, 35);
        close->show();
        QObject::connect(close, &QPushButton::clicked, window,
                         [window, guide] { window->removeOverlay(guide); });
        if (twice) {
            m_screen.doubleClick(close);
        } else {
            m_screen.click(close);
        }
        QVERIFY(!guide || !guide->isVisible());
        QCOMPARE(submits.count(), 0);
        QCOMPARE(tappedGuide, 0);
        m_screen.click(form.submit);  // a later click is the person's own again
        QCOMPARE(submits.count(), 1);
    }

    // A button's action sees what the field shows: the editing ends first, by its own rules.
    // An end that raises its own alert stops the click; a loading view does not.
    void anActionEndsTheEditingFirst_data() {
        QTest::addColumn<QString>("onEnd");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("plain") << QString() << QStringList{QStringLiteral("12.00")};
        QTest::newRow("loading view")
            << QStringLiteral("loading") << QStringList{QStringLiteral("12.00")};
        QTest::newRow("alert") << QStringLiteral("alert") << QStringList();
    }
    void anActionEndsTheEditingFirst() {
        QFETCH(QString, onEnd);
        QFETCH(QStringList, seen);
        Form form;
        m_screen.open(form.screen);
        QObject::connect(form.amount, &TextField::editingDidEnd, &form.alive, [&] {
            if (onEnd == QLatin1String("alert")) {
                platform::AlertView::showAlert(QStringLiteral("提示"), QStringLiteral("金额有误"),
                                               {QStringLiteral("确定")});
            } else if (onEnd == QLatin1String("loading")) {
                plainOverlay(m_screen.window, OverlayKind::Loading);
            }
        });
        m_screen.click(form.amount);
        m_screen.typeKeys(QStringLiteral("12"));
        m_screen.click(form.submit);
        QCOMPARE(form.ended, 1);
        QCOMPARE(form.seen, seen);
        QVERIFY(!platform::isEditor(m_screen.focused()));
    }

    // Another application taking the focus and giving it back changes no field.
    void aWindowSwitchKeepsTheEditing() {
        Form form;
        m_screen.open(form.screen);
        m_screen.click(form.amount);
        m_screen.typeKeys(QStringLiteral("12"));
        m_screen.deactivateWindow();
        m_screen.activateWindow();
        QCOMPARE(m_screen.focused(), form.amount);
        QCOMPARE(form.amount->text(), QStringLiteral("12"));
        QCOMPARE(form.began, 1);
        QCOMPARE(form.ended, 0);
        m_screen.typeKeys(QStringLiteral("5"));
        QCOMPARE(form.amount->text(), QStringLiteral("125"));
    }

    // The window's native window made again (the first web page) leaves the window active, the
    // field in its editing with its text, and the next click a click like any other.
    void aRemadeNativeWindowKeepsTheEditing() {
        Form form;
        auto* window = new RemadeWindow;
        m_screen.window = window;
        window->setRootViewController(form.screen);
        window->makeKeyAndVisible();
        m_screen.click(form.amount);
        m_screen.typeKeys(QStringLiteral("12"));
        const WId before = window->winId();
        window->remakeNativeWindow();
        QVERIFY(window->winId() != before);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(window->isActiveWindow());
        QCOMPARE(m_screen.focused(), form.amount);
        QCOMPARE(form.began, 1);
        QCOMPARE(form.ended, 0);
        m_screen.typeKeys(QStringLiteral("5"));
        QCOMPARE(form.amount->text(), QStringLiteral("125"));
        m_screen.click(form.other);
        QCOMPARE(form.ended, 1);
        QCOMPARE(form.amount->text(), QStringLiteral("125.00"));
        QCOMPARE(m_screen.focused(), form.other);
    }

    // The first click into an inactive window (a fresh run, a window just re-created for a web
    // page): the click lands before the window is activated, so the field's focus arrives with
    // the activation. It begins an editing like any click; an editing in progress elsewhere
    // ends first, through its own end.
    void aClickIntoAnInactiveWindowEditsAsAnyClick_data() {
        QTest::addColumn<bool>("editing");  // the amount was being edited before the switch
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("began");
        QTest::addColumn<int>("ended");
        QTest::addColumn<QString>("amount");  // after the click and the key "5"
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("a field") << false << "amount" << 1 << 0 << "5"
                                 << "" << QStringList();
        QTest::newRow("the field being edited") << true << "amount" << 1 << 0 << "125"
                                                << "" << QStringList();
        QTest::newRow("another field") << true << "other" << 1 << 1 << "12.00"
                                       << "5" << QStringList();
        QTest::newRow("a button") << true << "submit" << 1 << 1 << "12.00"
                                  << "" << QStringList{"12.00"};
    }
    void aClickIntoAnInactiveWindowEditsAsAnyClick() {
        QFETCH(bool, editing);
        QFETCH(QString, target);
        QFETCH(int, began);
        QFETCH(int, ended);
        QFETCH(QString, amount);
        QFETCH(QString, other);
        QFETCH(QStringList, seen);
        Form form;
        m_screen.open(form.screen);
        if (editing) {
            m_screen.click(form.amount);
            m_screen.typeKeys(QStringLiteral("12"));
        }
        m_screen.deactivateWindow();
        QVERIFY(!m_screen.window->isActiveWindow());
        m_screen.click(form.screen->findChild<QWidget*>(target));
        QVERIFY(m_screen.window->isActiveWindow());
        QCOMPARE(form.began, began);
        QCOMPARE(form.ended, ended);
        m_screen.typeKeys(QStringLiteral("5"));
        QCOMPARE(form.amount->text(), amount);
        QCOMPARE(form.other->text(), other);
        QCOMPARE(form.seen, seen);
        // Tab ends the editing begun by that first click, through its rules.
        if (target == QLatin1String("amount")) {
            m_screen.press(Qt::Key_Tab);
            QCOMPARE(form.ended, 1);
            QCOMPARE(form.amount->text(), QString::number(amount.toDouble(), 'f', 2));
        }
    }

    // An editing in progress is left alone by the window losing the focus; a button pressed in
    // the inactive window still ends it before it acts, also when no focus change can tell the
    // field (the keyboard bar's "完成", a form's own end of editing).
    void anInactiveWindowsEditingEndsBeforeAnAction() {
        Form form;
        m_screen.open(form.screen);
        m_screen.click(form.amount);
        m_screen.typeKeys(QStringLiteral("7"));
        m_screen.deactivateWindow();
        platform::endEditingIn(form.screen);
        QCOMPARE(form.ended, 1);
        QCOMPARE(form.amount->text(), QStringLiteral("7.00"));
        QVERIFY(!platform::isEditingInProgress(form.amount));
        // Coming back begins nothing: the window's focus is no longer in the field.
        m_screen.activateWindow();
        QCOMPARE(form.began, 1);
        QVERIFY(!platform::isEditor(m_screen.focused()));
    }

    // A refused key costs only itself and says so: the field keeps what it showed before it,
    // the keys typed right after it are refused too ("1e9" never becomes "19"), and a hint at
    // the field says what it takes. "|" is a pause longer than a burst: a key after it is the
    // person's next edit.
    void aRefusedKeyCostsOnlyItself_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        const QString decimal = QStringLiteral("只能输入数字和一个小数点");
        const QString digits = QStringLiteral("只能输入数字");
        QTest::newRow("decimal: an amount") << "decimal"
                                            << "12.5"
                                            << "12.5"
                                            << "";
        QTest::newRow("decimal: a second point") << "decimal"
                                                 << "1.2."
                                                 << "1.2" << decimal;
        QTest::newRow("decimal: an exponent") << "decimal"
                                              << "1e9"
                                              << "1" << decimal;
        QTest::newRow("decimal: a letter after a text") << "decimal"
                                                        << "3.5a7"
                                                        << "3.5" << decimal;
        QTest::newRow("decimal: a key after a pause") << "decimal"
                                                      << "1e|9"
                                                      << "19"
                                                      << "";
        QTest::newRow("number: a tenth digit") << "number"
                                               << "1234567890"
                                               << "123456789"
                                               << "最多输入9位";
        QTest::newRow("number: a point") << "number"
                                         << "12.5e3"
                                         << "12" << digits;
        QTest::newRow("phone: a letter") << "phone"
                                         << "138a-0013 8000"
                                         << "138" << digits;
        QTest::newRow("phone: the number") << "phone"
                                           << "13800138000"
                                           << "13800138000"
                                           << "";
        QTest::newRow("text: past its limit") << "text"
                                              << "abcdef"
                                              << "abcd"
                                              << "最多输入4个字";
        QTest::newRow("text: no limit reached") << "text"
                                                << "a-1 "
                                                << "a-1 "
                                                << "";
        QTest::newRow("pattern: a third decimal") << "pattern amount"
                                                  << "12.345"
                                                  << "12.34"
                                                  << "最多九位整数和两位小数";
        QTest::newRow("pattern: a tenth digit") << "pattern amount"
                                                << "1234567890"
                                                << "123456789"
                                                << "最多九位整数和两位小数";
        QTest::newRow("pattern: an exponent") << "pattern amount"
                                              << "1e9"
                                              << "1" << decimal;
        QTest::newRow("pattern: a seventh digit") << "pattern code"
                                                  << "1234567"
                                                  << "123456" << digits;
    }
    void aRefusedKeyCostsOnlyItself() {
        QFETCH(QString, kind);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        auto* screen = new ViewController;
        TextField* field = checkedField(screen, kind);
        m_screen.open(screen);
        QSignalSpy refused(field, &TextField::typingRefused);
        m_screen.click(field);
        for (const QString& burst : keys.split(QLatin1Char('|'))) {
            m_screen.typeKeys(burst);
            platform::Clock::advance(TextField::BurstMs + 1);
        }
        QCOMPARE(field->text(), text);
        QCOMPARE(field->shownHint(), hint);
        QCOMPARE(refused.isEmpty(), hint.isEmpty() && !keys.contains(QLatin1Char('|')));
        auto* box = m_screen.visible<platform::FieldHint>();
        QCOMPARE(box != nullptr, !hint.isEmpty());
        if (box) {
            // Read as a person reads it: a dark box with the text, right under the field, and
            // the field's description for a screen reader.
            QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), hint);
            QCOMPARE(field->accessibleDescription(), hint);
            QCOMPARE(box->mapTo(m_screen.window, QPoint(0, 0)).y(),
                     field->mapTo(m_screen.window, QPoint(0, field->height())).y() +
                         platform::FieldHint::kGap);
            QVERIFY(testsupport::drawn::background(box).lightness() < 80);
            QVERIFY(testsupport::drawn::near(testsupport::drawn::ink(box), Qt::white, 60));
        }
    }

    // The refusal ends at the person's next edit, and so does the hint; a key that changes
    // nothing (Shift on its own) does not end it.
    void aRefusalEndsAtTheNextEdit_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");  // after "7" is typed
        QTest::addColumn<bool>("hintStays");
        QTest::newRow("backspace") << "backspace"
                                   << "17" << false;
        QTest::newRow("caret moved") << "home"
                                     << "712" << false;
        QTest::newRow("a click") << "click"
                                 << "127" << false;
        QTest::newRow("shift alone") << "shift"
                                     << "12" << true;
        QTest::newRow("editing ends") << "tab"
                                      << "127" << false;
    }
    void aRefusalEndsAtTheNextEdit() {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(bool, hintStays);
        Form form;
        form.amount->setKeyboardType(TextField::KeyboardType::DecimalPad);
        form.ended = 0;
        QObject::disconnect(form.amount, &TextField::editingDidEnd, nullptr, nullptr);
        m_screen.open(form.screen);
        m_screen.click(form.amount);
        m_screen.typeKeys(QStringLiteral("12e"));
        QCOMPARE(form.amount->shownHint(), QStringLiteral("只能输入数字和一个小数点"));
        if (how == QLatin1String("backspace")) {
            m_screen.press(Qt::Key_Backspace);
        } else if (how == QLatin1String("home")) {
            m_screen.press(Qt::Key_Home);
        } else if (how == QLatin1String("click")) {
            m_screen.click(form.amount);
            form.amount->setCursorPosition(2);
        } else if (how == QLatin1String("shift")) {
            m_screen.press(Qt::Key_Shift);
        } else {
            m_screen.press(Qt::Key_Tab);
            QVERIFY(form.amount->shownHint().isEmpty());
            m_screen.click(form.amount);
            form.amount->setCursorPosition(2);
        }
        QCOMPARE(form.amount->shownHint().isEmpty(), !hintStays);
        m_screen.typeKeys(QStringLiteral("7"));
        QCOMPARE(form.amount->text(), text);
        QCOMPARE(form.amount->shownHint().isEmpty(), !hintStays);
        QCOMPARE(m_screen.visible<platform::FieldHint>() != nullptr, hintStays);
    }

    // A paste takes the same road as typing, into every checked field: its separators left
    // out, kept whole, or refused whole with the hint; the field keeps what it had.
    void aPasteTakesTheSameRule_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        const QString decimal = QStringLiteral("只能输入数字和一个小数点");
        QTest::newRow("decimal: an amount") << "decimal"
                                            << ""
                                            << "12.50"
                                            << "12.50"
                                            << "";
        QTest::newRow("decimal: separators") << "decimal"
                                             << ""
                                             << "¥1,234.50"
                                             << "1234.50"
                                             << "";
        QTest::newRow("decimal: a word") << "decimal"
                                         << "7"
                                         << "1,234.5万"
                                         << "7" << decimal;
        QTest::newRow("decimal: a second point") << "decimal"
                                                 << "3."
                                                 << "0.5"
                                                 << "3." << decimal;
        QTest::newRow("decimal: digits after a point") << "decimal"
                                                       << "3."
                                                       << "05"
                                                       << "3.05"
                                                       << "";
        QTest::newRow("phone: dashes") << "phone"
                                       << ""
                                       << "138-0013 8000"
                                       << "13800138000"
                                       << "";
        QTest::newRow("phone: a sign") << "phone"
                                       << ""
                                       << "+86 138-0013-8000"
                                       << ""
                                       << "只能输入数字";
        QTest::newRow("number: too long") << "number"
                                          << "12"
                                          << "12345678"
                                          << "12"
                                          << "最多输入9位";
        QTest::newRow("pattern: an amount") << "pattern amount"
                                            << ""
                                            << "¥1,234.50"
                                            << "1234.50"
                                            << "";
        QTest::newRow("pattern: three decimals") << "pattern amount"
                                                 << ""
                                                 << "12.345"
                                                 << ""
                                                 << "最多九位整数和两位小数";
        QTest::newRow("pattern: a code") << "pattern code"
                                         << ""
                                         << "123 456"
                                         << "123456"
                                         << "";
    }
    void aPasteTakesTheSameRule() {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        auto* screen = new ViewController;
        TextField* field = checkedField(screen, kind);
        m_screen.open(screen);
        m_screen.click(field);
        m_screen.typeKeys(before);
        QApplication::clipboard()->setText(pasted);
        m_screen.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), text);
        QCOMPARE(field->shownHint(), hint);
    }

    // The edit menu's paste is the paste key's: refused whole with the hint, or kept.
    void theEditMenusPasteTakesTheSameRule() {
        auto* screen = new ViewController;
        TextField* field = checkedField(screen, QStringLiteral("decimal"));
        m_screen.open(screen);
        m_screen.click(field);
        QSignalSpy refused(field, &TextField::typingRefused);
        for (const QString& pasted :
             {QStringLiteral("1e9"), QStringLiteral("12"), QStringLiteral(".5")}) {
            QApplication::clipboard()->setText(pasted);
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, field->rect().center(),
                                      field->mapToGlobal(field->rect().center()));
            QCoreApplication::sendEvent(field, &menuKey);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
            QVERIFY(paste);
            paste->trigger();
            menu->close();
        }
        QCOMPARE(refused.count(), 1);                     // the "1e9"
        QCOMPARE(field->text(), QStringLiteral("12.5"));  // each paste once
        QVERIFY(field->shownHint().isEmpty());
    }

    // A push or a presentation leaves no field focused: the focus of the control that opened
    // the screen does not travel into the new screen's first field.
    void aNewScreenOpensWithNoFieldFocused_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("fromField");
        QTest::newRow("push from a button") << false << false;
        QTest::newRow("push while editing") << false << true;
        QTest::newRow("present from a button") << true << false;
    }
    void aNewScreenOpensWithNoFieldFocused() {
        QFETCH(bool, present);
        QFETCH(bool, fromField);
        Form first;
        auto* nav = new platform::NavigationController(first.screen);
        m_screen.open(nav);
        first.submit->setFocusPolicy(Qt::StrongFocus);  // it keeps the focus after a click
        std::unique_ptr<Form> second;
        QObject::connect(first.submit, &QPushButton::clicked, &first.alive, [&] {
            second = std::make_unique<Form>();
            if (present) {
                first.screen->presentViewController(second->screen, false);
            } else {
                nav->pushViewController(second->screen, false);
            }
        });
        if (fromField) {
            m_screen.click(first.other);
            m_screen.typeKeys(QStringLiteral("x"));
        }
        m_screen.click(first.submit);
        QVERIFY(second);
        testsupport::flushDeletes();
        QVERIFY2(!platform::isEditor(m_screen.focused()),
                 qPrintable(m_screen.focused()->objectName()));
        QCOMPARE(second->amount->text(), QString());
        m_screen.typeKeys(QStringLiteral("7"));
        QCOMPARE(second->amount->text(), QString());
        QCOMPARE(second->other->text(), QString());
        // Tab is the person's way into the new screen's fields, and never into the one below.
        for (int i = 0; i < 6 && !second->screen->isAncestorOf(m_screen.focused()); ++i) {
            m_screen.press(Qt::Key_Tab);
            QVERIFY(!first.screen->isAncestorOf(m_screen.focused()));
        }
        QVERIFY(second->screen->isAncestorOf(m_screen.focused()));
        m_screen.close();
    }
};

QTEST_MAIN(WindowInputTest)
#include "tst_windowinput.moc"
