#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>

#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class TextView;
}

namespace orders {

class OrderInfoViewController;

// "取消原因": cancels one loan order with an optional reason ("/neworder/cancel"), after
// "确定取消该订单么？". Every detail of the order on the stack then shows it as cancelled, and
// every order list on the stack loads again. The cancel goes out once: with its answer lost
// the order may have been cancelled, and after a refusal it may have been already; the order is
// then read again ("/neworder/detail"). An order no longer to be cancelled goes back to its
// detail, which shows it so; an open one keeps this screen and its reason.
class OrderCancleViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("CancleOrderView");
    static inline const QString kPath = QStringLiteral("/neworder/cancel");
    static inline const QString kPlaceholder = QStringLiteral("填写取消原因(非必填)");
    static inline const QString kConfirm = QStringLiteral("确定取消该订单么？");
    static inline const QString kDetailPath = QStringLiteral("/neworder/detail");
    static inline const QString kLostText = QStringLiteral(
        "未能收到取消结果，这笔订单可能已经取消。请先在订单详情查看订单状态，"
        "确认订单没有取消后再重新取消。");
    // A press while that outcome is unknown.
    static inline const QString kConfirmText =
        QStringLiteral("这笔订单可能已经取消，确定仍要再取消一次吗？");

    explicit OrderCancleViewController(QWidget* parent = nullptr);

    void setOrderInfo(const QJsonObject& orderInfo) { m_orderInfo = orderInfo; }
    const QJsonObject& orderInfo() const { return m_orderInfo; }

    platform::TextView* myUITextView() const { return m_textView; }
    QPushButton* cancleBtn() const { return m_cancleBtn; }

    // The cancel button: asks first ("再想想" / "确定取消").
    void cancle();
    // "确定取消": sends the cancel.
    void sendCancel();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void cancelled();
    // Reads the order again; done runs once that read has ended.
    void readOrder(const ui::FormRequest::ReadDone& done);
    // The order as the service holds it: the details on the stack show it, and when it can no
    // longer be cancelled this screen goes.
    void orderRead(const QJsonObject& record);
    // Back to the detail, which shows m_orderInfo, the order lists on the stack loaded again.
    void leave();
    // The order as this screen holds it into every detail of it on the stack.
    void showInDetails();

    QJsonObject m_orderInfo;
    platform::TextView* m_textView = nullptr;
    QPushButton* m_cancleBtn = nullptr;
    ui::FormRequest m_request;
};

}  // namespace orders
