// Publishing a transfer: the checks in their order, what is sent, the container's page after a
// publication, the form cleared when left, the description's limit and the edit mode.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPushButton>
#include <algorithm>

#include "TransfersTestSupport.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "platform/SegmentedControl.h"
#include "platform/Switch.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "support/SandboxFixture.h"
#include "transfers/AddShuaiViewController.h"
#include "transfers/FindViewController.h"
#include "transfers/MyShuaiListViewController.h"
#include "transfers/ShuaiListViewController.h"
#include "ui/PagedList.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

using transfers::AddShuaiViewController;

namespace {
const QString kPublish = QStringLiteral("/shuai2/publish");
const QString kEdit = QStringLiteral("/shuai2/edit");
const QString kMine = QStringLiteral("/shuai2/mypublish");
using Turns = QList<QPair<int, int>>;

// What a person fills in, step by step, in the order of the checks.
enum Step { Type, Amount, Place, Age, Marriage, Credit, Description, AllSteps };
}  // namespace

class AddShuaiTest : public QObject {
    Q_OBJECT
    transferstest::Fixture f;
    QPointer<AddShuaiViewController> screen;
    int reloads = 0;

    void observe() {
        reloads = 0;
        platform::NotificationCenter::defaultCenter().addObserver(
            this, transfers::FindViewController::kReloadNotification,
            [this](const platform::Notification&) { ++reloads; });
    }

    // The form pushed alone ("我要转单"), as the market list pushes it.
    void open() {
        f.setUpMarket();
        f.signIn();
        observe();
        screen = qobject_cast<AddShuaiViewController*>(ui::routes::addShuai());
        QVERIFY(screen);
        screen->setTitle(QStringLiteral("我要转单"));
        ui::ScreenPush::push(f.nav->topViewController(), screen);
        QTRY_VERIFY(screen->isVisible());
        QTRY_VERIFY(!screen->typeTree().isEmpty());
        QTRY_VERIFY(f.overlaysClear());
    }

    void pick(int picker, const Turns& turns) {
        f.tap(screen->rowButton(picker));
        QVERIFY(screen->isPick());
        ui::ZHPickView* sheet = screen->picker().pickView();
        QVERIFY(sheet);
        for (const auto& [component, row] : turns) {
            transferstest::Fixture::turn(sheet, component, row);
        }
        transferstest::Fixture::done(sheet);
        QVERIFY(!screen->isPick());
    }

    // Text typed through the input method, one committed character at a time.
    static void commit(QWidget* view, const QString& text) {
        view->setFocus();
        for (const QChar c : text) {
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QApplication::sendEvent(view, &event);
        }
    }

    void fill(int upTo) {
        if (upTo > Type) {
            pick(AddShuaiViewController::TypePicker, {{0, 0}, {1, 1}});  // 房产抵押, 二押
        }
        if (upTo > Amount) {
            f.type(screen->money, QStringLiteral("12.5"));
        }
        if (upTo > Place) {
            pick(AddShuaiViewController::PlacePicker, {{0, 2}, {1, 1}});  // 河北省 唐山市
        }
        if (upTo > Age) {
            pick(AddShuaiViewController::AgePicker, {{0, 3}});  // 31-40
        }
        if (upTo > Marriage) {
            pick(AddShuaiViewController::MarriagePicker, {{0, 0}});  // 未填
        }
        if (upTo > Credit) {
            pick(AddShuaiViewController::CreditPicker, {{0, 1}});  // 良好
        }
        if (upTo > Description) {
            commit(screen->xiangqing, QStringLiteral("客户急需资金"));
        }
    }

    static qsizetype publishEvents() {
        const auto records = kits::analytics::Analytics::shared().records();
        return std::count_if(records.begin(), records.end(), [](const auto& r) {
            return r.name == QLatin1String("zhuan_publish");
        });
    }

    // 发布 pressed with its answer lost and the read of one's transfers failing: the two alerts
    // answered with Return; unchecked is the second one's text.
    void publishLostAndUnchecked(QString& unchecked) {
        for (const auto& [path, reply] : {std::pair{kPublish, "drop"}, std::pair{kMine, "502"}}) {
            testsupport::spoilNextReply(*f.server, path, QString::fromLatin1(reply));
        }
        f.server->clearRequests();
        f.tap(screen->comfirBtn);
        QTRY_COMPARE(f.server->requestCount(kMine), 1);
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), AddShuaiViewController::kPublishLostText);
        QTRY_VERIFY(f.topAlert());
        unchecked = f.answerAlertWithKey(Qt::Key_Return);
    }

