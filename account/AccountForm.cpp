/*
 * Gives the account screens their shared steps: opening the legal terms, offering another way to
 * receive a code, and reading a reply's code strictly. deliveryChoice and deliveryType work as a
 * pair: the delegate gets the pressed button's index from the alert and passes it to deliveryType
 * for the request. Neither sends anything itself.
 */
#include "account/AccountForm.h"

#include "core/Session.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "ui/ScreenPush.h"
#include "ui/web/WebModuleLoader.h"

namespace account::form {

void openLegalTerms(platform::ViewController* screen) {
    if (!screen || !screen->navigationController()) {
        return;
    }
    // The web pages' module opens with the first page; without it the terms cannot show.
    ui::WebModuleLoader::openWebViewController(
        screen, QStringLiteral("法律条款"), {}, {}, [screen](platform::ViewController* page) {
            if (!page) {
                return;
            }
            // Set only once the page exists, so a failed load leaves the session's mode as it was.
            core::Session::shared().webPageMode = QStringLiteral("home");
            ui::ScreenPush::push(screen, page, ui::ScreenPush::backTitled(QStringLiteral("返回")));
        });
}

platform::AlertView* deliveryChoice(platform::AlertViewDelegate* delegate, int tag) {
    auto* choice = new platform::AlertView(
        QStringLiteral("如果您无法收到短信验证码"), QStringLiteral("可以试试语音验证码。"),
        delegate, QStringLiteral("短信获取"), {QStringLiteral("语音获取")});
    choice->setTag(tag);
    choice->show();
    return choice;
}

QString deliveryType(int buttonIndex) {
    // Any index other than 1 falls back to the text message.
    return buttonIndex == 1 ? QStringLiteral("voice") : QStringLiteral("sms");
}

bool replyCodeIs(const QJsonObject& reply, int code) {
    const QJsonValue value = reply.value(QStringLiteral("code"));
    return value.isDouble() && value.toDouble() == code;
}

}  // namespace account::form
