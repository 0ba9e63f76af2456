/*
 * Drives the valuation form page with QtTest: taps, key presses and input-method events go in, and
 * labels, alerts, notifications and the requests recorded by a sandbox server are checked. A test
 * brings the page up with open(), or by hand when a server reply or a record has to be prepared
 * first, fills rows with pick() and f.type(), and submits with press(). The fixture f and the
 * pointer screen are shared by the tests, and cleanup() tears the fixture down between them.
 * Server replies are scripted before the action that requests them; here code 0 carries data, 1 a
 * refusal with its message, and -1 the end of the session.
 */
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/Hud.h"
#include "platform/TextField.h"
#include "support/LayoutCheck.h"
#include "support/SandboxFixture.h"
#include "ui/SheetMask.h"
#include "valuation/RemarksTextView.h"
#include "valuation/ValuationNotifications.h"
#include "valuation/ValuationTestSupport.h"
#include "valuation/noneRoomCerView.h"
#include "valuation/noneRoomCerViewController.h"

using valuation::noneRoomCerView;
using valuation::noneRoomCerViewController;
using namespace valuationtest;

// Private slots are the test functions QtTest runs; one whose name has a "_data" twin runs once
// for every row that twin adds. The helpers above the slots section are plain members, so QtTest
// does not run them as tests.
class NoneRoomCerTest : public QObject {
    Q_OBJECT
    Fixture f;
    // A QPointer turns null when the controller is destroyed, for example after the page is
    // popped, so it never dangles between tests.
    QPointer<noneRoomCerViewController> screen;

    noneRoomCerView* form() const { return screen->form(); }

    // The form as a page of its own (add mode, or edit mode over record), once the cities came.
    void open(bool signIn = true, const QJsonObject& record = {}, int cities = 4) {
        // The service has to be set up before the sign-in. A test that needs its own city reply
        // cannot use open(), because the page is pushed in here and the wait below expects the
        // default list.
        f.setUpValuation();
        if (signIn) {
            f.signIn();
        }
        screen = new noneRoomCerViewController;
        if (!record.isEmpty()) {
            // Mode and record are handed over before the push, so the page already has them when
            // it is first shown.
            screen->fromPage = QStringLiteral("edit");
            screen->dataDic = record;
            screen->setTitle(QStringLiteral("编辑评估"));
        } else {
            screen->setTitle(QStringLiteral("无房本"));
        }
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(screen->isVisible());
        // The city list arrives asynchronously, so this polls until the expected number is in;
        // picking earlier would meet an empty wheel. The cast gives both sides of the comparison
        // the same type.
        QTRY_COMPARE(int(form()->provinceArray().size()), cities);
    }

    // Opens the picker of a row, turns its wheel to row (when given) and confirms.
    void pick(int section, int row, int wheelRow) {
        // Row positions are section and row of the table: 0.0 city, 0.1 district, 1.1 property
        // nature, 1.2 planned use.
        f.tapRow(form()->tableView(), section, row);
        ui::ZHPickView* sheet = f.openPicker();
        QVERIFY(sheet);
        QVERIFY(form()->isPick());
        // A negative wheelRow confirms without turning the wheel, which is how the tests press
        // "确定" on a picker that has no rows.
        if (wheelRow >= 0) {
            Fixture::turn(sheet, 0, wheelRow);
        }
        Fixture::done(sheet);
        // Waiting for the picker to be gone keeps the next tap from landing while it is still
        // closing.
        QTRY_VERIFY(!form()->isPick());
    }

    // Reads what a picker offers without choosing: the sheet is cancelled, so labels and codes
    // stay as they were. When no picker opens, the marker text comes back instead of an empty
    // list, so a comparison with QStringList() passes only for a picker that opened with no rows.
    QStringList pickerRows(int section, int row) {
        f.tapRow(form()->tableView(), section, row);
        ui::ZHPickView* sheet = f.openPicker();
        if (!sheet) {
            return {QStringLiteral("<no picker>")};
        }
        const QStringList rows = Fixture::rows(sheet, 0);
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        return rows;
    }

