/*
 * Asks for confirmation, sends the cancel of one loan order and brings the rest of the navigation
 * stack up to date. A press goes through cancle to sendCancel; a plain success goes on to
 * cancelled, while a lost answer or a refusal leads to readOrder and orderRead. m_orderInfo is the
 * screen's one copy of the order: it names the order in the requests, is changed by either outcome
 * and is what the details are given. Both ways of finishing meet in leave, which updates the
 * details and lists before it pops this screen.
 */
#include "orders/OrderCancleViewController.h"

#include <QPointer>
#include <QPushButton>

#include "core/JsonText.h"
#include "core/LoanInput.h"
#include "kits/analytics/Analytics.h"
#include "orders/OrderInfoViewController.h"
#include "orders/OrderViewController.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/TextView.h"
#include "ui/Form.h"
#include "ui/Theme.h"

namespace orders {

OrderCancleViewController::OrderCancleViewController(QWidget* parent)
    : platform::ViewController(parent), m_request(this) {
    setObjectName(QStringLiteral("OrderCancleViewController"));
    setHidesBottomBarWhenPushed(true);
}

void OrderCancleViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    m_textView = new platform::TextView(this);
    m_textView->setObjectName(QStringLiteral("myUITextView"));
    m_textView->setPlaceholder(kPlaceholder);
    m_textView->setFont(ui::theme::systemFont(13));
    m_textView->setStyleSheet(
        QStringLiteral("QTextEdit { background: white; border: 0; border-radius: 5px; }"));
    m_textView->document()->setDocumentMargin(10);
    m_cancleBtn = ui::form::button(this, QStringLiteral("cancleBtn"), QStringLiteral("取消订单"),
                                   ui::theme::kAccent, 25);
    connect(m_cancleBtn, &QPushButton::clicked, this, [this] { cancle(); });
}

void OrderCancleViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize may come before viewDidLoad; the button is made in the same call as the text view,
    // so one test covers both.
    if (m_textView) {
        m_textView->setGeometry(20, 20, width() - 40, 200);
        m_cancleBtn->setGeometry(20, 250, width() - 40, 50);
    }
}

void OrderCancleViewController::mousePressEvent(QMouseEvent* event) {
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

void OrderCancleViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void OrderCancleViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void OrderCancleViewController::cancle() {
    // While a cancel is on its way a further press does not even bring up the question.
    if (m_request.isBusy()) {
        return;
    }
    platform::AlertView::showAlert(ui::form::kTitle, kConfirm,
                                   {QStringLiteral("再想想"), QStringLiteral("确定取消")}, this,
                                   [this](int index) {
                                       // The index follows the order of the button titles: 0 is
                                       // "再想想", which does nothing, and 1 is "确定取消".
                                       if (index == 1) {
                                           sendCancel();
                                       }
                                   });
}

void OrderCancleViewController::sendCancel() {
    ui::FormRequest::Lost lost(kLostText);
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readOrder(done); };
    lost.confirmText = kConfirmText;
    // "该订单已无法取消" may answer a cancel that was already made.
    lost.afterRefusal = true;
    // The lost-answer handling is moved in with the request, so it has to be complete by now. The
    // reason is sent as an empty text when nothing was typed or the view was never loaded.
    m_request.submit(
        kPath,
        {{QStringLiteral("orderid"), core::jsonText(m_orderInfo, "orderid")},
         {QStringLiteral("cancelreason"), m_textView ? m_textView->text() : QString()}},
        [this](const QJsonValue&) { cancelled(); }, std::move(lost));
}

void OrderCancleViewController::readOrder(const ui::FormRequest::ReadDone& done) {
    // The alert already says what happened: the read itself alerts nothing.
    core::Global::getData(
        kDetailPath, {{QStringLiteral("orderid"), core::jsonText(m_orderInfo, "orderid")}}, this,
        [this, done](const QJsonValue& data) {
            const QJsonObject record = data.toObject();
            if (core::jsonText(record, "orderid") != core::jsonText(m_orderInfo, "orderid")) {
                done.failed();  // not the order: its state is still unknown
                return;
            }
            // The read is reported as ended before its result is used, because orderRead may pop
            // this screen.
            done();
            orderRead(record);
        },
        [done](const QString&) { done.failed(); });
}

// Takes over the record only when it is for the same order, then decides whether the screen still
// has a purpose.
void OrderCancleViewController::orderRead(const QJsonObject& record) {
    if (core::jsonText(record, "orderid") != core::jsonText(m_orderInfo, "orderid")) {
        return;
    }
    m_orderInfo = record;
    // Either sign is enough: "iscancel" equal to "0", or a status below zero such as "-2". A
    // record with status "1" and another "iscancel" value is still open, so the details are
    // refreshed and this screen stays.
    const bool over = core::jsonText(record, "iscancel") == QLatin1String("0") ||
                      core::loaninput::leadingNumber(core::jsonText(record, "status")) < 0;
    if (over) {
        leave();
        return;
    }
    showInDetails();
}

void OrderCancleViewController::showInDetails() {
    // Details are matched by order number, so those of other orders on the stack stay as they are.
    for (OrderInfoViewController* detail : OrderInfoViewController::detailsOnStack(
             navigationController(), core::jsonText(m_orderInfo, "orderid"))) {
        detail->showRecord(m_orderInfo);
    }
}

void OrderCancleViewController::cancelled() {
    // The reply's data is not used, so the copy held here is marked by hand with the two values
    // that orderRead also takes as an order that is over.
    m_orderInfo.insert(QStringLiteral("iscancel"), QStringLiteral("0"));
    m_orderInfo.insert(QStringLiteral("status"), QStringLiteral("-2"));
    leave();
}

void OrderCancleViewController::leave() {
    showInDetails();
    QPointer<platform::NavigationController> stack = navigationController();
    // The details are refreshed in any case, but the pop takes away whatever is on top. If this
    // screen is no longer there, popping would remove a different one.
    if (!stack || stack->topViewController() != this) {
        return;
    }
    // Every order list on the stack loads again, however far down (an edit puts its form and a
    // new detail between the lists and this screen); another opener has nothing to reload.
    OrderViewController::reloadListsOn(stack);
    stack->popViewController(true);
}

}  // namespace orders
