#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <optional>

#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/Device.h"
#include "platform/FocusMark.h"
#include "platform/PickerWheel.h"
#include "platform/Window.h"
#include "support/Drawn.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "ui/PickerSheetHost.h"
#include "ui/SheetMask.h"
#include "ui/ZHPickView.h"
#include "ui/ZHPickViewDelegate.h"

using platform::Clock;
using platform::PickerWheel;
using ui::ZHPickView;

namespace {

// A screen that records what its picker sheet tells it; it removes the sheet after "确定　" as
// the screens do when asked to.
class Screen : public QObject, public ui::ZHPickViewDelegate {
public:
    QStringList calls;
    bool removeOnDone = false;
    void toobarDonBtnHaveClick(ZHPickView* pickView, const QString& resultString) override {
        calls.append(QStringLiteral("done:") +
                     (resultString.isNull() ? QStringLiteral("<null>") : resultString));
        if (removeOnDone) {
            pickView->remove();
        }
    }
    void toobarBackBtnHaveClick() override { calls.append(QStringLiteral("back")); }
};

// A screen that holds its picker's host as a member declared before what its handler reads (as
// the filter lists do) or as a child object (as the forms do). It notes a handler run on what is
// left of it once its destructor has begun.
class PickingScreen : public QWidget, public ui::ZHPickViewDelegate {
public:
    explicit PickingScreen(bool hostAsMember) {
        if (hostAsMember) {
            m_member.emplace(this);
        } else {
            m_child = new ui::PickerSheetHost(this);
        }
    }
    ~PickingScreen() override { going().insert(this); }
    ui::PickerSheetHost& host() { return m_member ? *m_member : *m_child; }
    void toobarBackBtnHaveClick() override {
        if (going().contains(this)) {
            ++toldWhileGoing;
        }
    }
    static QSet<const void*>& going() {
        static QSet<const void*> screens;
        return screens;
    }
    static inline int toldWhileGoing = 0;

private:
    std::optional<ui::PickerSheetHost> m_member;
    ui::PickerSheetHost* m_child = nullptr;
    QStringList m_arrows{QStringLiteral("type"), QStringLiteral("amount")};
};

// Turns a wheel as a finger does: a tap on the row.
void turn(ZHPickView* sheet, int component, int row) {
    QListWidget* column = sheet->pickerView()->componentView(component);
    QVERIFY(column);
    QVERIFY(row < column->count());
    QTest::mouseClick(column->viewport(), Qt::LeftButton, {},
                      column->visualItemRect(column->item(row)).center());
}

QString pressDone(ZHPickView* sheet) {
    Screen screen;
    sheet->setDelegate(&screen);
    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    sheet->setDelegate(nullptr);
    return screen.calls.value(0);
}

using Turns = QList<QPair<int, int>>;  // (component, row) in order

// The rows of a wheel drawn in black (the row in the band) and the band's hairlines, read
// from the window's pixels: the rows' rectangles whose picture holds dark ink.
QList<int> rowsDrawnDark(QListWidget* column) {
    const QImage image = testsupport::drawn::picture(column->viewport());
    QList<int> dark;
    for (int r = 0; r < column->count(); ++r) {
        const QRect rect = column->visualItemRect(column->item(r)).intersected(image.rect());
        if (!rect.isEmpty() &&
            testsupport::drawn::pixelsNear(image.copy(rect), Qt::black, 60) > 0) {
            dark.append(r);
        }
    }
    return dark;
}

// The band: the rows' height apart, around the wheel's middle, where the chosen row stands.
bool standsInTheBand(QListWidget* column, int row) {
    const QRect rect = column->visualItemRect(column->item(row));
    return qAbs(rect.center().y() - column->viewport()->height() / 2) <= 1;
}

// A mouse wheel's step over the wheel, up (one row back) or down.
void wheelStep(QWidget* target, bool up) {
    const QPoint at = target->rect().center();
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

using Keys = QList<Qt::Key>;

}  // namespace

class TestPickView : public QObject {
    Q_OBJECT

