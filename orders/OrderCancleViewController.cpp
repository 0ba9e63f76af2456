#include "orders/OrderCancleViewController.h"

#include <QPointer>
#include <QPushButton>

#include "core/JsonText.h"
#include "core/LoanInput.h"
#include "kits/analytics/Analytics.h"
#include "orders/AllOrderViewController.h"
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
    if (m_request.isBusy()) {
        return;
    }
    platform::AlertView::showAlert(ui::form::kTitle, kConfirm,
                                   {QStringLiteral("再想想"), QStringLiteral("确定取消")}, this,
                                   [this](int index) {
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
            done();
            orderRead(record);
        },
        [done](const QString&) { done.failed(); });
}

void OrderCancleViewController::orderRead(const QJsonObject& record) {
    if (core::jsonText(record, "orderid") != core::jsonText(m_orderInfo, "orderid")) {
        return;
    }
    m_orderInfo = record;
    const bool over = core::jsonText(record, "iscancel") == QLatin1String("0") ||
                      core::loaninput::leadingNumber(core::jsonText(record, "status")) < 0;
    if (over) {
        leave();
        return;
    }
    if (OrderInfoViewController* detail = detailBelow()) {
        detail->setOrderInfo(m_orderInfo);
        detail->setJinDu();
    }
}

OrderInfoViewController* OrderCancleViewController::detailBelow() {
    platform::NavigationController* stack = navigationController();
    if (!stack) {
        return nullptr;
    }
    const QList<platform::ViewController*> screens = stack->viewControllers();
    return qobject_cast<OrderInfoViewController*>(screens.value(screens.indexOf(this) - 1));
}

void OrderCancleViewController::cancelled() {
    m_orderInfo.insert(QStringLiteral("iscancel"), QStringLiteral("0"));
    m_orderInfo.insert(QStringLiteral("status"), QStringLiteral("-2"));
    leave();
}

void OrderCancleViewController::leave() {
    if (OrderInfoViewController* detail = detailBelow()) {
        detail->setOrderInfo(m_orderInfo);
        detail->setJinDu();
    }
    QPointer<platform::NavigationController> stack = navigationController();
    if (!stack || stack->topViewController() != this) {
        return;
    }
    // What lies under the detail loads again when it is an order list; another opener (a
    // notification, the valuation records, an edit) has nothing to reload.
    const QList<platform::ViewController*> screens = stack->viewControllers();
    QPointer<platform::ViewController> under = screens.value(screens.indexOf(this) - 2);
    stack->popViewController(true);
    if (auto* lists = qobject_cast<OrderViewController*>(under.data())) {
        lists->reloadData();
    } else if (auto* all = qobject_cast<AllOrderViewController*>(under.data())) {
        all->reloadData();
    }
}

}  // namespace orders
