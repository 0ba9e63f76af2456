#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QPointer>
#include <QStringList>

#include "core/RequestHandle.h"
#include "platform/ViewController.h"
#include "ui/HomeTab.h"

class QPushButton;
class QScrollArea;

namespace ui {
class BannerRoutes;
class GuideOverlay;
}  // namespace ui

namespace platform {
class AlertView;
class Carousel;
class PlainLabel;
class Timer;
}  // namespace platform

namespace home {

class HomeTicker;

// The root of tab 0: the chosen city's banners, the product and transfer counters, the tools,
// the accumulated loan amount with its endless ticker, the recommended products and the "更多服务"
// entries. Every appearance reloads the page data, checks for a required update and refreshes
// the signed-in user's profile; a guide overlay shows once per installation.
class HomeViewController : public platform::ViewController, public ui::HomeTab {
    Q_OBJECT
public:
    static constexpr int kMoneyTag = 3000;
    static constexpr int kProductCountTag = 3001;
    static constexpr int kJcountTag = 3005;
    static constexpr int kToolTag = 1000;
    static constexpr int kCardTag = 888;
    static constexpr int kGuideMs = 3000;

    explicit HomeViewController(QWidget* parent = nullptr);
    ~HomeViewController() override;

    // What the tab bar controller asks of the page through ui::HomeTab.
    enum class Request { OpenJS, AddZhuan, Stop, Start, SetLocationText };
    Q_ENUM(Request)

    // ui::HomeTab, as the tab bar controller calls it (each call announced by requested()).
    void openJS(int index) override;
    void addZhuan() override;
    void stop() override;
    void start() override;
    void setloctionText() override;

    // The entries of the page's own controls.
    void allProduct();
    void hotProduct();
    // 500: the account flow; 501: the consultant's orders.
    static constexpr int kAccountFlowTag = 500;
    static constexpr int kMyOrdersTag = 501;
    void openPage(int tag);
    void jiedanFind();
    void evaluationButtonAction();
    void open(int tag);
    void aa(int tag);
    void openLoca();
    void openmeesage();
    void jumpToBaoxianView();
    void openRanking();
    // "更多服务": the quick application and the customer list.
    void openQuickApply();
    void openCustomers();
    // "全部订单" of the more-services panel: the loan and insurance orders.
    void openAllOrders();
    void cycleScrollView(int index);

    void loadData();
    void setNun();
    void leadPage();
    void closeLeadPage();
    void removeAction();

    bool isTickerRunning() const;
    QString cityButtonTitle() const;
    bool isAfterLoad() const { return m_isafterLoad; }
    HomeTicker* ticker() const;
    platform::Carousel* carousel() const { return m_carousel; }
    // The page's view carrying that tag (3000, 3001, 3005, 1000..1003, 888 + position), or null.
    QWidget* viewWithTag(int tag) const;
    QJsonArray productHot() const { return m_productHot; }
    QString productHotId() const { return m_productHotId; }

    // The two-colour gradient of a recommended card at position (ten, repeating).
    static QPair<quint32, quint32> cardColors(int position);
    // The city button's title for a city name.
    static QString cityTitle(const QString& cityName);

Q_SIGNALS:
    // A ui::HomeTab request, as it arrives (before the page acts on it).
    void requested(home::HomeViewController::Request request);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initUI();
    // The stored city offers valuations ("isassesscity" "2"): the counters carry "房产评估".
    static bool showsAssessment();
    QWidget* buildCounters(QWidget* content, int y, int w, int h);
    QWidget* buildTools(QWidget* content, int y, int w);
    QWidget* buildMoney(QWidget* content, int y, int w);
    QWidget* buildProducts(QWidget* content, int y, int w, int h);
    QWidget* buildMoreServices(QWidget* content, int y, int w);
    void refreshCounters();
    void checkVersion();
    void showUpdateAlert();
    void loadUserInfo();
    void applyCityTitle();
    void styleCityButton();
    void storeReply(const QJsonObject& data);
    void push(platform::ViewController* screen, const QString& title);
    void loadProduct(const QString& productNum);
    void showMask();
    void removeMask();

    bool m_tickerRunning = true;

    QScrollArea* scrollView = nullptr;
    QWidget* m_content = nullptr;
    platform::Carousel* m_carousel = nullptr;
    QPointer<HomeTicker> m_ticker;
    QPointer<QWidget> loading;
    QPointer<QPushButton> reLoad;  // inside loading, gone with it
    QPushButton* locationbutton = nullptr;
    QPointer<QWidget> mask;
    ui::GuideOverlay* m_guide = nullptr;
    ui::BannerRoutes* m_banners = nullptr;
    QPointer<platform::AlertView> m_updateAlert;
    // Where the person left the page for another screen, until the page is back in full.
    int m_scrollToKeep = -1;

    QStringList imageArray;
    QJsonArray imageInfoArray;
    QJsonArray scrollText;
    QString totalMoney;
    QString _productCount;
    QString _jcount;
    QJsonArray m_productHot;
    QString m_productHotId;
    QJsonObject downLoadData;
    bool m_isafterLoad = false;
    bool isShow = false;
    bool isSuccessSetBtn = false;
    bool m_builtAssess = false;  // what the content was built with
    core::RequestHandle m_itemLoad;
};

}  // namespace home
