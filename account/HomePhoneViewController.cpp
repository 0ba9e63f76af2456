/*
 * Binds a mobile number to the signed-in account by means of a code sent to it. getCode sends the
 * first code as a text message and from the second press on asks how to deliver it; requestCode
 * keeps the reply's hash and starts the countdown. next accepts the form only while m_isGetCode is
 * set, checks both fields and submits them. Success replaces the stored user record, whereas a
 * lost answer makes the screen read the account again, merge the number and show whether it is
 * bound. Alerts report back through clickedButtonAtIndex, which decides by tag.
 */
#include "account/HomePhoneViewController.h"

#include <QPushButton>
#include <memory>

#include "account/AccountForm.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "ui/CodeCountdown.h"
#include "ui/Form.h"
#include "ui/Theme.h"

namespace account {

namespace {

// Names for the alert being shown, noted in m_alertType; clickedButtonAtIndex goes by the alert's
// tag instead.
const QString kNoCode = QStringLiteral("noCode");
const QString kBeenTest = QStringLiteral("beenTest");
const QString kTestSuccess = QStringLiteral("testSuccess");

}  // namespace

HomePhoneViewController::HomePhoneViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("HomePhoneViewController"));
}

HomePhoneViewController::~HomePhoneViewController() = default;

void HomePhoneViewController::viewDidLoad() {
    ui::form::fillBackground(this);

    const int w = platform::Device::screenSize().width();
    // The width shared by the code field and its button, after 20 at each side and 10 between
    // them. At a width of 375 it is 325: the field gets 211 and ends at x 231, the button gets 113
    // and starts at 242.
    const double u = w - 50;
    topView = new platform::KeyboardAccessoryBar(this);
    topView->setObjectName(QStringLiteral("topView"));
    connect(topView, &platform::KeyboardAccessoryBar::donePressed, this,
            &HomePhoneViewController::resignKeyboard);

    phoneNum = ui::form::field(this, QStringLiteral("phoneNum"), QStringLiteral("请输入手机号"), 11,
                               topView);
    phoneNum->setKeyboardType(platform::TextField::KeyboardType::Phone);
    phoneNum->setGeometry(20, 30, w - 40, 50);
    ui::form::setLeftIcon(phoneNum, platform::imageNamed(QStringLiteral("qx_ui_login_icon_phone")));

    codeNum = ui::form::field(this, QStringLiteral("codeNum"), QStringLiteral("请输入验证码"), 6,
                              topView);
    codeNum->setKeyboardType(platform::TextField::KeyboardType::Number);
    codeNum->setGeometry(20, 95, int(0.65 * u), 50);
    ui::form::setLeftIcon(codeNum, platform::imageNamed(QStringLiteral("qx_ui_login_icon_pwd")));

    const int codeWidth = int(0.35 * u);
    getCodeBtn = ui::form::button(this, QStringLiteral("getCodeBtn"), QStringLiteral("获取验证码"),
                                  ui::theme::kAccent, 5);
    getCodeBtn->setGeometry(w - 20 - codeWidth, 96, codeWidth, 50);

    nextStep = ui::form::button(this, QStringLiteral("nextStep"), QStringLiteral("确认绑定"),
                                ui::theme::kAccent, 25);
    nextStep->setGeometry(20, 175, w - 40, 50);

    connect(phoneNum, &QLineEdit::returnPressed, codeNum, [this] { codeNum->setFocus(); });
    connect(codeNum, &QLineEdit::returnPressed, this, &HomePhoneViewController::resignKeyboard);
    connect(getCodeBtn, &QPushButton::clicked, this, &HomePhoneViewController::getCode);
    connect(nextStep, &QPushButton::clicked, this, &HomePhoneViewController::next);

    // A code not confirmed within the countdown is refused afterwards: a new one must be asked for.
    m_countdown = new ui::CodeCountdown(getCodeBtn, this);
    m_countdown->setCodeField(codeNum);
    connect(m_countdown, &ui::CodeCountdown::finished, this, [this] { m_isGetCode = false; });
}

