#include "account/TestPhoneViewController.h"

#include <QLabel>
#include <QPushButton>

#include "account/AccountForm.h"
#include "account/CodeCountdown.h"
#include "account/RealNameViewController.h"
#include "account/SignInSession.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"

namespace account {

TestPhoneViewController::TestPhoneViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("TestPhoneViewController"));
}

TestPhoneViewController::~TestPhoneViewController() = default;

void TestPhoneViewController::viewDidLoad() {
    form::fillBackground(this);
    navigationItem()->setHidesBackButton(true);

    const int w = platform::Device::screenSize().width();
    tipLabel = new platform::PlainLabel(this);
    tipLabel->setObjectName(QStringLiteral("tipLabel"));
    tipLabel->setText(QStringLiteral("绑定手机号可以提高账号安全性呦~"));
    tipLabel->setAlignment(Qt::AlignCenter);
    tipLabel->setGeometry(0, 35, w, 20);

    phoneNum =
        form::field(this, QStringLiteral("phoneNum"), QStringLiteral("请输入手机号"), 11, nullptr);
    phoneNum->setKeyboardType(platform::TextField::KeyboardType::Number);
    phoneNum->setGeometry(20, 78, w - 40, 50);
    const int codeWidth = int((w - 50) * 0.65);
    codeNum =
        form::field(this, QStringLiteral("codeNum"), QStringLiteral("请输入验证码"), 6, nullptr);
    codeNum->setKeyboardType(platform::TextField::KeyboardType::Number);
    codeNum->setGeometry(20, 138, codeWidth, 50);
    getCodeBtn =
        form::button(this, QStringLiteral("getCodeBtn"), QStringLiteral("获取验证码"), 0xC79566, 5);
    getCodeBtn->setGeometry(20 + codeWidth + 10, 138, int((w - 50) * 0.35), 50);
    nextStepButton = form::button(this, QStringLiteral("nextStepButton"), QStringLiteral("下一步"),
                                  form::kAccent, 25);
    nextStepButton->setGeometry(20, 208, w - 40, 50);
    otherLoginButton = new QPushButton(QStringLiteral("使用已注册手机号登录"), this);
    otherLoginButton->setObjectName(QStringLiteral("otherLoginButton"));
    otherLoginButton->setAccessibleName(otherLoginButton->text());
    otherLoginButton->setFlat(true);
    otherLoginButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: #7B1AD9; text-decoration: underline; border: none; }"));
    otherLoginButton->setGeometry(20, 278, w - 40, 30);

    form::setLeftIcon(phoneNum, platform::imageNamed(QStringLiteral("qx_ui_login_icon_phone")));
    form::setLeftIcon(codeNum, platform::imageNamed(QStringLiteral("qx_ui_login_icon_pwd")));
    connect(phoneNum, &QLineEdit::returnPressed, codeNum, [this] { codeNum->setFocus(); });
    connect(codeNum, &QLineEdit::returnPressed, this,
            &TestPhoneViewController::cancleEditModeAction);
    connect(getCodeBtn, &QPushButton::clicked, this, &TestPhoneViewController::getCodeNumberAction);
    connect(nextStepButton, &QPushButton::clicked, this,
            &TestPhoneViewController::nextStepButtonAction);
    connect(otherLoginButton, &QPushButton::clicked, this,
            &TestPhoneViewController::otherLoginButtonAction);

    // A code received earlier stays good here after the countdown.
    m_countdown = new CodeCountdown(getCodeBtn, this);
}

// Coming back asks for a new code before "下一步" works.
void TestPhoneViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    m_clickButtonCount = 0;
    m_getCode = false;
}

void TestPhoneViewController::mousePressEvent(QMouseEvent* event) {
    cancleEditModeAction();
    platform::ViewController::mousePressEvent(event);
}

void TestPhoneViewController::cancleEditModeAction() {
    form::endEditing(this);
}