    std::unique_ptr<platform::Window> m_window;

    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    void init() {
        platform::Animation::setInstant(false);
        m_window = std::make_unique<platform::Window>();
        m_window->makeKeyAndVisible();
    }
    void cleanup() {
        m_window.reset();
        flushDeletes();
    }

    void listResults_data() {
        QTest::addColumn<QJsonArray>("list");
        QTest::addColumn<Turns>("turns");
        QTest::addColumn<QStringList>("wheels");  // rows of every wheel, "|"-joined
        QTest::addColumn<QString>("result");

        const QJsonArray sexes{"男", "女"};
        QTest::newRow("strings untouched") << sexes << Turns{} << QStringList{"男|女"} << "男";
        QTest::newRow("strings second row")
            << sexes << Turns{{0, 1}} << QStringList{"男|女"} << "女";
        const QJsonArray amounts{QJsonArray{1, 2, 3}, QJsonArray{"万", "十万"}};
        QTest::newRow("lists, only the second wheel turned")
            << amounts << Turns{{1, 1}} << QStringList{"1|2|3", "万|十万"} << "1十万";
        QTest::newRow("lists untouched")
            << amounts << Turns{} << QStringList{"1|2|3", "万|十万"} << "1万";
        QTest::newRow("lists, both turned")
            << amounts << Turns{{0, 2}, {1, 1}} << QStringList{"1|2|3", "万|十万"} << "3十万";
        const QJsonArray withEmpty{QJsonArray{"a", "b"}, QJsonArray{}, QJsonArray{"c"}};
        QTest::newRow("empty inner list untouched")
            << withEmpty << Turns{} << QStringList{"a|b", "", "c"} << "ac";
        QTest::newRow("empty inner list, others turned")
            << withEmpty << Turns{{0, 1}} << QStringList{"a|b", "", "c"} << "bc";
        QTest::newRow("only empty inner lists")
            << QJsonArray{QJsonArray{}, QJsonArray{}} << Turns{} << QStringList{"", ""} << "";
        QTest::newRow("empty list") << QJsonArray{} << Turns{} << QStringList{""} << "<null>";

        const QJsonArray cascade{
            QJsonObject{{"A##1", QJsonArray{"B##2", "C##3"}}},
            QJsonObject{{"D##4", QJsonArray{"E##5"}}},
            QJsonObject{{"F##6", QJsonArray{}}},
        };
        QTest::newRow("cascade untouched")
            << cascade << Turns{} << QStringList{"A|D|F", "B|C"} << "A##1##B##2";
        QTest::newRow("cascade second entry")
            << cascade << Turns{{1, 1}} << QStringList{"A|D|F", "B|C"} << "A##1##C##3";
        // Turning the first wheel resets the second to the new region's first entry.
        QTest::newRow("cascade region changed after an entry")
            << cascade << Turns{{1, 1}, {0, 1}} << QStringList{"A|D|F", "E"} << "D##4##E##5";
        QTest::newRow("cascade region without entries")
            << cascade << Turns{{0, 2}} << QStringList{"A|D|F", ""} << "F##6##";
    }

    void listResults() {
        QFETCH(QJsonArray, list);
        QFETCH(Turns, turns);
        QFETCH(QStringList, wheels);
        QFETCH(QString, result);
        QPointer<ZHPickView> sheet = ZHPickView::initPickviewWithArray(list, false);
        sheet->show();
        for (const auto& [component, row] : turns) {
            turn(sheet, component, row);
        }
        QStringList shown;
        for (int c = 0; c < sheet->pickerView()->numberOfComponents(); ++c) {
            shown.append(sheet->pickerView()->rowsInComponent(c).join(QLatin1Char('|')));
        }
        QCOMPARE(shown, wheels);
        QCOMPARE(pressDone(sheet), QStringLiteral("done:") + result);
        QVERIFY(sheet);  // the sheet stays until its screen removes it
        QVERIFY(sheet->isVisible());
    }

