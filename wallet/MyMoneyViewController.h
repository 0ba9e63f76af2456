#pragma once

#include <QJsonObject>
#include <QPointer>

#include "platform/AlertViewDelegate.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "wallet/TradingFlowViewController.h"

class QPushButton;

namespace platform {
class TableView;
}

namespace wallet {

// The wallet home: the withdrawable balance, the bound cards and the coupons, and the way to
// every money operation. Before each one it runs the same gates in a fixed order (real-name
// verification, the provider account, the payment password, a bound card); a failed gate's
// alert offers the way to mend it. The figures come from "/wallet/mywallet", fetched by the
// opener and again on a pull and each time the screen comes back.
class MyMoneyViewController : public platform::ViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("MyMoneyView");
    static constexpr int kRealNameTag = 209;
    // The alert of a registration reply that names no page the web screen may open.
    static inline const QString kNoRegistPage =
        QStringLiteral("开通汇付账号的页面地址有误，请稍后重试");

    explicit MyMoneyViewController(QWidget* parent = nullptr);
    ~MyMoneyViewController() override;

    // The "data" of a "/wallet/mywallet" reply; replaced by every refetch.
    void setMoneyInfo(const QJsonObject& info);
    QJsonObject moneyInfo() const { return m_moneyInfo; }
    bool isHuifu() const { return m_isHuifu; }
    bool isLoaded() const { return m_isLoaded; }
    QString alertType() const { return m_alertType; }
    TradingFlowViewController* flow() const { return m_flow; }

    // The entries (see the class comment for the gates each runs).
    void getMoney();
    void openbank();
    void getBind();
    void mima();
    void lostMoney();
    void openHuifu();
    void openHuifuBind();
    void openpiao();
    void openDetailed();
    void setPwd();
    // The refetch a pull and a return start.
    void refresh();

    // The balance as the row shows it: "￥1,234.56".
    static QString balanceText(const QJsonValue& freetotal);

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    platform::TableView* MymoneyInfo = nullptr;
    QPushButton* tixianBtn = nullptr;
    QPushButton* chongzhiBtn = nullptr;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Each answers true when it passes, else shows its alert.
    bool realNameGate();
    bool huifuGate();
    bool passwordGate(const QString& laterTitle);
    bool cardGate();
    void gateAlert(const QString& type, const QString& message, const QString& first);
    void layoutViews();

    QJsonObject m_moneyInfo;
    bool m_isHuifu = false;
    bool m_isLoaded = false;
    QString m_alertType;
    QPointer<TradingFlowViewController> m_flow;
    ui::FormRequest m_wallet;
    ui::FormRequest m_coupons;
    ui::FormRequest m_regist;
};

}  // namespace wallet
