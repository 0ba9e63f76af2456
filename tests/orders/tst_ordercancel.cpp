// Cancelling an order from its detail: the question, the request, the detail's banner and the
// lists loaded again (also after an edit, whose lost answer shows the order read again).
#include <QPushButton>

#include "orders/OrderCancleViewController.h"
#include "orders/OrderEditViewController.h"
#include "orders/OrderInfoViewController.h"
#include "orders/OrderListViewController.h"
#include "orders/OrderViewController.h"
#include "orders/OrdersTestSupport.h"
#include "platform/AttributedLabel.h"
#include "platform/NavigationItem.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "support/SandboxFixture.h"

using orders::OrderCancleViewController;
using orders::OrderInfoViewController;
using orders::OrderViewController;

namespace {
const QString kCancel = QStringLiteral("/neworder/cancel");
const QString kList = QStringLiteral("/order2/list");
const QString kDetail = QStringLiteral("/neworder/detail");
const QString kEditPath = QStringLiteral("/order2/edit");
// The demo consultant's newest order, which may still be edited and cancelled.
const QString kOpenOrder = QStringLiteral("1016");
}  // namespace

class OrderCancelTest : public QObject {
    Q_OBJECT
    orderstest::Fixture f;
    QPointer<OrderViewController> m_lists;
    QPointer<OrderInfoViewController> m_detail;

    // The lists, the order's detail opened from them, and its cancel screen.
    QPointer<OrderCancleViewController> openCancel(const QString& orderid = kOpenOrder) {
        m_lists = new OrderViewController;
        ui::ScreenPush::push(f.nav->topViewController(), m_lists);
        [&] { QTRY_COMPARE(m_lists->page1->orderList()->count(), 6); }();
        m_lists->page1->gotoDetail(orderid);
        [&] { QTRY_VERIFY(f.top<OrderInfoViewController>()); }();
        m_detail = f.top<OrderInfoViewController>();
        m_detail->orderMore();
        f.tap("cancelBtn");
        [&] { QTRY_VERIFY(f.top<OrderCancleViewController>()); }();
        return f.top<OrderCancleViewController>();
    }

private Q_SLOTS:
    void init() {
        f.setUpOrders();
        f.signIn();
    }
    void cleanup() { f.tearDown(); }

    // The placeholder goes while there is a reason.
    void placeholder() {
        QPointer<OrderCancleViewController> cancel = openCancel();
        QCOMPARE(cancel->myUITextView()->placeholder(), OrderCancleViewController::kPlaceholder);
        QCOMPARE(cancel->title(), QString("取消原因"));
        QVERIFY(f.showsText(OrderCancleViewController::kPlaceholder) ||
                cancel->myUITextView()->text().isEmpty());
    }

    // "再想想" sends nothing.
    void thinkAgain() {
        QPointer<OrderCancleViewController> cancel = openCancel();
        f.tap("cancleBtn");
        QCOMPARE(f.alertMessages(), QStringList({OrderCancleViewController::kConfirm}));
        QCOMPARE(f.buttonTitles(f.topAlert()), QStringList({"再想想", "确定取消"}));
        f.answerAlert("再想想");
        QCOMPARE(f.server->requestCount(kCancel), 0);
        QCOMPARE(f.top<OrderCancleViewController>(), cancel);
    }

    // A cancel with or without a reason: the detail shows the banner and no "修改", the three
    // pages load their first orders again, and the service has the order cancelled.
    void cancels_data() {
        QTest::addColumn<QString>("reason");
        QTest::newRow("with a reason") << "客户已在别处贷款";
        QTest::newRow("empty reason") << "";
    }
    void cancels() {
        QFETCH(QString, reason);
        QPointer<OrderCancleViewController> cancel = openCancel();
        QVERIFY(m_detail->navigationItem()->rightBarButtonItem());
        cancel->myUITextView()->setText(reason);
        const int listsBefore = f.server->requestCount(kList);
        f.tap("cancleBtn");
        f.answerAlert("确定取消");
        QTRY_COMPARE(f.top<OrderInfoViewController>(), m_detail.data());
        const sandbox::RecordedRequest sent = f.server->lastRequest(kCancel);
        QCOMPARE(sent.queryValue("orderid"), kOpenOrder);
        QVERIFY(sent.query.hasQueryItem("cancelreason"));
        QCOMPARE(sent.queryValue("cancelreason"), reason);
        QCOMPARE(core::jsonText(m_detail->orderInfo(), "status"), QString("-2"));
        QCOMPARE(core::jsonText(m_detail->orderInfo(), "iscancel"), QString("0"));
        QCOMPARE(m_detail->cancelBanner()->text(), OrderInfoViewController::kCancelledText);
        QVERIFY(!m_detail->navigationItem()->rightBarButtonItem());
        QTRY_COMPARE(f.server->requestCount(kList), listsBefore + 3);
        for (const sandbox::RecordedRequest& r : f.server->requests(kList).mid(listsBefore)) {
            QCOMPARE(r.queryValue("action"), QString());
            QCOMPARE(r.queryValue("cursor"), QString());
        }
        QVERIFY(f.overlaysClear());
        const QString user = f.demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
        QCOMPARE(core::jsonText(f.orders()->detail(user, kOpenOrder), "statusname"),
                 sandbox::DemoOrders::kStateCancelled);
    }