    void cityCascade_data() {
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<Turns>("turns");
        QTest::addColumn<QString>("firstRows");  // row 0 of both wheels
        QTest::addColumn<QString>("result");
        QTest::newRow("plain, untouched") << false << Turns{} << "北京市|北京市"
                                          << "北京市##110000##北京市##110000";
        QTest::newRow("plain, a province's second city")
            << false << Turns{{0, 2}, {1, 1}} << "北京市|石家庄市"
            << "河北省##130000##唐山市##130200";
        QTest::newRow("all regions, untouched") << true << Turns{} << "全部区域|全部区域"
                                                << "全部区域## ##全部区域## ";
        QTest::newRow("all regions, a province as a whole")
            << true << Turns{{0, 3}} << "全部区域|全部区域"
            << "河北省##130000##全部区域## ";
        QTest::newRow("all regions, a city") << true << Turns{{0, 3}, {1, 1}} << "全部区域|全部区域"
                                             << "河北省##130000##石家庄市##130100";
    }

    void cityCascade() {
        QFETCH(bool, showAll);
        QFETCH(Turns, turns);
        QFETCH(QString, firstRows);
        QFETCH(QString, result);
        QPointer<ZHPickView> sheet =
            ZHPickView::initPickviewWithPlistName(QStringLiteral("city"), false, true, showAll);
        sheet->setPickViewColer(Qt::white);
        sheet->setTintColor(QColor(0x7B, 0x1A, 0xD9));
        sheet->show();
        QVERIFY(sheet->isLevelDic());
        PickerWheel* wheels = sheet->pickerView();
        QCOMPARE(wheels->numberOfComponents(), 2);
        QCOMPARE(wheels->numberOfRowsInComponent(0), showAll ? 32 : 31);
        for (const auto& [component, row] : turns) {
            turn(sheet, component, row);
        }
        QCOMPARE(wheels->titleForRow(0, 0) + "|" + wheels->titleForRow(0, 1), firstRows);
        // The wheels never show a code.
        for (int c = 0; c < 2; ++c) {
            for (const QString& row : wheels->rowsInComponent(c)) {
                QVERIFY2(!row.contains(QLatin1String("##")), qPrintable(row));
            }
        }
        QCOMPARE(pressDone(sheet), QStringLiteral("done:") + result);
    }

    // A screen reader names each wheel in the screen's language: a two-level picker's after
    // what they hold (a province and its city for the city table, a category and its kind for
    // a menu of types, 贷款类型), a single wheel as the choice, several lists by their place.
    void wheelsAreNamedAfterWhatTheyHold_data() {
        QTest::addColumn<bool>("places");
        QTest::addColumn<QJsonArray>("list");
        QTest::addColumn<QStringList>("names");
        const QJsonArray types{QJsonObject{{"房产抵押", QJsonArray{"全部类型", "二押"}}},
                               QJsonObject{{"信用贷款", QJsonArray{"信用贷款"}}}};
        QTest::newRow("the city table") << true << QJsonArray{} << QStringList{"省份", "城市"};
        QTest::newRow("a menu of types") << false << types << QStringList{"大类", "小类"};
        QTest::newRow("one list") << false << QJsonArray{"男", "女"} << QStringList{"选项"};
        QTest::newRow("lists") << false << QJsonArray{QJsonArray{1, 2}, QJsonArray{"万", "十万"}}
                               << QStringList{"第1列", "第2列"};
    }
    void wheelsAreNamedAfterWhatTheyHold() {
        QFETCH(bool, places);
        QFETCH(QJsonArray, list);
        QFETCH(QStringList, names);
        QPointer<ZHPickView> sheet = places ? ZHPickView::initPickviewWithPlistName(
                                                  QStringLiteral("city"), false, false, false)
                                            : ZHPickView::initPickviewWithArray(list, false);
        sheet->show();
        QStringList read;
        for (int c = 0; c < sheet->pickerView()->numberOfComponents(); ++c) {
            QAccessibleInterface* wheel =
                QAccessible::queryAccessibleInterface(sheet->pickerView()->componentView(c));
            QVERIFY(wheel);
            read.append(wheel->text(QAccessible::Name));
        }
        QCOMPARE(read, names);
    }

