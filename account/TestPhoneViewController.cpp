/*
 * Asks for a phone number and a code, then binds the number to the third-party account held in
 * m_thridPaltfromUserInfo, which has to be set before the binding is sent. A tap for a code sets
 * m_getCode and starts a request whose reply leaves a hash in m_code; the next step checks the
 * typed code against it and sends "/open/bind". A good reply signs the user in, then leads to
 * real-name verification or closes the screen.
 */
#include "account/TestPhoneViewController.h"

#include <QLabel>
#include <QPushButton>

#include "account/AccountForm.h"
#include "account/RealNameViewController.h"
#include "account/SignInSession.h"
#include "core/Envelope.h"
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
#include "ui/CodeCountdown.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace account {

TestPhoneViewController::TestPhoneViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("TestPhoneViewController"));
}

TestPhoneViewController::~TestPhoneViewController() = default;

void TestPhoneViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    // Without a back button, otherLoginButton is the control here that leaves without binding.
    navigationItem()->setHidesBackButton(true);

    const int w = platform::Device::screenSize().width();
    tipLabel = new platform::PlainLabel(this);
    tipLabel->setObjectName(QStringLiteral("tipLabel"));
    tipLabel->setText(QStringLiteral("绑定手机号可以提高账号安全性呦~"));
    tipLabel->setAlignment(Qt::AlignCenter);
    tipLabel->setGeometry(0, 35, w, 20);
    tipLabel->setFont(ui::theme::systemFont(12));

    phoneNum = ui::form::field(this, QStringLiteral("phoneNum"), QStringLiteral("请输入手机号"), 11,
                               nullptr);
    phoneNum->setKeyboardType(platform::TextField::KeyboardType::Phone);
    phoneNum->setGeometry(20, 78, w - 40, 50);
    // The 50 is two margins of 20 and a gap of 10; the rest is split 65 to 35. At a width of 375
    // the field gets 211 and the button 113, starting at 241, as int() drops the fractions.
    const int codeWidth = int((w - 50) * 0.65);
    codeNum = ui::form::field(this, QStringLiteral("codeNum"), QStringLiteral("请输入验证码"), 6,
                              nullptr);
    codeNum->setKeyboardType(platform::TextField::KeyboardType::Number);
    codeNum->setGeometry(20, 138, codeWidth, 50);
    getCodeBtn = ui::form::button(this, QStringLiteral("getCodeBtn"), QStringLiteral("获取验证码"),
                                  ui::theme::kButtonGold, 5);
    getCodeBtn->setGeometry(20 + codeWidth + 10, 138, int((w - 50) * 0.35), 50);
    nextStepButton = ui::form::button(this, QStringLiteral("nextStepButton"),
                                      QStringLiteral("下一步"), ui::theme::kAccent, 25);
    nextStepButton->setGeometry(20, 208, w - 40, 50);
    otherLoginButton = new QPushButton(QStringLiteral("使用已注册手机号登录"), this);
    otherLoginButton->setObjectName(QStringLiteral("otherLoginButton"));
    otherLoginButton->setAccessibleName(otherLoginButton->text());
    otherLoginButton->setFlat(true);
    otherLoginButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; text-decoration: underline; border: none; }")
            .arg(ui::theme::hex(ui::theme::kAccent).name()));
    otherLoginButton->setGeometry(20, 278, w - 40, 30);
    phoneNum->setFont(ui::theme::systemFont(14));
    codeNum->setFont(ui::theme::systemFont(14));
    getCodeBtn->setFont(ui::theme::systemFont(14));
    nextStepButton->setFont(ui::theme::systemFont(15));
    otherLoginButton->setFont(ui::theme::systemFont(13));

    ui::form::setLeftIcon(phoneNum, platform::imageNamed(QStringLiteral("qx_ui_login_icon_phone")));
    ui::form::setLeftIcon(codeNum, platform::imageNamed(QStringLiteral("qx_ui_login_icon_pwd")));
    connect(phoneNum, &QLineEdit::returnPressed, codeNum, [this] { codeNum->setFocus(); });
    connect(codeNum, &QLineEdit::returnPressed, this,
            &TestPhoneViewController::cancleEditModeAction);
    connect(getCodeBtn, &QPushButton::clicked, this, &TestPhoneViewController::getCodeNumberAction);
    connect(nextStepButton, &QPushButton::clicked, this,
            &TestPhoneViewController::nextStepButtonAction);
    connect(otherLoginButton, &QPushButton::clicked, this,
            &TestPhoneViewController::otherLoginButtonAction);

    // A code received earlier stays good here after the countdown.
    m_countdown = new ui::CodeCountdown(getCodeBtn, this);
    m_countdown->setCodeField(codeNum);
}

// Coming back asks for a new code before "下一步" works.
void TestPhoneViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // The count starts over as well, so the first tap after an appearance sends an SMS without
    // asking how to deliver it.
    m_clickButtonCount = 0;
    m_getCode = false;
}

void TestPhoneViewController::mousePressEvent(QMouseEvent* event) {
    cancleEditModeAction();
    platform::ViewController::mousePressEvent(event);
}

void TestPhoneViewController::cancleEditModeAction() {
    ui::form::endEditing(this);
}

