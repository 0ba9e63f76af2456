/*
 * Feeds the valuation detail screen hand-built JSON and checks what it draws and how it answers
 * taps and keys. A test calls open(), directly or through openWithPhotos(), which sets up the
 * fixture, gives a new screen the record, its steps and its offline steps, pushes it and waits
 * until it is visible. The checks then read the screen's own answers, the cells and labels it
 * made, or the screen a tap leads to. The fixture and the screen pointer are shared, so cleanup()
 * must tear the fixture down before the next test opens its own.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include "kits/supportchat/SupportChatViewController.h"
#include "platform/AttributedLabel.h"
#include "platform/Color.h"
#include "platform/RemoteImageView.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "support/Drawn.h"
#include "ui/PhotoBrowser.h"
#include "ui/SupportChatEntry.h"
#include "ui/VKTLabel.h"
#include "valuation/ValuationTestSupport.h"
#include "valuation/evaluationInfoHeaderView.h"
#include "valuation/evaluationInfoViewController.h"

using valuation::evaluationInfoViewController;
using namespace valuationtest;

// Qt Test runs the private slots as tests, apart from cleanup() and the "_data" slots, which it
// calls around them; the helpers stay above that section so that they are not run as tests.
class EvaluationInfoTest : public QObject {
    Q_OBJECT
    Fixture f;
    // Turns null by itself when the screen is destroyed, so nothing dangles between tests.
    QPointer<evaluationInfoViewController> screen;

    // "extra" goes in only when it has items, so a plain step lacks the key altogether. The
    // remarks are filled in each time, which lets tests prove that a row leaves them out.
    static QJsonObject step(const QString& title, const QJsonArray& extra = {}) {
        QJsonObject s{{"title", title}, {"time", "2026-12-01 10:00"}, {"remarks", "评估师审核中"}};
        if (!extra.isEmpty()) {
            s.insert("extra", extra);
        }
        return s;
    }

    // The setters come before the push, so the screen has its data by the time it is shown.
    void open(const QJsonObject& data, const QJsonArray& steps, const QJsonArray& offline) {
        f.setUpValuation();
        screen = new evaluationInfoViewController;
        screen->setDataDict(data);
        screen->setProccess(steps);
        screen->setOfflineProccess(offline);
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(screen->isVisible());
    }

    // Asks the controller, which answers for the table, and so checks the rule and not what is
    // scrolled into sight.
    int sectionCount() const { return screen->numberOfSectionsInTableView(screen->tableView()); }

    // A submitted valuation with count photos; its header.
    valuation::evaluationInfoHeaderView* openWithPhotos(int count) {
        // A count of 0 still sends "imgs", as an empty list.
        QJsonArray imgs;
        for (int i = 1; i <= count; ++i) {
            imgs.append(QStringLiteral("http://127.0.0.1:1/p%1.png").arg(i));
        }
        open(QJsonObject{{"acode", "PG1"}, {"status", "1"}, {"imgs", imgs}}, {step("提交评估")},
             {});
        return f.visible<valuation::evaluationInfoHeaderView>();
    }

private Q_SLOTS:
    // Runs after each data row too, so every row starts from a fresh fixture.
    void cleanup() { f.tearDown(); }

    // "立即预约" only for a valued record whose "orderid" is the empty text.
    void connectButtonRule_data() {
        // A QJsonValue column can hold text or Undefined; Undefined tells the test to leave the
        // key out.
        QTest::addColumn<QJsonValue>("orderid");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("shown");
        QTest::newRow("valued, no order") << QJsonValue("") << "6" << true;
        QTest::newRow("running, no order") << QJsonValue("") << "4" << false;
        QTest::newRow("valued, an order") << QJsonValue("1002") << "6" << false;
        QTest::newRow("valued, no key") << QJsonValue(QJsonValue::Undefined) << "6" << false;
        // Same values as the first row: the test recognises this tag and swaps the text "6" for
        // the number 6.
        QTest::newRow("valued as number") << QJsonValue("") << "6" << true;
    }
    void connectButtonRule() {
        QFETCH(QJsonValue, orderid);
        QFETCH(QString, status);
        QFETCH(bool, shown);
        QJsonObject data{{"acode", "PG1"}, {"status", status}};
        // Tied to the row's tag: rename one without the other and the row merely repeats "valued,
        // no order".
        if (QString(QTest::currentDataTag()) == "valued as number") {
            data["status"] = 6;
        }
        // A missing "orderid" is not the same as an empty one: with status "6", the empty text
        // shows the button and the missing key does not.
        if (!orderid.isUndefined()) {
            data.insert("orderid", orderid);
        }
        open(data, {step("提交评估")}, {});
        // The button's pointer is null when the rule does not hold, so its presence is compared
        // with the flag.
        QCOMPARE(screen->connectButton() != nullptr, shown);
        QCOMPARE(screen->title(), QStringLiteral("评估详情"));
    }

    // Sections: none without steps, one without offline steps, else two.
    void sections_data() {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("offline");
        QTest::addColumn<int>("expected");
        // Two offline steps do not make a section by themselves: with 0 steps the table stays
        // empty.
        QTest::newRow("no steps") << 0 << 2 << 0;
        QTest::newRow("no offline") << 2 << 0 << 1;
        QTest::newRow("both") << 2 << 2 << 2;
    }
    void sections() {
        QFETCH(int, steps);
        QFETCH(int, offline);
        QFETCH(int, expected);
        QJsonArray s;
        for (int i = 0; i < steps; ++i) {
            s.append(step(QStringLiteral("第%1步").arg(i + 1)));
        }
        QJsonArray o;
        for (int i = 0; i < offline; ++i) {
            o.append(QJsonObject{{"title", "面签"}, {"content", "客服将与您联系"}});
        }
        open(QJsonObject{{"acode", "PG1"}, {"status", "1"}}, s, o);
        QCOMPARE(sectionCount(), expected);
        // The offline heading is looked for only when its section exists, the case of 2 steps and
        // 2 offline steps.
        if (expected == 2) {
            QVERIFY(f.showsText(evaluationInfoViewController::kOfflineTitle));
        }
    }

    // A single step is drawn 40 high with the last step's icon.
    void singleStep() {
        open(QJsonObject{{"acode", "PG1"}, {"status", "1"}}, {step("提交评估")}, {});
        QCOMPARE(screen->heightForRowAtIndexPath(screen->tableView(), platform::IndexPath(0, 0)),
                 40);
        // Fetches the real cell, as the height above comes from the controller alone and says
        // nothing of what is drawn.
        platform::TableViewCell* row =
            screen->tableView()->cellForRowAtIndexPath(platform::IndexPath(0, 0));
        QVERIFY(row);
        // The picture's name is kept as a property on the label, so the test compares names
        // instead of pixels.
        QCOMPARE(row->findChild<QLabel*>("icon")->property("imageName").toString(),
                 QStringLiteral("pinggu_icon"));
        // step() did supply remarks, so their absence is the row's own choice.
        QVERIFY(!row->findChild<QLabel*>("remarks"));
    }

    // A valued record's later steps show the first two result items, whatever their types; a
    // missing item or key draws nothing.
    void extraItems() {
        // One value is a number and one is text, to show that both are joined with their unit
        // alike; the third item is there to be cut off.
        const QJsonArray extra{QJsonObject{{"title", "估值"}, {"value", 120}, {"unit", "万"}},
                               QJsonObject{{"title", "授信"}, {"value", "2.5"}, {"unit", "成"}},
                               QJsonObject{{"title", "第三"}, {"value", 1}, {"unit", "个"}}};
        QCOMPARE(evaluationInfoViewController::extraTexts(QJsonObject{{"extra", extra}}),
                 (QStringList{"估值 120万", "授信 2.5成"}));
        // An item with a title but no value gives one empty text, not an empty list, so the items
        // after it would keep their places.
        QCOMPARE(evaluationInfoViewController::extraTexts(
                     QJsonObject{{"extra", QJsonArray{QJsonObject{{"title", "估值"}}}}}),
                 QStringList{QString()});
        QCOMPARE(evaluationInfoViewController::extraTexts(QJsonObject{}), QStringList());
        open(QJsonObject{{"acode", "PG1"}, {"status", "6"}, {"orderid", "9"}},
             {step("提交评估"), step("评估完成", extra)}, {});
        // Row 1 is the second step, the one that carries the results.
        platform::TableViewCell* row =
            screen->tableView()->cellForRowAtIndexPath(platform::IndexPath(0, 1));
        QVERIFY(row);
        auto* first = row->findChild<platform::AttributedLabel*>("extra0");
        QVERIFY(first);
        QCOMPARE(first->text(), QStringLiteral("估值 120万"));
        // The value and its unit form a run of their own, "120万" at index 1, apart from the title.
        QCOMPARE(first->runs().size(), 2);
        QCOMPARE(first->runs().at(1).text, QStringLiteral("120万"));
        QCOMPARE(row->findChild<platform::AttributedLabel*>("extra1")->text(),
                 QStringLiteral("授信 2.5成"));
        QVERIFY(!row->findChild<platform::AttributedLabel*>("extra2"));
        // The step has remarks as well, but the results are shown without them.
        QVERIFY(!row->findChild<QLabel*>("remarks"));
    }

    // Six photos show as four; the browser starts at the one tapped, with four.
    void photosAndBrowser() {
        auto* header = openWithPhotos(6);
        QVERIFY(header);
        int shown = 0;
        // Adds 1 for each visible thumbnail, since the header's list may also hold hidden ones.
        for (auto* t : header->thumbnails) {
            shown += t->isVisible();
        }
        QCOMPARE(shown, 4);
        QVERIFY(!header->infoView->isVisible());
        // Index 2 is the third photo: the browser keeps 2 as its index, while its label counts
        // from one and reads "3/4".
        f.tapView(header->thumbnails[2]);
        auto* browser = f.visible<ui::PhotoBrowser>(QStringLiteral("photoBrowser"));
        QVERIFY(browser);
        // The browser gets the four photos shown, not all six of the record.
        QCOMPARE(browser->addresses().size(), 4);
        QCOMPARE(browser->currentIndex(), 2);
        QCOMPARE(browser->indexLabel()->text(), QStringLiteral("3/4"));
        QVERIFY(!f.visible<QPushButton>(QStringLiteral("browserDelete")));
    }

    // From the keyboard: Return on a photo opens the browser with the focus on 返回; the arrows
    // go along its buttons as Tab does, Return presses one, Escape closes it and the focus
    // comes back.
    void browserAnswersTheKeyboard() {
        auto* header = openWithPhotos(3);
        QVERIFY(header && f.tabTo(header->thumbnails[0]));
        f.press(Qt::Key_Return);
        QTRY_VERIFY(f.visible<ui::PhotoBrowser>(QStringLiteral("photoBrowser")));
        auto* browser = f.visible<ui::PhotoBrowser>(QStringLiteral("photoBrowser"));
        // Waits, as the focus may arrive after the browser has become visible.
        QTRY_COMPARE(f.focused()->objectName(), QStringLiteral("browserBack"));
        f.press(Qt::Key_Right);  // past 上一张, off on the first photo
        QCOMPARE(f.focused()->objectName(), QStringLiteral("browserNext"));
        f.press(Qt::Key_Return);
        QCOMPARE(browser->indexLabel()->text(), QStringLiteral("2/3"));
        f.press(Qt::Key_Escape);
        QTRY_VERIFY(!f.visible<ui::PhotoBrowser>(QStringLiteral("photoBrowser")));
        // The very thumbnail that opened the browser must get the focus back, not just any control
        // of the screen.
        QTRY_COMPARE(f.focused(), header->thumbnails[0]);
    }

    // Tab reaches the valuation's number: its ring lies around the text, never across it, and
    // the Menu key offers to copy it.
    void theNumberIsCopiedFromTheKeyboard() {
        auto* header = openWithPhotos(0);
        QVERIFY(header && f.tabTo(header->numberLabel));
        QVERIFY(testsupport::drawn::showsFocusMark(header->numberLabel));
        const QColor ring = platform::colorFromHex(platform::kFocusMarkColor);
        // The check before proves the ring is there; finding none of its colour, within 30, inside
        // the label's own picture proves it lies outside.
        QCOMPARE(testsupport::drawn::pixelsNear(testsupport::drawn::picture(header->numberLabel),
                                                ring, 30),
                 0);
        // Cleared first, so that text left from earlier cannot pass the last check.
        QGuiApplication::clipboard()->clear();
        f.press(Qt::Key_Menu);
        QVERIFY(header->numberLabel->menu());
        // Down moves to the menu's first entry and Return triggers it.
        f.press(Qt::Key_Down);
        f.press(Qt::Key_Return);
        // The menu must be gone before the clipboard is read; the copy holds the whole label, not
        // only the code.
        QTRY_VERIFY(!header->numberLabel->menu());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("评估编号 PG1"));
    }

    // Without photos: the address and its four fields, numbers as their text.
    void addressData() {
        // Area and floor are numbers here: 89.5 keeps its fraction, and 12 shows as "12层" without
        // one.
        open(QJsonObject{{"acode", "PG1"},
                         {"status", "1"},
                         {"address", "北京市朝阳区"},
                         {"area", 89.5},
                         {"floor", 12},
                         {"nature", "商品房"},
                         {"purpose", "住宅"}},
             {step("提交评估")}, {});
        QVERIFY(f.showsText(QStringLiteral("89.5平米")));
        QVERIFY(f.showsText(QStringLiteral("12层")));
        QVERIFY(f.showsText(QStringLiteral("评估编号 PG1")));
    }

    // "立即预约" opens the chat with the record's card, the built-in group without its own.
    void connectOpensTheChat() {
        // Status "6" with an empty "orderid" is what makes the button exist to be tapped; the
        // empty team code leads to the default group.
        open(QJsonObject{{"acode", "PG9"},
                         {"status", "6"},
                         {"orderid", ""},
                         {"kfurl", "https://kf"},
                         {"kefu", QJsonObject{{"kf_team_code", ""}}}},
             {step("提交评估")}, {});
        f.tap(screen->connectButton());
        auto* chat =
            qobject_cast<kits::supportchat::SupportChatViewController*>(f.nav->topViewController());
        QVERIFY(chat);
        QCOMPARE(chat->options().groupId, ui::SupportChatEntry::kDefaultGroup);
        QCOMPARE(chat->options().goods->price, QStringLiteral("评估单号：PG9"));
        // The record has no "imgs", so the card has no picture.
        QCOMPARE(chat->options().goods->image, QString());
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(EvaluationInfoTest)
#include "tst_evaluationinfo.moc"
