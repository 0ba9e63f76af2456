#include "account/LoginViewController.h"

#include <QMouseEvent>
#include <QPushButton>

#include "account/AccountForm.h"
#include "account/CodeCountdown.h"
#include "account/SignInSession.h"
#include "account/WeChatInfoViewController.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "kits/share/WeChatAuth.h"
#include "platform/AlertView.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"

namespace account {

using kits::share::WeChatAuth;

namespace {
const QString kSourceWeChat = QStringLiteral("tencent_weixin");
constexpr int kNoWeChatAccount = -10000;
}  // namespace

LoginViewController::LoginViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("LoginViewController"));
    setTitle(QStringLiteral("登录"));
}

LoginViewController::~LoginViewController() = default;

void LoginViewController::viewDidLoad() {
    form::fillBackground(this);

    const int w = platform::Device::screenSize().width();
    const double u = w - 50;
    topView = new platform::KeyboardAccessoryBar(this);
    topView->setObjectName(QStringLiteral("topView"));
    connect(topView, &platform::KeyboardAccessoryBar::donePressed, this,
            &LoginViewController::resignKeyboard);

    tips = new platform::PlainLabel(this);
    tips->setObjectName(QStringLiteral("tips"));
    tips->setText(QStringLiteral("请输入手机号码，获取验证码登录"));
    tips->setGeometry(20, 14, w - 40, 20);

    phoneNum =
        form::field(this, QStringLiteral("phoneNum"), QStringLiteral("请输入手机号"), 11, topView);
    phoneNum->setKeyboardType(platform::TextField::KeyboardType::Phone);
    phoneNum->setGeometry(20, 44, w - 40, 50);
    form::setLeftIcon(phoneNum, platform::imageNamed(QStringLiteral("qx_ui_login_icon_phone")));

    codeNum =
        form::field(this, QStringLiteral("codeNum"), QStringLiteral("请输入验证码"), 6, topView);
    codeNum->setKeyboardType(platform::TextField::KeyboardType::Number);
    codeNum->setGeometry(20, 104, int(0.65 * u - 10), 50);
    form::setLeftIcon(codeNum, platform::imageNamed(QStringLiteral("qx_ui_login_icon_pwd")));

    const int codeWidth = int(0.35 * u + 10);
    getCodeBtn =
        form::button(this, QStringLiteral("getCodeBtn"), QStringLiteral("获取验证码"), 0xC79566, 5);
    getCodeBtn->setGeometry(w - 20 - codeWidth, 105, codeWidth, 50);

    nextBtn =
        form::button(this, QStringLiteral("nextBtn"), QStringLiteral("登录"), form::kAccent, 25);
    nextBtn->setGeometry(20, 180, w - 40, 50);

    weChatLogin =
        form::button(this, QStringLiteral("weChatLogin"), QStringLiteral("微信登录"), 0x1AAD19, 25);
    weChatLogin->setGeometry(20, 250, w - 40, 50);

    lawButton = new QPushButton(QStringLiteral("登录即表示同意《法律条款》"), this);
    lawButton->setObjectName(QStringLiteral("lawButton"));
    lawButton->setAccessibleName(lawButton->text());
    lawButton->setFlat(true);
    lawButton->setGeometry(20, 320, w - 40, 30);

    connect(getCodeBtn, &QPushButton::clicked, this, &LoginViewController::getCode);
    connect(nextBtn, &QPushButton::clicked, this, &LoginViewController::next);
    connect(weChatLogin, &QPushButton::clicked, this, &LoginViewController::wechatLog);
    connect(lawButton, &QPushButton::clicked, this, &LoginViewController::jumpLaw);

    auto* close = new platform::BarButtonItem(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &platform::BarButtonItem::triggered, this, &LoginViewController::backPage);
    navigationItem()->setLeftBarButtonItem(close);

    m_countdown = new CodeCountdown(getCodeBtn, this);
    connect(m_countdown, &CodeCountdown::finished, this, &LoginViewController::countdownFinished);
}

// The sign-in flow has a white bar with black titles, whatever bar the application shows.
void LoginViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    if (platform::NavigationController* nav = navigationController()) {
        nav->navigationBar()->setBarTintColor(Qt::white);
        nav->navigationBar()->setTitleColor(Qt::black);
    }
}

void LoginViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    if (m_needRefresh) {
        platform::NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("NEEDREFRESHVIEW"));
    }
}

void LoginViewController::mousePressEvent(QMouseEvent* event) {
    form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

void LoginViewController::resignKeyboard() {
    form::endEditing(this);
}

void LoginViewController::getCode() {
    form::endEditing(this);
    if (!form::checkMobile(phoneNum->text(), this)) {
        return;
    }
    loading.beginLoading();
    const int before = m_clickNum++;
    if (before == 0) {
        m_yanzhengType = QStringLiteral("sms");
        requestCode(m_yanzhengType, true);
        return;
    }
    loading.endLoading();
    m_alertType = QStringLiteral("noCode");
    form::deliveryChoice(this, kChoiceAlertTag);
}

// Only the delivery choice acts; every other alert of the screen only informs.
void LoginViewController::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) {
    if (!alertView || alertView->tag() != kChoiceAlertTag) {
        return;
    }
    m_yanzhengType = form::deliveryType(buttonIndex);
    requestCode(m_yanzhengType, false);
}

void LoginViewController::requestCode(const QString& type, bool firstRequest) {
    core::Global::getData(
        QStringLiteral("/sms2/login"),
        {{QStringLiteral("mobile"), phoneNum->text()}, {QStringLiteral("type"), type}}, this,
        [this](const QJsonValue& data) { codeReply(data.toObject()); },
        [this, firstRequest](const QString& message) {
            if (firstRequest) {
                form::alert(message, this);
                loading.endLoading();
            }
        });
}

