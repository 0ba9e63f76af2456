/*
 * Runs the home page from its first load through each return to it. loadData() is the full path:
 * it fetches the page's JSON, keeps it in members, calls initUI() and drops the waiting page.
 * refreshCounters() asks the same address but only rewrites labels that already stand. On each
 * appearance the city title is set, which loads the page again, and the profile, counters and
 * version are asked for. The sign-in state and the stored city flag are compared with those the
 * page last used, and a difference loads or rebuilds it.
 */
#include "home/HomeViewController.h"

#include <QJsonValue>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "core/CityChange.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "core/ProfileMerge.h"
#include "core/Session.h"
#include "home/HomeTicker.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/Carousel.h"
#include "platform/Device.h"
#include "platform/FocusMark.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "platform/TabBarController.h"
#include "platform/TapRecognizer.h"
#include "platform/Timer.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "ui/GuideOverlay.h"
#include "ui/MessageBadge.h"
#include "ui/Theme.h"

namespace home {

namespace {

const QString kHomePageName = QStringLiteral("HomeView");
const QString kHomeGuideKey = QStringLiteral("home");
const QString kIsHomePageKey = QStringLiteral("isHomePage");

QString homeText(const QJsonObject& object, const char* key) {
    return core::jsonText(object.value(QLatin1String(key)));
}

}  // namespace

HomeViewController::HomeViewController(QWidget* parent) : ViewController(parent) {
    setObjectName(QStringLiteral("HomeViewController"));
    setTitle(QStringLiteral("首页"));
}

HomeViewController::~HomeViewController() {
    // The overlays live on the window, not under the page.
    removeMask();
    closeLeadPage();
}

// Creates the lasting parts: scroll area, waiting page, city button and guide. The first request
// goes out before the city button exists, so code that may run early must allow for a null
// locationbutton, as applyCityTitle() does.
void HomeViewController::viewDidLoad() {
    m_productHot = QJsonArray();
    setNun();
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(platform::imageNamed(QStringLiteral("logo")));
    logo->setAlignment(Qt::AlignCenter);
    logo->setFixedSize(44, 44);
    navigationItem()->setTitleView(logo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollView = new QScrollArea(this);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setWidgetResizable(false);
    // Only this scroll area: the product strip's inside it stays white.
    scrollView->setStyleSheet(QStringLiteral("QScrollArea#scrollView { background: %1; }")
                                  .arg(ui::theme::css(ui::theme::kBackground)));
    layout->addWidget(scrollView);

    // Until the first page data arrives: a white page with the waiting line and, after a
    // failure, "重试".
    loading = new QWidget(this);
    loading->setObjectName(QStringLiteral("loading"));
    loading->setAutoFillBackground(true);
    QPalette white = loading->palette();
    white.setColor(QPalette::Window, Qt::white);
    loading->setPalette(white);
    auto* wait = new platform::PlainLabel(loading);
    wait->setObjectName(QStringLiteral("loadingText"));
    wait->setText(QStringLiteral("正在努力的搬运数据中，请稍候..."));
    wait->setFont(ui::theme::font(14));
    wait->setTextColor(QColor(ui::theme::kSystemLightGrey));
    wait->setAlignment(Qt::AlignCenter);
    reLoad = new QPushButton(QStringLiteral("重试"), loading);
    reLoad->setObjectName(QStringLiteral("reLoad"));
    reLoad->setAccessibleName(QStringLiteral("重试"));
    reLoad->setFont(ui::theme::font(13));
    reLoad->setFixedSize(50, 50);
    reLoad->setProperty(platform::FocusMark::kCornerRadius, 25);
    reLoad->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1;"
                                         " border-radius: 25px; background: white; }")
                              .arg(ui::theme::css(ui::theme::kAccent)));
    reLoad->hide();
    connect(reLoad, &QPushButton::clicked, this, &HomeViewController::loadData);

    m_isafterLoad = false;
    // The sign-in state the page was last loaded for. Set here, it keeps the first
    // viewWillAppear() from taking the present state for a change.
    isShow = core::Session::shared().isLogin;
    loading->setGeometry(rect());
    loading->raise();
    loading->show();
    loadData();

