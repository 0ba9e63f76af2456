// The window under a keyboard and a mouse, driven as a person does: clicks at a control's centre
// through the window, keys to whatever has the focus, the window losing and regaining the focus.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "WindowInputSupport.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/Editing.h"
#include "platform/FocusMark.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/PagingScrollView.h"
#include "platform/TableView.h"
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

using windowinput::Form;
using windowinput::plainOverlay;

// A pop-up over the window and the way it goes.
using Closer = std::function<void()>;
using Opener = std::function<Closer(Window*)>;

// A screen named "Container" with a "返回" button of its own, named "header", that Tab reaches.
ViewController* containerWithHeader() {
    auto* container = new ViewController;
    container->setObjectName(QStringLiteral("Container"));
    auto* header = new QPushButton(QStringLiteral("返回"), container);
    header->setObjectName(QStringLiteral("header"));
    header->setFocusPolicy(Qt::StrongFocus);
    header->setGeometry(0, 20, 60, 40);
    return container;
}

// Rows of 80 with a button each (at y 40 to 76), named after its row.
class ButtonRows : public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    int numberOfRowsInSection(platform::TableView*, int) override { return 10; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& path) override {
        platform::TableViewCell* cell = table->dequeueReusableCellWithIdentifier("button");
        if (!cell) {
            cell = new platform::TableViewCell(QStringLiteral("button"));
            auto* button = new QPushButton(QStringLiteral("聊天"), cell->contentView());
            button->setFocusPolicy(Qt::StrongFocus);
            button->setGeometry(20, 40, 100, 36);
        }
        cell->contentView()->findChild<QPushButton*>()->setObjectName(
            QStringLiteral("button%1").arg(path.row));
        return cell;
    }
    int heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override {
        return 80;
    }
};

// A list of plain rows, as many as count.
class PlainRows : public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    int count = 0;
    int numberOfRowsInSection(platform::TableView*, int) override { return count; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath&) override {
        platform::TableViewCell* cell = table->dequeueReusableCellWithIdentifier("row");
        return cell ? cell : new platform::TableViewCell(QStringLiteral("row"));
    }
    int heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override {
        return 44;
    }
};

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

class WindowInputTest : public QObject {
    Q_OBJECT

    ScreenFixture m_screen;

    // A screen of a "top" button, a list and a "below" button, the list with rows of data (its
    // data source lives as long as the screen).
    platform::TableView* screenWithAList(int rows) {
        auto* screen = new ViewController;
        auto* source = new PlainRows;
        source->count = rows;
        QObject::connect(screen, &QObject::destroyed, [source] { delete source; });
        button(QStringLiteral("top"), screen, 20);
        auto* list = new platform::TableView(screen);
        list->setObjectName(QStringLiteral("list"));
        list->setGeometry(0, 64, 375, 400);
        button(QStringLiteral("below"), screen, 480);
        list->setDelegate(source);
        list->setDataSource(source);
        m_screen.open(screen);
        return list;
    }

    static QPushButton* button(const QString& name, QWidget* parent, int y) {
        auto* b = new QPushButton(name, parent);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setGeometry(20, y, 200, 40);
        return b;
    }