    void missingTableGivesEmptyCascade() {
        QPointer<ZHPickView> plain = ZHPickView::initPickviewWithPlistName(
            QStringLiteral("nosuchtable"), false, false, false);
        QCOMPARE(pressDone(plain), QStringLiteral("done:<null>"));
        QPointer<ZHPickView> all = ZHPickView::initPickviewWithPlistName(
            QStringLiteral("nosuchtable"), false, false, true);
        QCOMPARE(all->pickerView()->rowsInComponent(0), QStringList{"全部区域"});
        QCOMPARE(pressDone(all), QStringLiteral("done:全部区域## ##全部区域## "));
        delete plain;
        delete all;
    }

    void dateIsReportedOnA24HourClock_data() {
        QTest::addColumn<platform::DatePicker::Mode>("mode");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("result");
        using M = platform::DatePicker::Mode;
        const QDate day(2016, 5, 3);
        QTest::newRow("afternoon")
            << M::DateAndTime << QDateTime(day, QTime(14, 30)) << "2016-05-03 14:30";
        QTest::newRow("just after midnight")
            << M::DateAndTime << QDateTime(day, QTime(0, 5)) << "2016-05-03 00:05";
        QTest::newRow("noon") << M::DateAndTime << QDateTime(day, QTime(12, 0))
                              << "2016-05-03 12:00";
        QTest::newRow("date mode keeps the time")
            << M::Date << QDateTime(day, QTime(23, 59)) << "2016-05-03 23:59";
    }

    void dateIsReportedOnA24HourClock() {
        QFETCH(platform::DatePicker::Mode, mode);
        QFETCH(QDateTime, date);
        QFETCH(QString, result);
        QPointer<ZHPickView> sheet = ZHPickView::initDatePickWithDate(date, mode, false, {});
        QVERIFY(sheet->datePicker());
        QVERIFY(!sheet->pickerView());
        QCOMPARE(pressDone(sheet), QStringLiteral("done:") + result);
        delete sheet;
    }

    void dateTurnedByTheUser() {
        QPointer<ZHPickView> sheet = ZHPickView::initDatePickWithDate(
            QDateTime(QDate(2016, 5, 3), QTime(11, 30)), platform::DatePicker::Mode::DateAndTime,
            false, QDateTime(QDate(2016, 1, 1), QTime(0, 0)));
        sheet->show();
        PickerWheel* wheel = sheet->datePicker()->wheel();
        QTest::keyClick(wheel->componentView(3), Qt::Key_Down);  // 11 -> 12
        QTest::keyClick(wheel->componentView(3), Qt::Key_Down);  // 12 -> 13
        QCOMPARE(pressDone(sheet), QStringLiteral("done:2016-05-03 13:30"));
        // The earliest date holds: turning the year back stops at 2016.
        QTest::keyClick(wheel->componentView(0), Qt::Key_Up);
        QCOMPARE(pressDone(sheet).left(9), QStringLiteral("done:2016"));
    }

    void slidesUpAndDownOnTheKeyWindow_data() {
        QTest::addColumn<bool>("withNavigation");
        QTest::addColumn<int>("y");
        QTest::newRow("plain") << false << 667 - 216 - 45;
        QTest::newRow("lifted above a bar") << true << 667 - 216 - 45 - 50;
    }

    void slidesUpAndDownOnTheKeyWindow() {
        QFETCH(bool, withNavigation);
        QFETCH(int, y);
        QPointer<ZHPickView> sheet =
            ZHPickView::initPickviewWithArray(QStringList{"男", "女"}, withNavigation);
        sheet->show();
        QCOMPARE(sheet->parentWidget(), m_window.get());
        QCOMPARE(m_window->overlays(platform::OverlayKind::Sheet), QList<QWidget*>{sheet.data()});
        QCOMPARE(sheet->y(), 667);  // starts below the screen
        Clock::advance(150);
        QVERIFY(sheet->y() < 667 && sheet->y() > y);
        Clock::advance(200);
        QCOMPARE(sheet->geometry(), QRect(0, y, 375, 261));
        QCOMPARE(sheet->toolbar()->geometry(), QRect(0, 0, 375, 45));

        Screen screen;
        sheet->setDelegate(&screen);
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        QCOMPARE(screen.calls, QStringList{"back"});  // told at once
        Clock::advance(350);
        flushDeletes();
        QVERIFY(!sheet);
        QVERIFY(m_window->overlays(platform::OverlayKind::Sheet).isEmpty());
    }