    // Every required row filled: 上海市 浦东新区, the address, 90, 房改房, 公寓, 12.
    void fillRequired() {
        // The city goes first because the district wheel is filled from the chosen city: row 1 is
        // 上海市 (310000), and row 2 of its districts is 浦东新区 (310115).
        pick(0, 0, 1);
        pick(0, 1, 2);
        f.type(form()->detailAddressTextField, QStringLiteral("世纪大道100号"));
        f.type(form()->floorageTextField, QStringLiteral("120.5"));  // a floor area has decimals
        pick(1, 1, 1);
        pick(1, 2, 1);
        f.type(form()->floorNumberTextField, QStringLiteral("12"));
    }

    // Submits the form. Editing is ended before the tap, so no field still holds the keyboard when
    // the button acts.
    void press() {
        form()->resignKeyboard();
        f.tap(screen->startButton());
    }

private Q_SLOTS:
    // QtTest calls this after every test function and every data row, also after a failed one, so
    // no server script or stored state of one case reaches the next.
    void cleanup() { f.tearDown(); }

    // Filled rows as drawn: each value stands on its title's line, nothing cut or unnamed.
    void filledRowsStandOnTheirLines() {
        open();
        fillRequired();
        form()->resignKeyboard();
        // The findings are joined into the failure message, so a broken layout names every problem
        // in one run.
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    // Each city offers its own districts in order; a district before any city offers none and
    // its "确定" leaves the row as it was.
    void citiesAndTheirDistricts() {
        open();
        // Bringing the page up costs one city request; opening pickers must not add to it.
        QCOMPARE(f.server->requestCount(kCities), 1);
        // No city is chosen yet, so the picker opens with an empty wheel rather than not opening
        // at all.
        QCOMPARE(pickerRows(0, 1), QStringList());
        pick(0, 1, -1);
        QCOMPARE(form()->countyLabel->text(), noneRoomCerView::kChoose);
        QCOMPARE(form()->citycode, QString());
        QCOMPARE(pickerRows(0, 0), (QStringList{"北京市", "上海市", "深圳市", "成都市"}));
        pick(0, 0, 1);
        QCOMPARE(form()->cityLabel->text(), QStringLiteral("上海市"));
        QCOMPARE(form()->provinceid, QStringLiteral("310000"));
        QCOMPARE(pickerRows(0, 1), (QStringList{"黄浦区", "徐汇区", "浦东新区"}));
        // Choosing another city swaps the whole district list: row 3 is 成都市 (510100) with its two
        // districts, and none of 上海市's three remain.
        pick(0, 0, 3);
        QCOMPARE(form()->provinceid, QStringLiteral("510100"));
        QCOMPARE(pickerRows(0, 1), (QStringList{"锦江区", "武侯区"}));
    }

    // City A, a district of A, then city B: B's code with A's district, and the request sends
    // exactly that.
    void newCityKeepsTheDistrict() {
        open();
        pick(0, 0, 1);
        pick(0, 1, 2);
        QCOMPARE(form()->citycode, QStringLiteral("310115"));
        // Changing the city rewrites its label and provinceid alone. The district label and
        // citycode are left from the earlier choice, which is why the request below pairs 110000
        // with 310115.
        pick(0, 0, 0);
        QCOMPARE(form()->cityLabel->text(), QStringLiteral("北京市"));
        QCOMPARE(form()->countyLabel->text(), QStringLiteral("浦东新区"));
        f.type(form()->detailAddressTextField, QStringLiteral("长安街1号"));
        f.type(form()->floorageTextField, QStringLiteral("120"));
        pick(1, 1, 0);
        pick(1, 2, 0);
        f.type(form()->floorNumberTextField, QStringLiteral("3"));
        press();
        QTRY_COMPARE(f.server->requestCount(kAdd), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kAdd);
        QCOMPARE(sent.queryValue("provinceid"), QStringLiteral("110000"));
        QCOMPARE(sent.queryValue("citycode"), QStringLiteral("310115"));
        // The success alert is waited for and answered so that the test ends with the submission
        // complete.
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(0), noneRoomCerViewController::kSuccessText);
    }