private Q_SLOTS:
    void cleanup() {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        f.tearDown();
    }

    void checksComeInOrder_data() {
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << int(Type) << "请选择转单类型。";
        QTest::newRow("a type") << int(Amount) << "请输入转单金额。";
        QTest::newRow("and an amount") << int(Place) << "请选择转单位置。";
        QTest::newRow("and a place") << int(Age) << "请选择客户年龄。";
        QTest::newRow("and an age") << int(Marriage) << "请选择婚姻状况。";
        QTest::newRow("and the marital status") << int(Credit) << "请选择征信情况。";
        QTest::newRow("all but the description") << int(Description) << "请输入业务说明。";
    }
    void checksComeInOrder() {
        QFETCH(int, filled);
        QFETCH(QString, message);
        open();
        fill(filled);
        f.tap(screen->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{message});
        f.answerAlert();
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kPublish), 0);
    }

    void aPublicationSendsTheForm() {
        const qsizetype eventsBefore = publishEvents();
        open();
        fill(AllSteps);
        pick(AddShuaiViewController::AssetsPicker, {{0, 0}});  // shown, kept, not sent
        QCOMPARE(screen->rowLabel(AddShuaiViewController::AssetsPicker)->text(),
                 QStringLiteral("有房有车"));
        QCOMPARE(screen->zc, QStringLiteral("2"));
        f.click(screen->isOpen);  // the phone's switch, flipped by a click
        QVERIFY(screen->isOpen->isChecked());
        const int before = f.market()->transfers().size();
        f.tap(screen->comfirBtn);
        f.tapAgain(screen->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("发布成功。")});
        QCOMPARE(f.server->requestCount(kPublish), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kPublish);
        const QList<QPair<QString, QString>> expected{
            {"catbigk", "fangdi"}, {"catk", "fd_ez"},  {"i_money", "12500000.00"},
            {"adcode", "130200"},  {"agetypeid", "4"}, {"p_m", "1"},
            {"zx", "2"},           {"is_nm", "1"},     {"content", "客户急需资金"}};
        QStringList keys;
        for (const auto& [key, value] : expected) {
            QCOMPARE(f.query(sent, key), value);
            keys.append(key);
        }
        QVERIFY(!f.hasQuery(sent, QStringLiteral("zc")));
        QCOMPARE(reloads, 1);
        QVERIFY(f.overlaysClear());
        // The market has it, open at once and first.
        QCOMPARE(f.market()->transfers().size(), before + 1);
        const QJsonObject newest = f.market()->transfers().first();
        QCOMPARE(newest.value("content").toString(), QStringLiteral("客户急需资金"));
        QCOMPARE(newest.value("c_userid").toString(), core::Session::shared().userId());
        QCOMPARE(newest.value("statusname").toString(), QStringLiteral("可接单"));
        // Pushed alone there is no container to turn: the form stays. Return answers the alert.
        f.press(Qt::Key_Return);
        QVERIFY(!f.topAlert());
        QCOMPARE(f.nav->topViewController(), screen.data());
        // The press that published is counted; the second went nowhere while it was busy.
        QCOMPARE(publishEvents() - eventsBefore, 1);
    }

    void theSwitchOffSendsTwo() {
        open();
        fill(AllSteps);
        f.tap(screen->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        f.answerAlert();
        QCOMPARE(f.query(f.server->lastRequest(kPublish), "is_nm"), QStringLiteral("2"));
    }

    // A screen reader hears each field by its row's caption, filled or not (the placeholder
    // at most as the description), and each choice row by its caption and the choice it shows.
    void aReaderHearsCaptionsAndChoices() {
        open();
        const auto reader = [](QWidget* view) {
            return QAccessible::queryAccessibleInterface(view);
        };
        const auto name = [&reader](QWidget* view) {
            return reader(view)->text(QAccessible::Name);
        };
        QCOMPARE(name(screen->money), QStringLiteral("转单金额"));
        QCOMPARE(reader(screen->money)->text(QAccessible::Description), QStringLiteral("请输入"));
        QCOMPARE(name(screen->liushui), QStringLiteral("客户流水"));
        QCOMPARE(name(screen->xiangqing), QStringLiteral("业务说明"));
        QPushButton* age = screen->rowButton(AddShuaiViewController::AgePicker);
        QCOMPARE(reader(age)->role(), QAccessible::Button);
        QCOMPARE(name(age), QStringLiteral("客户年龄 请选择"));
        fill(Place);  // a type and an amount
        QCOMPARE(name(screen->money), QStringLiteral("转单金额"));
        QCOMPARE(name(screen->rowButton(AddShuaiViewController::TypePicker)),
                 QStringLiteral("转单类型 ") +
                     screen->rowLabel(AddShuaiViewController::TypePicker)->text());
        pick(AddShuaiViewController::AgePicker, {{0, 3}});
        QCOMPARE(name(age), QStringLiteral("客户年龄 31-40"));
    }

    void aTypeWithoutSubTypesSendsAnEmptyCatk() {
        open();
        fill(AllSteps);
        pick(AddShuaiViewController::TypePicker, {{0, 3}});  // 企业贷款
        QCOMPARE(screen->rowLabel(AddShuaiViewController::TypePicker)->text(),
                 QStringLiteral("企业贷款"));
        f.tap(screen->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("发布成功。")});
        const sandbox::RecordedRequest sent = f.server->lastRequest(kPublish);
        QCOMPARE(f.query(sent, "catbigk"), QStringLiteral("qiye"));
        QVERIFY(f.hasQuery(sent, QStringLiteral("catk")));
        QCOMPARE(f.query(sent, "catk"), QString());
    }

    void withoutTypesNoTypeCanBeChosen() {
        f.setUpMarket();
        f.signIn();
        f.server->replyEnvelope(QStringLiteral("/quick2/getproducttype"), 1, QJsonValue(),
                                QStringLiteral("服务繁忙"));
        screen = qobject_cast<AddShuaiViewController*>(ui::routes::addShuai());
        ui::ScreenPush::push(f.nav->topViewController(), screen);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("服务繁忙")});
        f.answerAlert();
        QVERIFY(f.overlaysClear());
        f.tap(screen->rowButton(AddShuaiViewController::TypePicker));
        QVERIFY(screen->isPick());
        transferstest::Fixture::done(screen->picker().pickView());
        QCOMPARE(screen->rowLabel(AddShuaiViewController::TypePicker)->text(),
                 AddShuaiViewController::kChoose);
        QCOMPARE(screen->catbigk, QString());
        f.type(screen->money, QStringLiteral("3"));
        f.tap(screen->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("请选择转单类型。")});
    }

    void aSecondRowTapClosesTheOpenPicker() {
        open();
        f.tap(screen->rowButton(AddShuaiViewController::AgePicker));
        QVERIFY(screen->isPick());
        screen->Actiondo(AddShuaiViewController::CreditPicker);
        QVERIFY(!screen->isPick());
        QCOMPARE(screen->rowLabel(AddShuaiViewController::CreditPicker)->text(),
                 AddShuaiViewController::kChoose);
    }

    void theDescriptionHoldsAtMost140_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("kept");
        QTest::newRow("200 pasted") << QString(200, QChar(0x5B57)) << 140;
        QTest::newRow("139 pasted") << QString(139, QLatin1Char('a')) << 139;
        QTest::newRow("an emoji across the limit")
            << QString(139, QLatin1Char('a')) + QStringLiteral("😀b") << 139;
    }
    void theDescriptionHoldsAtMost140() {
        QFETCH(QString, pasted);
        QFETCH(int, kept);
        open();
        platform::TextView* view = screen->xiangqing;
        view->setFocus();
        QApplication::clipboard()->setText(pasted);
        QTest::keySequence(view, QKeySequence::Paste);
        QCOMPARE(view->text().size(), kept);
        QCOMPARE(view->text(), pasted.left(kept));
        QCOMPARE(view->placeholder(), QString());
        // Filled up, typing adds nothing; deleting works.
        QTest::keyClicks(view, QString(140 - kept, QLatin1Char('x')));
        QCOMPARE(view->text().size(), 140);
        QTest::keyClicks(view, QStringLiteral("yz"));
        QCOMPARE(view->text().size(), 140);
        QVERIFY(!view->text().contains(QLatin1Char('y')));
        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(view->text().size(), 139);
        view->clear();
        QCOMPARE(view->placeholder(), AddShuaiViewController::kDescriptionPlaceholder);
    }

    // The market container opened on the publish page, as "我要转单" on the tab bar opens it.
    transfers::FindViewController* openMarket() {
        f.setUpMarket();
        f.signIn();
        observe();
        auto* market = qobject_cast<transfers::FindViewController*>(
            ui::routes::transferMarket(QStringLiteral("1")));
        [&] {
            QVERIFY(market);
            ui::ScreenPush::push(f.nav->topViewController(), market);
            QTRY_VERIFY(market->isViewLoaded());
            screen = qobject_cast<AddShuaiViewController*>(market->page(1));
            QVERIFY(screen);
            QCOMPARE(screen->findViewController.data(), market);
            QTRY_VERIFY(!screen->typeTree().isEmpty());
            QTRY_VERIFY(f.overlaysClear());
        }();
        return market;
    }

    void theContainerShowsMyTransfersAfterAPublication() {
        transfers::FindViewController* market = openMarket();
        QVERIFY(screen);
        QCOMPARE(reloads, 1);  // the container's own
        fill(AllSteps);
        f.tap(screen->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        f.answerAlert();
        QCOMPARE(market->nowPage(), 2);
        QCOMPARE(reloads, 2);
        // Leaving the page cleared the form.
        QCOMPARE(screen->rowLabel(AddShuaiViewController::TypePicker)->text(),
                 AddShuaiViewController::kChoose);
        QCOMPARE(screen->money->text(), QString());
        QCOMPARE(screen->xiangqing->text(), QString());
        QCOMPARE(screen->catk, QString());
        QCOMPARE(screen->is_nm, QStringLiteral("1"));
    }

    // From the keyboard alone, on the market's publish page: Tab goes from 返回 and the
    // header's segments through every row and field of the page to 发布 and round, both ways;
    // Return on a row opens its picker and takes what it shows; Return on 发布 publishes.
    // Tab into 业务说明 slides the form up out of the keyboard's way, and the box stays whole in
    // the part of the form still in sight, as the typed lines do.
    void tabIntoTheDescriptionKeepsItInSight() {
        open();
        QVERIFY(f.tabTo(screen->isOpen));
        const int rest = screen->y();
        f.press(Qt::Key_Tab);
        QTRY_COMPARE(screen->y(), rest - 200);
        QVERIFY(screen->xiangqing->hasFocus() ||
                screen->xiangqing->isAncestorOf(QApplication::focusWidget()));
        QWidget* window = screen->window();
        const QRect box(screen->xiangqing->mapTo(window, QPoint()), screen->xiangqing->size());
        QWidget* holder = screen->parentWidget();
        const QRect seen = QRect(screen->mapTo(window, QPoint()), screen->size()) &
                           QRect(holder->mapTo(window, QPoint()), holder->size());
        QVERIFY2(seen.contains(box), qPrintable(QStringLiteral("box %1..%2, seen %3..%4")
                                                    .arg(box.top())
                                                    .arg(box.bottom())
                                                    .arg(seen.top())
                                                    .arg(seen.bottom())));
    }

    void theFormIsFilledAndSentFromTheKeyboard() {
        openMarket();
        QVERIFY(screen);
        f.settleRequests();
        const QStringList form{"typeButton",     "money",        "placeButton",  "ageButton",
                               "marriageButton", "assetsButton", "creditButton", "liushui",
                               "isOpen",         "xiangqing",    "comfirBtn"};
        const auto inForm = [&form](QStringList names) {
            names.removeIf([&form](const QString& name) { return !form.contains(name); });
            return names;
        };
        QStringList cycle = f.tabCycle();
        QVERIFY2(cycle.contains("backButton") && cycle.contains("segment0"),
                 qPrintable(cycle.join(' ')));
        QCOMPARE(inForm(cycle), form);
        QStringList back = f.tabCycle(false);
        std::reverse(back.begin(), back.end());
        QCOMPARE(inForm(back), form);

        fill(AllSteps);
        QVERIFY(f.tabTo(screen->rowButton(AddShuaiViewController::TypePicker)));
        f.press(Qt::Key_Return);
        QVERIFY(screen->isPick());
        f.press(Qt::Key_Return);
        QVERIFY(!screen->isPick());
        // The wheels open on their first rows: 房产抵押, 一押.
        QCOMPARE(screen->rowLabel(AddShuaiViewController::TypePicker)->text(),
                 QStringLiteral("一押"));
        f.server->clearRequests();
        for (int i = 0; i < 20 && f.focused() != screen->comfirBtn; ++i) {
            f.press(Qt::Key_Tab);
        }
        QCOMPARE(f.focused(), screen->comfirBtn);
        f.press(Qt::Key_Return);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.server->requestCount(kPublish), 1);
        QCOMPARE(f.query(f.server->lastRequest(kPublish), "content"),
                 QStringLiteral("客户急需资金"));
    }

    // One press sent one publication, and the service published it, but the form never got its
    // answer: the alert says it may have been published and to look in 我的转单, the form keeps
    // what was typed and stays, one's transfers are read again and "我的" shows the new one.
    // Until that read has ended, "发布" sends nothing.
    void aPublicationWhoseAnswerIsLostPointsToMyTransfers_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("connection closed") << "drop";
        QTest::newRow("502") << "502";
        QTest::newRow("a page, not the envelope") << "html";
    }
    void aPublicationWhoseAnswerIsLostPointsToMyTransfers() {
        QFETCH(QString, reply);
        transfers::FindViewController* market = openMarket();
        QVERIFY(screen);
        auto* mine = qobject_cast<transfers::MyShuaiListViewController*>(market->page(2));
        QVERIFY(mine);
        f.settleRequests();
        fill(AllSteps);
        const QString typeShown = screen->rowLabel(AddShuaiViewController::TypePicker)->text();
        const int before = f.market()->transfers().size();
        testsupport::spoilNextReply(*f.server, kPublish, reply);
        f.server->clearRequests();
        f.server->holdReplies(kMine);
        f.tap(screen->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{AddShuaiViewController::kPublishLostText});
        QTRY_COMPARE(f.server->heldCount(kMine), 1);
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), AddShuaiViewController::kPublishLostText);

        f.tap(screen->comfirBtn);
        f.settleRequests();
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kPublish), 1);
        QCOMPARE(f.market()->transfers().size(), before + 1);

        f.server->holdReplies(kMine, false);
        QVERIFY(f.server->releaseHeld(kMine));
        // "我的" is read again with the form's read, and its list shows the new transfer first.
        QTRY_COMPARE(reloads, 2);
        QTRY_VERIFY(!mine->page1()->list()->rows().isEmpty());
        QTRY_COMPARE(mine->page1()->list()->row(0).value("content").toString(),
                     QStringLiteral("客户急需资金"));
        QVERIFY(f.overlaysClear());
        // The form stays, with what was typed.
        QCOMPARE(market->nowPage(), 1);
        QCOMPARE(screen->rowLabel(AddShuaiViewController::TypePicker)->text(), typeShown);
        QCOMPARE(screen->money->text(), QStringLiteral("12.5"));
        QCOMPARE(screen->xiangqing->text(), QStringLiteral("客户急需资金"));
        QCOMPARE(screen->zx, QStringLiteral("2"));
        QCOMPARE(f.server->requestCount(kPublish), 1);

        // Sent to "我的" to check, the person comes back to the form as it was typed.
        f.click(market->segmentedControl()->segmentButton(2));
        f.advance(1000);
        QCOMPARE(market->nowPage(), 2);
        f.click(market->segmentedControl()->segmentButton(1));
        f.advance(1000);
        QCOMPARE(market->nowPage(), 1);
        QCOMPARE(screen->rowLabel(AddShuaiViewController::TypePicker)->text(), typeShown);
        QCOMPARE(screen->money->text(), QStringLiteral("12.5"));
        QCOMPARE(screen->xiangqing->text(), QStringLiteral("客户急需资金"));

        // A publication answered ends that: the form left empties again.
        f.tap(screen->comfirBtn);
        QTRY_COMPARE(f.alertMessages(), QStringList{QStringLiteral("发布成功。")});
        f.answerAlert();
        QTRY_COMPARE(market->nowPage(), 2);
        f.click(market->segmentedControl()->segmentButton(1));
        f.advance(1000);
        QCOMPARE(screen->money->text(), QString());
        QCOMPARE(screen->xiangqing->text(), QString());
    }

    // The publication's answer is lost and the read of one's transfers fails too: the form says
    // the state could not be checked and where to look; "发布" then asks before it publishes
    // again, and only "确定" sends a second one.
    void aLostPublicationThatCannotBeCheckedAsksFirst() {
        open();
        fill(AllSteps);
        const int before = f.market()->transfers().size();
        QString unchecked;
        publishLostAndUnchecked(unchecked);
        QCOMPARE(unchecked, ui::FormRequest::kUncheckedLead +
                                QStringLiteral("这条转单可能已经发布。请先到我的转单查看，"
                                               "确认没有这条转单后再重新发布。"));
        QCOMPARE(f.market()->transfers().size(), before + 1);

        f.tap(screen->comfirBtn);
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), AddShuaiViewController::kPublishConfirmText);
        f.settleRequests();
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kPublish), 1);

        f.tap(screen->comfirBtn);
        QCOMPARE(f.answerAlert(QStringLiteral("确定")),
                 AddShuaiViewController::kPublishConfirmText);
        QTRY_COMPARE(f.alertMessages(), QStringList{QStringLiteral("发布成功。")});
        QCOMPARE(f.server->requestCount(kPublish), 2);
        QCOMPARE(f.market()->transfers().size(), before + 2);
    }

    // On the market, the publication's answer is lost and the read of one's transfers fails too:
    // "我的", where the alerts send the person, reads its lists again when it is next shown and
    // shows the new transfer without a pull, and no alert of its own covers the form's.
    void aLostPublicationThatCannotBeCheckedShowsInMineWhenShown() {
        transfers::FindViewController* market = openMarket();
        QVERIFY(screen);
        auto* mine = qobject_cast<transfers::MyShuaiListViewController*>(market->page(2));
        QVERIFY(mine);
        f.settleRequests();
        QTRY_VERIFY(!mine->page1()->list()->rows().isEmpty());
        const QJsonObject firstBefore = mine->page1()->list()->row(0);
        fill(AllSteps);
        QString unchecked;
        publishLostAndUnchecked(unchecked);
        QVERIFY(unchecked.startsWith(ui::FormRequest::kUncheckedLead));
        f.settleRequests();
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kMine), 1);
        QCOMPARE(mine->page1()->list()->row(0), firstBefore);

        f.click(market->segmentedControl()->segmentButton(2));
        f.advance(1000);
        QCOMPARE(market->nowPage(), 2);
        QTRY_COMPARE(f.server->requestCount(kMine), 2);
        QTRY_COMPARE(mine->page1()->list()->row(0).value("content").toString(),
                     QStringLiteral("客户急需资金"));
        QVERIFY(mine->page1()->list()->row(0) != firstBefore);
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kPublish), 1);
    }

    void editSendsOnlyTheDescription_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a new text") << "资料已补齐，请尽快联系。";
        QTest::newRow("empty") << "";
    }
    void editSendsOnlyTheDescription() {
        QFETCH(QString, text);
        f.setUpMarket();
        f.signIn();
        // The demo consultant's own open transfer.
        QJsonObject own;
        for (const QJsonObject& row : f.market()->transfers()) {
            if (row.value("c_userid").toString() == core::Session::shared().userId() &&
                row.value("status").toString() == QLatin1String("1")) {
                own = row;
                break;
            }
        }
        QVERIFY(!own.isEmpty());
        screen = new AddShuaiViewController;
        screen->confirmStatic = QStringLiteral("update");
        screen->shuaiDetailDic = own;
        ui::ScreenPush::push(f.nav->topViewController(), screen);
        QTRY_VERIFY(screen->isVisible());
        QCOMPARE(screen->title(), QStringLiteral("修改转单详情"));
        QCOMPARE(screen->comfirBtn->text(), QStringLiteral("提交修改"));
        QVERIFY(!screen->money->isEnabled());
        QVERIFY(!screen->isOpen->isEnabled());
        QVERIFY(screen->moneyLabel->isVisible());
        QCOMPARE(screen->moneyLabel->text(),
                 QString::asprintf("%.2f", own.value("i_money").toString().toDouble() / 1e6));
        QCOMPARE(screen->rowLabel(AddShuaiViewController::TypePicker)->text(),
                 own.value("catname").toString());
        QCOMPARE(screen->xiangqing->text(), own.value("content").toString());
        for (int picker = 0; picker <= AddShuaiViewController::CreditPicker; ++picker) {
            QVERIFY(!screen->rowButton(picker)->isVisible());
        }
        screen->Actiondo(AddShuaiViewController::AgePicker);
        QVERIFY(!screen->isPick());
        f.settleRequests();
        QCOMPARE(f.server->requestCount(QStringLiteral("/quick2/getproducttype")), 0);

        screen->xiangqing->setPlainText(text);
        f.tap(screen->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.server->requestCount(kEdit), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kEdit);
        QCOMPARE(sent.query.queryItems().size(), 2);
        QCOMPARE(f.query(sent, "orderid"), own.value("orderid").toString());
        QCOMPARE(f.query(sent, "content"), text);
        QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("修改成功。")});
        f.answerAlert();
        QTRY_VERIFY(!screen || f.nav->topViewController() != screen.data());
        for (const QJsonObject& row : f.market()->transfers()) {
            if (row.value("orderid") == own.value("orderid")) {
                QCOMPARE(row.value("content").toString(), text);
            }
        }
    }
};

BROKER_TEST_MAIN(AddShuaiTest)
#include "tst_addshuai.moc"