    void delegateCalls() {
        // "确定　" then the screen's remove: both callbacks, once each, in that order.
        Screen screen;
        screen.removeOnDone = true;
        QPointer<ZHPickView> sheet = ZHPickView::initPickviewWithArray(QStringList{"男"}, false);
        sheet->setDelegate(&screen);
        sheet->show();
        QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
        sheet->remove();  // a second remove while the first runs changes nothing
        QCOMPARE(screen.calls, (QStringList{"done:男", "back"}));
        Clock::advance(320);
        flushDeletes();
        QVERIFY(!sheet);

        // A screen that is gone hears nothing, and the sheet still works.
        auto* gone = new Screen;
        QPointer<ZHPickView> orphan = ZHPickView::initPickviewWithArray(QStringList{"男"}, false);
        orphan->setDelegate(gone);
        orphan->show();
        delete gone;
        QTest::mouseClick(orphan->doneButton(), Qt::LeftButton);
        QTest::mouseClick(orphan->cancelButton(), Qt::LeftButton);
        Clock::advance(320);
        flushDeletes();
        QVERIFY(!orphan);
    }

    // The host puts a mask under the sheet; "确定　" reaches the screen and leaves both up, the
    // screen's close(), "　取消" or a tap on the mask take both away and tell the screen once.
    void hostShowsTheSheetOverAMask_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("done, then the screen closes") << "done";
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("mask tapped") << "mask";
    }

    void hostShowsTheSheetOverAMask() {
        QFETCH(QString, way);
        platform::Animation::setInstant(true);
        QWidget screenView;
        Screen screen;
        auto* host = new ui::PickerSheetHost(&screenView);
        QVERIFY(!host->isOpen());
        QPointer<ZHPickView> sheet =
            ZHPickView::initPickviewWithArray(QStringList{"男", "女"}, false);
        host->open(sheet, &screen);
        QVERIFY(host->isOpen());
        QCOMPARE(sheet->objectName(), QStringLiteral("pickview"));
        QPointer<ui::SheetMask> mask = host->mask();
        QVERIFY(mask);
        QCOMPARE(mask->objectName(), QStringLiteral("mask"));
        QCOMPARE(mask->accessibleName(), QStringLiteral("关闭选择"));
        QCOMPARE(mask->geometry(), QRect(0, 0, 375, 667));
        QCOMPARE(m_window->overlays(platform::OverlayKind::Mask), QList<QWidget*>{mask.data()});
        // The sheet is above the mask.
        QCOMPARE(m_window->overlays(platform::OverlayKind::Mask | platform::OverlayKind::Sheet),
                 (QList<QWidget*>{mask.data(), sheet.data()}));
        QCOMPARE(mask->alpha(), 1.0);

        if (way == "done") {
            turn(sheet, 0, 1);
            QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
            QCOMPARE(screen.calls, QStringList{"done:女"});
            QVERIFY(host->isOpen());
            QVERIFY(mask && mask->isVisible());
            host->close();
        } else if (way == "cancel") {
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(mask, Qt::LeftButton, {}, QPoint(100, 100));
        }
        QVERIFY(!host->isOpen());
        QCOMPARE(screen.calls.last(), QStringLiteral("back"));
        QCOMPARE(screen.calls.count(QStringLiteral("back")), 1);
        flushDeletes();
        QVERIFY(!sheet);
        QVERIFY(!mask);
        QVERIFY(m_window->overlays(platform::OverlayKind::Mask | platform::OverlayKind::Sheet)
                    .isEmpty());
        host->close();  // nothing open: nothing told
        QCOMPARE(screen.calls.count(QStringLiteral("back")), 1);
    }

