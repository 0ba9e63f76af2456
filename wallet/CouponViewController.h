#pragma once

#include <QJsonArray>
#include <QPointer>

#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "ui/Theme.h"

class QPushButton;

namespace platform {
class TableView;
}

namespace ui {
class EmptyStateView;
}

namespace wallet {

// The coupons in two tabs, usable ("status" "1") and the rest. A usable coupon of type "3"
// shows its order id as a QR code over the whole window, to be scanned where it is redeemed;
// closing the code fetches the list again, so a coupon redeemed meanwhile leaves the first tab.
class CouponViewController : public platform::ViewController,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("CouponView");
    static inline const QString kEmptyText = QStringLiteral("您暂时还没有票劵哦～");
    static inline const QString kRedeemText = QStringLiteral("请在Daxulo咖啡出示该二维码使用。");
    static constexpr quint32 kTabOff = ui::theme::kPlaceholderGrey;
    static constexpr int kSlideMs = 350;
    static constexpr int kBarHeight = 45;

    explicit CouponViewController(QWidget* parent = nullptr);
    ~CouponViewController() override;

    // Before the view loads: the "list" of a "coupon/index" reply.
    void setCouponInfo(const QJsonArray& list) { m_couponInfo = list; }
    QJsonArray couponInfo() const { return m_couponInfo; }
    QJsonArray couponInfoNow() const { return m_couponInfoNow; }
    QString type() const { return m_type; }
    bool isShow() const { return m_isShow; }
    QWidget* showcode() const { return m_showcode; }

    void keyong();
    void bukeyong();
    void showQRCode(const QString& orderId, const QString& title);
    void close();

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

    platform::TableView* list = nullptr;
    QPushButton* keyongBtn = nullptr;
    QPushButton* guoqiBtn = nullptr;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void changData();
    void updateEmptyTip();
    void setTabLook(QPushButton* button, bool current);

    QJsonArray m_couponInfo;
    QJsonArray m_couponInfoNow;
    QString m_type = QStringLiteral("1");
    bool m_isShow = false;
    QPointer<QWidget> m_showcode;
    ui::EmptyStateView* m_empty = nullptr;
    ui::FormRequest m_refetch;
};

}  // namespace wallet
