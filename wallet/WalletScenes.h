#pragma once

namespace wallet {

// Registers the wallet screens other features open (ui/Routes.h): the wallet home
// (ui::routes::myMoney), the payment password (ui::routes::setPayPassword, its mode by the
// opener's title), the result page (ui::routes::moneyResult), a trade's detail
// (ui::routes::tradingInfo), the coupons (ui::routes::coupons) and the account flow's pages
// (ui::routes::tradingList).
void registerScenes();

}  // namespace wallet