    // A screen that goes while its picker is up (the window closed over it) takes the sheet
    // and the mask along, and its handler is not run on what is left of it.
    void aScreenGoingWithItsPickerUpIsToldNothing_data() {
        QTest::addColumn<bool>("hostAsMember");
        QTest::newRow("host a member") << true;
        QTest::newRow("host a child") << false;
    }
    void aScreenGoingWithItsPickerUpIsToldNothing() {
        QFETCH(bool, hostAsMember);
        platform::Animation::setInstant(true);
        PickingScreen::toldWhileGoing = 0;
        auto* screen = new PickingScreen(hostAsMember);
        QPointer<ZHPickView> sheet = ZHPickView::initPickviewWithArray(QStringList{"1"}, false);
        screen->host().open(sheet, screen);
        QPointer<ui::SheetMask> mask = screen->host().mask();
        QVERIFY(sheet && mask);
        delete screen;
        PickingScreen::going().clear();
        QCOMPARE(PickingScreen::toldWhileGoing, 0);
        QVERIFY(!sheet);
        QVERIFY(!mask);
    }

    // A second sheet replaces the first; sign-out's removal of masks and sheets leaves the
    // host closable; the screen going takes both along.
    void hostReplacesClearsAndEndsWithItsScreen() {
        platform::Animation::setInstant(true);
        auto* screenView = new QWidget;
        Screen screen;
        auto* host = new ui::PickerSheetHost(screenView);
        QPointer<ZHPickView> first = ZHPickView::initPickviewWithArray(QStringList{"1"}, false);
        host->open(first, &screen);
        QPointer<ZHPickView> second = ZHPickView::initPickviewWithArray(QStringList{"2"}, false);
        host->open(second, &screen);
        flushDeletes();
        QVERIFY(!first);
        QCOMPARE(host->pickView(), second.data());
        QCOMPARE(m_window->overlays(platform::OverlayKind::Mask).size(), 1);
        QCOMPARE(screen.calls, QStringList{"back"});

        m_window->removeOverlays(platform::OverlayKind::Mask | platform::OverlayKind::Sheet);
        flushDeletes();
        QVERIFY(!second);
        host->close();
        QVERIFY(!host->isOpen());

        host->open(ZHPickView::initPickviewWithArray(QStringList{"3"}, false), &screen);
        QCOMPARE(
            m_window->overlays(platform::OverlayKind::Mask | platform::OverlayKind::Sheet).size(),
            2);
        delete screenView;
        flushDeletes();
        QVERIFY(m_window->overlays(platform::OverlayKind::Mask | platform::OverlayKind::Sheet)
                    .isEmpty());
    }

