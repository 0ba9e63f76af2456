#include "account/JoinViewController.h"

#include <QPushButton>

#include "account/MyCompanyViewController.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "platform/Device.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/Theme.h"

namespace account {

JoinViewController::JoinViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("JoinViewController"));
}

JoinViewController::~JoinViewController() = default;

void JoinViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    code = ui::form::field(this, QStringLiteral("code"), QStringLiteral("请输入合伙人编码"), 0,
                           nullptr);
    code->setGeometry(20, 30, w - 40, 50);
    joinBtn = ui::form::button(this, QStringLiteral("joinBtn"), QStringLiteral("加入"),
                               ui::theme::kAccent, 25);
    joinBtn->setGeometry(20, code->y() + 78, w - 40, 50);
    connect(joinBtn, &QPushButton::clicked, this, &JoinViewController::join);
    connect(code, &QLineEdit::returnPressed, this, &JoinViewController::join);
}

void JoinViewController::mousePressEvent(QMouseEvent* event) {
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

void JoinViewController::join() {
    if (m_join.isBusy()) {
        return;
    }
    const QString typed = code->text();
    if (typed.isEmpty()) {
        ui::form::alert(QStringLiteral("合伙人编码不能为空。"), nullptr);
        return;
    }
    ui::FormRequest::Lost lost(
        QStringLiteral("未能收到加入结果，您可能已经加入合伙人团队。请到合伙人计划查看，"
                       "确认没有加入后再重新提交。"));
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readAgain(done); };
    // "您已加入合伙人团队。" may answer a join that went through unseen.
    lost.afterRefusal = true;
    // Sent as typed: the service decides what a code is.
    m_join.submit(
        QStringLiteral("/partner/join"), {{QStringLiteral("regcode"), typed}},
        [this](const QJsonValue&) {
            ui::form::alert(QStringLiteral("加入合伙人成功。"), nullptr);
            joined();
        },
        std::move(lost));
}

void JoinViewController::readAgain(const ui::FormRequest::ReadDone& done) {
    // Quiet: the alert about the join stays the one shown. Joined after all: back to the
    // programme, as after a join; otherwise the code stays typed for another try.
    core::Global::getData(
        QStringLiteral("/partner/my"),
        {{QStringLiteral("cursor"), QString()}, {QStringLiteral("size"), QStringLiteral("0")}},
        this,
        [this, done](const QJsonValue& data) {
            done();
            if (!core::jsonText(data.toObject().value(QStringLiteral("isjoin"))).isEmpty()) {
                joined();
            }
        },
        [done](const QString&) { done.failed(); });
}

void JoinViewController::joined() {
    platform::NavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    const QList<platform::ViewController*> stack = nav->viewControllers();
    const qsizetype at = stack.indexOf(this);
    if (at < 1) {
        return;
    }
    // Only the partner programme screen is told; whatever else lies below is left alone.
    if (auto* programme = qobject_cast<MyCompanyViewController*>(stack.at(at - 1))) {
        programme->changeStatus();
    }
    nav->popToViewController(stack.at(at - 1), true);
}

}  // namespace account