// A white bar with black titles, whatever bar the opener shows.
void HomePhoneViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    if (platform::NavigationController* nav = navigationController()) {
        nav->navigationBar()->setBarTintColor(Qt::white);
        nav->navigationBar()->setTitleColor(Qt::black);
    }
}

void HomePhoneViewController::mousePressEvent(QMouseEvent* event) {
    // A press beside the fields puts the keyboard away; the event then goes on to the base class.
    resignKeyboard();
    platform::ViewController::mousePressEvent(event);
}

void HomePhoneViewController::resignKeyboard() {
    ui::form::endEditing(this);
}

void HomePhoneViewController::getCode() {
    resignKeyboard();
    // Checked before the counter moves, so a bad number or a press during a request does not count
    // as an attempt.
    if (m_codeRequest.isBusy() || !ui::form::checkMobile(phoneNum->text(), this)) {
        return;
    }
    ++m_clickNum;
    // The counter follows presses and not delivered codes: after a failed first request the next
    // press offers the voice call too.
    if (m_clickNum == 1) {
        requestCode(QStringLiteral("sms"));
        return;
    }
    m_alertType = kNoCode;
    form::deliveryChoice(this, kChoiceAlertTag);
}

void HomePhoneViewController::requestCode(const QString& type) {
    m_yanzhengType = type;
    m_countdown->send(
        m_codeRequest, QStringLiteral("/sms2/authenticationmobile"),
        {{QStringLiteral("mobile"), phoneNum->text()}, {QStringLiteral("type"), type}},
        [this](const QJsonValue& value) {
            const QJsonObject data = value.toObject();
            m_countdown->holdButton();
            // Tested before the hash is stored, as a number that is already verified needs no code
            // and no countdown.
            if (core::jsonText(data.value(QStringLiteral("ismobile"))) == QLatin1String("2")) {
                backPage();  // the account's number is verified already
                return;
            }
            // Kept for next(), which hands it to checkCode together with the typed code.
            m_code = core::jsonText(data.value(QStringLiteral("hash")));
            m_isGetCode = true;
            startTime();
        },
        [this](const core::RequestFailure& failure) {
            if (failure.kind == core::RequestFailure::Kind::Unknown) {
                // The code may have come: the service checks it.
                m_code.reset();
                m_isGetCode = true;
                return;
            }
            codeFailed(failure.message);
        },
        true);
}

void HomePhoneViewController::codeFailed(const QString& message) {
    m_alertType = kBeenTest;
    // The tag makes closing this alert leave for the root screen, unlike the plain notices from
    // next().
    ui::form::alert(message, this)->setTag(kFailedAlertTag);
}

void HomePhoneViewController::startTime() {
    m_countdown->start();
}

void HomePhoneViewController::next() {
    resignKeyboard();
    if (m_confirm.isBusy()) {
        return;
    }
    // False before the first code and again once the countdown has finished, so an expired code is
    // stopped here without a request.
    if (!m_isGetCode) {
        ui::form::alert(QStringLiteral("请先获取短信验证码。"), this);
        return;
    }
    // Read once, so the values that pass the checks are exactly the ones sent.
    const QString phone = phoneNum->text();
    const QString typed = codeNum->text();
    if (!ui::form::checkMobile(phone, this) || !ui::CodeCountdown::checkCode(typed, m_code, this)) {
        return;
    }
    ui::FormRequest::Lost lost(kLostText);
    // The account's record as the service holds it: its number and whether it is verified.
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) {
        // Remembered before the request, because another account may be signed in by the time the
        // reply comes. Its record must not be merged into that account's session.
        const QString sender = core::Session::shared().userId();
        auto shown = std::make_shared<bool>(false);
        core::Global::getData(
            QStringLiteral("/userbase/getuserinfo"), {}, this,
            [this, sender, shown](const QJsonValue& value) {
                const core::Session& session = core::Session::shared();
                if (!session.isLogin || session.userId() != sender) {
                    return;  // its sender has signed out meanwhile
                }
                // Has to come before showState, which reads the session and not the reply.
                storePhone(value.toObject().value(QStringLiteral("userinfo")).toObject());
                showState();
                *shown = true;
            },
            {})
            .whenEnded(this, [done, shown] { *shown ? done() : done.failed(); });
    };
    // A used code is refused: a second press can follow a binding that went through.
    lost.afterRefusal = true;
    // The number is not compared with the one the code went to: the service decides.
    m_confirm.submit(
        QStringLiteral("/user2/authenticationmobile"),
        {{QStringLiteral("mobile"), phone}, {QStringLiteral("smscode"), typed}},
        [this](const QJsonValue& value) {
            // Stores the new record before the alert, so it is in place when closing the alert
            // returns to the previous screen.
            storeUser(value.toObject().value(QStringLiteral("userinfo")).toObject());
            m_alertType = kTestSuccess;
            ui::form::alert(QStringLiteral("手机认证成功"), this)->setTag(kSuccessAlertTag);
        },
        std::move(lost));
}