    // A picker opened over a screen is used end to end from the keyboard: it takes the focus
    // on its first wheel, Up and Down turn a wheel, Left and Right go to the next one, Tab
    // reaches "　取消" and "确定　", Return confirms what the band shows, Escape cancels.
    void aPickerIsUsedFromTheKeyboard_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("told");
        QTest::newRow("strings: Return as opened")
            << "strings" << Keys{Qt::Key_Return} << "done:男";
        QTest::newRow("strings: Down, Return")
            << "strings" << Keys{Qt::Key_Down, Qt::Key_Return} << "done:女";
        QTest::newRow("strings: keypad Enter")
            << "strings" << Keys{Qt::Key_Down, Qt::Key_Enter} << "done:女";
        QTest::newRow("strings: Down, Escape")
            << "strings" << Keys{Qt::Key_Down, Qt::Key_Escape} << "back";
        QTest::newRow("strings: Tab to 取消, Return")
            << "strings" << Keys{Qt::Key_Down, Qt::Key_Tab, Qt::Key_Return} << "back";
        QTest::newRow("strings: Tab, Tab to 确定, Space")
            << "strings" << Keys{Qt::Key_Down, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}
            << "done:女";
        QTest::newRow("strings: past the ends")
            << "strings" << Keys{Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
            << "done:女";
        QTest::newRow("cascade: region, then its entry")
            << "cascade" << Keys{Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}
            << "done:D##4##G##7";
        QTest::newRow("cascade: back to the first wheel")
            << "cascade"
            << Keys{Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down, Qt::Key_Return}
            << "done:D##4##E##5";
        QTest::newRow("date: year, month, day")
            << "date" << Keys{Qt::Key_Down,  Qt::Key_Right, Qt::Key_PageDown,
                              Qt::Key_Right, Qt::Key_Up,    Qt::Key_Return}
            << "done:2017-10-02 14:30";
    }
    void aPickerIsUsedFromTheKeyboard() {
        QFETCH(QString, kind);
        QFETCH(Keys, keys);
        QFETCH(QString, told);
        platform::Animation::setInstant(true);
        testsupport::ScreenFixture fixture;
        fixture.open();
        Screen screen;
        auto* host = new ui::PickerSheetHost(fixture.root);  // the screen's
        ZHPickView* sheet = nullptr;
        if (kind == QLatin1String("strings")) {
            sheet = ZHPickView::initPickviewWithArray(QStringList{"男", "女"}, false);
        } else if (kind == QLatin1String("cascade")) {
            sheet = ZHPickView::initPickviewWithArray(
                QJsonArray{QJsonObject{{"A##1", QJsonArray{"B##2", "C##3"}}},
                           QJsonObject{{"D##4", QJsonArray{"E##5", "G##7"}}}},
                false);
        } else {
            sheet = ZHPickView::initDatePickWithDate(QDateTime(QDate(2016, 5, 3), QTime(14, 30)),
                                                     platform::DatePicker::Mode::Date, false, {});
        }
        host->open(sheet, &screen);
        QCoreApplication::processEvents();  // the sheet takes the focus
        PickerWheel* wheels =
            sheet->datePicker() ? sheet->datePicker()->wheel() : sheet->pickerView();
        QCOMPARE(fixture.focused(), wheels->componentView(0));
        for (Qt::Key key : keys) {
            fixture.press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        }
        QCOMPARE(screen.calls.value(0), told);
        // What was confirmed is what the bands show.
        if (told.startsWith(QLatin1String("done:")) && !sheet->datePicker()) {
            for (int c = 0; c < wheels->numberOfComponents(); ++c) {
                QListWidget* column = wheels->componentView(c);
                QVERIFY(standsInTheBand(column, wheels->selectedRowInComponent(c)));
            }
        }
        host->close();
        fixture.close();
    }

    // Under the keys the ring goes round the wheel they turn and follows Left and Right from
    // wheel to wheel; inside it the band stays the only mark of a row.
    void theRingShowsTheWheelTheKeysTurn() {
        platform::Animation::setInstant(true);
        testsupport::ScreenFixture fixture;
        fixture.open();
        Screen screen;
        auto* host = new ui::PickerSheetHost(fixture.root);  // the screen's
        ZHPickView* sheet =
            ZHPickView::initDatePickWithDate(QDateTime(QDate(2016, 5, 3), QTime(14, 30)),
                                             platform::DatePicker::Mode::Date, false, {});
        host->open(sheet, &screen);
        QCoreApplication::processEvents();  // the sheet takes the focus
        PickerWheel* wheels = sheet->datePicker()->wheel();
        QVERIFY(wheels->numberOfComponents() >= 3);
        const QList<Qt::Key> keys{Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left};
        const QList<int> focusedWheel{0, 1, 2, 1};
        for (int i = 0; i < keys.size(); ++i) {
            fixture.press(keys.at(i));
            QListWidget* column = wheels->componentView(focusedWheel.at(i));
            QCOMPARE(fixture.focused(), column);
            QCOMPARE(platform::FocusMark::markedWidget(), column);
            QVERIFY(testsupport::drawn::showsFocusMark(column));
            for (int c = 0; c < wheels->numberOfComponents(); ++c) {
                QCOMPARE(rowsDrawnDark(wheels->componentView(c)),
                         QList<int>{wheels->selectedRowInComponent(c)});
            }
        }
        host->close();
        fixture.close();
    }

