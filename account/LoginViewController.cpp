/*
 * Signs a user in from one screen by two routes, each ending in saveSignInSession and a dismissal.
 * On the phone route getCode asks for a code, codeReply or codeLost records the outcome in
 * m_isGetCode, m_code and m_nextType, and next reads these three to choose between signing in and
 * opening the new-user profile. On the WeChat route the kit supplies an openid and a token, and
 * the service answers with a session, a call for a profile or a refusal. Both routes send through
 * m_signIn, so a running request of one keeps the other from starting.
 */
#include "account/LoginViewController.h"

#include <QMouseEvent>
#include <QPushButton>

#include "account/AccountForm.h"
#include "account/SignInSession.h"
#include "account/WeChatInfoViewController.h"
#include "core/Envelope.h"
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
#include "ui/CodeCountdown.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace account {

using kits::share::WeChatAuth;

namespace {
const QString kSourceWeChat = QStringLiteral("tencent_weixin");
constexpr int kNoWeChatAccount = -10000;
// The sign-in's refusal for a number without an account: the new user's profile is missing.
const QString kProfileMissing = QStringLiteral("请先完善资料");
}  // namespace

LoginViewController::LoginViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("LoginViewController"));
    setTitle(QStringLiteral("登录"));
}

LoginViewController::~LoginViewController() = default;

void LoginViewController::viewDidLoad() {
    ui::form::fillBackground(this);

    const int w = platform::Device::screenSize().width();
    // The 50 is two side margins of 20 plus a gap of 10 between the code field and its button.
    // With w = 375, u is 325: the field gets int(201.25) = 201 and spans 20 to 221, the button
    // gets int(123.75) = 123 and spans 232 to 355. Truncation widens the gap to 11, and the button
    // still ends at the right margin.
    const double u = w - 50;
    // Both text fields are given this one bar, so it has to exist before they are built.
    topView = new platform::KeyboardAccessoryBar(this);
    topView->setObjectName(QStringLiteral("topView"));
    connect(topView, &platform::KeyboardAccessoryBar::donePressed, this,
            &LoginViewController::resignKeyboard);

    tips = new platform::PlainLabel(this);
    tips->setObjectName(QStringLiteral("tips"));
    tips->setText(QStringLiteral("请输入手机号码，获取验证码登录"));
    tips->setGeometry(20, 14, w - 40, 20);

    phoneNum = ui::form::field(this, QStringLiteral("phoneNum"), QStringLiteral("请输入手机号"), 11,
                               topView);
    phoneNum->setKeyboardType(platform::TextField::KeyboardType::Phone);
    phoneNum->setGeometry(20, 44, w - 40, 50);
    ui::form::setLeftIcon(phoneNum, platform::imageNamed(QStringLiteral("qx_ui_login_icon_phone")));

    codeNum = ui::form::field(this, QStringLiteral("codeNum"), QStringLiteral("请输入验证码"), 6,
                              topView);
    codeNum->setKeyboardType(platform::TextField::KeyboardType::Number);
    codeNum->setGeometry(20, 104, int(0.65 * u - 10), 50);
    ui::form::setLeftIcon(codeNum, platform::imageNamed(QStringLiteral("qx_ui_login_icon_pwd")));

    const int codeWidth = int(0.35 * u + 10);
    getCodeBtn = ui::form::button(this, QStringLiteral("getCodeBtn"), QStringLiteral("获取验证码"),
                                  ui::theme::kButtonGold, 5);
    getCodeBtn->setGeometry(w - 20 - codeWidth, 105, codeWidth, 50);

    nextBtn = ui::form::button(this, QStringLiteral("nextBtn"), QStringLiteral("登录"),
                               ui::theme::kAccent, 25);
    nextBtn->setGeometry(20, 180, w - 40, 50);

    weChatLogin = ui::form::button(this, QStringLiteral("weChatLogin"), QStringLiteral("微信登录"),
                                   ui::theme::kWeChatGreen, 25);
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

    // Built last because it works on the code button and the code field, which must already exist.
    // Its finished signal is what makes a received code expire.
    m_countdown = new ui::CodeCountdown(getCodeBtn, this);
    m_countdown->setCodeField(codeNum);
    connect(m_countdown, &ui::CodeCountdown::finished, this,
            &LoginViewController::countdownFinished);
}

// The sign-in flow has a white bar with black titles, whatever bar the application shows.
void LoginViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // The bar belongs to the navigation controller, not to this screen, so the colours are set at
    // each appearance. Outside a navigation controller there is no bar to style.
    if (platform::NavigationController* nav = navigationController()) {
        nav->navigationBar()->setBarTintColor(Qt::white);
        nav->navigationBar()->setTitleColor(Qt::black);
    }
}

void LoginViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    // The flag is set from outside and not cleared here, so while it is set each disappearance
    // posts the notification, whether or not a sign-in took place.
    if (m_needRefresh) {
        platform::NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("NEEDREFRESHVIEW"));
    }
}

