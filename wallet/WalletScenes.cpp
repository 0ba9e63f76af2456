#include "wallet/WalletScenes.h"

#include "ui/Routes.h"
#include "wallet/MoneyResultViewController.h"
#include "wallet/SetPwdViewController.h"
#include "wallet/WalletEntryViewController.h"

namespace wallet {

void registerScenes() {
    ui::routes::setPayPassword.registerScreen([] { return new SetPwdViewController; });
    ui::routes::moneyResult.registerScreen([](const QString& tipStr) {
        auto* screen = new MoneyResultViewController;
        screen->setTipStr(tipStr);
        return screen;
    });
    ui::routes::myMoney.registerScreen([](const QJsonObject& moneyInfo) {
        auto* screen = new WalletEntryViewController;
        screen->setMoneyInfo(moneyInfo);
        return screen;
    });
}

}  // namespace wallet
