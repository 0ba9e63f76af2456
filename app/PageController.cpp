/*
 * Builds the five-tab main screen and reacts to tab taps, the centre button, a repeated sign-in
 * request and a one-shot location. The position of the shown tab is kept in core::Session as
 * selectedTabIndex; taps and switches made in code each write it by hand, and the ticker, the city
 * chooser and the home page's city label depend on it, so another way of switching tabs has to
 * write it too. Location runs from startLocation through didUpdateLocation to located, whose alert
 * ends in alertButtonTapped and, if accepted, switchToLocatedCity. Notifications go straight on to
 * the PushPageRouter member.
 */
#include "app/PageController.h"

#include <QCoreApplication>
#include <QIcon>
#include <QJsonObject>
#include <QLoggingCategory>

#include "app/AppKits.h"
#include "app/SecondVC.h"
#include "core/CityChange.h"
#include "core/Global.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/FloatingOptionsButton.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TabBar.h"
#include "platform/TabBarItem.h"
#include "platform/UserDefaults.h"
#include "ui/HomeTab.h"
#include "ui/LoginGate.h"
#include "ui/Routes.h"
#include "ui/Theme.h"

namespace app {

namespace {

Q_LOGGING_CATEGORY(lcPage, "broker.app.page")

const QString kIsHomePage = QStringLiteral("isHomePage");
// The two alert kinds that alertButtonTapped tells apart. It tests for the failure kind only and
// takes any other value as the offer to switch city, so a third kind needs its own branch there.
const QString kSwitchAlert = QStringLiteral("2");
const QString kFailureAlert = QStringLiteral("1");
constexpr double kHundredMetres = 100.0;
// The tabs' and the centre button's pictures are read when drawn: the first frame shows the
// unselected tabs and the home tab's selected one only.
constexpr platform::AsIcon kLazily = platform::AsIcon::Lazily;

// Wraps a route's screen in its own navigation stack. A route that yields no screen still gets a
// stack around an empty one, so the tab positions used as fixed numbers elsewhere stay right.
// Title, tag and pictures go on the stack's tab bar item, because the stack is the tab's
// controller and shouldSelectViewController reads the tag from there.
platform::ViewController* navigationTab(const ui::Route<>& root, const QString& title, int tag,
                                        const QIcon& icon, const QIcon& selectedIcon) {
    platform::ViewController* screen = root();
    auto* nav =
        new platform::NavigationController(screen ? screen : new platform::ViewController());
    platform::TabBarItem* item = nav->tabBarItem();
    item->setTitle(title);
    item->setTag(tag);
    item->setImage(icon);
    item->setSelectedImage(selectedIcon);
    return nav;
}

}  // namespace

PageController::PageController(QWidget* parent) : TabBarController(parent) {
    setObjectName(QStringLiteral("PageController"));
    auto* second = new SecondVC();
    second->tabBarItem()->setTag(CenterTag);
    // The order here is relied on by number: 0 home, 1 products, 2 centre, 3 messages, 4 my. The
    // session index, tabRoot, secondVC and changPage all use these positions. The centre screen is
    // the one tab without a navigation stack, so code that looks for a stack finds none at
    // position 2.
    setViewControllers({
        navigationTab(ui::routes::home, QStringLiteral("首页"), HomeTag,
                      platform::imageNamed(QStringLiteral("qx_tab_home"), kLazily),
                      platform::imageNamed(QStringLiteral("qx_tab_home_selected"), kLazily)),
        navigationTab(ui::routes::products, QStringLiteral("产品"), ProductTag,
                      platform::imageNamed(QStringLiteral("qx_tab_product"), kLazily),
                      platform::imageNamed(QStringLiteral("qx_tab_product_selected"), kLazily)),
        second,
        navigationTab(ui::routes::messages, QStringLiteral("消息"), MessageTag,
                      platform::imageNamed(QStringLiteral("qx_tab_message"), kLazily),
                      platform::imageNamed(QStringLiteral("qx_tab_message_selected"), kLazily)),
        navigationTab(ui::routes::my, QStringLiteral("我的"), MyTag,
                      platform::imageNamed(QStringLiteral("qx_tab_my"), kLazily),
                      platform::imageNamed(QStringLiteral("qx_tab_my_selected"), kLazily)),
    });
}

PageController::~PageController() {
    // The manager is not deleted in this body, so its delegate is cleared first; otherwise it
    // could call back into a controller that is being taken down.
    if (m_locationManager) {
        m_locationManager->setDelegate(nullptr);
    }
    // The loading widget was made without a parent, so it is freed here. If something else has
    // destroyed it already, the QPointer is null and the delete does nothing.
    delete m_loading.data();
}

void PageController::pushPage(const QString& type, const QString& idNum) {
    m_pushRouter.pushPage(type, idNum);
}

void PageController::viewDidLoad() {
    tabBar()->setSelectedTintColor(ui::theme::hex(ui::theme::kDarkGrey));

    auto* loading = new QWidget();
    loading->setObjectName(QStringLiteral("loading"));
    loading->setGeometry(QRect(QPoint(0, 0), platform::Device::screenSize()));
    m_loading = loading;

    // The session is shared and could still hold another index, while pushes and the ticker look
    // up the shown tab through it.
    core::Session::shared().selectedTabIndex = 0;
    if (SecondVC* second = secondVC()) {
        second->setCommonDelegate(this);
    }

    platform::FloatingOptionsButton* center = addCenterButton(2);
    center->setImages(platform::imageNamed(QStringLiteral("qxz_2ui_plus"), kLazily),
                      platform::imageNamed(QStringLiteral("qxz_2ui_plus"), kLazily));
    // The order matters: centerOptionSelected takes index 0 as the transfer option and every other
    // index as the declaration.
    center->setOptions({{QStringLiteral("转单"),
                         platform::imageNamed(QStringLiteral("qx_2icon_90x90_zd"), kLazily)},
                        {QStringLiteral("报单"),
                         platform::imageNamed(QStringLiteral("qx_2icon_90x90_bd"), kLazily)}});
    connect(center, &platform::FloatingOptionsButton::optionSelected, this,
            &PageController::centerOptionSelected);

    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("loginagainNotification"),
        [this](const platform::Notification&) { openLogin(); });

