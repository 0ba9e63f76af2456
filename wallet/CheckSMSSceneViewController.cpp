#include "wallet/CheckSMSSceneViewController.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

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
    m_verify.getData(
        QStringLiteral("/wallet/bindverify"),
        {{QStringLiteral("id"), m_smsid}, {QStringLiteral("smscode"), smsCode->text()}},
        [this](const QJsonValue&) {
            ui::form::alert(QStringLiteral("恭喜您，绑定银行卡成功。"), nullptr);
            back();
        });
}

// Back to the bank-card list the chain was started from, wherever it stands on the stack.
void CheckSMSSceneViewController::back() {
    m_list.getData(QStringLiteral("/wallet/mybind"), {}, [this](const QJsonValue& data) {
        platform::NavigationController* nav = navigationController();
        if (!nav) {
            return;
        }
        const QList<platform::ViewController*> stack = nav->viewControllers();
        for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
            if (auto* list = qobject_cast<MybindViewController*>(*it)) {
                list->setBindInfo(data.toObject().value(QStringLiteral("list")).toArray());
                nav->popToViewController(list, true);
                return;
            }
        }
        nav->popViewController(true);
    });
}

}  // namespace wallet
