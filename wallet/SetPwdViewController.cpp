#include "wallet/SetPwdViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "ui/CodeCountdown.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "wallet/ForgotViewController.h"
#include "wallet/WalletForm.h"
#include "wallet/YLPasswordTextFiled.h"

namespace wallet {

const QString SetPwdViewController::kSetTitle = QStringLiteral("设置支付密码");
const QString SetPwdViewController::kChangeTitle = QStringLiteral("修改支付密码");
const QString SetPwdViewController::kResetTitle = QStringLiteral("重置支付密码");

namespace {

constexpr int kSetModeLift = 70;  // the set mode has no old field: the rest moves up
constexpr int kShiftMs = 300;

}  // namespace

SetPwdViewController::SetPwdViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("SetPwdViewController"));
}

SetPwdViewController::~SetPwdViewController() = default;

void SetPwdViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    topView = new platform::KeyboardAccessoryBar(this);
    connect(topView, &platform::KeyboardAccessoryBar::donePressed, this,
            &SetPwdViewController::resignKeyboard);

    phoneNum = form::phoneField(this, 5);
    defaulttextFiled = form::passwordField(this, QStringLiteral("defaulttextFiled"), 70, topView);
    defaulttextFiled->setAccessibleName(QStringLiteral("原始支付密码"));
    tips = new QLabel(QStringLiteral("请输入原始支付密码"), this);
    tips->setObjectName(QStringLiteral("tips"));
    tips->setStyleSheet(
        QStringLiteral("color: %1;").arg(ui::theme::css(ui::theme::kSecondaryText)));
    tips->setGeometry(20, 120, w / 2, 24);
    forgotBtn = new QPushButton(this);
    forgotBtn->setObjectName(QStringLiteral("forgotBtn"));
    ui::form::setTitle(forgotBtn, QStringLiteral("忘记支付密码？"));
    forgotBtn->setFlat(true);
    forgotBtn->setStyleSheet(QStringLiteral("color: %1; border: none; text-align: right;")
                                 .arg(ui::theme::css(ui::theme::kAccent)));
    forgotBtn->setGeometry(w / 2, 120, w / 2 - 20, 24);
    auto* newLabel = new QLabel(QStringLiteral("设置六位数字支付密码"), this);
    newLabel->setObjectName(QStringLiteral("newLabel"));
    newLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(ui::theme::css(ui::theme::kSecondaryText)));
    newLabel->setGeometry(20, 147, w - 40, 22);
    textFiled = form::passwordField(this, QStringLiteral("textFiled"), 172, topView);
    textFiled->setAccessibleName(QStringLiteral("新支付密码"));
    auto* confirmLabel = new QLabel(QStringLiteral("再次输入支付密码"), this);
    confirmLabel->setObjectName(QStringLiteral("confirmLabel"));
    confirmLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(ui::theme::css(ui::theme::kSecondaryText)));
    confirmLabel->setGeometry(20, 229, w - 40, 22);
    comfirtextFiled = form::passwordField(this, QStringLiteral("comfirtextFiled"), 256, topView);
    comfirtextFiled->setAccessibleName(QStringLiteral("确认支付密码"));
    comfir = ui::form::button(this, QStringLiteral("comfir"), QStringLiteral("确定"),
                              ui::theme::kAccent, 22);
    comfir->setGeometry(20, 330, w - 40, 44);
    // The code field and its send button stay out of sight: setting or changing the payment
    // password takes no code, the reset by code has a screen of its own.
    smsCode = ui::form::field(this, QStringLiteral("smsCode"), QStringLiteral("请输入验证码"), 6,
                              topView);
    smsCode->setGeometry(20, 5, w / 2, 45);
    smsCode->hide();
    getSMS = ui::form::button(this, QStringLiteral("getSMS"), QStringLiteral("发送验证码"),
                              ui::theme::kAccent, 5);
    getSMS->setGeometry(w / 2 + 30, 5, w / 2 - 50, 45);
    getSMS->hide();
    m_countdown = new ui::CodeCountdown(getSMS, this);
    m_countdown->setStartValue(10);
    m_countdown->setFinishedLook(QStringLiteral("发送验证码"), ui::theme::kAccent);

    if (title() == kSetTitle) {
        defaulttextFiled->hide();
        tips->hide();
        forgotBtn->hide();
        // The phone stays on top; what the old field leaves free is taken by the rest.
        for (QWidget* view :
             {static_cast<QWidget*>(newLabel), static_cast<QWidget*>(textFiled),
              static_cast<QWidget*>(confirmLabel), static_cast<QWidget*>(comfirtextFiled),
              static_cast<QWidget*>(comfir)}) {
            view->move(view->x(), view->y() - kSetModeLift);
        }
    }
    if (title() == kResetTitle) {
        // The reset mode lifts its fields while the lower two edit, so they stay above the
        // keyboard.
        for (YLPasswordTextFiled* field : {textFiled, comfirtextFiled}) {
            connect(field, &platform::TextField::editingDidBegin, this,
                    [this] { shiftTo(-kResetShift); });
            connect(field, &platform::TextField::editingDidEnd, this, [this] { shiftTo(0); });
        }
    }
    connect(comfir, &QPushButton::clicked, this, &SetPwdViewController::sendPwd);
    connect(forgotBtn, &QPushButton::clicked, this, &SetPwdViewController::getMessageCode);
}