    // switchToLocatedCity sets this flag, so once the user has accepted a located city no further
    // location is started and no manager is created.
    if (!core::Session::shared().isCitySwitched) {
        // The location kit needs its key, which the launch gives it after the first frame.
        AppKits::whenStarted(this, [this] { startLocation(); });
    }
}

// Null when there are fewer than three tabs or when something other than a SecondVC sits at
// position 2.
SecondVC* PageController::secondVC() const {
    const QList<platform::ViewController*> tabs = viewControllers();
    return tabs.size() > 2 ? qobject_cast<SecondVC*>(tabs.at(2)) : nullptr;
}

platform::ViewController* PageController::tabRoot(int index) const {
    const QList<platform::ViewController*> tabs = viewControllers();
    if (index < 0 || index >= tabs.size()) {
        return nullptr;
    }
    // For a stack this is the first screen, not the top one: with a product detail pushed on tab
    // 1, tabRoot(1) is still the product list's screen. Position 2 holds no stack and returns its
    // own controller; -1 or 5 gives null.
    if (auto* nav = qobject_cast<platform::NavigationController*>(tabs.at(index))) {
        const QList<platform::ViewController*> stack = nav->viewControllers();
        return stack.isEmpty() ? nullptr : stack.first();
    }
    return tabs.at(index);
}

platform::ViewController* PageController::homePage() const {
    platform::ViewController* root = tabRoot(0);
    return ui::HomeTab::of(root) ? root : nullptr;
}

ui::HomeTab* PageController::homeTab() const {
    return ui::HomeTab::of(tabRoot(0));
}

ui::HomeTab* PageController::shownHomeTab() const {
    const int index = core::Session::shared().selectedTabIndex;
    // value() yields null for an index outside the list, so a wrong session index ends here as "no
    // home page". The comparison is with the stack's root, so the home page still counts as shown
    // while another screen lies on top of it in the same stack.
    if (!qobject_cast<platform::NavigationController*>(viewControllers().value(index)) ||
        tabRoot(index) != homePage()) {
        return nullptr;
    }
    return homeTab();
}

