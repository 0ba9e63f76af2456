/*
 * Exercises the text widgets: labels with a press-and-hold menu, the frame helpers, the form row
 * and the text field with a placeholder. Press length runs on the virtual Clock, so a test
 * presses, advances the clock and looks at menu(), with no real waiting. Deletions are seen
 * through one notification observer, registered in initTestCase, which writes into m_posted;
 * init() clears that before each test and each data row. Several tests send clicks and keys to the
 * window and not to a widget, so that focus and open pop-ups decide who receives them.
 */
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "sandbox/lib/HostileTexts.h"
#include "sandbox/lib/JsonSpoiler.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "ui/TextViewTool.h"
#include "ui/UICopyLabel.h"
#include "ui/VKTLabel.h"
#include "ui/ViewGeometry.h"
#include "ui/item.h"

using platform::Clock;
using ui::VKTLabel;
namespace geo = ui::ViewGeometry;

namespace {

// Holds the label down for ms of virtual time, then lifts the finger.
void press(VKTLabel* label, int ms) {
    // The point (10, 10) must lie inside the label, and press and release share it, so that the
    // gesture has no movement in it.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
    Clock::advance(ms);
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(10, 10));
}

// Titles come in the order of the menu's actions, so comparing the list checks the order as well
// as the wording.
QStringList menuTitles(QMenu* menu) {
    QStringList titles;
    for (QAction* action : menu->actions()) {
        titles.append(action->text());
    }
    return titles;
}

// Picks an item as a person would, with a click at its centre, so the menu's own mouse handling
// runs and not just the action's trigger.
void choose(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions()) {
        if (action->text() == title) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            // Leaves at once: the click may have closed the menu, and nothing here should touch it
            // afterwards.
            return;
        }
    }
    // QFAIL marks the test as failed but returns only from this helper; the calling test runs on
    // to its next check.
    QFAIL("no such menu item");
}

// What a person reads of a text: the marks of direction and joining left out (a cut keeps
// them, and may add a joiner before its "…"), every break of a line a space.
QString readable(const QString& text) {
    QString out;
    for (const QChar c : text) {
        // Other_Format holds the invisible characters, such as direction marks and zero-width
        // joiners. The loop goes by UTF-16 unit, so both halves of a surrogate pair pass through
        // unchanged.
        if (c.category() != QChar::Other_Format) {
            out += c.isSpace() ? QLatin1Char(' ') : c;
        }
    }
    return out;
}

// What label draws on each of its lines fits the label and is its text, or the text's start cut
// with "…".
bool drawsItsStart(const platform::PlainLabel* label) {
    // Measures with the label's own font, so the result follows whatever font the label was given.
    const QFontMetricsF metrics(label->font());
    const QStringList shown = label->shownText().split(QLatin1Char('\n'));
    const QStringList whole = label->text().split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Half a pixel of slack, because text advances are fractional while the label's width is a
        // whole number.
        if (metrics.horizontalAdvance(shown.at(i)) > label->contentsRect().width() + 0.5) {
            return false;
        }
        // With equal line counts each drawn line is held against its own source line. Otherwise
        // the label has joined or dropped lines, and each drawn line is held against the text as a
        // whole, its breaks read as spaces.
        const QString text = readable(shown.size() == whole.size() ? whole.at(i) : label->text());
        const QString seen = readable(shown.at(i));
        // For a text "abcdef", "abcdef" and "abc…" pass: without the last character the latter is
        // "abc", which starts the text. "abd…" fails, and so does "abc" without the mark, since a
        // cut has to be visible.
        if (seen != text && !(seen.endsWith(QChar(0x2026)) && text.startsWith(seen.chopped(1)))) {
            return false;
        }
    }
    return true;
}

// The last delete notification and how many came since init(). The sender is kept for comparing
// its address only, as the label it points to lives on a test's stack.
struct Posted {
    int count = 0;
    QVariant object;
    const QObject* sender = nullptr;
};

}  // namespace

class TestLabels : public QObject {
    Q_OBJECT