void SetPwdViewController::mousePressEvent(QMouseEvent* event) {
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

void SetPwdViewController::resignKeyboard() {
    ui::form::endEditing(this);
}

void SetPwdViewController::startTime() {
    m_countdown->start();
}

void SetPwdViewController::shiftTo(int y) {
    if (y == m_shift) {
        return;
    }
    const int from = m_shift;
    m_shift = y;
    QList<QPointer<QWidget>> views;
    for (QWidget* view : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!view->isWindow() && view != topView) {
            views << view;
        }
    }
    auto moved = std::make_shared<int>(from);
    platform::Animation::run(kShiftMs, this, [views, moved, from, y](qreal progress) {
        const int now = from + qRound((y - from) * progress);
        for (const QPointer<QWidget>& view : views) {
            if (view) {
                view->move(view->x(), view->y() + now - *moved);
            }
        }
        *moved = now;
    });
}

bool SetPwdViewController::passes(const QString& message) {
    if (message.isEmpty()) {
        return true;
    }
    m_ok = false;
    ui::form::alert(message, this);
    return false;
}

void SetPwdViewController::sendPwd() {
    if (m_update.isBusy()) {
        return;
    }
    ui::form::endEditing(this);
    const QString n = textFiled->text();
    const QString c = comfirtextFiled->text();
    const QString o = defaulttextFiled->text();
    constexpr int kLength = YLPasswordTextFiled::kLength;
    if (title() == kChangeTitle) {
        if (!passes(o.isEmpty() ? QStringLiteral("请输入原始密码。") : QString()) ||
            !passes(n == o ? QStringLiteral("新密码不能与原始密码相同。") : QString()) ||
            !passes(n.size() < kLength || c.size() < kLength || o.size() < kLength
                        ? QStringLiteral("请确认密码输入正确。")
                        : QString()) ||
            !passes(n != c ? QStringLiteral("两次支付密码不一致请确认。") : QString())) {
            return;
        }
    }
    if (!passes(n.size() < kLength || c.size() < kLength ? QStringLiteral("请确认密码输入正确。")
                                                         : QString()) ||
        !passes(n != c ? QStringLiteral("两次支付密码不一致请确认。") : QString())) {
        return;
    }
    const QString done = title() == kSetTitle ? QStringLiteral("支付密码设置成功")
                                              : QStringLiteral("支付密码修改成功。");
    m_update.getData(
        QStringLiteral("/wallet/update"),
        {{QStringLiteral("passwd"), title() == kSetTitle ? QString() : form::hashed(o)},
         {QStringLiteral("newpasswd"), form::hashed(n)},
         {QStringLiteral("qrpasswd"), form::hashed(c)}},
        [this, done](const QJsonValue&) {
            wipe();
            m_ok = true;
            ui::form::alert(done, this);
        },
        [this](const QString&) { m_ok = false; });
}

void SetPwdViewController::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) {
    Q_UNUSED(alertView);
    if (buttonIndex != 0 || !m_ok) {
        return;
    }
    m_ok = false;
    form::markPayPasswordSet();
    if (platform::NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void SetPwdViewController::getMessageCode() {
    m_code.getData(
        QStringLiteral("/sms/paypassword"), {},
        [this](const QJsonValue&) {
            m_ok = false;
            auto* reset = new ForgotViewController;
            reset->setTitle(kResetTitle);
            ui::ScreenPush::push(this, reset);
        },
        [this](const QString&) { m_ok = false; });
}

void SetPwdViewController::wipe() {
    for (YLPasswordTextFiled* field : {defaulttextFiled, textFiled, comfirtextFiled}) {
        if (field) {
            field->wipe();
        }
    }
}

void SetPwdViewController::viewDidDisappear(bool animated) {
    platform::ViewController::viewDidDisappear(animated);
    // Nothing typed stays behind a screen one has left (the reset screen may come back to it).
    wipe();
}

}  // namespace wallet