void TestPhoneViewController::getCodeNumberAction() {
    form::endEditing(this);
    if (!form::checkMobile(phoneNum->text(), this)) {
        return;
    }
    loading.beginLoading();
    ++m_clickButtonCount;
    m_getCode = true;
    m_countdown->holdButton();
    if (m_clickButtonCount == 1) {
        requestHttpCodeAction(QStringLiteral("sms"));
        return;
    }
    form::deliveryChoice(this, kChoiceAlertTag);
}

void TestPhoneViewController::clickedButtonAtIndex(platform::AlertView* alertView,
                                                   int buttonIndex) {
    if (!alertView || alertView->tag() != kChoiceAlertTag) {
        return;
    }
    requestHttpCodeAction(form::deliveryType(buttonIndex));
}

// The countdown starts with the request, whatever its outcome.
void TestPhoneViewController::requestHttpCodeAction(const QString& type) {
    startTime();
    core::Global::getHttpRequest(
        QStringLiteral("/sms2/login"),
        {{QStringLiteral("type"), type}, {QStringLiteral("mobile"), phoneNum->text()}}, this,
        [this](const QJsonValue& reply) {
            m_code = core::jsonText(reply.toObject()
                                        .value(QStringLiteral("data"))
                                        .toObject()
                                        .value(QStringLiteral("hash")));
            loading.endLoading();
        },
        [this](const QString&) { loading.endLoading(); });
}

void TestPhoneViewController::startTime() {
    m_countdown->start();
}

void TestPhoneViewController::nextStepButtonAction() {
    if (m_binding && form::isWaiting(loading)) {
        return;
    }
    const QString phone = phoneNum->text();
    const QString typed = codeNum->text();
    if (phone.isEmpty()) {
        form::alert(QStringLiteral("请输入手机号码"), this);
        return;
    }
    if (!m_getCode) {
        form::alert(QStringLiteral("请先获取短信验证码"), this);
        return;
    }
    if (!form::checkCode(typed, m_code, this)) {
        return;
    }
    QVariantMap params{{QStringLiteral("source"), QStringLiteral("tencent_weixin")},
                       {QStringLiteral("mobile"), phone},
                       {QStringLiteral("smscode"), typed}};
    for (const QString& key :
         {QStringLiteral("openid"), QStringLiteral("access_token"), QStringLiteral("regcode"),
          QStringLiteral("nickname"), QStringLiteral("gender"), QStringLiteral("avatar")}) {
        params.insert(key, core::jsonText(m_thridPaltfromUserInfo.value(key)));
    }
    m_binding = true;
    loading.beginLoading();
    core::Global::getHttpRequest(
        QStringLiteral("/open/bind"), params, this,
        [this](const QJsonValue& value) {
            m_binding = false;
            loading.endLoading();
            const QJsonObject reply = value.toObject();
            if (!form::replyCodeIs(reply, 0)) {
                form::alert(core::jsonText(reply.value(QStringLiteral("msg"))), this);
                return;
            }
            if (!saveSignInSession(reply.value(QStringLiteral("data")), ProfileStep::Keep)) {
                form::alert(core::kNetworkErrorText, this);  // a reply no one can sign in with
                return;
            }
            const int verified = core::jsonText(core::Session::shared().userInfo.value(
                                                    QStringLiteral("realnameverify")))
                                     .toInt();
            platform::NavigationController* nav = navigationController();
            if (verified < 2 && nav) {
                auto* realName = new RealNameViewController;
                realName->setTitle(QStringLiteral("实名认证"));
                navigationItem()->setBackBarButtonTitle(QString());
                nav->pushViewController(realName, true);
            } else {
                dismissViewController(true);
            }
        },
        [this](const QString&) {
            m_binding = false;
            form::alert(core::kNetworkErrorText, this);
            loading.endLoading();
        });
}

void TestPhoneViewController::otherLoginButtonAction() {
    if (platform::NavigationController* nav = navigationController()) {
        nav->popToRootViewController(true);
    }
}

}  // namespace account