    // What Tab reaches from "top" round to it.
    QStringList stopsFromTop() {
        m_screen.click(m_screen.root->findChild<QWidget*>(QStringLiteral("top")));
        QStringList reached{m_screen.focused()->objectName()};
        reached << m_screen.tabCycle();
        reached.removeLast();  // back on "top"
        return reached;
    }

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
        // Without a mask, and sliding in, a sheet holds what lies beside it all the same.
        QTest::newRow("sheet over part of the window") << Opener([](Window* window) -> Closer {
            QPointer<QWidget> sheet =
                plainOverlay(window, OverlayKind::Sheet, QRect(0, 450, window->width(), 200));
            auto* button = new QPushButton(QStringLiteral("取消"), sheet);
            button->setGeometry(10, 10, 100, 40);
            button->show();
            return [window, sheet] { window->removeOverlay(sheet); };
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

    // A push or a presentation leaves no field focused: the focus of the control that opened
    // the screen does not travel into the new screen's first field.
    // Return and Enter on a focused control press it as Space does, once: a push button, a
    // tool button, a form row that stands for a control; a push button that is a default
    // answers them itself and is not pressed twice. A key held down presses once.
    void returnPressesTheFocusedControl_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("held");
        QTest::newRow("push button, Return") << "push" << int(Qt::Key_Return) << false;
        QTest::newRow("push button, Enter") << "push" << int(Qt::Key_Enter) << false;
        QTest::newRow("push button, Space") << "push" << int(Qt::Key_Space) << false;
        QTest::newRow("push button, Return held") << "push" << int(Qt::Key_Return) << true;
        QTest::newRow("tool button, Return") << "tool" << int(Qt::Key_Return) << false;
        QTest::newRow("default button, Return") << "default" << int(Qt::Key_Return) << false;
        QTest::newRow("form row, Return") << "row" << int(Qt::Key_Return) << false;
        QTest::newRow("form row, Space held") << "row" << int(Qt::Key_Space) << true;
    }
    void returnPressesTheFocusedControl() {
        QFETCH(QString, kind);
        QFETCH(int, key);
        QFETCH(bool, held);
        auto* screen = new ViewController;
        auto* field = new TextField(screen);
        field->setObjectName(QStringLiteral("field"));
        field->setGeometry(20, 100, 200, 40);
        int presses = 0;
        QWidget* control = nullptr;
        if (kind == QLatin1String("row")) {
            control = new QWidget(screen);
            QObject::connect(platform::TapRecognizer::attachControl(control),
                             &platform::TapRecognizer::tapped, screen, [&presses] { ++presses; });
        } else {
            QAbstractButton* button = kind == QLatin1String("tool")
                                          ? static_cast<QAbstractButton*>(new QToolButton(screen))
                                          : new QPushButton(QStringLiteral("确定"), screen);
            button->setFocusPolicy(Qt::StrongFocus);
            if (kind == QLatin1String("default")) {
                static_cast<QPushButton*>(button)->setAutoDefault(true);
            }
            QObject::connect(button, &QAbstractButton::clicked, screen, [&presses] { ++presses; });
            control = button;
        }
        control->setObjectName(QStringLiteral("control"));
        control->setGeometry(20, 200, 200, 44);
        m_screen.open(screen);
        m_screen.click(field);
        m_screen.press(Qt::Key_Tab);
        QCOMPARE(m_screen.focused(), control);
        QWindow* handle = m_screen.window->windowHandle();
        if (held) {
            QTest::simulateEvent(handle, true, key, Qt::NoModifier, QString(), false);
            for (int i = 0; i < 3; ++i) {
                QTest::simulateEvent(handle, true, key, Qt::NoModifier, QString(), true);
            }
            QTest::simulateEvent(handle, false, key, Qt::NoModifier, QString(), false);
        } else {
            m_screen.press(Qt::Key(key));
        }
        QCOMPARE(presses, 1);
        QCOMPARE(m_screen.focused(), control);
        m_screen.close();
    }

    // A screen whose pages are child screens in a paging view (a market with its publish form,
    // a tab strip's lists): Tab reaches the controls of the page shown, both ways, and none of
    // the pages turned away, whether or not the container passes its appearance on to them.
    void tabReachesThePageShown() {
        ViewController* container = containerWithHeader();
        auto* paging = new platform::PagingScrollView(container);
        paging->setGeometry(0, 64, 375, 600);
        QList<QWidget*> pages;
        QList<Form*> forms;
        for (int i = 0; i < 3; ++i) {
            auto* form = new Form;
            form->submit->setFocusPolicy(Qt::StrongFocus);
            form->screen->setObjectName(QStringLiteral("page%1").arg(i));
            container->addChildViewController(form->screen);
            pages.append(form->screen);
            forms.append(form);
        }
        paging->setPages(pages);
        auto* nav = new platform::NavigationController(container);
        m_screen.open(nav);
        const auto reached = [this](bool forward) {
            QStringList names;
            for (int i = 0; i < 8; ++i) {
                m_screen.press(forward ? Qt::Key_Tab : Qt::Key_Backtab);
                QWidget* focus = m_screen.focused();
                const QString name =
                    focus->parentWidget()->objectName() + QLatin1Char('/') + focus->objectName();
                if (!names.contains(name)) {
                    names.append(name);
                }
            }
            names.sort();
            return names;
        };
        for (const int page : {1, 0}) {
            paging->scrollToPage(page, false);
            const QString on = QStringLiteral("page%1/").arg(page);
            const QStringList expected{"Container/header", on + "amount", on + "other",
                                       on + "submit"};
            QCOMPARE(reached(true), expected);
            QCOMPARE(reached(false), expected);
        }
        m_screen.close();
        qDeleteAll(forms);
    }

    // A screen holding a child screen set into it (a list screen with its tab strip, a page
    // with the forms' strip) passes it no appearance: Tab reaches the child's controls all the
    // same, and none of them once another screen is pushed over the two.
    void tabReachesAChildScreenSetIntoAScreen() {
        ViewController* container = containerWithHeader();
        Form strip;
        strip.submit->setFocusPolicy(Qt::StrongFocus);
        container->addChildViewController(strip.screen);
        strip.screen->setParent(container);
        strip.screen->setGeometry(0, 64, 375, 600);
        strip.screen->show();
        auto* nav = new platform::NavigationController(container);
        m_screen.open(nav);
        QCOMPARE(strip.screen->appearance(), ViewController::Appearance::Disappeared);
        QCOMPARE(m_screen.tabCycle(), QStringList({"header", "amount", "other", "submit"}));

        Form over;
        over.submit->setFocusPolicy(Qt::StrongFocus);
        nav->pushViewController(over.screen, false);
        testsupport::flushDeletes();
        QStringList cycle = m_screen.tabCycle();
        cycle.sort();
        QCOMPARE(cycle, QStringList({"amount", "backButton", "other", "submit"}));
        QVERIFY(!container->isAncestorOf(m_screen.focused()));
        m_screen.close();
    }

    // A scroll view holding controls (a screen's page) is no Tab stop of its own: Tab goes from
    // the header straight to its first control, scrolled into sight with the ring on it, and
    // Backtab comes back the same way. A long text with no control is one stop, drawn with the
    // ring, whose Page Down scrolls it.
    void tabWalksThroughAPageToItsControls() {
        auto* screen = new ViewController;
        auto* header = new QPushButton(QStringLiteral("返回"), screen);
        header->setObjectName(QStringLiteral("header"));
        header->setGeometry(0, 20, 60, 40);
        const auto scrollView = [screen](const QString& name, int top) {
            auto* area = new QScrollArea(screen);
            area->setObjectName(name);
            area->setGeometry(0, top, 375, 280);
            auto* content = new QWidget;
            content->resize(360, 1200);
            area->setWidget(content);
            return area;
        };
        QScrollArea* page = scrollView(QStringLiteral("page"), 64);
        QList<QPushButton*> buttons;
        for (const int y : {900, 1000}) {
            auto* button = new QPushButton(QStringLiteral("按钮%1").arg(y), page->widget());
            button->setObjectName(QStringLiteral("button%1").arg(y));
            button->setGeometry(20, y, 200, 44);
            buttons.append(button);
        }
        QScrollArea* message = scrollView(QStringLiteral("message"), 360);
        auto* text = new QLabel(QStringLiteral("长文本"), message->widget());
        text->setGeometry(0, 0, 360, 1200);
        for (QWidget* w : {static_cast<QWidget*>(header), static_cast<QWidget*>(buttons[0]),
                           static_cast<QWidget*>(buttons[1])}) {
            w->setFocusPolicy(Qt::StrongFocus);
        }
        m_screen.open(screen);

        QStringList stops;
        for (int i = 0; i < 5; ++i) {
            m_screen.press(Qt::Key_Tab);
            stops << m_screen.focused()->objectName();
            if (m_screen.focused() == buttons[0]) {
                const QRect seen(buttons[0]->mapTo(page->viewport(), QPoint(0, 0)),
                                 buttons[0]->size());
                QVERIFY2(page->viewport()->rect().contains(seen), "the control is not in sight");
                QVERIFY(testsupport::drawn::showsFocusMark(buttons[0]));
            }
        }
        QCOMPARE(stops, QStringList({"header", "button900", "button1000", "message", "header"}));
        m_screen.press(Qt::Key_Tab);
        m_screen.press(Qt::Key_Backtab);
        QCOMPARE(m_screen.focused(), header);

        QVERIFY(m_screen.tabTo(message));
        QVERIFY(testsupport::drawn::showsFocusMark(message));
        m_screen.press(Qt::Key_PageDown);
        QVERIFY(message->verticalScrollBar()->value() > 0);
    }

    // A row the list's edge cuts hands its control to Tab as any row in sight does: Tab (at the
    // bottom edge) and Backtab (at the top edge) scroll the control they reach into sight, with
    // the ring on it.
    void tabScrollsAControlInARowTheListCutsIntoSight() {
        auto* screen = new ViewController;
        auto* list = new platform::TableView(screen);
        list->setObjectName(QStringLiteral("list"));
        list->setGeometry(0, 64, 375, 300);  // the fourth row's button ends at 316
        ButtonRows rows;
        list->setDelegate(&rows);
        list->setDataSource(&rows);
        m_screen.open(screen);
        const auto inSight = [list](const QWidget* w) {
            return list->viewport()->rect().contains(
                QRect(w->mapTo(list->viewport(), QPoint()), w->size()));
        };
        const auto button = [list](int row) {
            platform::TableViewCell* cell =
                list->cellForRowAtIndexPath(platform::IndexPath(0, row));
            return cell ? cell->contentView()->findChild<QPushButton*>() : nullptr;
        };
        QPushButton* cut = button(3);
        QVERIFY(cut);
        QVERIFY(!inSight(cut));
        QVERIFY(m_screen.tabTo(cut));
        QVERIFY(inSight(cut));
        QVERIFY(list->contentOffset().y() > 0);
        QVERIFY(testsupport::drawn::showsFocusMark(cut));

        list->setContentOffset(QPoint(0, 60));  // the first row's button begins at -20
        cut = button(0);
        QVERIFY(cut);
        QVERIFY(!inSight(cut));
        m_screen.click(button(1));
        m_screen.press(Qt::Key_Backtab);
        QCOMPARE(m_screen.focused(), cut);
        QVERIFY(inSight(cut));
        QVERIFY(testsupport::drawn::showsFocusMark(cut));
        m_screen.close();
    }

    // A list is a Tab stop while it has rows to walk or content to scroll: an empty one is none,
    // with no ring round an empty box.
    void anEmptyListIsNoStop_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("headerHeight");  // a header of text only
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("rows") << 3 << 0 << QStringList{"top", "list", "below"};
        QTest::newRow("empty") << 0 << 0 << QStringList{"top", "below"};
        QTest::newRow("empty, a short header") << 0 << 80 << QStringList{"top", "below"};
        QTest::newRow("empty, a header longer than the list")
            << 0 << 900 << QStringList{"top", "list", "below"};
    }
    void anEmptyListIsNoStop() {
        QFETCH(int, rows);
        QFETCH(int, headerHeight);
        QFETCH(QStringList, stops);
        platform::TableView* list = screenWithAList(rows);
        if (headerHeight > 0) {
            auto* header = new QLabel(QStringLiteral("说明"));
            header->resize(375, headerHeight);
            list->setTableHeaderView(header);
        }
        QCOMPARE(stopsFromTop(), stops);
    }