    // Once cancelled, the detail offers neither editing nor a second cancel: no "修改", and
    // "订单操作" opens no menu but says the order may no longer be edited or cancelled.
    void cancelledOrderOffersNoEditing() {
        openCancel();
        f.tap("cancleBtn");
        f.answerAlert("确定取消");
        QTRY_COMPARE(f.top<OrderInfoViewController>(), m_detail.data());
        QTRY_VERIFY(f.overlaysClear());
        QVERIFY(!m_detail->navigationItem()->rightBarButtonItem());
        QCOMPARE(m_detail->cancelBanner()->text(), OrderInfoViewController::kCancelledText);
        f.server->clearRequests();
        f.tap("moreButton");
        QTRY_COMPARE(f.alertMessages(), QStringList{OrderInfoViewController::kNoActionText});
        QVERIFY(!m_detail->menuList());
        f.answerAlert();
        m_detail->orderCancel();
        QTRY_COMPARE(f.alertMessages(), QStringList{OrderInfoViewController::kCannotCancelText});
        f.answerAlert();
        m_detail->orderEidt();
        f.settleRequests();
        QCOMPARE(f.server->requestCount("/product2/detail"), 0);
        QCOMPARE(f.server->requestCount(kCancel), 0);
        QCOMPARE(f.top<OrderInfoViewController>(), m_detail.data());
    }

    // An order that can no longer be cancelled is refused: the screen stays with its reason.
    void refused() {
        QPointer<OrderCancleViewController> cancel = openCancel();
        f.server->replyEnvelope(kCancel, 1, QJsonValue(), sandbox::DemoOrders::kCannotCancel);
        cancel->myUITextView()->setText("重复下单");
        f.tap("cancleBtn");
        f.answerAlert("确定取消");
        QTRY_COMPARE(f.alertMessages(), QStringList({sandbox::DemoOrders::kCannotCancel}));
        QTRY_VERIFY(f.overlaysClear());  // once the order read again has come
        QCOMPARE(f.top<OrderCancleViewController>(), cancel);
        QCOMPARE(cancel->myUITextView()->text(), QString("重复下单"));
        // The order is read again; still open, it keeps this screen.
        QTRY_COMPARE(f.server->requestCount(kDetail), 1);
        QCOMPARE(f.server->lastRequest(kDetail).queryValue("orderid"), kOpenOrder);
        f.settleRequests();
        QCOMPARE(f.top<OrderCancleViewController>(), cancel);
        QVERIFY(!m_detail->cancelView()->isVisible());
    }