// Asked before a tab is selected; the answer decides whether the switch happens. The session index
// is written only on the paths that return true, so it keeps naming the old tab when the login
// gate refuses.
bool PageController::shouldSelectViewController(platform::ViewController* controller) {
    m_nowPage = controller;
    auto& session = core::Session::shared();
    auto& defaults = platform::UserDefaults::standard();
    switch (controller->tabBarItem()->tag()) {
        case ProductTag:
            session.selectedTabIndex = 1;
            defaults.setObject(QStringLiteral("NO"), kIsHomePage);
            session.productOpenFrom.clear();
            return true;
        case HomeTag:
            session.selectedTabIndex = 0;
            return true;
        case CenterTag:
            session.selectedTabIndex = 2;
            defaults.setObject(QStringLiteral("NO"), kIsHomePage);
            return true;
        // Takes the message and "my" tabs, which both need a signed-in user. A tag not listed
        // above would also land here, pass the gate and be recorded as tab 3.
        default: {
            const bool isMy = controller->tabBarItem()->tag() == MyTag;
            defaults.setObject(QStringLiteral("NO"), kIsHomePage);
            if (!ui::LoginGate::require(this)) {
                return false;
            }
            session.selectedTabIndex = isMy ? 4 : 3;
            return true;
        }
    }
}

void PageController::centerOptionSelected(int index) {
    // The centre tab is selected before changPage runs, because changPage clears the product stack
    // only when it finds position 2 selected. Choosing the first option on tab 1 thus goes to tab
    // 2, pops the product stack, moves to tab 0 and calls addZhuan.
    setSelectedIndex(2);
    core::Session::shared().selectedTabIndex = 2;
    changPage(index == 0 ? QStringLiteral("我要转单") : QStringLiteral("我要报单"));
}

void PageController::changPage(const QString& title) {
    const bool declare = title == QStringLiteral("我要报单");
    const bool transfer = title == QStringLiteral("我要转单");
    const QString mark = core::Session::shared().currentPageMark;
    // Each title has a page mark that blocks it: "speed" for the declaration, "add" for the
    // transfer. In that case nothing moves, so a call from the centre button stays on tab 2. A
    // declaration while the mark is "add" still goes through.
    if ((!declare && !transfer) || (declare && mark == QLatin1String("speed")) ||
        (transfer && mark == QLatin1String("add"))) {
        return;
    }
    if (selectedIndex() == 2) {
        const QList<platform::ViewController*> tabs = viewControllers();
        if (auto* nav = qobject_cast<platform::NavigationController*>(tabs.value(1))) {
            nav->popToRootViewController(false);
        }
    }
    // The home tab is brought forward before the form is opened, and this holds even if there
    // turns out to be no home page: the switch stays and only a warning is logged.
    setSelectedIndex(0);
    core::Session::shared().selectedTabIndex = 0;
    ui::HomeTab* home = homeTab();
    if (!home) {
        qCWarning(lcPage) << "no home page to open" << title;
    } else if (declare) {
        home->openJS(0);
    } else {
        home->addZhuan();
    }
}

void PageController::openLogin() {
    ui::LoginGate::present(this);
}

void PageController::stop() {
    if (ui::HomeTab* home = shownHomeTab()) {
        home->stop();
    }
}

void PageController::start() {
    if (ui::HomeTab* home = shownHomeTab()) {
        home->start();
    }
}

void PageController::startLocation() {
    auto* manager = new kits::location::LocationManager(this);
    manager->setDelegate(this);
    // Of the place found, located uses only the city, the province and the city code, so a coarse
    // fix is enough.
    manager->setDesiredAccuracy(kHundredMetres);
    manager->setPausesLocationUpdatesAutomatically(false);
    manager->setAllowsBackgroundLocationUpdates(false);
    m_locationManager = manager;
    // The answer can arrive after this controller is gone; the guarded pointer is then null and
    // the answer is dropped.
    QPointer<PageController> self(this);
    m_completion = [self](const kits::location::Location& location,
                          const kits::location::ReGeocode& reGeocode,
                          const kits::location::LocationError& error) {
        if (self) {
            self->located(location, reGeocode, error);
        }
    };
    // Started last, because didUpdateLocation ignores updates until both m_locationManager and
    // m_completion are set.
    manager->startUpdatingLocation();
}

// The first update serves only as a sign that positioning works: its coordinates are dropped, the
// stream is stopped and a single request with address lookup follows.
void PageController::didUpdateLocation(kits::location::LocationManager* manager,
                                       const kits::location::Location& location) {
    Q_UNUSED(location);
    if (manager != m_locationManager || m_locationRequested || !m_completion) {
        return;
    }
    // Set before the stop and the request, so an update delivered in between cannot start a second
    // request. It is not reset, which limits a controller to one request.
    m_locationRequested = true;
    manager->stopUpdatingLocation();
    manager->requestLocationWithReGeocode(true, m_completion);
}