    // The controls of a list's header, drawn above its rows, come before the list in the Tab
    // order, and those of its footer after the rows', however late they were given.
    void aListsHeaderAndFooterStopWhereDrawn() {
        platform::TableView* list = screenWithAList(3);
        // Made apart from the screen, as a list's header and footer often are.
        auto* header = new QWidget;
        header->resize(375, 80);
        button(QStringLiteral("inHeader"), header, 10);
        list->setTableHeaderView(header);
        auto* footer = new QWidget;
        footer->resize(375, 60);
        button(QStringLiteral("inFooter"), footer, 10);
        list->setTableFooterView(footer);
        QCOMPARE(stopsFromTop(), (QStringList{"top", "inHeader", "list", "inFooter", "below"}));
    }

    // The ring follows a rounded control's outline: on a pill it runs inside the ends instead
    // of drawing square corners across them.
    void theRingFollowsARoundedControl_data() {
        QTest::addColumn<bool>("property");
        QTest::newRow("radius property") << true;
        QTest::newRow("style sheet only") << false;  // the intro's 跳过
    }
    void theRingFollowsARoundedControl() {
        QFETCH(bool, property);
        auto* screen = new ViewController;
        auto* field = new TextField(screen);
        field->setGeometry(20, 100, 200, 40);
        auto* pill = new QPushButton(QStringLiteral("咨询客服"), screen);
        pill->setFocusPolicy(Qt::StrongFocus);
        pill->setGeometry(20, 200, 150, 40);
        if (property) {
            pill->setProperty(platform::FocusMark::kCornerRadius, 20);
        }
        pill->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid #888; border-radius: 20px; }"));
        m_screen.open(screen);
        m_screen.click(field);
        m_screen.press(Qt::Key_Tab);
        QCOMPARE(m_screen.focused(), pill);
        QVERIFY(testsupport::drawn::showsFocusMark(pill));
        const QImage drawn = testsupport::drawn::picture(pill);
        const QColor ring = platform::colorFromHex(platform::kFocusMarkColor);
        const int corner = 5;
        for (const QPoint origin :
             {QPoint(0, 0), QPoint(drawn.width() - corner, 0), QPoint(0, drawn.height() - corner),
              QPoint(drawn.width() - corner, drawn.height() - corner)}) {
            QCOMPARE(testsupport::drawn::pixelsNear(
                         drawn.copy(QRect(origin, QSize(corner, corner))), ring, 60),
                     0);
        }
        m_screen.close();
    }

