/*
 * Shows the signed-in user's invitation code with buttons for sharing it and for opening the
 * missions page. viewDidLoad also replaces the share kit's WeChat settings with this screen's own,
 * including a link that carries the code. Those settings outlive any one screen, so the old ones
 * are saved first and put back when the screen leaves its navigation stack or is destroyed.
 * m_replacedWeChat keeps the saving and the restoring paired.
 */
#include "account/RecommendViewController.h"

#include <QPushButton>
#include <QUrl>

#include "core/AppConfig.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "kits/share/ShareKit.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/FocusMark.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/TableView.h"
#include "ui/Form.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace account {

const QString RecommendViewController::kShareText =
    QStringLiteral("号外！号外！！金融炸弹来袭！！！") + QString(38, QLatin1Char(' ')) +
    QStringLiteral(
        "Daxulo金融我们能让您迅速找到超低利率产品。Daxulo金融我们能帮您智能筛选靠谱"
        "客户交易。Daxulo金融我们能帮您的金融专业值热血飙升！");

const QStringList RecommendViewController::kTargets = {
    QStringLiteral("wxsession"), QStringLiteral("wxtimeline"), QStringLiteral("sina"),
    QStringLiteral("sms")};

RecommendViewController::RecommendViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("RecommendViewController"));
}

// Covers a screen destroyed without having disappeared. If viewDidDisappear has already restored
// the settings, this call does nothing.
RecommendViewController::~RecommendViewController() {
    restoreWeChat();
}

// Encoding keeps the code within its one query value: "a&b" becomes "a%26b" instead of starting a
// second parameter. The encoded bytes are plain ASCII, so fromLatin1 loses nothing. An empty code
// gives a link ending in "regcode=".
QString RecommendViewController::couponLink(const QString& regcode) {
    return core::AppConfig::shared().couponSiteURL() +
           QStringLiteral("/share/coofeecoupon?regcode=") +
           QString::fromLatin1(QUrl::toPercentEncoding(regcode));
}

void RecommendViewController::viewDidLoad() {
    const QSize screen = platform::Device::screenSize();
    const int w = screen.width();
    setGeometry(0, 0, w, screen.height());
    ui::form::fillBackground(this);

    auto* caption = new platform::PlainLabel(QStringLiteral("我的邀请码"), this);
    caption->setObjectName(QStringLiteral("codeCaption"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(0, 30, w, 24);

    codeBG = new QWidget(this);
    codeBG->setObjectName(QStringLiteral("codeBG"));
    codeBG->setAttribute(Qt::WA_StyledBackground);
    // The #codeBG selector keeps the border on the box; a bare rule would also reach the label
    // inside it.
    codeBG->setStyleSheet(QStringLiteral("#codeBG { background: white; border: 0.5px solid %1; }")
                              .arg(ui::theme::css(ui::theme::kBorder)));
    codeBG->setGeometry(w / 2 - 100, 64, 200, 50);
    code = new platform::PlainLabel(codeBG);
    code->setObjectName(QStringLiteral("code"));
    code->setAlignment(Qt::AlignCenter);
    code->setFont(ui::theme::plainFont(22));
    code->setGeometry(0, 0, 200, 50);
    // Read once and used for both the label and the link below, so the code on screen and the one
    // shared agree.
    const QString regcode =
        core::jsonText(core::Session::shared().userInfo.value(QStringLiteral("regcode")));
    code->setText(regcode);

    shareBtn = ui::form::button(this, QStringLiteral("shareBtn"), QStringLiteral("推荐给好友"),
                                ui::theme::kAccent, 25);
    shareBtn->setGeometry(20, 150, w - 40, 50);
    connect(shareBtn, &QPushButton::clicked, this, &RecommendViewController::share);
    moreBtn = new QPushButton(QStringLiteral("更多任务"), this);
    moreBtn->setObjectName(QStringLiteral("moreBtn"));
    moreBtn->setAccessibleName(QStringLiteral("更多任务"));
    // Repeats the style sheet's border-radius, half the button's height of 50, so change the two
    // together.
    moreBtn->setProperty(platform::FocusMark::kCornerRadius, 25);
    moreBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: white; border: 1px solid %1; "
                       "border-radius: 25px; color: %2; }")
            .arg(ui::theme::css(ui::theme::kLightGrey), ui::theme::css(ui::theme::kAccent)));
    moreBtn->setGeometry(20, 215, w - 40, 50);
    connect(moreBtn, &QPushButton::clicked, this, &RecommendViewController::more);

    recommendList = new platform::TableView(this);
    recommendList->setObjectName(QStringLiteral("recommendList"));
    recommendList->setGeometry(0, 285, w, screen.height() - 285 - 64);

    // The kit's WeChat settings are process-wide: keep the start-up ones to give back.
    kits::share::ShareKit& kit = kits::share::ShareKit::shared();
    // Without the flag, a second run would save this screen's own settings as the ones to give
    // back.
    if (!m_replacedWeChat) {
        m_savedAppId = kit.weChatAppId();
        m_savedAppSecret = kit.weChatAppSecret();
        m_savedUrl = kit.weChatUrl();
        m_replacedWeChat = true;
    }
    const core::AppConfig& config = core::AppConfig::shared();
    // Has to follow the saving above, since it overwrites the values read there.
    kit.setWeChat(config.recommendWechatAppId(), config.recommendWechatAppSecret(),
                  couponLink(regcode));
}

void RecommendViewController::restoreWeChat() {
    if (!m_replacedWeChat) {
        return;
    }
    // Cleared first, so a later call returns early and can't overwrite settings made since then.
    m_replacedWeChat = false;
    kits::share::ShareKit::shared().setWeChat(m_savedAppId, m_savedAppSecret, m_savedUrl);
}

// Paired with endLogPageView in viewWillDisappear under the same page name. The WeChat settings
// are not applied again here.
void RecommendViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QString::fromUtf8(kAnalyticsPage));
}

void RecommendViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QString::fromUtf8(kAnalyticsPage));
}

void RecommendViewController::viewDidDisappear(bool animated) {
    platform::ViewController::viewDidDisappear(animated);
    // Popped (not merely covered by the missions page): the start-up settings return now.
    platform::NavigationController* stack = navigationController();
    // viewWillAppear doesn't set this screen's settings again, so restoring them while the
    // missions page merely covers it would make a later share use the start-up ones.
    if (!stack || !stack->viewControllers().contains(this)) {
        restoreWeChat();
    }
}

// The link is not passed here: it is already in the kit, set by viewDidLoad, so sharing relies on
// those settings still being in place.
void RecommendViewController::share() {
    const QImage image = platform::imageNamed(QStringLiteral("qxgw_logo_about")).toImage();
    kits::share::ShareKit::shared().presentSnsIconSheetView(
        core::AppConfig::shared().analyticsAppKey(), kShareText, image, kTargets, this,
        [this](int responseCode) { didFinishGetUMSocialDataInViewController(responseCode); });
}

// Any result other than success, such as a cancelled share, ends without a message.
void RecommendViewController::didFinishGetUMSocialDataInViewController(int responseCode) {
    if (responseCode == kits::share::ShareKit::kSuccess) {
        ui::form::alert(QStringLiteral("分享成功。"), nullptr);
    }
}

void RecommendViewController::more() {
    platform::ViewController* missions = ui::routes::missions();
    // The route can yield no screen, in which case the tap does nothing.
    if (!missions) {
        return;
    }
    missions->setTitle(QStringLiteral("更多任务"));
    ui::ScreenPush::push(this, missions);
}

}  // namespace account
