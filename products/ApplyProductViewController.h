#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include "platform/ViewController.h"
#include "ui/PhotoFormSubmit.h"

class QPushButton;
class QScrollArea;

namespace ui {
class PhotoSection;
}  // namespace ui

namespace products {

// The last step of applying for one product on a customer's behalf: the photos of the
// documents the product asks for ("imgverify"), uploaded at once, then "/order2/add" with the
// product detail's values. On success the consultant lands on the order lists; with the answer
// lost the application may have been made, and the alert sends the consultant to "我的订单".
class ApplyProductViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("ProductApplyView");
    static inline const QString kEvent = ui::PhotoFormSubmit::kEvent;
    static inline const QString kPath = QStringLiteral("/order2/add");
    static inline const QString kSuccessText = ui::PhotoFormSubmit::kSuccessText;
    static inline const QString kLostText = QStringLiteral(
        "未能收到申请结果，这笔申请可能已经提交。请先到我的订单查看，"
        "确认没有这笔订单后再重新提交。");
    static constexpr int kButtonHeight = 44;
    static constexpr int kEmptyContentHeight = 30;

    explicit ApplyProductViewController(QWidget* parent = nullptr);
    ~ApplyProductViewController() override;

    // The product detail's values: "i_money", "i_deadline", "cp", "scp", "productnum".
    void setParam(const QJsonObject& param) { m_param = param; }
    void setProductInfo(const QJsonObject& productInfo) { m_productInfo = productInfo; }
    const QJsonObject& param() const { return m_param; }
    const QJsonObject& productInfo() const { return m_productInfo; }

    ui::PhotoSection* photoSection() const { return m_section; }
    QScrollArea* scrollArea() const { return scrollView; }
    QWidget* content() const { return m_content; }

    // The submit button's action.
    void applyProduct();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layoutViews();

    QJsonObject m_param;
    QJsonObject m_productInfo;
    QScrollArea* scrollView = nullptr;
    QWidget* m_content = nullptr;
    QPushButton* comfirBtn = nullptr;
    ui::PhotoSection* m_section = nullptr;
    ui::PhotoFormSubmit* m_submit = nullptr;
};

}  // namespace products
