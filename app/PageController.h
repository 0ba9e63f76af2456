#pragma once

#include <QPointer>
#include <QString>

#include "app/PageCommands.h"
#include "app/PushPageRouter.h"
#include "kits/location/LocationManager.h"
#include "kits/location/LocationManagerDelegate.h"
#include "platform/TabBarController.h"

namespace ui {
class HomeTab;
}

namespace app {

class SecondVC;

// The main screen: five tabs, a login gate on the message and "my" tabs, the centre button
// with its two forms, the sign-in scene on request, the home page's ticker switched with the
// application, and the one-shot location that offers the located city.
//
// The tab roots come from their routes (ui::routes::home ...); the home page is tab 0's root as a
// ui::HomeTab.
class PageController : public platform::TabBarController,
                       public PageCommands,
                       public kits::location::LocationManagerDelegate {
    Q_OBJECT
public:
    enum Tag {
        HomeTag = 12340,
        ProductTag = 12341,
        CenterTag = 12342,
        MessageTag = 12343,
        MyTag = 12344
    };

    explicit PageController(QWidget* parent = nullptr);
    ~PageController() override;

    // "我要报单" opens the declaration form, "我要转单" the transfer market's transfer page,
    // both from the home tab; any other title does nothing.
    void changPage(const QString& title) override;
    // Presents the sign-in scene (once, however often asked).
    void openLogin() override;
    // Pass the ticker's stop and start to the home page while it is the shown tab's root.
    void stop() override;
    void start() override;
    // Loads a notification's item and pushes its screen on the shown tab (type "1" to "8",
    // idNum the notification's "txt"); see PushPageRouter.
    void pushPage(const QString& type, const QString& idNum) override;
    PushPageRouter* pushRouter() { return &m_pushRouter; }

    platform::ViewController* nowPage() const { return m_nowPage; }
    QWidget* loading() const { return m_loading; }
    QString alertType() const { return m_alertType; }
    QString cityCode() const { return m_cityCode; }
    QString cityName() const { return m_cityName; }
    kits::location::LocationManager* locationManager() const { return m_locationManager; }
    // The root screen of a tab (a navigation stack's first screen, or the tab's screen).
    platform::ViewController* tabRoot(int index) const;
    // Tab 0's root when it is the home page (a ui::HomeTab), else null.
    platform::ViewController* homePage() const;
    ui::HomeTab* homeTab() const;

    // "/index2/changecity" for a city; the reply's customer-service group and valuation flag
    // go to the user defaults "kf_team_code" and "isassesscity". Failures are silent.
    static void changeCity(const QString& cityCode);

    void didUpdateLocation(kits::location::LocationManager* manager,
                           const kits::location::Location& location) override;
    void didFailWithError(kits::location::LocationManager* manager,
                          const kits::location::LocationError& error) override;

protected:
    void viewDidLoad() override;
    bool shouldSelectViewController(platform::ViewController* controller) override;

private:
    void startLocation();
    void located(const kits::location::Location& location,
                 const kits::location::ReGeocode& reGeocode,
                 const kits::location::LocationError& error);
    void alertButtonTapped(const QString& alertType, int buttonIndex);
    void switchToLocatedCity();
    void centerOptionSelected(int index);
    // The home page while it is the shown tab's root, else null.
    ui::HomeTab* shownHomeTab() const;
    SecondVC* secondVC() const;

    QPointer<QWidget> m_loading;
    PushPageRouter m_pushRouter{this};
    QPointer<platform::ViewController> m_nowPage;
    QPointer<kits::location::LocationManager> m_locationManager;
    kits::location::LocationManager::Completion m_completion;
    bool m_locationRequested = false;
    QString m_alertType;
    QString m_cityCode;
    QString m_cityName;
};

}  // namespace app
