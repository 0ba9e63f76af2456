/*
 * Resets the payment password from an SMS code and a new password typed twice. setPwd checks the
 * fields and submits them; success leads to resetMade, either directly or after a lost answer,
 * once the new password is found to be in force. resetMade sets m_checks.ok and shows an alert,
 * whose button comes back through clickedButtonAtIndex. That handler leaves the screen only while
 * ok is set, so ok ties the request's outcome to the alert.
 */
#include "wallet/ForgotViewController.h"

#include <QLabel>
#include <QPushButton>

#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "wallet/WalletForm.h"
#include "wallet/YLPasswordTextFiled.h"

namespace wallet {

const QString ForgotViewController::kLostText = QStringLiteral(
    "未能收到重置结果，支付密码可能已经重置为新密码。"
    "下次支付时请先输入新密码，不正确时再重新获取验证码重置。");

ForgotViewController::ForgotViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("ForgotViewController"));
}

ForgotViewController::~ForgotViewController() = default;

void ForgotViewController::viewDidLoad() {
    if (m_codeConfirmed) {
        ui::form::alert(QStringLiteral("验证码已经发送到您的手机。"), this);
    }
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    // Made before the code and password fields, which take it as an argument.
    topView = new platform::KeyboardAccessoryBar(this);
    connect(topView, &platform::KeyboardAccessoryBar::donePressed, this,
            &ForgotViewController::resignKeyboard);
    phoneNum = form::phoneField(this, 10);
    codeNum = ui::form::field(this, QStringLiteral("codeNum"), QStringLiteral("请输入验证码"), 6,
                              topView);
    codeNum->setKeyboardType(platform::TextField::KeyboardType::Number);
    codeNum->setGeometry(20, 70, w - 40, 45);
    const form::NewPassword pair = form::newPasswordFields(this, 125, 150, 207, 232, topView);
    textFiled = pair.field;
    comfirtextFiled = pair.confirm;
    comfir = ui::form::button(this, QStringLiteral("comfir"), QStringLiteral("确定"),
                              ui::theme::kAccent, 22);
    comfir->setGeometry(20, 310, w - 40, 44);
    // The phone field is left out, so m_checks works on the code and the two passwords alone.
    m_checks.setFields({codeNum, textFiled, comfirtextFiled});
    connect(comfir, &QPushButton::clicked, this, &ForgotViewController::setPwd);
}

void ForgotViewController::mousePressEvent(QMouseEvent* event) {
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

void ForgotViewController::resignKeyboard() {
    ui::form::endEditing(this);
}

void ForgotViewController::setPwd() {
    // A second press while the request is under way sends nothing.
    if (m_reset.isBusy()) {
        return;
    }
    ui::form::endEditing(this);
    // Copied now because the fields may be wiped before an answer comes, and the check after a
    // lost answer still needs n.
    const QString n = textFiled->text();
    const QString c = comfirtextFiled->text();
    const QString k = codeNum->text();
    constexpr int kLength = YLPasswordTextFiled::kLength;
    // An empty string stands for a passed test, and the chain stops at the first failure. Two
    // empty passwords are equal, so they get past the first test and are caught by the second;
    // once both agree, testing n alone is enough.
    if (!m_checks.passes(n != c ? QStringLiteral("两次支付密码不一致请确认。") : QString()) ||
        !m_checks.passes(n.isEmpty() ? QStringLiteral("请输入密码。") : QString()) ||
        !m_checks.passes(n.size() < kLength ? QStringLiteral("请确认密码输入正确。") : QString()) ||
        !m_checks.passes(k.size() < 6 ? QStringLiteral("请输入正确验证码。") : QString())) {
        return;
    }
    ui::FormRequest::Lost lost(kLostText);
    // Settles a lost answer by trying the new password. Unchecked means nothing was learnt and
    // counts as a failed read; the other results count as read, but only Set goes on to the
    // success path.
    lost.readAgain = [this, n](const ui::FormRequest::ReadDone& read) {
        form::checkPayPassword(this, n, [this, read](form::PayPasswordCheck check) {
            if (check == form::PayPasswordCheck::Unchecked) {
                read.failed();
                return;
            }
            read();
            if (check == form::PayPasswordCheck::Set) {
                // The service takes the new password: the reset was made.
                m_reset.closeLostAlert();
                resetMade();
            }
        });
    };
    // A failure clears ok, so closing an alert afterwards doesn't leave the screen.
    m_reset.submit(
        QStringLiteral("/user/setpaypassword"),
        {{QStringLiteral("smscode"), k}, {QStringLiteral("password"), form::hashed(n)}},
        [this](const QJsonValue&) { resetMade(); }, std::move(lost),
        [this](const core::RequestFailure&) { m_checks.ok = false; });
}

// Both ways to success meet here. ok is set before the alert appears, since the alert's button
// acts on it.
void ForgotViewController::resetMade() {
    m_checks.wipe();
    m_checks.ok = true;
    ui::form::alert(QStringLiteral("支付密码重置成功。"), this);
}

void ForgotViewController::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) {
    Q_UNUSED(alertView);
    if (buttonIndex != 0 || !m_checks.ok) {
        return;
    }
    // Cleared before leaving, so a further alert callback can't pop the screens twice.
    m_checks.ok = false;
    form::markPayPasswordSet();
    // Past the password screen that opened this one, to the screen right above the root.
    ui::ScreenPush::popToSecond(this);
}

void ForgotViewController::viewDidDisappear(bool animated) {
    platform::ViewController::viewDidDisappear(animated);
    // Also covers leaving without a reset: the code and passwords don't stay in the fields once
    // the screen is out of view.
    m_checks.wipe();
}

void ForgotViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QStringLiteral("ForgotPasswordView"));
}

void ForgotViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QStringLiteral("ForgotPasswordView"));
}

}  // namespace wallet
