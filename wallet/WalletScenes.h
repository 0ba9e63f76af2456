#pragma once

namespace wallet {

// Registers the wallet screens other features open (ui/Routes.h): the payment password
// (ui::routes::setPayPassword, its mode by the opener's title), the result page
// (ui::routes::moneyResult) and, until the wallet home comes, its entry (ui::routes::myMoney).
void registerScenes();

}  // namespace wallet