    // The wheel draws one mark, on the row in the band, which is the row "确定　" reports: a
    // click on a row above or below brings it into the band, hovering marks nothing, a drag
    // comes to rest on the row nearest the band, a mouse wheel's step moves one row.
    void aWheelMarksOneRowTheChosenOne_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("row");  // the row the gesture aims at
        QTest::addColumn<int>("chosen");
        QTest::newRow("click below the band") << "click" << 7 << 7;
        QTest::newRow("click on the lowest row in sight") << "click" << 8 << 8;
        QTest::newRow("click above the band") << "click" << 3 << 3;
        QTest::newRow("click in the band") << "click" << 5 << 5;
        QTest::newRow("drag up two rows") << "drag" << 2 << 7;
        QTest::newRow("drag down past the end") << "drag" << -20 << 0;
        QTest::newRow("wheel step down") << "wheel down" << 0 << 6;
        QTest::newRow("wheel step up") << "wheel up" << 0 << 4;
    }
    void aWheelMarksOneRowTheChosenOne() {
        QFETCH(QString, gesture);
        QFETCH(int, row);
        QFETCH(int, chosen);
        platform::Animation::setInstant(true);
        testsupport::ScreenFixture fixture;
        fixture.open();
        Screen screen;
        auto* host = new ui::PickerSheetHost(fixture.root);  // the screen's
        QStringList months;
        for (int m = 1; m <= 12; ++m) {
            months << QStringLiteral("%1月").arg(m);
        }
        ZHPickView* sheet = ZHPickView::initPickviewWithArray(months, false);
        host->open(sheet, &screen);
        PickerWheel* wheel = sheet->pickerView();
        QListWidget* column = wheel->componentView(0);
        // A row already chosen (a screen turns to its field's value) stands in the band.
        wheel->selectRow(5, 0);
        QVERIFY(standsInTheBand(column, 5));
        QCOMPARE(rowsDrawnDark(column), QList<int>{5});
        // Hovering over a row marks nothing.
        QTest::mouseMove(column->viewport(), column->visualItemRect(column->item(7)).center());
        QCOMPARE(rowsDrawnDark(column), QList<int>{5});
        const QPoint middle = column->viewport()->rect().center();
        if (gesture == QLatin1String("click")) {
            const QRect rect = column->visualItemRect(column->item(row));
            QVERIFY(column->viewport()->rect().contains(rect.center()));
            QTest::mouseClick(column->viewport(), Qt::LeftButton, {}, rect.center());
        } else if (gesture == QLatin1String("drag")) {
            const QPoint to = middle - QPoint(0, row * PickerWheel::RowHeight);
            QTest::mousePress(column->viewport(), Qt::LeftButton, {}, middle);
            QTest::mouseMove(column->viewport(), (middle + to) / 2);
            QTest::mouseMove(column->viewport(), to);
            QTest::mouseRelease(column->viewport(), Qt::LeftButton, {}, to);
        } else {
            wheelStep(column->viewport(), gesture == QLatin1String("wheel up"));
        }
        QCOMPARE(wheel->selectedRowInComponent(0), chosen);
        QVERIFY(standsInTheBand(column, chosen));
        QCOMPARE(rowsDrawnDark(column), QList<int>{chosen});
        QVERIFY(!platform::FocusMark::markedWidget());  // no ring after the mouse
        QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
        QCOMPARE(screen.calls, QStringList{QStringLiteral("done:") + months.at(chosen)});
        host->close();
        fixture.close();
    }

    void toolbarTitles() {
        std::unique_ptr<ZHPickView> sheet(ZHPickView::initPickviewWithArray(QJsonArray{}, false));
        QCOMPARE(sheet->cancelButton()->text(), QStringLiteral("\u3000取消"));
        QCOMPARE(sheet->doneButton()->text(), QStringLiteral("确定\u3000"));
        QCOMPARE(sheet->cancelButton()->accessibleName(), QStringLiteral("取消"));
        QCOMPARE(sheet->pickerView()->numberOfComponents(), 1);
        QCOMPARE(sheet->pickerView()->numberOfRowsInComponent(0), 0);
    }
};

BROKER_TEST_MAIN(TestPickView)
#include "tst_pickview.moc"