void LoginViewController::mousePressEvent(QMouseEvent* event) {
    // A press that reaches the screen itself closes the keyboard, and the event still goes on to
    // the base class.
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

void LoginViewController::resignKeyboard() {
    ui::form::endEditing(this);
}

void LoginViewController::getCode() {
    ui::form::endEditing(this);
    // A tap during a running code request is dropped, and so is one with a number that fails the
    // check. Neither is counted below, so a mistyped number does not use up the direct first SMS.
    if (m_codeRequest.isBusy() || !ui::form::checkMobile(phoneNum->text(), this)) {
        return;
    }
    // The old value decides: the first accepted tap sees 0 and sends an SMS at once, the second
    // sees 1 and opens the choice. The count is not taken back when a request fails, so a retry
    // after a failed first SMS also goes through the choice.
    const int before = m_clickNum++;
    if (before == 0) {
        m_yanzhengType = QStringLiteral("sms");
        requestCode(m_yanzhengType, true);
        return;
    }
    m_alertType = QStringLiteral("noCode");
    form::deliveryChoice(this, kChoiceAlertTag);
}

// Only the delivery choice acts; every other alert of the screen only informs.
void LoginViewController::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) {
    // The tag is the one deliveryChoice was given in getCode, which ties the answer to that
    // question.
    if (!alertView || alertView->tag() != kChoiceAlertTag) {
        return;
    }
    m_yanzhengType = form::deliveryType(buttonIndex);
    requestCode(m_yanzhengType, false);
}

// Only the first request tells its failure; after the delivery choice a failure shows nothing.
// A lost answer always says that the code may have been sent, and the countdown runs.
void LoginViewController::requestCode(const QString& type, bool firstRequest) {
    // The number is read from the field at this moment, not when the choice was opened. The last
    // argument is true for requests made after the delivery choice, which keeps their failures
    // quiet.
    m_countdown->send(
        m_codeRequest, QStringLiteral("/sms2/login"),
        {{QStringLiteral("mobile"), phoneNum->text()}, {QStringLiteral("type"), type}},
        [this](const QJsonValue& data) { codeReply(data.toObject()); },
        [this](const core::RequestFailure& failure) {
            // Only an unknown outcome leaves a chance that a code is on its way. After other
            // failures the state stays as it was, so a code received earlier can still be used
            // until its countdown finishes.
            if (failure.kind == core::RequestFailure::Kind::Unknown) {
                codeLost();
            }
        },
        !firstRequest);
}

// The code that may have come is checked by the service. Whether the number is registered was
// in the answer that was lost: the sign-in tells it (a new number is refused for its profile).
void LoginViewController::codeLost() {
    // The hash and the kind of number from an earlier answer must not be applied to the code that
    // may now arrive. With both emptied and m_isGetCode set, next lets the user try the code and
    // takes its path for an unknown number.
    m_code.reset();
    m_nextType.clear();
    m_isGetCode = true;
}

void LoginViewController::codeReply(const QJsonObject& data) {
    tips->setText(QStringLiteral("已经向(%1)发送验证码，请输入")
                      .arg(ui::form::maskedMobile(phoneNum->text())));
    m_countdown->holdButton();
    // Only the text "2" counts as a registered number. Any other value, a missing field included,
    // leads to the sign-up path.
    if (core::jsonText(data.value(QStringLiteral("isregister"))) == QLatin1String("2")) {
        m_nextType = QStringLiteral("login");
    } else {
        m_nextType = QStringLiteral("regedit");
        ui::form::setTitle(nextBtn, QStringLiteral("下一步"));
    }
    // next hands this hash to checkCode together with the typed digits, so it must come from the
    // same answer that set m_nextType.
    m_code = core::jsonText(data.value(QStringLiteral("hash")));
    m_isGetCode = true;
    startTime();
}

// Opens the profile for a phone sign-up. The code travels with the number because it has not been
// spent yet, and codeSpent comes back if the sign-up uses it up without a known result. The WeChat
// route carries no code and so makes no such connection.
void LoginViewController::openProfile(const QString& phone, const QString& typed) {
    auto* info = new WeChatInfoViewController;
    info->setTitle(QStringLiteral("完善资料"));
    info->setWeChatLogin(false);
    info->setPhoneNumberStr(phone);
    info->setCodeNumberStr(typed);
    connect(info, &WeChatInfoViewController::codeSpent, this, &LoginViewController::codeSpent);
    ui::ScreenPush::push(this, info, ui::ScreenPush::backTitled(std::nullopt));
}

void LoginViewController::startTime() {
    m_countdown->start();
}

// The code just received can no longer be used: a new one must be asked for.
void LoginViewController::countdownFinished() {
    // From here next refuses with the request for a new code until codeReply or codeLost sets the
    // flag again. The typed digits stay in the field.
    m_isGetCode = false;
}

// The code went with a sign-up whose answer was lost: as an expired one, a new one is asked for.
void LoginViewController::codeSpent() {
    m_isGetCode = false;
    // Unlike a plain expiry, this also removes the digits, since they have already been sent. The
    // phone number is kept for the next code request.
    codeNum->clear();
}