    // The mask's tap and "　取消" close whichever picker is open and change nothing.
    void maskAndCancelCloseThePicker_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("byMask");
        // Four picker rows times two ways of closing give eight cases, tagged by way and row, such
        // as "mask 0.1" or "cancel 1.2".
        for (const auto& [s, r] : QList<QPair<int, int>>{{0, 0}, {0, 1}, {1, 1}, {1, 2}}) {
            QTest::addRow("mask %d.%d", s, r) << s << r << true;
            QTest::addRow("cancel %d.%d", s, r) << s << r << false;
        }
    }
    void maskAndCancelCloseThePicker() {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(bool, byMask);
        open();
        f.tapRow(form()->tableView(), section, row);
        ui::ZHPickView* sheet = f.openPicker();
        QVERIFY(sheet);
        // Turning to row 1 needs at least two rows. For case 0.1 no city is chosen, so the wheel
        // is empty and stays unturned.
        if (sheet->pickerView()->rowsInComponent(0).size() > 1) {
            // The wheel is moved off its first row so that the case proves something: a turned but
            // unconfirmed choice must not reach the label.
            Fixture::turn(sheet, 0, 1);
        }
        if (byMask) {
            ui::SheetMask* mask = f.visible<ui::SheetMask>(QStringLiteral("mask"));
            QVERIFY(mask);
            f.tapView(mask, QPoint(5, 5));
        } else {
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        }
        QTRY_VERIFY(!f.openPicker());
        QVERIFY(!form()->isPick());
        // The mask may outlast the sheet for a moment, so its disappearance is polled separately.
        QTRY_VERIFY(!f.visible<ui::SheetMask>(QStringLiteral("mask")));
        for (QLabel* label :
             {form()->cityLabel, form()->countyLabel, form()->qualityLabel, form()->planLabel}) {
            QCOMPARE(label->text(), noneRoomCerView::kChoose);
        }
        // The code is checked beside the labels, since a leftover code would be sent even though
        // the row still shows the placeholder.
        QCOMPARE(form()->provinceid, QString());
    }

    // Two cities or districts of one name: the last one's code, whichever row was turned to.
    void duplicateNamesTakeTheLast() {
        // Setup is done by hand because the custom city reply must be scripted after the service
        // exists and before the page is pushed.
        f.setUpValuation();
        // Codes come both as strings and as numbers ("100", 200, 102), and all have to end up as
        // text. Of the four elements two survive: one has no code and one is not an object.
        const QJsonArray list{
            QJsonObject{
                {"citycode", "100"},
                {"cityname", "甲市"},
                {"citylist", QJsonArray{QJsonObject{{"citycode", "101"}, {"cityname", "一区"}},
                                        QJsonObject{{"citycode", 102}, {"cityname", "一区"}}}}},
            QJsonObject{
                {"citycode", 200},
                {"cityname", "甲市"},
                {"citylist", QJsonArray{QJsonObject{{"citycode", "201"}, {"cityname", "二区"}}}}},
            // Elements that cannot be cities are left out.
            QJsonObject{{"cityname", "无代码"}, {"citylist", QJsonArray()}}, QJsonValue("text")};
        f.server->replyEnvelope(kCities, 0, QJsonObject{{"list", list}});
        f.signIn();
        screen = new noneRoomCerViewController;
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_COMPARE(int(form()->provinceArray().size()), 2);
        // The wheel stays on the first 甲市, whose code is 100, yet the code is looked up by name
        // and the last match wins, giving 200.
        pick(0, 0, 0);
        QCOMPARE(form()->provinceid, QStringLiteral("200"));
        QCOMPARE(pickerRows(0, 1), QStringList{"二区"});
        // The district picker follows the code: the second 甲市's districts.
        form()->provinceid = QStringLiteral("100");
        // With code 100 set by hand the first 甲市's two districts appear, although the label has
        // not changed: the list is chosen by provinceid, not by the name shown.
        QCOMPARE(pickerRows(0, 1), (QStringList{"一区", "一区"}));
        // Row 0 is code 101, but both districts are called 一区, so the last one's 102 is taken,
        // converted from a number to text.
        pick(0, 1, 0);
        QCOMPARE(form()->citycode, QStringLiteral("102"));
    }

    // A fetch that fails falls back on what the last successful one stored; a malformed store,
    // or none, leaves the pickers empty and the checks catch the rows.
    void cacheAfterAFailedFetch_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("cities");
        QTest::newRow("stored by a fetch") << QString() << 4;
        QTest::newRow("nothing stored") << QStringLiteral("<none>") << 0;
        QTest::newRow("not JSON") << QStringLiteral("bplist00\x01") << 0;
        // Valid JSON, but an object where a list is needed, so nothing is taken from it.
        QTest::newRow("an object") << QStringLiteral(R"({"citycode":"1"})") << 0;
        // A single bad entry does not spoil the list: the city without a name is dropped and 乙
        // remains, hence 1.
        QTest::newRow("a city without name")
            << QStringLiteral(
                   R"([{"citycode":"1","citylist":[]},{"citycode":"2","cityname":"乙","citylist":[]}])")
            << 1;
    }
    void cacheAfterAFailedFetch() {
        QFETCH(QString, stored);
        QFETCH(int, cities);
        open();
        // The first, successful fetch is what fills the store with four cities; the cases below
        // start from that state.
        QCOMPARE(valuation::provinceModel::loadCache().size(), 4);
        f.root->dismissViewController(false);
        if (stored == QLatin1String("<none>")) {
            platform::UserDefaults::standard().removeObjectForKey(
                valuation::provinceModel::kCacheKey);
        } else if (!stored.isEmpty()) {
            platform::UserDefaults::standard().setObject(stored,
                                                         valuation::provinceModel::kCacheKey);
        }
        // Scripted after open(), so the first fetch succeeds and the second, made by the new page,
        // fails.
        f.server->replyEnvelope(kCities, 1, QJsonValue(), QStringLiteral("服务繁忙"));
        f.nav = new platform::NavigationController(new platform::ViewController);
        QVERIFY(f.root->presentViewController(f.nav, false));
        screen = new noneRoomCerViewController;
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        // hasCities() marks the fetch as finished even when no city came of it. Polling the size
        // instead would pass at once in the cases expecting 0, before the failed reply had
        // arrived.
        QTRY_VERIFY(form()->hasCities());
        QCOMPARE(f.server->requestCount(kCities), 2);
        QCOMPARE(int(form()->provinceArray().size()), cities);
        // A failed city fetch is silent; the user learns of it through the empty picker and the
        // check on submitting.
        QVERIFY(!f.topAlert());
        if (cities == 0) {
            pick(0, 0, -1);
            QCOMPARE(form()->cityLabel->text(), noneRoomCerView::kChoose);
            press();
            QTRY_VERIFY(f.topAlert());
            QCOMPARE(f.answerAlert(), QStringLiteral("请选择城市"));
        }
    }

    // An empty list replaces the stored one.
    void emptyListIsStored() {
        open();
        f.root->dismissViewController(false);
        // A successful reply with no cities differs from a failed one: code 0 overwrites the four
        // stored cities with none, while code 1 in the test above leaves them in place.
        f.server->replyEnvelope(kCities, 0, QJsonObject{{"list", QJsonArray()}});
        f.nav = new platform::NavigationController(new platform::ViewController);
        QVERIFY(f.root->presentViewController(f.nav, false));
        screen = new noneRoomCerViewController;
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(form()->hasCities());
        QCOMPARE(valuation::provinceModel::loadCache().size(), 0);
    }

    // The fields refuse a change that would pass their limit, whole.
    void lengthLimits_data() {
        // The column holds the object name that findChild() looks up below, so renaming a field's
        // object breaks its row here.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::newRow("address") << "detailAddressTextField" << 140;
        QTest::newRow("area") << "floorageTextField" << 6;
        QTest::newRow("floor") << "floorNumberTextField" << 6;
        QTest::newRow("community") << "communityNameTextField" << 25;
    }
    void lengthLimits() {
        QFETCH(QString, field);
        QFETCH(int, limit);
        open();
        auto* edit = form()->findChild<platform::TextField*>(field);
        QVERIFY(edit);
        // Exactly the limit is accepted; the single key after it must change nothing.
        f.type(edit, QString(limit, QLatin1Char('1')));
        QCOMPARE(edit->text().size(), limit);
        QTest::keyClick(edit, '2');
        QCOMPARE(edit->text(), QString(limit, QLatin1Char('1')));
        // A paste that would pass the limit is refused as a whole.
        f.type(edit, QString(limit - 3, QLatin1Char('1')));
        // Five characters on top of limit - 3 would make limit + 2. With a limit of 6, 3 + 5 = 8
        // is refused and 3 stay; cutting the paste to fit would have left 6.
        QApplication::clipboard()->setText(QStringLiteral("23456"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString(limit - 3, QLatin1Char('1')));
        // Chinese counts one unit a character.
        if (field == QLatin1String("communityNameTextField")) {
            // 25 Chinese characters fit a limit of 25, so the count is by UTF-16 unit; counted as
            // UTF-8 bytes they would be 75.
            f.type(edit, QString(limit, QChar(0x623F)));
            QCOMPARE(edit->text().size(), limit);
        }
    }

    // Remarks: any change below 140; at 140 deletions only; a paste into 139 is cut to 140
    // once no composition is in progress.
    void remarksLimit() {
        open();
        valuation::RemarksTextView* view = form()->noteTextView;
        view->setFocus();
        view->setPlainText(QString(140, QLatin1Char('a')));
        // setPlainText() leaves the cursor at the start, so it is moved to the end; otherwise new
        // text would go in front and the comparisons of the tail below would fail.
        view->moveCursor(QTextCursor::End);
        QTest::keyClick(view, 'b');
        QCOMPARE(view->text().size(), 140);
        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(view->text().size(), 139);
        // 139 + 10 = 149 is cut back to 140, so one "c" survives. Unlike the single-line fields,
        // the remarks view keeps the part that fits.
        QApplication::clipboard()->setText(QString(10, QLatin1Char('c')));
        view->paste();
        QCOMPARE(view->text(), QString(139, QLatin1Char('a')) + QLatin1Char('c'));
        // While a composition runs the text may pass the limit; its end cuts it.
        view->setPlainText(QString(135, QLatin1Char('a')));
        view->moveCursor(QTextCursor::End);
        // A preedit of ten letters on 135 characters would pass 140, but it is not committed text
        // yet.
        QInputMethodEvent composing(QStringLiteral("fangzichan"), {});
        QCoreApplication::sendEvent(view, &composing);
        QInputMethodEvent commit;
        // An event with a commit string and no preedit ends the composition: 135 + 8 = 143 is cut
        // to 140, which keeps the first five of the eight characters.
        commit.setCommitString(QStringLiteral("房子房子房子房子"));
        QCoreApplication::sendEvent(view, &commit);
        QCOMPARE(view->text().size(), 140);
        QVERIFY(view->text().endsWith(QStringLiteral("房子房子房")));
    }

    // The checks in order, each stopping the request.
    void checksInOrder() {
        open();
        const QStringList expected{"请选择城市",     "请选择区县",     "请输入详细地址",
                                   "请输入建筑面积", "请选择房产性质", "请选择规划用途",
                                   "请输入所在楼层"};
        // Step i fills the row that message i complains about, so the next press gets one check
        // further. There are seven messages and six steps, because after the last message nothing
        // is left to fill.
        const QList<std::function<void()>> steps{
            [this] { pick(0, 0, 0); },
            [this] { pick(0, 1, 0); },
            [this] { f.type(form()->detailAddressTextField, QStringLiteral("长安街1号")); },
            [this] { f.type(form()->floorageTextField, QStringLiteral("100")); },
            [this] { pick(1, 1, 4); },
            [this] { pick(1, 2, 6); },
        };
        for (int i = 0; i < expected.size(); ++i) {
            press();
            QTRY_VERIFY(f.topAlert());
            QCOMPARE(f.answerAlert(), expected[i]);
            if (i < steps.size()) {
                steps[i]();
            }
        }
        // Seven presses with a row still missing must not have sent a single request.
        QCOMPARE(f.server->requestCount(kAdd), 0);
        QCOMPARE(form()->qualityLabel->text(), QStringLiteral("其他"));
    }

    // Optional rows untouched: "zonename" and "remarks" empty; every value as shown; "atype" 1.
    // "继续添加" clears the form and posts nothing: the next press needs a city again.
    void addQueryAndContinue() {
        // Posted notes the listed notifications from its construction on, so it has to exist
        // before the press.
        open();
        Fixture::Posted posted(
            {valuation::notifications::kJumpToSegment, valuation::notifications::kReloadData});
        fillRequired();
        press();
        QTRY_COMPARE(f.server->requestCount(kAdd), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kAdd);
        const QList<QPair<QString, QString>> expected{{"provinceid", "310000"},
                                                      {"citycode", "310115"},
                                                      {"address", "世纪大道100号"},
                                                      {"area", "120.5"},
                                                      {"nature", "房改房"},
                                                      {"purpose", "公寓"},
                                                      {"floor", "12"},
                                                      {"zonename", ""},
                                                      {"remarks", ""},
                                                      {"atype", "1"}};
        // The count rules out extra parameters, and hasQueryItem() tells an empty "zonename" that
        // was sent from one that was left out.
        QCOMPARE(sent.query.queryItems().size(), expected.size());
        for (const auto& [key, value] : expected) {
            QVERIFY2(sent.query.hasQueryItem(key), qPrintable(key));
            QCOMPARE(sent.queryValue(key), value);
        }
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.topAlert()->title(), noneRoomCerViewController::kSuccessTitle);
        QCOMPARE(Fixture::buttonTitles(f.topAlert()), (QStringList{"继续添加", "完成"}));
        // The busy overlay must already be gone while the alert is still up, or it would cover the
        // buttons.
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.answerAlert(QStringLiteral("继续添加")),
                 noneRoomCerViewController::kSuccessText);
        QCOMPARE(posted.names, QStringList());
        QCOMPARE(form()->cityLabel->text(), noneRoomCerView::kChoose);
        QCOMPARE(form()->detailAddressTextField->text(), QString());
        QCOMPARE(form()->floorNumberTextField->placeholder(), QStringLiteral("请输入"));
        QCOMPARE(form()->noteTextView->text(), QString());
        // Pressing again shows that the codes were cleared along with the labels, since the first
        // check fires once more.
        press();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QStringLiteral("请选择城市"));
        const QString user = f.demo->accounts().signedInUser(sent);
        QCOMPARE(f.valuations()->records(user).first().value("status").toString(), "1");
    }

    // "完成" clears the form, then posts "jumpToSegment" and "evaReloadData" in that order.
    void doneGoesToTheRecords() {
        open();
        Fixture::Posted posted(
            {valuation::notifications::kJumpToSegment, valuation::notifications::kReloadData});
        fillRequired();
        f.type(form()->communityNameTextField, QStringLiteral("陆家嘴花园"));
        press();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.server->lastRequest(kAdd).queryValue("zonename"), QStringLiteral("陆家嘴花园"));
        f.answerAlert(QStringLiteral("完成"));
        // The comparison is on an ordered list, so posting the reload before the jump would fail
        // here.
        QCOMPARE(posted.names, (QStringList{"jumpToSegment", "evaReloadData"}));
        QCOMPARE(form()->communityNameTextField->text(), QString());
        QCOMPARE(form()->planLabel->text(), noneRoomCerView::kChoose);
    }

    // A refusal: its message, the form as it was.
    void refusalKeepsTheForm() {
        open();
        fillRequired();
        // Code 1 makes this a refusal, and the server's own message is what the alert has to show,
        // word for word.
        f.server->replyEnvelope(kAdd, 1, QJsonValue(), QStringLiteral("该地址暂不支持评估"));
        press();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QStringLiteral("该地址暂不支持评估"));
        QVERIFY(f.overlaysClear());
        QCOMPARE(form()->cityLabel->text(), QStringLiteral("上海市"));
        QCOMPARE(form()->floorNumberTextField->text(), QStringLiteral("12"));
    }

    // The request was made and its answer lost: one record at the service, the alert sends the
    // consultant to "评估记录" (no success, nothing posted), every typed value stays, and the next
    // press asks whether to send it again; only "确定" does.
    void lostAnswerPointsToTheRecords_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("502") << "502";
        QTest::newRow("a page, not the envelope") << "html";
    }
    void lostAnswerPointsToTheRecords() {
        QFETCH(QString, reply);
        open();
        Fixture::Posted posted(
            {valuation::notifications::kJumpToSegment, valuation::notifications::kReloadData});
        fillRequired();
        f.type(form()->communityNameTextField, QStringLiteral("陆家嘴花园"));
        const QString user = f.demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
        // Counted before the press, so the later comparison shows that exactly one record was
        // added, whatever the account held already.
        const qsizetype before = f.valuations()->records(user).size();
        // Spoils one reply only: the request still reaches the service and creates its record, and
        // the second submission further down gets a normal answer.
        testsupport::spoilNextReply(*f.server, kAdd, reply);
        press();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{noneRoomCerViewController::kLostText});
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), noneRoomCerViewController::kLostText);
        // Outstanding requests are let through before counting, so that an unwanted resend would
        // show in the numbers below.
        f.settleRequests();
        QVERIFY(f.overlaysClear());

        const QString question = QStringLiteral("这次评估可能已经提交，确定仍要继续吗？");
        press();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), question);  // Return: 取消
        f.settleRequests();
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kAdd), 1);
        // The page does not look up the record list by itself to find out what became of the
        // request; it leaves that to the user.
        QCOMPARE(f.server->requestCount(QStringLiteral("/assess/list")), 0);
        QCOMPARE(f.valuations()->records(user).size(), before + 1);
        QCOMPARE(posted.names, QStringList());
        QCOMPARE(form()->cityLabel->text(), QStringLiteral("上海市"));
        QCOMPARE(form()->detailAddressTextField->text(), QStringLiteral("世纪大道100号"));
        QCOMPARE(form()->communityNameTextField->text(), QStringLiteral("陆家嘴花园"));
        QCOMPARE(form()->floorNumberTextField->text(), QStringLiteral("12"));

        press();
        QTRY_VERIFY(f.topAlert());
        // "确定" goes past the question and sends a second request, which this time is answered and
        // ends in the ordinary success alert.
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), question);
        QTRY_COMPARE(f.server->requestCount(kAdd), 2);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.topAlert()->title(), noneRoomCerViewController::kSuccessTitle);
        f.answerAlert(QStringLiteral("继续添加"));
    }

    // Signed out, a press only asks the tab bar controller for the sign-in: no alert, nothing
    // sent, the form unchanged.
    void signedOutPressOnlyAsksForSignIn() {
        // open() still waits for four cities here, so the city list loads without a sign-in.
        open(false);
        Fixture::Posted posted({valuation::notifications::kLoginAgain});
        f.type(form()->floorNumberTextField, QStringLiteral("7"));
        press();
        // Compared without polling: the notification is posted during the press itself, not after
        // a server round trip.
        QCOMPARE(posted.names, QStringList{"loginagainNotification"});
        QVERIFY(!f.topAlert());
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kAdd), 0);
        QCOMPARE(form()->floorNumberTextField->text(), QStringLiteral("7"));
    }

    // A reply that ends the session takes the overlay away with it.
    void sessionEndClearsTheOverlay() {
        open();
        fillRequired();
        // Code -1 is handled by ending the session rather than by the page's refusal alert, so the
        // page gets no message to show but still has to remove its overlay.
        f.server->replyEnvelope(kAdd, -1, QJsonValue(), QStringLiteral("请重新登录"));
        press();
        QTRY_COMPARE(f.sessionEnds, 1);
        QTRY_VERIFY(f.overlaysClear());
        QVERIFY(!f.topAlert());
        // The submit button must be back as well, or the page could not be used again after
        // signing in.
        QVERIFY(!screen->startButton()->isHidden());
    }

    // Edit mode: the record's values (numbers as their text), its codes sent unless new ones
    // are chosen, "acode" on "/assess/edt", the HUD, the pop and "evaReloadData".
    void editSendsTheRecord() {
        // open() is not used because the record to edit is read from the service, which exists
        // only after the setup and the sign-in.
        f.setUpValuation();
        f.signIn();
        const QString user = f.demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
        QJsonObject failed;
        for (const QJsonObject& r : f.valuations()->records(user)) {
            // Looks for a record with status "3" and no images; without a break, the last match is
            // kept.
            if (r.value("status") == "3" && r.value("imgs").toArray().isEmpty()) {
                failed = r;
            }
        }
        QVERIFY(!failed.isEmpty());
        // The record is changed to cover awkward input: area and floor as JSON numbers, which must
        // show as "89.5" and "12", and a missing "zonename", which must give an empty field.
        failed.insert("area", 89.5);
        failed.insert("floor", 12);
        failed.remove("zonename");
        screen = new noneRoomCerViewController;
        screen->fromPage = QStringLiteral("edit");
        screen->dataDic = failed;
        screen->setTitle(QStringLiteral("编辑评估"));
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(screen->isVisible());
        Fixture::Posted posted({valuation::notifications::kReloadData});
        // Read before waiting for the city list, so these texts have to come from the record
        // itself.
        QCOMPARE(form()->cityLabel->text(), QStringLiteral("北京市"));
        QCOMPARE(form()->countyLabel->text(), QStringLiteral("朝阳区"));
        QCOMPARE(form()->floorageTextField->text(), QStringLiteral("89.5"));
        QCOMPARE(form()->floorNumberTextField->text(), QStringLiteral("12"));
        QCOMPARE(form()->communityNameTextField->text(), QString());
        QTRY_COMPARE(int(form()->provinceArray().size()), 4);
        // The districts of the record's city before any new choice.
        QCOMPARE(pickerRows(0, 1), (QStringList{"东城区", "西城区", "朝阳区", "海淀区"}));
        // Submitted with no new choice made, so the codes sent below are the record's own: 110000
        // and 110105.
        press();
        QTRY_COMPARE(f.server->requestCount(kEdit), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kEdit);
        QCOMPARE(sent.queryValue("acode"), failed.value("acode").toString());
        QCOMPARE(sent.queryValue("provinceid"), QStringLiteral("110000"));
        QCOMPARE(sent.queryValue("citycode"), QStringLiteral("110105"));
        QCOMPARE(sent.queryValue("area"), QStringLiteral("89.5"));
        QVERIFY(!sent.query.hasQueryItem("atype"));
        // The HUD text is short-lived, so it is polled for first and the pop afterwards.
        QTRY_COMPARE(platform::Hud::visibleText(), noneRoomCerViewController::kEditedText);
        // The pointer may be null by now if the popped page has been destroyed; the comparison
        // holds either way.
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
        QCOMPARE(posted.names, QStringList{"evaReloadData"});
        QCOMPARE(f.server->requestCount(kAdd), 0);
        const QString acode = failed.value("acode").toString();
        // Finds the record again by its "acode" to show that the edit updated it in place and
        // moved its status from "3" to "1".
        for (const QJsonObject& r : f.valuations()->records(user)) {
            if (r.value("acode") == acode) {
                QCOMPARE(r.value("status").toString(), QStringLiteral("1"));
            }
        }
    }
};

// QTEST_MAIN supplies main() with a QApplication, which the widgets and the clipboard need. The
// Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(NoneRoomCerTest)
#include "tst_noneroomcer.moc"
