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
const QString SetPwdViewController::kSetLostText = QStringLiteral(
    "未能收到设置结果，支付密码可能已经设置。"
    "请先到我的认证查看支付密码一栏，显示修改支付密码即已设置，无需重新设置。");
const QString SetPwdViewController::kChangeLostText = QStringLiteral(
    "未能收到修改结果，支付密码可能已经改为新密码。"
    "下次支付时请先输入新密码，不正确时再输入原始密码，或点击忘记支付密码重新设置。");

namespace {

constexpr int kSetModeLift = 70;  // the set mode has no old field: the rest moves up
constexpr int kShiftMs = 300;

// How far views can be lifted, at most wanted, so that none stands partly above their parent's
// top: a view the lift would cut stops it at that view's top.
int liftCuttingNothing(const QList<QWidget*>& views, int wanted) {
    int lift = wanted;
    for (bool cut = true; cut;) {
        cut = false;
        for (const QWidget* view : views) {
            if (view->y() < lift && view->geometry().bottom() + 1 > lift) {
                lift = view->y();
                cut = true;
            }
        }
    }
    return qMax(0, lift);
}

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
    const form::NewPassword pair = form::newPasswordFields(this, 147, 172, 229, 256, topView);
    newLabel = pair.label;
    textFiled = pair.field;
    confirmLabel = pair.confirmLabel;
    comfirtextFiled = pair.confirm;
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
    m_countdown->setCodeField(smsCode);
    m_countdown->setStartValue(10);
    m_countdown->setFinishedLook(QStringLiteral("发送验证码"), ui::theme::kAccent);

    if (title() == kSetTitle) {
        layOutMode(true);
    }
    if (title() == kResetTitle) {
        // The reset mode lifts its fields while the lower two edit, so they stay above the
        // keyboard; no text or control is left half under the bar.
        QList<QWidget*> shown;
        for (QWidget* view : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!view->isWindow() && !view->isHidden() && view != topView) {
                shown << view;
            }
        }
        m_resetLift = liftCuttingNothing(shown, kResetShift);
        for (YLPasswordTextFiled* field : {textFiled, comfirtextFiled}) {
            connect(field, &platform::TextField::editingDidBegin, this,
                    [this] { shiftTo(-m_resetLift); });
            connect(field, &platform::TextField::editingDidEnd, this, [this] { shiftTo(0); });
        }
    }
    m_checks.setFields({defaulttextFiled, textFiled, comfirtextFiled});
    connect(comfir, &QPushButton::clicked, this, &SetPwdViewController::sendPwd);
    connect(forgotBtn, &QPushButton::clicked, this, &SetPwdViewController::getMessageCode);
}

void SetPwdViewController::layOutMode(bool setting) {
    if (m_setLayout == setting) {
        return;
    }
    m_setLayout = setting;
    defaulttextFiled->setVisible(!setting);
    tips->setVisible(!setting);
    forgotBtn->setVisible(!setting);
    // The phone stays on top; what the old field leaves free is taken by the rest.
    const int by = setting ? -kSetModeLift : kSetModeLift;
    for (QWidget* view : {static_cast<QWidget*>(newLabel), static_cast<QWidget*>(textFiled),
                          static_cast<QWidget*>(confirmLabel),
                          static_cast<QWidget*>(comfirtextFiled), static_cast<QWidget*>(comfir)}) {
        view->move(view->x(), view->y() + by);
    }
}

void SetPwdViewController::passwordFound() {
    if (title() != kSetTitle) {
        return;
    }
    setTitle(kChangeTitle);
    layOutMode(false);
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
        if (!m_checks.passes(o.isEmpty() ? QStringLiteral("请输入原始密码。") : QString()) ||
            !m_checks.passes(n == o ? QStringLiteral("新密码不能与原始密码相同。") : QString()) ||
            !m_checks.passes(n.size() < kLength || c.size() < kLength || o.size() < kLength
                                 ? QStringLiteral("请确认密码输入正确。")
                                 : QString()) ||
            !m_checks.passes(n != c ? QStringLiteral("两次支付密码不一致请确认。") : QString())) {
            return;
        }
    }
    if (!m_checks.passes(n.size() < kLength || c.size() < kLength
                             ? QStringLiteral("请确认密码输入正确。")
                             : QString()) ||
        !m_checks.passes(n != c ? QStringLiteral("两次支付密码不一致请确认。") : QString())) {
        return;
    }
    const QString done = title() == kSetTitle ? QStringLiteral("支付密码设置成功")
                                              : QStringLiteral("支付密码修改成功。");
    const bool setting = title() == kSetTitle;
    ui::FormRequest::Lost lost(setting ? kSetLostText : kChangeLostText);
    const auto saved = [this, done] {
        m_checks.wipe();
        m_checks.ok = true;
        ui::form::alert(done, this);
    };
    // Whether the password just typed is now the one set.
    lost.readAgain = [this, n, setting, saved](const ui::FormRequest::ReadDone& read) {
        form::checkPayPassword(this, n, [this, read, setting, saved](form::PayPasswordCheck check) {
            if (check == form::PayPasswordCheck::Unchecked) {
                read.failed();
                return;
            }
            const bool taken = check == form::PayPasswordCheck::Set;
            if (taken && setting) {
                passwordFound();
            }
            read();
            if (taken && !setting) {
                // The service takes the new password: the change was made.
                m_update.closeLostAlert();
                saved();
            }
        });
    };
    // The service refuses a first password when one exists, perhaps set by this very form.
    lost.afterRefusal = setting;
    m_update.submit(
        QStringLiteral("/wallet/update"),
        {{QStringLiteral("passwd"), setting ? QString() : form::hashed(o)},
         {QStringLiteral("newpasswd"), form::hashed(n)},
         {QStringLiteral("qrpasswd"), form::hashed(c)}},
        [saved](const QJsonValue&) { saved(); }, std::move(lost),
        [this](const core::RequestFailure&) { m_checks.ok = false; });
}

void SetPwdViewController::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) {
    Q_UNUSED(alertView);
    if (buttonIndex != 0 || !m_checks.ok) {
        return;
    }
    m_checks.ok = false;
    form::markPayPasswordSet();
    if (platform::NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void SetPwdViewController::getMessageCode() {
    // The code goes out once: with its answer lost it may have come, so the reset screen opens
    // under the alert that says so, as it does for a code sent.
    ui::FormRequest::Lost lost(kCodeLostText);
    m_code.submit(
        QStringLiteral("/sms/paypassword"), {}, [this](const QJsonValue&) { openReset(true); },
        std::move(lost),
        [this](const core::RequestFailure& failure) {
            m_checks.ok = false;
            if (failure.kind == core::RequestFailure::Kind::Unknown) {
                openReset(false);  // under the alert that says the code may have come
            }
        });
}

void SetPwdViewController::openReset(bool codeConfirmed) {
    m_checks.ok = false;
    auto* reset = new ForgotViewController;
    reset->setTitle(kResetTitle);
    reset->setCodeConfirmed(codeConfirmed);
    ui::ScreenPush::push(this, reset);
}

void SetPwdViewController::viewDidDisappear(bool animated) {
    platform::ViewController::viewDidDisappear(animated);
    // Nothing typed stays behind a screen one has left (the reset screen may come back to it).
    m_checks.wipe();
}

}  // namespace wallet
