/*
 * Builds a column of tappable rows above a sign-out button and sends each row's tap to one
 * handler, which tells the rows apart by comparing the tapped widget with the stored pointers. A
 * tap leads to a web page, a pushed screen, the hotline sheet or a clearing of the image cache.
 * Signing out takes two steps: an alert asks first, and its answer comes back through the delegate
 * call, which clears the account data, runs the logout hook and pops the screen. The rows and the
 * sheet exist only once viewDidLoad has run.
 */
#include "account/SettingViewController.h"

#include <QPointer>
#include <QPushButton>

#include "account/AboutUsViewController.h"
#include "account/HotlineSheet.h"
#include "account/RecommendViewController.h"
#include "account/SignInSession.h"
#include "core/AppConfig.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/ImageLoader.h"
#include "platform/NavigationController.h"
#include "platform/TapRecognizer.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/item.h"
#include "ui/web/WebModuleLoader.h"

namespace account {

namespace {

// Megabytes as single precision, like the size the row has always shown.
float megabytes(qint64 bytes) {
    // The conversion to float comes first, so the division keeps fractions: 1572864 bytes give
    // 1.5, where integer division would give 1.
    return float(bytes) / 1024.0f / 1024.0f;
}

// Takes megabytes, not bytes. 1.5 reads "1.50M", 0.5 reads "512.00K" and 0 reads "0.00K"; the unit
// is chosen before rounding, so one byte short of a megabyte reads "1024.00K".
QString sizeText(float m) {
    if (m >= 1.0f) {
        return QString::asprintf("%.2fM", double(m));
    }
    return QString::asprintf("%.2fK", double(m * 1024.0f));
}

}  // namespace

SettingViewController::SettingViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("SettingViewController"));
    setTitle(QStringLiteral("设置"));
}

SettingViewController::~SettingViewController() = default;

QString SettingViewController::cacheSizeText(qint64 bytes) {
    return sizeText(megabytes(bytes));
}

// The row is a child of this screen, which deletes it. The tap hands its widget to Actiondo, so
// the caller must keep the returned pointer in a member that Actiondo compares, or the tap does
// nothing.
ui::item* SettingViewController::addRow(const QString& name, const QString& title, int y) {
    auto* row = new ui::item(title, true, this);
    row->setObjectName(name);
    row->setAccessibleName(title);
    row->setGeometry(0, y, platform::Device::screenSize().width(), ui::item::kHeight);
    connect(platform::TapRecognizer::attachControl(row), &platform::TapRecognizer::tapped, this,
            &SettingViewController::Actiondo);
    return row;
}

void SettingViewController::viewDidLoad() {
    const QSize screen = platform::Device::screenSize();
    setGeometry(0, 0, screen.width(), screen.height());
    ui::form::fillBackground(this);

    // One row and a one-pixel gap. Each "y += step" below both places its row and moves y on, so
    // the order of these statements is the order on screen: 15, 15 + step, 15 + 2 * step and so
    // on.
    const int step = ui::item::kHeight + 1;
    int y = 15;
    tiaokuanItem = addRow(QStringLiteral("tiaokuanItem"), QStringLiteral("法律条款"), y);
    helpItem = addRow(QStringLiteral("helpItem"), QStringLiteral("使用帮助"), y += step);
    clearCache = addRow(QStringLiteral("clearCache"), QStringLiteral("清除缓存"), y += step);
    aboutItem = addRow(QStringLiteral("aboutItem"), QStringLiteral("关于Daxulo"), y += step);
    // The extra 15 opens a gap before the second group and carries over to the rows after it and
    // to the button, which ends up at 60 + 7 * step.
    hotlineItem = addRow(QStringLiteral("hotlineItem"), QStringLiteral("客服热线"), y += step + 15);
    introItem = addRow(QStringLiteral("introItem"), QStringLiteral("功能介绍"), y += step);
    recommendItem =
        addRow(QStringLiteral("recommendItem"), QStringLiteral("推荐给好友"), y += step);

    const core::AppConfig& config = core::AppConfig::shared();
    hotlineItem->setRightTile(config.hotlineDisplay());
    // The size is read once here and again after a clearing; showing the screen again does not
    // refresh it.
    clearCache->setRightTile(cacheSizeText(platform::ImageLoader::instance()->cacheSize()));

    loginOutButton = ui::form::button(this, QStringLiteral("loginOut"), QStringLiteral("退出登录"),
                                      ui::theme::kAccent, 25);
    loginOutButton->setGeometry(20, y + step + 30, screen.width() - 40, 50);
    connect(loginOutButton, &QPushButton::clicked, this, &SettingViewController::loginOut);

    show = new HotlineSheet(this);
    show->setNumber(config.hotlineDisplay(), config.hotlineDigits());
}

void SettingViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QString::fromUtf8(kAnalyticsPage));
}

void SettingViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QString::fromUtf8(kAnalyticsPage));
}

// The page arrives through a callback and may be null, in which case nothing is pushed and the
// settings stay in front.
void SettingViewController::pushWebPage(const QString& title) {
    ui::WebModuleLoader::openWebViewController(
        this, title, {}, {}, [this](platform::ViewController* page) {
            if (page) {
                ui::ScreenPush::push(this, page,
                                     ui::ScreenPush::backTitled(QStringLiteral("返回")));
            }
        });
}

void SettingViewController::Actiondo(QWidget* row) {
    auto& analytics = kits::analytics::Analytics::shared();
    core::Session& session = core::Session::shared();
    if (row == tiaokuanItem) {
        // The mode lives in the shared session, not in the call, so it has to be set before the
        // page is opened.
        session.webPageMode = QStringLiteral("home");
        pushWebPage(QStringLiteral("法律条款"));
    } else if (row == helpItem) {
        session.webPageMode = QStringLiteral("home");
        analytics.event(QStringLiteral("help_home"));
        pushWebPage(QStringLiteral("使用帮助"));
    } else if (row == clearCache) {
        clearTmpPics();
    } else if (row == aboutItem) {
        analytics.event(QStringLiteral("me_about"));
        pushWebPage(QStringLiteral("关于Daxulo"));
    } else if (row == hotlineItem) {
        showMask(true);
    } else if (row == introItem) {
        // This row, not "关于Daxulo", opens AboutUsViewController; the about row above shows a web
        // page.
        auto* about = new AboutUsViewController;
        about->setTitle(QStringLiteral("功能介绍"));
        ui::ScreenPush::push(this, about, ui::ScreenPush::backTitled(QStringLiteral("返回")));
    } else if (row == recommendItem) {
        auto* recommend = new RecommendViewController;
        recommend->setTitle(QStringLiteral("推荐给好友"));
        ui::ScreenPush::push(this, recommend, ui::ScreenPush::backTitled(QStringLiteral("返回")));
    }
}

void SettingViewController::clearTmpPics() {
    platform::ImageLoader* loader = platform::ImageLoader::instance();
    // Measured before the clearing because the message reports what was freed: 3145728 bytes give
    // "3.00M".
    const float before = megabytes(loader->cacheSize());
    if (before <= 0.0f) {
        ui::form::alert(QStringLiteral("你的Daxulo已经清理干净了。"), this);
        return;
    }
    loader->clearCache();
    // The size is asked for again instead of being taken as zero, so the row shows whatever the
    // loader still reports.
    clearCache->setRightTile(cacheSizeText(loader->cacheSize()));
    ui::form::alert(QStringLiteral("成功清除缓存(%1)").arg(sizeText(before)), this);
}

// "show" is the sheet held by this class, not a call that displays the screen.
void SettingViewController::showMask(bool open) {
    show->showMask(open);
}

void SettingViewController::colose() {
    show->colose();
}

void SettingViewController::callphone() {
    show->callphone();
}

// Changes nothing in the session yet. The pointer is kept so that clickedButtonAtIndex can
// recognise the answer to this question.
void SettingViewController::loginOut() {
    m_signOutAlert =
        new platform::AlertView(QStringLiteral("提示"), QStringLiteral("您是否真的要退出客户端？"),
                                this, QStringLiteral("取消"), {QStringLiteral("确定")});
    m_signOutAlert->show();
}

void SettingViewController::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) {
    // Only the sign-out question has a second button.
    if (alertView == m_signOutAlert) {
        // Either answer ends the question, and the pointer is dropped before signOut, which may
        // take this screen down.
        m_signOutAlert = nullptr;
        if (buttonIndex == 1) {
            signOut();
        }
    }
}

// Clears the stored account first, then the copies in memory, and only then calls logout, so the
// hook runs with the user's id, token and profile already gone.
void SettingViewController::signOut() {
    kits::analytics::Analytics::shared().event(QStringLiteral("user_logout"));
    core::SessionDefaults::setAppUserId(QStringLiteral(""));
    core::SessionDefaults::setAppUserToken(QStringLiteral(""));
    core::SessionDefaults::clearUserInfo();
    core::SessionDefaults::setLogin(false);
    core::Session& session = core::Session::shared();
    session.profileInfo = QJsonObject();
    session.userInfo = QJsonObject();
    // The hook may replace the whole scene and delete this screen, so members are touched after
    // logout only if the guarded pointer is still set.
    QPointer<SettingViewController> self(this);
    logout();
    if (self && self->navigationController()) {
        self->navigationController()->popViewController(false);
    }
}

}  // namespace account