// The checks run from cheap to specific: no request in progress, a code asked for and not expired,
// a well-formed number, then the code itself. Each failed check ends the attempt before anything
// is sent.
void LoginViewController::next() {
    ui::form::endEditing(this);
    if (m_signIn.isBusy()) {
        return;
    }
    // Copied once so that the checks, the request and the late callbacks work on the same values,
    // even if the fields are edited while the request runs.
    const QString phone = phoneNum->text();
    const QString typed = codeNum->text();
    if (!m_isGetCode) {
        ui::form::alert(QStringLiteral("请先获取短信验证码。"), this);
        return;
    }
    if (!ui::form::checkMobile(phone, this)) {
        return;
    }
    // m_code is empty after a lost answer, in which case there is no hash to compare with and the
    // service has to judge the code.
    if (!ui::CodeCountdown::checkCode(typed, m_code, this)) {
        return;
    }
    // Nothing is sent for a number known to be new. The profile screen takes over with the number
    // and the code.
    if (m_nextType == QLatin1String("regedit")) {
        openProfile(phone, typed);
        return;
    }
    // Without the code's answer the kind of number is unknown: a new one is refused for its
    // profile, which then opens as after a code answer for a new number.
    const bool unknown = m_nextType != QLatin1String("login");
    // Stays unset for a number known to be registered, whose failures are shown by the request
    // itself in Alert mode. An unknown number uses Quiet mode, because one of its refusals is an
    // expected step and not an error to show.
    ui::FormRequest::ErrorBack refused;
    if (unknown) {
        refused = [this, phone, typed](const QString& message) {
            // The whole message is compared, so a change in the service's wording would turn the
            // step to the profile into an ordinary failure alert.
            if (message != kProfileMissing) {
                ui::form::failureAlert(message);
                return;
            }
            // Remembered so that, if the user comes back from the profile, the next press opens it
            // directly without another sign-in request.
            m_nextType = QStringLiteral("regedit");
            ui::form::setTitle(nextBtn, QStringLiteral("下一步"));
            openProfile(phone, typed);
        };
    }
    m_signIn.getData(
        QStringLiteral("/user2/login"),
        {{QStringLiteral("mobile"), phone}, {QStringLiteral("smscode"), typed}},
        [this](const QJsonValue& data) {
            // A successful reply is not enough: without a session that can be saved the screen
            // stays open and the user can try again.
            if (!saveSignInSession(data, ProfileStep::Set)) {
                // a reply no one can sign in with
                ui::form::alert(core::kNetworkErrorText, this);
                return;
            }
            backPage();
        },
        refused, unknown ? ui::FormRequest::Failure::Quiet : ui::FormRequest::Failure::Alert);
}

void LoginViewController::wechatLog() {
    // Checked before the kit is opened, since the request that follows its answer uses the same
    // m_signIn as the sign-in by code.
    if (m_signIn.isBusy()) {
        return;
    }
    WeChatAuth::login(WeChatAuth::kPlatformSession, this, [this](int responseCode) {
        if (responseCode != WeChatAuth::kResponseSuccess) {
            return;  // the kit's own failure shows nothing
        }
        const kits::share::WeChatAccount account =
            WeChatAuth::accountFor(WeChatAuth::kPlatformSession);
        // Starts empty on each authorisation, so details of an earlier attempt cannot reach the
        // profile. Empty names and pictures are left out, not stored as empty texts.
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
    // The request sends the fixed kSourceWeChat, whatever the caller passes; wechatLog passes an
    // empty text.
    Q_UNUSED(source);
    // The whole reply: code -10000 means a WeChat user without an account yet.
    m_signIn.getHttpRequest(
        QStringLiteral("/open/login"),
        {{QStringLiteral("source"), kSourceWeChat},
         {QStringLiteral("openid"), openId},
         {QStringLiteral("access_token"), accessToken}},
        [this](const QJsonValue& value) {
            const core::Envelope reply = core::Envelope::read(value);
            // "/open/..." codes count only as JSON numbers.
            const QJsonObject whole = value.toObject();
            if (form::replyCodeIs(whole, kNoWeChatAccount)) {
                // If data or opendata is not an object, toObject gives an empty one. The loop then
                // adds nothing, and the profile opens with just the name and picture from the kit.
                const QJsonObject open =
                    reply.data().toObject().value(QStringLiteral("opendata")).toObject();
                // These join the nickname and avatar already stored by wechatLog. Absent and null
                // values are skipped, so the key is missing instead of holding an empty text.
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
                ui::ScreenPush::push(this, info, ui::ScreenPush::backTitled(std::nullopt));
            } else if (form::replyCodeIs(whole, 0)) {
                // Code 0 still needs a usable session, as in the sign-in by code. On success this
                // route closes without animation through back, while the code route uses the
                // animated backPage.
                if (!saveSignInSession(reply.data(), ProfileStep::Set)) {
                    ui::form::alert(core::kNetworkErrorText, this);
                    return;
                }
                back();
            } else {
                ui::form::alert(reply.refusalText(), this);
            }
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