void PageController::didFailWithError(kits::location::LocationManager* manager,
                                      const kits::location::LocationError& error) {
    Q_UNUSED(manager);
    Q_UNUSED(error);
    m_alertType = kFailureAlert;
    // The alert keeps its own copy of the type, since located may overwrite m_alertType while the
    // alert is still up. A failure alert that went up as "1" still opens the city chooser after
    // the member has become "2".
    const QString type = m_alertType;
    platform::AlertView::showAlert(QStringLiteral("提示"),
                                   QStringLiteral("暂时无法获取您的位置，请手动设置."),
                                   {QStringLiteral("稍后"), QStringLiteral("设置")}, this,
                                   [this, type](int index) { alertButtonTapped(type, index); });
}

void PageController::located(const kits::location::Location& location,
                             const kits::location::ReGeocode& reGeocode,
                             const kits::location::LocationError& error) {
    // Errors other than a failed fix pass as long as the location is valid; if they leave the
    // address empty, the name and code checks below stop the run.
    if (!location.isValid ||
        (error.isError() && error.code == kits::location::LocationError_LocateFailed)) {
        return;
    }
    if (m_locationManager) {
        m_locationManager->setDesiredAccuracy(0);
        m_locationManager->setPausesLocationUpdatesAutomatically(false);
        // With the position in hand, later failures from the manager no longer reach
        // didFailWithError, so they raise no alert.
        m_locationManager->setDelegate(nullptr);
    }
    m_completion = nullptr;
    m_alertType = kSwitchAlert;

    // The province stands in for a missing city: an empty city with province "北京市" gives "北京市".
    // With both empty there is nothing to offer.
    const QString name = reGeocode.city.isEmpty() ? reGeocode.province : reGeocode.city;
    if (name.isEmpty()) {
        return;
    }
    // A city outside the application's table has no code the service knows: no request and
    // no offer to switch.
    const QString code = core::Global::getCityCodeForCityKey(reGeocode.cityCode);
    if (code.isEmpty()) {
        qCInfo(lcPage) << "located city is not in the city table";
        return;
    }
    auto& session = core::Session::shared();
    // Kept for switchToLocatedCity, which runs only if the user accepts. The session's located
    // city and the changeCity request follow at once, while its current city stays as it is until
    // then.
    m_cityCode = code;
    session.locatedCityCode = code;
    changeCity(code);
    m_cityName = name;
    session.locatedCityName = name;
    if (session.currentCityCode != code) {
        const QString type = m_alertType;
        // The two-argument arg() fills %1 and %2 in one pass, so both places show the name. No
        // alert appears when the located code equals the current one.
        platform::AlertView::showAlert(
            QStringLiteral("提示"),
            QStringLiteral("定位到您的城市是%1,是否切换到%2？").arg(name, name),
            {QStringLiteral("稍后"), QStringLiteral("切换")}, this,
            [this, type](int index) { alertButtonTapped(type, index); });
    }
}

void PageController::alertButtonTapped(const QString& alertType, int buttonIndex) {
    // Index 1 is the second button, "设置" or "切换". "稍后" and any other index leave everything
    // unchanged.
    if (buttonIndex != 1) {
        return;
    }
    if (alertType == kFailureAlert) {
        platform::ViewController* root = tabRoot(core::Session::shared().selectedTabIndex);
        platform::ViewController* chooser = ui::routes::cityChooser();
        // The chooser belongs to this method until it is presented. A refused presentation or a
        // missing root leaves it without an owner, so it is deleted here.
        if (root && chooser && !root->presentViewController(chooser, true)) {
            delete chooser;
        } else if (!root) {
            delete chooser;
        }
        return;
    }
    switchToLocatedCity();
}

// Relies on m_cityCode and m_cityName, which located fills before it shows the alert leading here.
// The choice is written to the session for the running application and to the session defaults,
// and the home page's city text is refreshed only while tab 0 is the shown one.
void PageController::switchToLocatedCity() {
    auto& session = core::Session::shared();
    session.currentCityCode = m_cityCode;
    session.currentCityName = m_cityName;
    session.isCitySwitched = true;
    core::SessionDefaults::setCityCode(m_cityCode);
    core::SessionDefaults::setCityName(m_cityName);
    if (session.selectedTabIndex == 0) {
        if (ui::HomeTab* home = homeTab()) {
            home->setloctionText();
        }
    }
}

void PageController::changeCity(const QString& cityCode) {
    core::CityChange::send(cityCode);
}

}  // namespace app