void LoginViewController::codeReply(const QJsonObject& data) {
    tips->setText(
        QStringLiteral("已经向(%1)发送验证码，请输入").arg(form::maskedMobile(phoneNum->text())));
    m_countdown->holdButton();
    if (core::jsonText(data.value(QStringLiteral("isregister"))) == QLatin1String("2")) {
        m_nextType = QStringLiteral("login");
    } else {
        m_nextType = QStringLiteral("regedit");
        form::setTitle(nextBtn, QStringLiteral("下一步"));
    }
    m_code = core::jsonText(data.value(QStringLiteral("hash")));
    m_isGetCode = true;
    startTime();
    loading.endLoading();
}

void LoginViewController::startTime() {
    m_countdown->start();
}

// The code just received can no longer be used: a new one must be asked for.
void LoginViewController::countdownFinished() {
    m_isGetCode = false;
}

void LoginViewController::next() {
    form::endEditing(this);
    if (m_signingIn && form::isWaiting(loading)) {
        return;
    }
    const QString phone = phoneNum->text();
    const QString typed = codeNum->text();
    if (!m_isGetCode) {
        form::alert(QStringLiteral("请先获取短信验证码。"), this);
        return;
    }
    if (!form::checkMobile(phone, this)) {
        return;
    }
    if (!form::checkCode(typed, m_code, this)) {
        return;
    }
    if (m_nextType != QLatin1String("login")) {
        auto* info = new WeChatInfoViewController;
        info->setTitle(QStringLiteral("完善资料"));
        info->setWeChatLogin(false);
        info->setPhoneNumberStr(phone);
        info->setCodeNumberStr(typed);
        if (platform::NavigationController* nav = navigationController()) {
            nav->pushViewController(info, true);
        } else {
            delete info;
        }
        return;
    }
    m_signingIn = true;
    loading.beginLoading();
    core::Global::getData(
        QStringLiteral("/user2/login"),
        {{QStringLiteral("mobile"), phone}, {QStringLiteral("smscode"), typed}}, this,
        [this](const QJsonValue& data) {
            endSignInLoading();
            if (!saveSignInSession(data, ProfileStep::Set)) {
                form::alert(core::kNetworkErrorText, this);  // a reply no one can sign in with
                return;
            }
            backPage();
        },
        [this](const QString& message) {
            form::alert(message, this);
            endSignInLoading();
        });
}

void LoginViewController::endSignInLoading() {
    m_signingIn = false;
    loading.endLoading();
}

void LoginViewController::wechatLog() {
    if (m_signingIn && form::isWaiting(loading)) {
        return;
    }
    WeChatAuth::login(WeChatAuth::kPlatformSession, this, [this](int responseCode) {
        if (responseCode != WeChatAuth::kResponseSuccess) {
            return;  // the kit's own failure shows nothing
        }
        const kits::share::WeChatAccount account =
            WeChatAuth::accountFor(WeChatAuth::kPlatformSession);
        m_thridPlatfromInfo = QJsonObject();
        if (!account.userName.isEmpty()) {
            m_thridPlatfromInfo.insert(QStringLiteral("nickname"), account.userName);
        }
        if (!account.iconURL.isEmpty()) {
            m_thridPlatfromInfo.insert(QStringLiteral("avatar"), account.iconURL);
        }
        getWeChatInformationWithSource(QString(), account.openId, account.accessToken);
    });
}

void LoginViewController::getWeChatInformationWithSource(const QString& source,
                                                         const QString& openId,
                                                         const QString& accessToken) {
    Q_UNUSED(source);
    if (m_signingIn && form::isWaiting(loading)) {
        return;
    }
    m_signingIn = true;
    loading.beginLoading();
    core::Global::getHttpRequest(
        QStringLiteral("/open/login"),
        {{QStringLiteral("source"), kSourceWeChat},
         {QStringLiteral("openid"), openId},
         {QStringLiteral("access_token"), accessToken}},
        this,
        [this](const QJsonValue& value) {
            endSignInLoading();
            const QJsonObject reply = value.toObject();
            if (form::replyCodeIs(reply, kNoWeChatAccount)) {
                const QJsonObject open = reply.value(QStringLiteral("data"))
                                             .toObject()
                                             .value(QStringLiteral("opendata"))
                                             .toObject();
                for (const QString& key : {QStringLiteral("openid"), QStringLiteral("gender"),
                                           QStringLiteral("access_token")}) {
                    const QJsonValue v = open.value(key);
                    if (!v.isUndefined() && !v.isNull()) {
                        m_thridPlatfromInfo.insert(key, core::jsonText(v));
                    }
                }
                auto* info = new WeChatInfoViewController;
                info->setTitle(QStringLiteral("完善资料"));
                info->setThridPaltfromUserInfo(m_thridPlatfromInfo);
                info->setWeChatLogin(true);
                if (platform::NavigationController* nav = navigationController()) {
                    nav->pushViewController(info, true);
                } else {
                    delete info;
                }
            } else if (form::replyCodeIs(reply, 0)) {
                if (!saveSignInSession(reply.value(QStringLiteral("data")), ProfileStep::Set)) {
                    form::alert(core::kNetworkErrorText, this);
                    return;
                }
                back();
            } else {
                form::alert(core::jsonText(reply.value(QStringLiteral("msg"))), this);
            }
        },
        [this](const QString&) {
            endSignInLoading();
            form::alert(core::kNetworkErrorText, this);
        });
}

void LoginViewController::jumpLaw() {
    form::openLegalTerms(this);
}

void LoginViewController::backPage() {
    dismissViewController(true);
}

void LoginViewController::back() {
    dismissViewController(false);
}

}  // namespace account