    Posted m_posted;
    // Parent for labels on a test's stack; each label is destroyed first and takes itself out of
    // the cell. As a QWidget member it also requires that the QApplication exists before this
    // object is built.
    QWidget m_cell;

private Q_SLOTS:
    void initTestCase() {
        // Registered once for the whole run. It counts a post from whichever label sends it, so a
        // test that expects silence compares the count with 0.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, VKTLabel::kDeleteNotification, [this](const platform::Notification& n) {
                ++m_posted.count;
                m_posted.object = n.object;
                m_posted.sender = n.sender;
            });
        m_cell.resize(375, 80);
        m_cell.show();
    }
    // Qt Test calls this before each test function and before each data row, so counts do not
    // carry over from row to row.
    void init() { m_posted = {}; }

    void longPressOpensCopyAndDelete() {
        VKTLabel label(&m_cell);
        label.setGeometry(10, 10, 300, 40);
        label.setText(QStringLiteral("<b>您的报单已审核通过</b>"));
        label.show();
        QCOMPARE(label.textFormat(), Qt::PlainText);  // message text is never rich text

        press(&label, 200);  // a short press is a tap
        QVERIFY(!label.menu());

        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
        Clock::advance(VKTLabel::kPressDurationMs);
        QMenu* menu = label.menu();
        // The menu is open as soon as the time is up, while the button is still down. The release
        // further down must not close it, because choose() uses it afterwards.
        QVERIFY(menu);
        QCOMPARE(menuTitles(menu), (QStringList{"复制", "删除"}));
        // A screen reader reads the menu by the text it acts on and its items by their titles.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(menu);
        QCOMPARE(reader->text(QAccessible::Name), label.text());
        QStringList items;
        for (int i = 0; i < reader->childCount(); ++i) {
            items << reader->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(items, (QStringList{"复制", "删除"}));
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(10, 10));
        // Emptied first, so that the text found afterwards can only come from this copy.
        QGuiApplication::clipboard()->clear();
        choose(menu, QStringLiteral("复制"));
        // The tags are copied as typed: what is handled as plain text on screen stays plain text
        // on the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<b>您的报单已审核通过</b>"));
        QCOMPARE(m_posted.count, 0);

        // A press that moves away is a scroll, not a long press.
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
        // 70 pixels of travel before the time is up cancel the press, so the full duration passes
        // without a menu. The check also needs the first menu to be gone from menu() by now.
        QTest::mouseMove(&label, QPoint(80, 10));
        Clock::advance(VKTLabel::kPressDurationMs);
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(80, 10));
        QVERIFY(!label.menu());
    }

    // A label's menu is a pop-up: the click beside it that closes it reaches nothing under it.
    // Tab reaches either label; the desktop's ways to a context menu open its menu, other keys
    // do not.
    void theMenuOpensFromTheKeyboardAndARightClick_data() {
        QTest::addColumn<bool>("copyOnly");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("opens");
        // Two kinds of label times five ways give ten rows. The kind is part of each row's name,
        // so a failure tells which label it was.
        for (const bool copyOnly : {false, true}) {
            const char* kind = copyOnly ? "copy label" : "message";
            QTest::addRow("%s: Menu key", kind) << copyOnly << "menu" << true;
            QTest::addRow("%s: Shift+F10", kind) << copyOnly << "shift+f10" << true;
            QTest::addRow("%s: right click", kind) << copyOnly << "right click" << true;
            QTest::addRow("%s: F10 alone", kind) << copyOnly << "f10" << false;
            QTest::addRow("%s: Return", kind) << copyOnly << "return" << false;
        }
    }

    void theMenuOpensFromTheKeyboardAndARightClick() {
        QFETCH(bool, copyOnly);
        QFETCH(QString, way);
        QFETCH(bool, opens);
        QWidget screen;
        screen.resize(375, 300);
        // Created before the label, because Tab follows the order in which children were created:
        // from this button one Tab lands on the label.
        auto* before = new QPushButton(QStringLiteral("上一步"), &screen);
        before->setGeometry(20, 200, 200, 44);
        // The cast gives both branches of the conditional one type; without it the two label
        // pointers would have no common type to convert to.
        ui::MenuLabel* label = copyOnly ? static_cast<ui::MenuLabel*>(new ui::UICopyLabel(&screen))
                                        : new VKTLabel(&screen);
        label->setGeometry(10, 10, 300, 40);
        label->setText(QStringLiteral("您的报单已审核通过"));
        screen.show();
        QApplication::setActiveWindow(&screen);
        // Key events follow the focus of the active window, so the test waits for activation
        // before it sets the focus.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        before->setFocus();
        // The native window exists only once the widget has been shown, so it is fetched after
        // show().
        QWindow* window = screen.windowHandle();
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), label);

        if (way == QLatin1String("right click")) {
            // The label is a direct child of the screen, so its geometry is already in window
            // coordinates.
            QTest::mouseClick(window, Qt::RightButton, {}, label->geometry().center());
        } else if (way == QLatin1String("menu")) {
            QTest::keyClick(window, Qt::Key_Menu);
        } else if (way == QLatin1String("shift+f10")) {
            QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            QTest::keyClick(window, way == QLatin1String("f10") ? Qt::Key_F10 : Qt::Key_Return);
        }
        QCOMPARE(label->menu() != nullptr, opens);
        if (opens) {
            QCOMPARE(label->menu()->accessibleName(), label->text());
            QTest::keyClick(window, Qt::Key_Escape);
            QVERIFY(!label->menu());
            // Closing with Escape gives the focus back to the label, so a person at the keyboard
            // goes on from where they were.
            QCOMPARE(QApplication::focusWidget(), label);
        }
    }

    void aClickBesideTheMenuOnlyClosesIt_data() {
        QTest::addColumn<bool>("copyOnly");
        QTest::newRow("a message's copy and delete") << false;
        QTest::newRow("a copy label") << true;
    }

    void aClickBesideTheMenuOnlyClosesIt() {
        QFETCH(bool, copyOnly);
        QWidget screen;
        screen.resize(375, 300);
        auto* submit = new QPushButton(QStringLiteral("提交"), &screen);
        submit->setGeometry(20, 200, 200, 44);
        QSignalSpy submits(submit, &QPushButton::clicked);
        platform::PlainLabel* label = nullptr;
        // Hides which of the two classes is under test: the branches below fill in how to reach
        // the menu and how long to press, and the rest of the test is shared.
        std::function<QMenu*()> menu;
        int pressMs = 0;
        if (copyOnly) {
            auto* copy = new ui::UICopyLabel(&screen);
            menu = [copy] { return copy->menu(); };
            pressMs = ui::UICopyLabel::kPressDurationMs;
            label = copy;
        } else {
            auto* message = new VKTLabel(&screen);
            menu = [message] { return message->menu(); };
            pressMs = VKTLabel::kPressDurationMs;
            label = message;
        }
        label->setGeometry(10, 10, 300, 40);
        label->setText(QStringLiteral("您的报单已审核通过"));
        screen.show();
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
        Clock::advance(pressMs);
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(menu());

        const QPoint at = submit->geometry().center();
        // Sent to the window at the button's centre, (119, 221), and not to the button itself. A
        // click sent straight to the button would go past the pop-up and prove nothing.
        QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(!menu());
        QCOMPARE(submits.count(), 0);
        QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(submits.count(), 1);  // the next click is the person's own again
    }

    void deletePostsTheMessageId_data() {
        QTest::addColumn<qint64>("tag");
        QTest::addColumn<int>("posts");
        QTest::addColumn<QString>("object");
        QTest::newRow("a message id") << qint64(42) << 1 << "42";
        // 9007199254740993 is 2^53 + 1, which a double cannot hold: passing through one would turn
        // the last digit into 2. The row proves that the id stays an integer all the way.
        QTest::newRow("a long id") << qint64(9007199254740993) << 1 << "9007199254740993";
        // A tag of 0 counts as no id: 删除 can still be chosen, but nothing is posted.
        QTest::newRow("no id: nothing") << qint64(0) << 0 << QString();
    }

    void deletePostsTheMessageId() {
        QFETCH(qint64, tag);
        QFETCH(int, posts);
        QFETCH(QString, object);
        VKTLabel label(&m_cell);
        label.setTag(tag);
        label.setText(QStringLiteral("系统消息"));
        label.show();
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
        Clock::advance(VKTLabel::kPressDurationMs);
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(label.menu());
        choose(label.menu(), QStringLiteral("删除"));
        QCOMPARE(m_posted.count, posts);
        // In the row that posts nothing the record is still empty, so object and sender are
        // compared only after a post.
        if (posts) {
            QCOMPARE(m_posted.object.toString(), object);
            // The sender lets the message list accept it only from its own cells.
            QCOMPARE(m_posted.sender, &label);
        }
    }

    // An alert that comes up while a message's menu is open closes the menu: the keys pressed
    // next are the alert's, and no 删除 reaches the message behind it.
    void anAlertClosesTheOpenMenu() {
        testsupport::ScreenFixture screen;
        screen.open();
        auto* label = new VKTLabel(screen.root);
        // A tag other than 0 matters here: a 删除 that slipped through would then post, and the
        // count of 0 below would catch it.
        label->setTag(42);
        label->setGeometry(10, 100, 300, 40);
        label->setText(QStringLiteral("系统消息"));
        label->show();
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        Clock::advance(VKTLabel::kPressDurationMs);
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(label->menu());

        QList<int> answers;
        platform::AlertView* alert =
            platform::AlertView::showAlert(QStringLiteral("提示"), QStringLiteral("订单更新"),
                                           {QStringLiteral("稍后查看"), QStringLiteral("查看")},
                                           this, [&answers](int index) { answers << index; });
        // Checked before any event loop runs: showing the alert has to close the menu within the
        // call itself.
        QVERIFY(!label->menu());
        // The keys are pressed only once the alert has arrived, so that they meet it in its final
        // state.
        testsupport::ScreenFixture::waitForArrival(alert);
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
            screen.press(key);
        }
        QCOMPARE(m_posted.count, 0);
        // Two Downs and a Return answer with index 1, 查看, and exactly once.
        QCOMPARE(answers, QList<int>{1});
        screen.close();
    }

    void geometrySetters_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<QRect>("expected");
        // Right and bottom are x + width and y + height, the first pixel outside, and not QRect's
        // right(), which is one less. Moving the right edge to 100 with a width of 50 gives x =
        // 50; the size stays.
        QTest::newRow("right") << QRect(10, 5, 50, 20) << "right" << 100.0 << 0.0
                               << QRect(50, 5, 50, 20);
        QTest::newRow("bottom") << QRect(10, 5, 50, 30) << "bottom" << 100.0 << 0.0
                                << QRect(10, 70, 50, 30);
        // Fitting takes the smaller of the two ratios: 100 / 200 = 0.5 and 100 / 400 = 0.25, so
        // 200x400 becomes 50x100 and keeps its proportions.
        QTest::newRow("fit a tall frame")
            << QRect(0, 0, 200, 400) << "fit" << 100.0 << 100.0 << QRect(0, 0, 50, 100);
        // Fitting only shrinks: a frame that is already inside the limit keeps both its size and
        // its place.
        QTest::newRow("fit a small frame")
            << QRect(3, 4, 50, 50) << "fit" << 100.0 << 100.0 << QRect(3, 4, 50, 50);
        QTest::newRow("fit at the width limit")
            << QRect(0, 0, 100, 50) << "fit" << 100.0 << 100.0 << QRect(0, 0, 100, 50);
        QTest::newRow("fit a wide frame")
            << QRect(0, 0, 400, 100) << "fit" << 100.0 << 100.0 << QRect(0, 0, 100, 25);
        QTest::newRow("move the centre")
            << QRect(10, 10, 20, 20) << "moveBy" << 5.0 << -5.0 << QRect(15, 5, 20, 20);
        // Scaling works on the size alone, 20x30 to 40x60, with the top left corner held. The
        // unused second number is 0 in rows like this one.
        QTest::newRow("scale") << QRect(10, 10, 20, 30) << "scaleBy" << 2.0 << 0.0
                               << QRect(10, 10, 40, 60);
        QTest::newRow("width") << QRect(10, 10, 20, 30) << "width" << 7.0 << 0.0
                               << QRect(10, 10, 7, 30);
        QTest::newRow("top") << QRect(10, 10, 20, 30) << "top" << 1.0 << 0.0
                             << QRect(10, 1, 20, 30);
    }

    void geometrySetters() {
        QFETCH(QRect, frame);
        QFETCH(QString, op);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(QRect, expected);
        QWidget parent;
        // A child that is never shown: its geometry is relative to the parent, and no window
        // manager can adjust it.
        QWidget view(&parent);
        view.setGeometry(frame);
        if (op == "right") {
            geo::setRight(&view, int(a));
            QCOMPARE(geo::right(&view), int(a));
        } else if (op == "bottom") {
            geo::setBottom(&view, int(a));
            QCOMPARE(geo::bottom(&view), int(a));
        } else if (op == "fit") {
            geo::fitInSize(&view, QSizeF(a, b));
        } else if (op == "moveBy") {
            geo::moveBy(&view, QPoint(int(a), int(b)));
        } else if (op == "scaleBy") {
            geo::scaleBy(&view, a);
        } else if (op == "width") {
            geo::setWidth(&view, int(a));
        } else if (op == "top") {
            geo::setTop(&view, int(a));
        }
        QCOMPARE(view.geometry(), expected);
        // The corner getters are checked after each operation, so they have to agree with the
        // frame whichever setter ran.
        QCOMPARE(geo::bottomRight(&view),
                 QPoint(expected.x() + expected.width(), expected.y() + expected.height()));
        QCOMPARE(geo::topRight(&view), QPoint(expected.x() + expected.width(), expected.y()));
        QCOMPARE(geo::bottomLeft(&view), QPoint(expected.x(), expected.y() + expected.height()));
    }

    void formRowShowsItsValues() {
        // The arrow is the default. The two kinds of row use separate value labels, and each
        // setter fills its own: the other label stays empty here and is hidden in the row without
        // an arrow.
        ui::item withArrow(QStringLiteral("性别"));
        withArrow.setRightTile(QStringLiteral("男"));
        QCOMPARE(withArrow.rightLabel()->text(), QStringLiteral("男"));
        QVERIFY(withArrow.noArrowRightLabel()->text().isEmpty());
        QCOMPARE(withArrow.accessibleName(), QStringLiteral("性别"));
        ui::item plain(QStringLiteral("手机号"), false);
        plain.setNoArrowRightTile(QStringLiteral("<i>138</i>"));
        QCOMPARE(plain.noArrowRightLabel()->text(), QStringLiteral("<i>138</i>"));
        QCOMPARE(plain.noArrowRightLabel()->textFormat(), Qt::PlainText);
        QVERIFY(plain.rightLabel()->isHidden());
    }

    // A form row's value takes the room its title leaves: an 18-digit ID number beside "身份证号"
    // shows whole. When title and value do not fit together, the one that needs at most half of
    // the room shows whole and the other is cut with "…"; both long, each keeps half. Whatever
    // the texts, the two labels never overlap and keep a gap, and each draws its text's start.
    void formRowGivesTheValueTheRoomLeft_data() {
        QTest::addColumn<bool>("arrow");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("whole");  // "both", "title", "value" or "" (either may be cut)
        using sandbox::HostileTexts;
        const QString longText = HostileTexts::text(HostileTexts::Kind::Long);
        const QString id = QStringLiteral("11010519491231002X");
        QTest::newRow("ID number") << true << "身份证号" << id << "both";
        QTest::newRow("ID number, no arrow") << false << "身份证号" << id << "both";
        QTest::newRow("long code, no arrow")
            << false << "邀请码" << QString("R101001010010100101001") << "both";
        QTest::newRow("long value") << true << "真实姓名" << longText << "title";
        QTest::newRow("long title") << true << longText << "男"
                                    << "value";
        QTest::newRow("long title, ID number") << false << longText << id << "value";
        QTest::newRow("both long") << true << longText << longText << "";
        // 300 letters without a space offer no place to break a line, so the title has to be cut
        // in the middle of a word.
        QTest::newRow("unbroken and huge")
            << false << QString(300, QLatin1Char('x')) << sandbox::JsonSpoiler::hugeText() << "";
        QTest::newRow("control") << true << sandbox::JsonSpoiler::controlText()
                                 << sandbox::JsonSpoiler::controlText() << "";
        QTest::newRow("mixed") << false << HostileTexts::text(HostileTexts::Kind::Mixed)
                               << HostileTexts::text(HostileTexts::Kind::Mixed) << "";
        QTest::newRow("right to left")
            << true << HostileTexts::text(HostileTexts::Kind::RightToLeft)
            << HostileTexts::text(HostileTexts::Kind::RightToLeft) << "";
        // With whole left empty and no title, the checks on sharing the room are skipped; the
        // edges, the gap and the drawn text are still tested.
        QTest::newRow("no title") << true << "" << longText << "";
    }
    void formRowGivesTheValueTheRoomLeft() {
        QFETCH(bool, arrow);
        QFETCH(QString, title);
        QFETCH(QString, value);
        QFETCH(QString, whole);
        QWidget form;
        form.resize(375, 200);
        auto* row = new ui::item(title, arrow, &form);
        row->setGeometry(0, 20, 375, ui::item::kHeight);
        form.show();
        arrow ? row->setRightTile(value) : row->setNoArrowRightTile(value);
        // Gives any layout that was put off until the event loop its turn before the frames are
        // read.
        QCoreApplication::processEvents();

        platform::PlainLabel* titleLabel = row->titleLabel();
        platform::PlainLabel* valueLabel = arrow ? row->rightLabel() : row->noArrowRightLabel();
        QVERIFY(valueLabel->isVisible());
        const QRect t = titleLabel->geometry();
        const QRect v = valueLabel->geometry();
        QCOMPARE(t.left(), 15);
        // QRect::right() is the last pixel inside, hence the + 1. The value ends at 375 - 15 - 24
        // = 336 with an arrow and at 360 without one.
        QCOMPARE(v.right() + 1, row->width() - 15 - (arrow ? 24 : 0));  // before the arrow
        QVERIFY2(v.left() - (t.right() + 1) >= 10,
                 qPrintable(QStringLiteral("%1 | %2").arg(t.right()).arg(v.left())));
        QVERIFY(drawsItsStart(titleLabel));
        QVERIFY(drawsItsStart(valueLabel));
        // What title and value share after both margins, the arrow and the smallest gap: 375 - 15
        // - 24 - 15 - 10 = 311 with an arrow, 335 without.
        const int room = row->width() - 15 - (arrow ? 24 : 0) - 15 - 10;
        if (whole == "both" || whole == "title") {
            QCOMPARE(titleLabel->shownText(), title);
        }
        if (whole == "both" || whole == "value") {
            QCOMPARE(valueLabel->shownText(), value);
        }
        if (whole == "title" || whole == "value") {
            platform::PlainLabel* cut = whole == "title" ? valueLabel : titleLabel;
            QVERIFY(cut->shownText().endsWith(QChar(0x2026)));
        }
        if (whole.isEmpty() && !title.isEmpty()) {
            // A label may be narrower than half only if its text is whole anyway. The - 1 allows
            // for rounding: with an arrow, half of 311 is 155 and 154 is still accepted.
            QVERIFY(t.width() >= room / 2 - 1 || titleLabel->shownText() == title);
            QVERIFY(v.width() >= room / 2 - 1 || valueLabel->shownText() == value);
        }

        // A value set straight on the label is laid out too: a long title takes the room freed.
        valueLabel->setText(QStringLiteral("女"));
        QCoreApplication::processEvents();
        QVERIFY(valueLabel->geometry().left() - (titleLabel->geometry().right() + 1) >= 10);
        QCOMPARE(valueLabel->shownText(), QStringLiteral("女"));
        // One character needs little room, so a title that is still cut must have grown to within
        // 20 pixels of all there is, 291 of 311 with an arrow.
        QVERIFY(titleLabel->shownText() == title || titleLabel->width() >= room - 20);
    }

    void textViewPlaceholder() {
        ui::TextViewTool view;
        view.setPlaceholder(QStringLiteral("活动描述"));
        QCOMPARE(view.font().pixelSize(), 16);
        QCOMPARE(view.placeholderColor(), QColor(Qt::gray));
        QCOMPARE(view.placeholderText(), QStringLiteral("活动描述"));
        view.show();
        // Typing goes through real key events, and the result must be the typed text alone, with
        // nothing of the placeholder in it.
        QTest::keyClicks(&view, QStringLiteral("abc"));
        QCOMPARE(view.text(), QStringLiteral("abc"));
    }
};

BROKER_TEST_MAIN(TestLabels)
#include "tst_labels.moc"