void TestPhoneViewController::getCodeNumberAction() {
    ui::form::endEditing(this);
    // Leaving here keeps the count, the flag and the button untouched, so a refused number does
    // not use up the first SMS.
    if (m_codeRequest.isBusy() || !ui::form::checkMobile(phoneNum->text(), this)) {
        return;
    }
    ++m_clickButtonCount;
    // Set by the tap, not by the reply: it records that a code was asked for, and whether the
    // typed code fits is left to checkCode.
    m_getCode = true;
    m_countdown->holdButton();
    // The first tap goes straight to SMS. From the second on the user chooses the delivery, and
    // the request is sent from clickedButtonAtIndex.
    if (m_clickButtonCount == 1) {
        requestHttpCodeAction(QStringLiteral("sms"));
        return;
    }
    form::deliveryChoice(this, kChoiceAlertTag);
}

void TestPhoneViewController::clickedButtonAtIndex(platform::AlertView* alertView,
                                                   int buttonIndex) {
    // The tag tells the delivery question from other alerts that report to this screen.
    if (!alertView || alertView->tag() != kChoiceAlertTag) {
        return;
    }
    requestHttpCodeAction(form::deliveryType(buttonIndex));
}

// The countdown starts with the request, whatever its outcome; a refusal shows nothing, a lost
// answer says that the code may have been sent.
void TestPhoneViewController::requestHttpCodeAction(const QString& type) {
    startTime();
    // A null string here is not the same as an empty optional. It means that no hash has come for
    // this request, and it also drops the hash of an earlier code; only a lost answer empties the
    // optional.
    m_code = QString();
    m_countdown->send(
        m_codeRequest, QStringLiteral("/sms2/login"),
        {{QStringLiteral("type"), type}, {QStringLiteral("mobile"), phoneNum->text()}},
        [this](const QJsonValue& data) {
            m_code = core::jsonText(data.toObject().value(QStringLiteral("hash")));
        },
        [this](const core::RequestFailure& failure) {
            if (failure.kind == core::RequestFailure::Kind::Unknown) {
                m_code.reset();  // the code may have come: the service checks it
            }
        },
        true);
}

void TestPhoneViewController::startTime() {
    m_countdown->start();
}

void TestPhoneViewController::nextStepButtonAction() {
    // A second tap while the binding is on its way must not send it twice.
    if (m_bind.isBusy()) {
        return;
    }
    // Both texts are copied once, so the code that is checked is the code that is sent, even if
    // the fields change meanwhile.
    const QString phone = phoneNum->text();
    const QString typed = codeNum->text();
    if (phone.isEmpty()) {
        ui::form::alert(QStringLiteral("请输入手机号码"), this);
        return;
    }
    if (!m_getCode) {
        ui::form::alert(QStringLiteral("请先获取短信验证码"), this);
        return;
    }
    if (!ui::CodeCountdown::checkCode(typed, m_code, this)) {
        return;
    }
    QVariantMap params{{QStringLiteral("source"), QStringLiteral("tencent_weixin")},
                       {QStringLiteral("mobile"), phone},
                       {QStringLiteral("smscode"), typed}};
    // All six keys are sent, whether or not the third-party sign-in supplied them.
    for (const QString& key :
         {QStringLiteral("openid"), QStringLiteral("access_token"), QStringLiteral("regcode"),
          QStringLiteral("nickname"), QStringLiteral("gender"), QStringLiteral("avatar")}) {
        params.insert(key, core::jsonText(m_thridPaltfromUserInfo.value(key)));
    }
    // The whole reply is read here: "/open/..." codes count only as JSON numbers, and none of
    // them ends a session. A reply that went out and came back unreadable, or without a whole
    // code, says nothing of what the service did: the binding may have been made.
    const auto lostAnswer = [this] { ui::form::alert(kLostText, this); };
    m_bind.getHttpRequest(
        QStringLiteral("/open/bind"), params,
        [this, lostAnswer](const QJsonValue& value) {
            const core::Envelope reply = core::Envelope::read(value);
            // This test comes before the one for zero: a reply without a whole code would
            // otherwise be shown as a refusal, although the binding may have gone through.
            if (!reply.hasWholeCode()) {
                lostAnswer();
                return;
            }
            if (!form::replyCodeIs(value.toObject(), 0)) {
                ui::form::alert(reply.refusalText(), this);
                return;
            }
            // Keep leaves the session's loaded profile alone. On false nothing was stored, so the
            // user stays on this screen.
            if (!saveSignInSession(reply.data(), ProfileStep::Keep)) {
                ui::form::alert(core::kNetworkErrorText, this);  // a reply no one can sign in with
                return;
            }
            // Reads the "userinfo" that saveSignInSession has just put into the session, so it
            // must follow that call. Text that is not a number counts as 0.
            const int verified = core::jsonText(core::Session::shared().userInfo.value(
                                                    QStringLiteral("realnameverify")))
                                     .toInt();
            // "1" leads to the verification and "2" closes the screen. Without a navigation
            // controller there is nowhere to push, so the screen closes in either case.
            if (verified < 2 && navigationController()) {
                auto* realName = new RealNameViewController;
                realName->setTitle(QStringLiteral("实名认证"));
                ui::ScreenPush::push(this, realName);
            } else {
                dismissViewController(true);
            }
        },
        [lostAnswer](const QString&) { lostAnswer(); }, ui::FormRequest::Failure::Quiet);
}

void TestPhoneViewController::otherLoginButtonAction() {
    if (platform::NavigationController* nav = navigationController()) {
        nav->popToRootViewController(true);
    }
}

}  // namespace account