    // The city button, above the content.
    locationbutton = new QPushButton(this);
    locationbutton->setObjectName(QStringLiteral("locationbutton"));
    locationbutton->setAccessibleName(QStringLiteral("选择城市"));
    locationbutton->setAccessibleDescription(QStringLiteral("选择城市"));
    locationbutton->setIcon(QIcon(platform::imageNamed(QStringLiteral("qx_2icon_location"))));
    locationbutton->setFont(ui::theme::systemFont(15));
    locationbutton->setGeometry(15, 12, 100, 44);
    connect(locationbutton, &QPushButton::clicked, this, &HomeViewController::openLoca);
    // Also above the waiting page raised earlier, so a city can be chosen while the data is still
    // on its way.
    locationbutton->raise();
    // The button sits on the banner, so it scrolls away with it rather than covering the
    // counters and tools below.
    connect(scrollView->verticalScrollBar(), &QScrollBar::valueChanged, locationbutton,
            [this](int offset) {
                // At offset 20 the button stands at -8 and still shows 36 of its 44 points; from
                // offset 56 on nothing is left and it is hidden.
                locationbutton->move(15, 12 - offset);
                locationbutton->setVisible(12 - offset + locationbutton->height() > 0);
            });
    if (m_carousel) {
        m_carousel->addOverlay(locationbutton);
    }
    isSuccessSetBtn = true;
    applyCityTitle();

    m_guide = new ui::GuideOverlay(QStringLiteral("qx_2yyyy01"), platform::OverlayKind::Mask,
                                   kGuideMs, this);

    // The city's answer may come after the page was built (the start, a failed change asked
    // again): the valuation strip follows it.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, core::CityChange::kStoredNotification, [this](const platform::Notification&) {
            // Rebuilds from the stored data, without a new request, and only if the strip would
            // appear or go. Before the first answer there is nothing to correct: loadData() calls
            // initUI() then.
            if (m_content && m_isafterLoad && showsAssessment() != m_builtAssess) {
                initUI();
            }
        });
}

// Compared as text: "2" alone shows the strip.
bool HomeViewController::showsAssessment() {
    return platform::UserDefaults::standard().stringForKey(QStringLiteral("isassesscity")) == "2";
}

void HomeViewController::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    if (loading) {
        // The waiting page is in no layout, so it is placed by hand. At height 600 the text fills
        // 240 to 264 and the button starts at 280.
        loading->setGeometry(rect());
        if (auto* wait = loading->findChild<QWidget*>(QStringLiteral("loadingText"))) {
            wait->setGeometry(0, height() / 2 - 60, width(), 24);
        }
        reLoad->move((width() - reLoad->width()) / 2, height() / 2 - 20);
    }
}

// Runs at the start, for the retry button, with each city title and after a sign-in, so several
// requests can be under way at once. Each answer replaces the stored data as a whole, and the last
// to arrive stands.
void HomeViewController::loadData() {
    if (reLoad) {
        reLoad->hide();
    }
    if (m_ticker) {
        m_ticker->pause();
    }
    core::Global::getData(
        QStringLiteral("/index2/index"), {}, this,
        [this](const QJsonValue& data) {
            const QJsonObject reply = data.toObject();
            imageArray.clear();
            // imageArray and imageInfoArray run in step: entry i of both is the same banner, so
            // they are cleared and filled together.
            imageInfoArray = QJsonArray();
            const QJsonValue focus = reply.value(QStringLiteral("focus"));
            for (const QJsonValue& value : focus.toArray()) {
                const QJsonObject item = value.toObject();
                imageArray.append(homeText(item, "img"));
                imageInfoArray.append(
                    QJsonObject{{QStringLiteral("url"), homeText(item, "url")},
                                {QStringLiteral("type"), homeText(item, "type")},
                                {QStringLiteral("title"), homeText(item, "title")}});
            }
            m_isafterLoad = true;
            scrollText = reply.value(QStringLiteral("scroll")).toArray();
            // initUI() takes no arguments, so what it needs from the reply must be in the members
            // before the call.
            storeReply(reply);
            initUI();
            if (loading) {
                // Takes its child reLoad along. From then on a failed load leaves the built page
                // as it is, with no retry button.
                delete loading.data();
            }
            // The service answers again: a city change it missed is asked once more.
            core::CityChange::sendAgainIfFailed();
        },
        [this](const QString&) {
            if (reLoad && loading) {
                reLoad->show();
            }
        });
}

// Shared by loadData() and refreshCounters(), so both fill the same members. A "recommend" that is
// missing or no array becomes an empty list.
void HomeViewController::storeReply(const QJsonObject& data) {
    totalMoney = homeText(data, "money");
    _productCount = homeText(data, "productcount");
    _jcount = homeText(data, "jcount");
    m_productHot = data.value(QStringLiteral("recommend")).toArray();
}

void HomeViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    if (platform::NavigationController* nav = navigationController()) {
        // The flag is read before it is set below, so this call sees what an earlier appearance
        // left.
        nav->setNavigationBarHidden(true, defaults.stringForKey(kIsHomePageKey) == "YES");
    }
    defaults.setObject(QStringLiteral("YES"), kIsHomePageKey);
    if (!defaults.contains(kHomeGuideKey)) {
        // Stored before the guide is shown, so it does not come again while the defaults keep the
        // key.
        defaults.setObject(kHomeGuideKey, kHomeGuideKey);
        leadPage();
    }
    loadUserInfo();
    kits::analytics::Analytics::shared().beginLogPageView(kHomePageName);
    if (isSuccessSetBtn) {
        // Also loads the page again, which pauses the ticker; the start() below must come after
        // it, or the lines would stand still.
        applyCityTitle();
    }
    if (m_ticker) {
        m_ticker->start();
    }
    const bool isLogin = core::Session::shared().isLogin;
    if (isLogin != isShow) {
        isShow = isLogin;
        // After a sign-in the data is asked for anew. After a sign-out the stored data will do and
        // the page is only rebuilt, unless no answer has come yet.
        if (isLogin || !m_isafterLoad) {
            loadData();
        } else {
            initUI();
        }
    }
}

void HomeViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // A negative value means that nothing waits to be restored. The exchange uses the position up,
    // so it is put back once for each time the page left.
    if (m_scrollToKeep >= 0) {
        // A build during the way back saw the page taller, without its tab bar.
        scrollView->verticalScrollBar()->setValue(std::exchange(m_scrollToKeep, -1));
    }
    if (m_carousel && m_carousel->pageCount() > 1) {
        m_carousel->setAutoScrollInterval(platform::Carousel::DefaultIntervalMs);
        m_carousel->resume();
    }
    refreshCounters();
    checkVersion();
}

void HomeViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    m_scrollToKeep = scrollView->verticalScrollBar()->value();
    if (m_ticker) {
        m_ticker->pause();
    }
    kits::analytics::Analytics::shared().endLogPageView(kHomePageName);
    if (platform::NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, true);
    }
}

void HomeViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    if (m_carousel) {
        m_carousel->pause();
    }
}

// Writes into the standing labels instead of rebuilding, so the scroll position, banners and
// ticker are not disturbed. A missing label, or a widget of that tag that is no QLabel, gives a
// null cast and is skipped. On failure the old numbers stay.
void HomeViewController::refreshCounters() {
    core::Global::getData(
        QStringLiteral("/index2/index"), {}, this,
        [this](const QJsonValue& data) {
            storeReply(data.toObject());
            // The cards stay as built; a card reads the stored list by position when tapped.
            if (auto* money = qobject_cast<QLabel*>(viewWithTag(kMoneyTag))) {
                money->setText(core::Global::countNumAndChangeformat(totalMoney));
            }
            if (auto* count = qobject_cast<QLabel*>(viewWithTag(kProductCountTag))) {
                count->setText(QStringLiteral("已有%1款产品").arg(_productCount));
            }
            if (auto* jcount = qobject_cast<QLabel*>(viewWithTag(kJcountTag))) {
                jcount->setText(QStringLiteral("%1款转单等你").arg(_jcount));
            }
        },
        [](const QString&) {});
}

void HomeViewController::checkVersion() {
    core::Global::getData(
        QStringLiteral("/app/checkversion"), {}, this,
        [this](const QJsonValue& data) {
            const QJsonObject reply = data.toObject();
            // QJsonValue compares the type too: the text "1" matches, the number 1 does not.
            if (reply.value(QStringLiteral("versionstatus")) != QJsonValue(QStringLiteral("1"))) {
                return;
            }
            // Kept in a member because the alert's button reads the address only when tapped; a
            // later answer can replace it meanwhile.
            downLoadData = reply;
            showUpdateAlert();
        },
        [](const QString&) {});
}

// A tap opens the address and puts the alert up again, so it cannot be dismissed for good.
void HomeViewController::showUpdateAlert() {
    if (m_updateAlert) {
        return;  // one update alert, however many appearances asked
    }
    m_updateAlert = platform::AlertView::showAlert(
        QStringLiteral("提示"), QStringLiteral("有新版本，请更新至新版本。"),
        {QStringLiteral("更新")}, this, [this](int) {
            // Only an https address leaves the application (the URL opener refuses the rest).
            platform::UrlOpener::open(QUrl(homeText(downLoadData, "lastdownurl")));
            // Cleared first, or the guard at the top would end the next call without an alert.
            m_updateAlert = nullptr;
            showUpdateAlert();
        });
}