    // A focused button whose press put up a pop-up and disabled it (a code button its countdown
    // holds) hands the focus on to the next stop when the pop-up goes, as a focused control
    // being disabled does; a button enabled again by then takes it back.
    void aButtonDisabledUnderAPopupHandsTheFocusOn_data() {
        QTest::addColumn<bool>("byKeys");
        QTest::addColumn<bool>("enabledAgain");
        QTest::newRow("click") << false << false;
        QTest::newRow("Return") << true << false;
        QTest::newRow("enabled again") << true << true;
    }
    void aButtonDisabledUnderAPopupHandsTheFocusOn() {
        QFETCH(bool, byKeys);
        QFETCH(bool, enabledAgain);
        auto* screen = new ViewController;
        auto* phone = new TextField(screen);
        phone->setObjectName(QStringLiteral("phone"));
        phone->setGeometry(20, 100, 200, 40);
        QPushButton* send = button(QStringLiteral("send"), screen, 160);
        auto* code = new TextField(screen);
        code->setObjectName(QStringLiteral("code"));
        code->setGeometry(20, 220, 200, 40);
        m_screen.open(screen);
        QPointer<QWidget> loading;
        QObject::connect(send, &QPushButton::clicked, screen, [&] {
            loading = plainOverlay(m_screen.window, OverlayKind::Loading);
            send->setEnabled(false);
        });
        m_screen.click(phone);
        m_screen.typeKeys(QStringLiteral("13800138000"));
        if (byKeys) {
            m_screen.press(Qt::Key_Tab);
            QCOMPARE(m_screen.focused(), send);
            m_screen.press(Qt::Key_Return);
        } else {
            m_screen.click(send);
        }
        QVERIFY(loading);
        QCoreApplication::processEvents();
        QCOMPARE(m_screen.focused(), loading.data());
        if (enabledAgain) {
            send->setEnabled(true);
        }
        m_screen.window->removeOverlay(loading);
        QCOMPARE(m_screen.focused(), enabledAgain ? static_cast<QWidget*>(send) : code);
        QCOMPARE(phone->text(), QStringLiteral("13800138000"));
        if (!enabledAgain) {
            m_screen.typeKeys(QStringLiteral("123456"));
            QCOMPARE(code->text(), QStringLiteral("123456"));
        }
        m_screen.close();
    }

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
