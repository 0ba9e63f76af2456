#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class TextView;
}

namespace orders {

// "取消原因": cancels one loan order with an optional reason ("/neworder/cancel"), after
// "确定取消该订单么？". The detail under it then shows the order as cancelled, and the screen
// under the detail (the order lists) loads again.
class OrderCancleViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("CancleOrderView");
    static inline const QString kPath = QStringLiteral("/neworder/cancel");
    static inline const QString kPlaceholder = QStringLiteral("填写取消原因(非必填)");
    static inline const QString kConfirm = QStringLiteral("确定取消该订单么？");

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

    QJsonObject m_orderInfo;
    platform::TextView* m_textView = nullptr;
    QPushButton* m_cancleBtn = nullptr;
    ui::FormRequest m_request;
};

}  // namespace orders