void HomePhoneViewController::storeUser(const QJsonObject& user) {
    core::Session& session = core::Session::shared();
    // An empty record would erase the user's data, and after a sign-out nothing may be written
    // back.
    if (user.isEmpty() || !session.isLogin) {
        return;
    }
    const QJsonObject rongyun = user.value(core::SessionDefaults::kRongyun).toObject();
    core::SessionDefaults::setAppUserId(core::jsonText(user.value(QStringLiteral("userid"))));
    // The saved defaults and the live session are changed together; updating one alone would make
    // them disagree after a restart.
    core::SessionDefaults::setUserInfo(user);
    core::SessionDefaults::setRcinfo(rongyun);
    session.userInfo = user;
    session.imTokenInfo = rongyun;
}

void HomePhoneViewController::storePhone(const QJsonObject& record) {
    core::Session& session = core::Session::shared();
    if (!session.isLogin) {
        return;
    }
    // The profile's record need not carry what the sign-in's does (the payment-password flag):
    // only the number and whether it is verified come from it.
    QJsonObject user = session.userInfo;
    bool changed = false;
    for (const QString& key : {QStringLiteral("phone"), QStringLiteral("ismobile")}) {
        const QJsonValue value = record.value(key);
        // A missing or null value never overwrites a known one. A record with a new "phone" and a
        // null "ismobile" changes the phone and keeps the old flag.
        if (!value.isUndefined() && !value.isNull() && user.value(key) != value) {
            user.insert(key, value);
            changed = true;
        }
    }
    if (changed) {
        session.userInfo = user;
        core::SessionDefaults::setUserInfo(user);
    }
}

// A verified number cannot be bound again from here: the button says it is bound, with the
// number the service holds.
void HomePhoneViewController::showState() {
    const QJsonObject& user = core::Session::shared().userInfo;
    // Any value but "2" leaves the button as it is, so the user can try again.
    if (core::jsonText(user.value(QStringLiteral("ismobile"))) != QLatin1String("2")) {
        return;
    }
    nextStep->setEnabled(false);
    ui::form::setTitle(
        nextStep,
        QStringLiteral("已绑定 %1")
            .arg(ui::form::maskedMobile(core::jsonText(user.value(QStringLiteral("phone"))))));
    ui::form::setBackground(nextStep, ui::theme::hex(ui::theme::kDisabled));
}

void HomePhoneViewController::clickedButtonAtIndex(platform::AlertView* alertView,
                                                   int buttonIndex) {
    if (!alertView) {
        return;
    }
    switch (alertView->tag()) {
        case kChoiceAlertTag:
            // Either button of the choice sends a request; the index only selects text message or
            // voice call.
            requestCode(form::deliveryType(buttonIndex));
            break;
        case kFailedAlertTag:
            // A failed code request leaves the whole flow for the root screen, while a successful
            // binding goes back a single screen.
            backPage();
            break;
        case kSuccessAlertTag:
            back();
            break;
        default:
            break;  // a notice: nothing to do
    }
}

void HomePhoneViewController::backPage() {
    // Without a navigation controller there is nothing to pop, and the screen stays.
    if (platform::NavigationController* nav = navigationController()) {
        nav->popToRootViewController(true);
    }
}

void HomePhoneViewController::back() {
    if (platform::NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

}  // namespace account
