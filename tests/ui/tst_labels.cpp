#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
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
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
    Clock::advance(ms);
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(10, 10));
}

QStringList menuTitles(QMenu* menu) {
    QStringList titles;
    for (QAction* action : menu->actions()) {
        titles.append(action->text());
    }
    return titles;
}

void choose(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions()) {
        if (action->text() == title) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    QFAIL("no such menu item");
}

struct Posted {
    int count = 0;
    QVariant object;
    const QObject* sender = nullptr;
};

}  // namespace

class TestLabels : public QObject {
    Q_OBJECT

    Posted m_posted;
    QWidget m_cell;

private Q_SLOTS:
    void initTestCase() {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, VKTLabel::kDeleteNotification, [this](const platform::Notification& n) {
                ++m_posted.count;
                m_posted.object = n.object;
                m_posted.sender = n.sender;
            });
        m_cell.resize(375, 80);
        m_cell.show();
    }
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
        QGuiApplication::clipboard()->clear();
        choose(menu, QStringLiteral("复制"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<b>您的报单已审核通过</b>"));
        QCOMPARE(m_posted.count, 0);

        // A press that moves away is a scroll, not a long press.
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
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
        auto* before = new QPushButton(QStringLiteral("上一步"), &screen);
        before->setGeometry(20, 200, 200, 44);
        ui::MenuLabel* label = copyOnly ? static_cast<ui::MenuLabel*>(new ui::UICopyLabel(&screen))
                                        : new VKTLabel(&screen);
        label->setGeometry(10, 10, 300, 40);
        label->setText(QStringLiteral("您的报单已审核通过"));
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        before->setFocus();
        QWindow* window = screen.windowHandle();
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), label);

        if (way == QLatin1String("right click")) {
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
        QTest::newRow("a long id") << qint64(9007199254740993) << 1 << "9007199254740993";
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
        if (posts) {
            QCOMPARE(m_posted.object.toString(), object);
            // The sender lets the message list accept it only from its own cells.
            QCOMPARE(m_posted.sender, &label);
        }
    }

    void geometrySetters_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("right") << QRect(10, 5, 50, 20) << "right" << 100.0 << 0.0
                               << QRect(50, 5, 50, 20);
        QTest::newRow("bottom") << QRect(10, 5, 50, 30) << "bottom" << 100.0 << 0.0
                                << QRect(10, 70, 50, 30);
        QTest::newRow("fit a tall frame")
            << QRect(0, 0, 200, 400) << "fit" << 100.0 << 100.0 << QRect(0, 0, 50, 100);
        QTest::newRow("fit a small frame")
            << QRect(3, 4, 50, 50) << "fit" << 100.0 << 100.0 << QRect(3, 4, 50, 50);
        QTest::newRow("fit at the width limit")
            << QRect(0, 0, 100, 50) << "fit" << 100.0 << 100.0 << QRect(0, 0, 100, 50);
        QTest::newRow("fit a wide frame")
            << QRect(0, 0, 400, 100) << "fit" << 100.0 << 100.0 << QRect(0, 0, 100, 25);
        QTest::newRow("move the centre")
            << QRect(10, 10, 20, 20) << "moveBy" << 5.0 << -5.0 << QRect(15, 5, 20, 20);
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
        QCOMPARE(geo::bottomRight(&view),
                 QPoint(expected.x() + expected.width(), expected.y() + expected.height()));
        QCOMPARE(geo::topRight(&view), QPoint(expected.x() + expected.width(), expected.y()));
        QCOMPARE(geo::bottomLeft(&view), QPoint(expected.x(), expected.y() + expected.height()));
    }

    void formRowShowsItsValues() {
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

    void textViewPlaceholder() {
        ui::TextViewTool view;
        view.setPlaceholder(QStringLiteral("活动描述"));
        QCOMPARE(view.font().pixelSize(), 16);
        QCOMPARE(view.placeholderColor(), QColor(Qt::gray));
        QCOMPARE(view.placeholderText(), QStringLiteral("活动描述"));
        view.show();
        QTest::keyClicks(&view, QStringLiteral("abc"));
        QCOMPARE(view.text(), QStringLiteral("abc"));
    }
};

BROKER_TEST_MAIN(TestLabels)
#include "tst_labels.moc"
