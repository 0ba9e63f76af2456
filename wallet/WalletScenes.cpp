/*
 * Hands ui::routes a maker for each wallet screen that other features open, so those features need
 * no wallet header; each maker builds a new screen when its route is opened and sets the data it
 * was given before returning it.
 */
#include "wallet/WalletScenes.h"

#include "ui/Routes.h"
#include "wallet/CouponViewController.h"
#include "wallet/MoneyResultViewController.h"
#include "wallet/MyMoneyViewController.h"
#include "wallet/SetPwdViewController.h"
#include "wallet/TradingFlowViewController.h"
#include "wallet/TradingInfoViewController.h"
#include "wallet/TradingListViewController.h"

namespace wallet {

void registerScenes() {
    // Its rows push on whatever stack the flow itself is on.
    ui::routes::accountFlow.registerScreen([] {
        return TradingFlowViewController::build(TradingFlowViewController::homeTabs(), nullptr);
    });
    // No title is set here, because the opener's title decides the mode.
    ui::routes::setPayPassword.registerScreen([] { return new SetPwdViewController; });
    ui::routes::moneyResult.registerScreen([](const QString& tipStr) {
        auto* screen = new MoneyResultViewController;
        screen->setTipStr(tipStr);
        return screen;
    });
    ui::routes::myMoney.registerScreen([](const QJsonObject& moneyInfo) {
        auto* screen = new MyMoneyViewController;
        screen->setMoneyInfo(moneyInfo);
        return screen;
    });
    ui::routes::tradingInfo.registerScreen([](const QJsonObject& tradingInfo) {
        auto* screen = new TradingInfoViewController;
        screen->setTradingInfo(tradingInfo);
        return screen;
    });
    ui::routes::coupons.registerScreen([](const QJsonArray& couponInfo) {
        auto* screen = new CouponViewController;
        screen->setCouponInfo(couponInfo);
        return screen;
    });
    ui::routes::tradingList.registerScreen([](const QString& typeId) {
        auto* screen = new TradingListViewController;
        // The type has to be in place before the view loads, hence here and not after the push.
        // The title is left to the opener and also picks the sign of the amounts.
        screen->setTypeid(typeId);
        return screen;
    });
}

}  // namespace wallet
