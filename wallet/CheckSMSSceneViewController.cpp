/*
 * Checks the SMS code that completes a card binding and leads back to the list of bound cards. The
 * typed code goes out with the id set by the previous step; on success the card list is read and
 * handed to the list screen found on the navigation stack. If the result is lost or refused, the
 * same list is read to find out whether the card was bound after all, by comparing card numbers.
 * Finding it ends the chain just as a success does.
 */
#include "wallet/CheckSMSSceneViewController.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

#include "core/Global.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/Theme.h"
#include "wallet/MybindViewController.h"

namespace wallet {

namespace {

// Reduces a card number to its digits so that differently grouped texts compare equal: "1234 5678"
// and "12345678" both give "12345678". A text without digits gives an empty string.
QString digitsOf(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\D")));
    return text;
}

}  // namespace

const QString CheckSMSSceneViewController::kLostText = QStringLiteral(
    "未能收到绑定结果，这张银行卡可能已经绑定。"
    "请先到银行卡列表查看，确认没有这张卡后再重新绑定。");

CheckSMSSceneViewController::CheckSMSSceneViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("CheckSMSSceneViewController"));
}

CheckSMSSceneViewController::~CheckSMSSceneViewController() = default;

void CheckSMSSceneViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    tips = new QLabel(this);
    tips->setObjectName(QStringLiteral("tips"));
    tips->setTextFormat(Qt::PlainText);
    tips->setStyleSheet(
        QStringLiteral("color: %1;").arg(ui::theme::css(ui::theme::kSecondaryText)));
    tips->setGeometry(20, 15, w - 40, 24);
    // The previous step stored this number before it requested the code; the hint shows it masked.
    const QString phone =
        core::Session::shared().bankBindInfo.value(QStringLiteral("phoneNum")).toString();
    tips->setText(
        QStringLiteral("已经向(%1)发送验证码，请输入").arg(ui::form::maskedMobile(phone)));
    topView = new platform::KeyboardAccessoryBar(this);
    connect(topView, &platform::KeyboardAccessoryBar::donePressed, this,
            [this] { ui::form::endEditing(this); });
    smsCode = ui::form::field(this, QStringLiteral("smsCode"), QStringLiteral("请输入验证码"), 6,
                              topView);
    smsCode->setKeyboardType(platform::TextField::KeyboardType::Number);
    smsCode->setGeometry(20, 45, w - 40, 45);
    comfirBtn = ui::form::button(this, QStringLiteral("comfirBtn"), QStringLiteral("确定"),
                                 ui::theme::kAccent, 22);
    comfirBtn->setGeometry(20, 120, w - 40, 44);
    connect(comfirBtn, &QPushButton::clicked, this, &CheckSMSSceneViewController::completeAdd);
    // Shown as soon as the view loads, since the previous step opens this screen only after its
    // code request was answered.
    ui::form::alert(QStringLiteral("验证码已经发送到您的手机上，请注意查收。"), nullptr);
}

void CheckSMSSceneViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QStringLiteral("BindBankStepThreeView"));
}

void CheckSMSSceneViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QStringLiteral("BindBankStepThreeView"));
}

void CheckSMSSceneViewController::completeAdd() {
    if (smsCode->text().isEmpty()) {
        ui::form::alert(QStringLiteral("请输入验证码"), nullptr);
        return;
    }
    // Taken now and captured by value, so the later comparison uses the card this attempt was for
    // even if the session's entry changes meanwhile.
    const QString number =
        digitsOf(core::Session::shared().bankBindInfo.value(QStringLiteral("bankNum")).toString());
    ui::FormRequest::Lost lost(kLostText);
    // Reads the bound cards to settle an unclear result: a listed card returns to the list,
    // otherwise the list screens on the stack are refreshed and this screen stays open for another
    // try.
    lost.readAgain = [this, number](const ui::FormRequest::ReadDone& done) {
        // Both callbacks run after this function has returned, so they share the flag on the heap.
        // It turns true only when a list arrives, and the end handler uses it to choose between
        // done() and done.failed().
        auto shown = std::make_shared<bool>(false);
        core::Global::getData(
            QStringLiteral("/wallet/mybind"), {}, this,
            [this, number, shown](const QJsonValue& data) {
                *shown = true;
                const QJsonArray list = data.toObject().value(QStringLiteral("list")).toArray();
                for (const QJsonValue& card : list) {
                    const QString account =
                        card.toObject().value(QStringLiteral("bankaccount")).toString();
                    // Without the test for an empty number, a missing card number would equal any
                    // listed card whose account has no digits.
                    if (!number.isEmpty() && digitsOf(account) == number) {
                        returnToList(list);  // bound: as after a success
                        return;
                    }
                }
                // Not (yet) listed: the list below shows what the service holds.
                if (platform::NavigationController* nav = navigationController()) {
                    for (platform::ViewController* screen : nav->viewControllers()) {
                        if (auto* cards = qobject_cast<MybindViewController*>(screen)) {
                            cards->setBindInfo(list);
                        }
                    }
                }
            },
            [](const QString&) {})
            .whenEnded(this, [done, shown] { *shown ? done() : done.failed(); });
    };
    // A spent code ("验证信息已失效") can follow a binding already made.
    lost.afterRefusal = true;
    m_verify.submit(
        QStringLiteral("/wallet/bindverify"),
        {{QStringLiteral("id"), m_smsid}, {QStringLiteral("smscode"), smsCode->text()}},
        [this](const QJsonValue&) {
            // The success is announced before the list is read, so the message does not depend on
            // that second request.
            ui::form::alert(QStringLiteral("恭喜您，绑定银行卡成功。"), nullptr);
            back();
        },
        std::move(lost));
}

// Back to the bank-card list the chain was started from, wherever it stands on the stack.
void CheckSMSSceneViewController::back() {
    // The screen is left only in this callback, so it stays open until the list has arrived.
    m_list.getData(QStringLiteral("/wallet/mybind"), {}, [this](const QJsonValue& data) {
        returnToList(data.toObject().value(QStringLiteral("list")).toArray());
    });
}

// Used after a success and also when a lost result turns out to be a binding. Without a navigation
// controller it does nothing.
void CheckSMSSceneViewController::returnToList(const QJsonArray& cards) {
    platform::NavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    const QList<platform::ViewController*> stack = nav->viewControllers();
    // Searches from the top of the stack down, so the list screen nearest to this one is chosen if
    // there are several.
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (auto* list = qobject_cast<MybindViewController*>(*it)) {
            // The list gets its cards before the pop, so it already holds the new card when it
            // comes back into view.
            list->setBindInfo(cards);
            nav->popToViewController(list, true);
            return;
        }
    }
    // No list screen is on the stack, so only the top screen is closed.
    nav->popViewController(true);
}

}  // namespace wallet