// The id is captured by value, so the answer is checked against the user it was asked for. A
// "userinfo" that is no object is dropped and the stored profile stays.
void HomeViewController::loadUserInfo() {
    const QString userId = core::Session::shared().userId();
    if (userId.isEmpty()) {
        return;
    }
    core::Global::getData(
        QStringLiteral("/user2/profile"), {{QStringLiteral("userid"), userId}}, this,
        [userId](const QJsonValue& data) {
            const core::Session& session = core::Session::shared();
            if (!session.isLogin || session.userId() != userId) {
                return;  // signed out, or another user signed in, meanwhile
            }
            const QJsonValue info = data.toObject().value(QStringLiteral("userinfo"));
            if (info.isObject()) {
                core::mergeProfile(info.toObject());
            }
        },
        [](const QString&) {});
}

void HomeViewController::setNun() {
    ui::messagebadge::update(tabBarController());
}

QString HomeViewController::cityTitle(const QString& cityName) {
    if (cityName.isEmpty()) {
        return QStringLiteral("请选择");
    }
    // "呼和浩特市" becomes "呼和浩"; names of up to three characters stay whole.
    return cityName.left(3);
}

QString HomeViewController::cityButtonTitle() const {
    return locationbutton ? locationbutton->text() : QString();
}

// Does more than set a title: with a known city it logs an analytics event, and in any case it
// loads the page, so it is no cheap way to redraw the button.
void HomeViewController::applyCityTitle() {
    if (!locationbutton) {
        return;
    }
    const QString name = core::Session::shared().currentCityName;
    if (!name.isEmpty()) {
        kits::analytics::Analytics::shared().event(QStringLiteral("home_banner_click"), name);
    }
    locationbutton->setText(cityTitle(name));
    // After setText(), since the ground's width is measured from the button's text.
    styleCityButton();
    // Read as the city it shows (whole, where the title is cut); what it does is its
    // description.
    locationbutton->setAccessibleName(name.isEmpty() ? locationbutton->text() : name);
    loadData();
}

// The white title stands on a dim rounded ground as wide as the icon and the title: readable
// over any banner, a light picture, one still loading, or none (a city without banners leaves
// the page's light grey there).
void HomeViewController::styleCityButton() {
    constexpr int kPadding = 8;
    const int content = locationbutton->iconSize().width() + 4 +
                        locationbutton->fontMetrics().horizontalAdvance(locationbutton->text()) +
                        2 * kPadding;
    // With a 16-point icon and a 45-point title the content is 16 + 4 + 45 + 16 = 81, which leaves
    // a margin of 19 in the 100-point button. Wider content gets 0, not a negative margin.
    const int rightMargin = qMax(0, locationbutton->width() - content);
    // The margins of 8 above and below leave 28 of the 44 points, and the radius of 14 is half of
    // that, so the ends are round. They shrink only the painted ground; the whole button still
    // takes taps.
    locationbutton->setStyleSheet(
        QStringLiteral("QPushButton { color: white; text-align: left; border: none;"
                       " background: %1; border-radius: 14px; margin: 8px %2px 8px 0px;"
                       " padding: 0px %3px; }")
            .arg(ui::theme::css(ui::theme::kBlack, 0.45))
            .arg(rightMargin)
            .arg(kPadding));
}

void HomeViewController::setloctionText() {
    Q_EMIT requested(Request::SetLocationText);
    applyCityTitle();
}

void HomeViewController::stop() {
    Q_EMIT requested(Request::Stop);
    // Remembered for the time without a ticker, when isTickerRunning() answers with it.
    m_tickerRunning = false;
    if (m_ticker) {
        m_ticker->stop();
    }
}

void HomeViewController::start() {
    Q_EMIT requested(Request::Start);
    m_tickerRunning = true;
    if (m_ticker) {
        m_ticker->start();
    }
}

HomeTicker* HomeViewController::ticker() const {
    return m_ticker;
}

bool HomeViewController::isTickerRunning() const {
    // An existing ticker is asked itself, since the appearance methods pause and start it without
    // touching m_tickerRunning.
    return m_ticker ? m_ticker->isRunning() : m_tickerRunning;
}

void HomeViewController::leadPage() {
    if (m_guide) {
        m_guide->show();
    }
}

void HomeViewController::closeLeadPage() {
    // No guide exists before viewDidLoad() makes it, and the destructor comes through here too.
    if (m_guide) {
        m_guide->close();
    }
}

void HomeViewController::removeAction() {
    closeLeadPage();
}

}  // namespace home