    // The answer to the cancel was lost: one request went, the alert says the order may have
    // been cancelled, and until the order has been read again the button asks nothing. Then the
    // screen follows the service: a cancelled order is back on its detail with the banner and
    // the lists loaded again; one still open keeps this screen and its reason.
    void lostAnswerReadsTheOrder_data() {
        QTest::addColumn<bool>("acted");  // the service cancelled before the answer was lost
        QTest::newRow("cancelled") << true;
        QTest::newRow("still open") << false;
    }
    void lostAnswerReadsTheOrder() {
        QFETCH(bool, acted);
        QPointer<OrderCancleViewController> cancel = openCancel();
        if (acted) {
            testsupport::spoilNextReply(*f.server, kCancel, QStringLiteral("502"));
        } else {
            f.server->reply(kCancel, sandbox::Response::drop());
        }
        f.server->holdReplies(kDetail);
        cancel->myUITextView()->setText("客户已在别处贷款");
        const int listsBefore = f.server->requestCount(kList);
        f.tap("cancleBtn");
        f.answerAlert("确定取消");
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{OrderCancleViewController::kLostText});
        QTRY_COMPARE(f.server->heldCount(kDetail), 1);
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), OrderCancleViewController::kLostText);
        f.click(cancel->cancleBtn());
        QVERIFY(!f.topAlert());
        f.server->removeHandler(kCancel);
        f.demo->install();

        f.server->holdReplies(kDetail, false);
        QVERIFY(f.server->releaseHeld(kDetail));
        const QString user = f.demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
        if (acted) {
            QTRY_COMPARE(f.top<OrderInfoViewController>(), m_detail.data());
            QCOMPARE(m_detail->cancelBanner()->text(), OrderInfoViewController::kCancelledText);
            QVERIFY(!m_detail->navigationItem()->rightBarButtonItem());
            QTRY_COMPARE(f.server->requestCount(kList), listsBefore + 3);
            QCOMPARE(core::jsonText(f.orders()->detail(user, kOpenOrder), "statusname"),
                     sandbox::DemoOrders::kStateCancelled);
        } else {
            f.settleRequests();
            QCOMPARE(f.top<OrderCancleViewController>(), cancel);
            QCOMPARE(cancel->myUITextView()->text(), QString("客户已在别处贷款"));
            QVERIFY(!m_detail->cancelView()->isVisible());
            QCOMPARE(f.server->requestCount(kList), listsBefore);
            // The button asks again.
            f.click(cancel->cancleBtn());
            QCOMPARE(f.alertMessages(), QStringList{OrderCancleViewController::kConfirm});
            f.answerAlert("再想想");
        }
        QCOMPARE(f.server->requestCount(kCancel), 1);
        QVERIFY(f.overlaysClear());
    }

    // The cancel's answer is lost and the order cannot be read again: the screen says the state
    // could not be checked; the next "取消订单" asks whether to cancel once more, and only "确定"
    // sends. The service has cancelled already: its refusal reads the order again, which shows
    // it cancelled on its detail.
    void lostCancelThatCannotBeCheckedAsksFirst() {
        QPointer<OrderCancleViewController> cancel = openCancel();
        for (const auto& [path, reply] : {std::pair{kCancel, "drop"}, std::pair{kDetail, "502"}}) {
            testsupport::spoilNextReply(*f.server, path, QString::fromLatin1(reply));
        }
        f.click(cancel->cancleBtn());
        f.answerAlert("确定取消");
        QTRY_COMPARE(f.server->requestCount(kDetail), 1);
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), OrderCancleViewController::kLostText);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return),
                 ui::FormRequest::kUncheckedLead +
                     QStringLiteral("这笔订单可能已经取消。请先在订单详情查看订单状态，"
                                    "确认订单没有取消后再重新取消。"));
        QCOMPARE(f.top<OrderCancleViewController>(), cancel);

        for (const QString& answer : {QStringLiteral("取消"), QStringLiteral("确定")}) {
            f.click(cancel->cancleBtn());
            f.answerAlert("确定取消");
            QCOMPARE(f.answerAlert(answer), OrderCancleViewController::kConfirmText);
            f.settleRequests();
        }
        QTRY_COMPARE(f.alertMessages(), QStringList{sandbox::DemoOrders::kCannotCancel});
        QCOMPARE(f.server->requestCount(kCancel), 2);
        QTRY_COMPARE(f.top<OrderInfoViewController>(), m_detail.data());
        QCOMPARE(m_detail->cancelBanner()->text(), OrderInfoViewController::kCancelledText);
    }

    // An edit whose answer was lost after the service stored it: the network text (a second
    // edit sets the same values), the form keeps what was typed, and the detail under it shows
    // the order read again. The edit pressed again opens a new detail above the form; a cancel
    // from there shows the order cancelled in both details and reloads every order list on the
    // stack, however far down.
    void editThenCancelReachesTheWholeStack() {
        m_lists = new OrderViewController;
        ui::ScreenPush::push(f.nav->topViewController(), m_lists);
        QTRY_COMPARE(m_lists->page1->orderList()->count(), 6);
        m_lists->page1->gotoDetail(kOpenOrder);
        QTRY_VERIFY(f.top<OrderInfoViewController>());
        m_detail = f.top<OrderInfoViewController>();
        f.tap("moreButton");
        QTRY_VERIFY(m_detail->menuList() && m_detail->menuList()->isVisible());
        f.tap("editBtn");
        QTRY_VERIFY(f.top<orders::OrderEditViewController>());
        QPointer<orders::OrderEditViewController> edit = f.top<orders::OrderEditViewController>();
        QTRY_VERIFY(edit->isVisible() && f.overlaysClear());
        f.type(edit->moneyD, "45");
        edit->resignKeyboard();
        QTRY_VERIFY(f.overlaysClear());
        testsupport::spoilNextReply(*f.server, kEditPath, QStringLiteral("drop"));
        f.tap("comfirBtn");
        QTRY_COMPARE(f.alertMessages(), QStringList{core::kNetworkErrorText});
        QTRY_COMPARE(m_detail->dkmoney()->text(), QString("贷款金额  45.00 万"));
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), core::kNetworkErrorText);
        QCOMPARE(f.top<orders::OrderEditViewController>(), edit.data());
        QCOMPARE(edit->moneyD->text(), QString("45.00"));
        QCOMPARE(f.server->requestCount(kEditPath), 1);

        f.tap("comfirBtn");
        QTRY_VERIFY(f.top<OrderInfoViewController>() &&
                    f.top<OrderInfoViewController>() != m_detail.data());
        QPointer<OrderInfoViewController> edited = f.top<OrderInfoViewController>();
        QCOMPARE(edited->dkmoney()->text(), QString("贷款金额  45.00 万"));
        QTRY_VERIFY(f.overlaysClear());
        edited->orderCancel();
        QTRY_VERIFY(f.top<OrderCancleViewController>());
        f.settleRequests();  // the lists' reloads after the edit
        const int listsBefore = f.server->requestCount(kList);
        f.tap("cancleBtn");
        f.answerAlert("确定取消");
        QTRY_COMPARE(f.top<OrderInfoViewController>(), edited.data());
        QTRY_COMPARE(f.server->requestCount(kList), listsBefore + 3);
        for (OrderInfoViewController* detail : {edited.data(), m_detail.data()}) {
            QCOMPARE(detail->cancelBanner()->text(), OrderInfoViewController::kCancelledText);
            QVERIFY(!detail->navigationItem()->rightBarButtonItem());
        }
        QTRY_VERIFY(f.overlaysClear());
    }

    // Cancelled meanwhile (the answer to an earlier press lost, another device): the refusal
    // shows as the service wrote it, and the order read again takes the screen back to its
    // detail, which shows it cancelled.
    void refusalAfterACancelShowsTheOrder() {
        QPointer<OrderCancleViewController> cancel = openCancel();
        bool done = false;
        core::Global::getData(kCancel, {{"orderid", kOpenOrder}, {"cancelreason", ""}}, nullptr,
                              [&](const QJsonValue&) { done = true; }, {});
        QTRY_VERIFY(done);
        f.tap("cancleBtn");
        f.answerAlert("确定取消");
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{sandbox::DemoOrders::kCannotCancel});
        QTRY_COMPARE(f.top<OrderInfoViewController>(), m_detail.data());
        QCOMPARE(f.answerAlert(), sandbox::DemoOrders::kCannotCancel);
        QCOMPARE(m_detail->cancelBanner()->text(), OrderInfoViewController::kCancelledText);
        QVERIFY(!cancel || !cancel->isVisible());
        QCOMPARE(f.server->requestCount(kDetail), 1);
    }

    // The demo service refuses to cancel an order a second time.
    void serviceRefusesSecondCancel() {
        bool done = false;
        QString message;
        auto send = [&] {
            done = false;
            core::Global::getData(
                kCancel, {{"orderid", kOpenOrder}, {"cancelreason", ""}}, nullptr,
                [&](const QJsonValue&) {
                    message.clear();
                    done = true;
                },
                [&](const QString& m) {
                    message = m;
                    done = true;
                });
        };
        send();
        QTRY_VERIFY(done);
        QCOMPARE(message, QString());
        send();
        QTRY_VERIFY(done);
        QCOMPARE(message, sandbox::DemoOrders::kCannotCancel);
    }

    // A detail not opened from the lists (a notification's) cancels without reloading anything.
    void detailWithoutLists() {
        QJsonObject record;
        core::Global::getData("/neworder/detail", {{"orderid", kOpenOrder}}, nullptr,
                              [&record](const QJsonValue& data) { record = data.toObject(); }, {});
        QTRY_VERIFY(!record.isEmpty());
        auto* detail = new OrderInfoViewController;
        detail->setOrderInfo(record);
        ui::ScreenPush::push(f.nav->topViewController(), detail);
        QTRY_VERIFY(detail->isVisible());
        f.server->clearRequests();
        detail->orderCancel();
        QTRY_VERIFY(f.top<OrderCancleViewController>());
        f.tap("cancleBtn");
        f.answerAlert("确定取消");
        QTRY_COMPARE(f.top<OrderInfoViewController>(), detail);
        QCOMPARE(detail->cancelBanner()->text(), OrderInfoViewController::kCancelledText);
        QCOMPARE(f.server->requestCount(kList), 0);
    }
};

QTEST_MAIN(OrderCancelTest)
#include "tst_ordercancel.moc"
