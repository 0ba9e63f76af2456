#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "ui/Route.h"

// Every screen one feature opens in another, with the arguments it takes. A caller writes
// ui::routes::orderInfo(order) and gets a new screen (owned by the caller) to title and push;
// the feature that owns the screen registers it from its scenes header, e.g. in orders/:
//
//     ui::routes::orderInfo.registerScreen([](const QJsonObject& order) {
//         auto* screen = new OrderInfoViewController;
//         screen->setOrderInfo(order);
//         return screen;
//     });
//
// Until then each route makes a stand-in that shows its arguments (ui::PlaceholderScreen).
// Adding a destination: one line here, with the argument names the real screen's setters use.
namespace ui::routes {

// The tab roots (PageController). The home tab's root must also be a ui::HomeTab.
inline const Route<> home{"HomeViewController", "首页"};
inline const Route<> products{"ProductViewController", "产品"};
// The message tab's root; also the message centre a notification opens.
inline const Route<> messages{"MessageViewController", "消息"};
inline const Route<> my{"MyViewController", "我的"};

// Scenes the screens name by identifier (account/ registers the first two).
inline const Route<> login{"loginScene", "登录"};
inline const Route<> realNameVerify{"realnameverify", "实名认证"};
inline const Route<> consultantVerify{
    "consultantverify", "金融顾问认证", {}, "ConsultantverifyViewController"};
inline const Route<> about{"aboutScene", "关于我们"};
// account/: the phone binding ("手机绑定") and the security centre ("我的认证").
inline const Route<> phoneBinding{"HomePhoneViewController", "手机绑定"};
inline const Route<> security{"SafeViewController", "我的认证"};

// account/: the settings and feedback screens the my tab opens.
inline const Route<> settings{"SettingViewController", "设置"};
inline const Route<> feedback{"OpinionViewController", "意见反馈"};
// account/: the partner programme, titled "赚钱合伙人" by every opener.
inline const Route<> partner{"MyCompanyViewController", "赚钱合伙人"};

// home/: the city chooser.
inline const Route<> cityChooser{"LocationViewController", "当前城市"};
// products/: a product's detail, with the service's product record.
inline const Route<QJsonObject> productInfo{
    "ProductInfoViewController", "产品详情", {"productInfo"}};
// products/: the product list and the recommended products, on their own (the home page).
inline const Route<> productList{"ProductListViewController", "产品"};
inline const Route<> recommendProducts{"RecommendProductViewController", "热门产品"};
// products/: the application for a product, with the calculator's values ("i_money",
// "i_deadline", "cp", "scp", "productnum") and the product record.
inline const Route<QJsonObject, QJsonObject> applyProduct{
    "ApplyProductViewController", "补充资料", {"param", "productInfo"}};
// declarations/: the declaration form's first step.
inline const Route<> declaration{"DeclarationViewController", "申请条件"};
// quickapply/: the quick application ("极速报单"), the same for one product record, and the
// consultant's customers.
inline const Route<> quickApply{"SpeedOfTheDeclarationViewController", "极速报单"};
inline const Route<QJsonObject> quickApplyProduct{
    "SpeedOfTheDeclarationForProductViewController", "极速申请", {"productInfo"}};
inline const Route<> customers{"MyCustomerViewController", "我的客户"};
// orders/: an order's detail, with the order record.
inline const Route<QJsonObject> orderInfo{"OrderInfoViewController", "订单详情", {"orderInfo"}};
// orders/: the consultant's order lists.
inline const Route<> orders{"OrderViewController", "我的订单"};
// orders/: the loan and insurance orders side by side ("全部订单" of the home page).
inline const Route<> allOrders{"AllOrderViewController", "全部订单"};
// orders/: the insurance orders, the second side of the loan and insurance orders.
inline const Route<> insuranceOrders{"InsuranceOrderViewController", "保险订单"};
// transfers/: the market ("1" its transfer page), and one transfer's detail with the page it
// belongs to ("zhuaninfo" one's own transfer, "jieinfo" a taken order).
inline const Route<QString> transferMarket{"FindViewController", "转单", {"pageType"}};
inline const Route<QJsonObject, QString> findInfo{
    "FindInfoViewController", "转单详情", {"findInfo", "pageinfo"}};
// transfers/: one's own transfer's detail, the publish form and one's transfers and taken orders.
inline const Route<QJsonObject, QString> myZhuanInfo{
    "MyZhuanInfoViewController", "我的转单详情", {"findInfo", "pageinfo"}};
inline const Route<> addShuai{"AddShuaiViewController", "转单"};
inline const Route<> myShuaiList{"MyShuaiListViewController", "我的"};
// valuation/: the valuation home ("评估"), and its records page.
inline const Route<> evaluation{"evaluationViewController", "评估"};
inline const Route<> evaluationResult{"evaluationResultViewController", "评估记录"};
// messages/: a conversation with one user (type 1: private) or group, titled "与 <name> ".
inline const Route<int, QString, QString> conversation{
    "ConversationViewController", "聊天", {"conversationType", "targetId", "title"}};
// messages/: the service's system messages, as bubbles and as an expandable list.
inline const Route<> systemMessages{"systemMsgViewController", "系统消息"};
inline const Route<> myMessages{"MyMessageViewController", "系统消息"};
// wallet/: a trade's detail, the coupons, and the result page after opening a payment account.
inline const Route<QJsonObject> tradingInfo{
    "TradingInfoViewController", "交易明细", {"tradingInfo"}};
inline const Route<QJsonArray> coupons{"CouponViewController", "票券", {"couponInfo"}};
// wallet/: one page of the account flow, for a container of the opener's ("typeid" "0" all,
// "1" top-ups, "2" withdrawals, "3" commissions, "4" partner income); title it with its tab.
inline const Route<QString> tradingList{"TradingListViewController", "", {"typeid"}};
// wallet/: the whole account flow the home page opens ("全部", "充值", "提现", "返佣", "合伙收益").
inline const Route<> accountFlow{"TradingFlowViewController", "交易明细"};
// activities/: one activity's detail, with the "data" of "/activity/detail", where it was opened
// from ("mydetail", "listdetail" or empty) and the my-activities tab of the row ("0" .. "2").
inline const Route<QJsonObject, QString, QString> activityInfo{
    "NewInfoViewController", "活动详情", {"findInfo", "chuanStr", "joinOrPub"}};
// activities/: the activity hall ("活动大厅") and the discover page.
inline const Route<> activityHall{"ActivityViewController", "活动大厅"};
inline const Route<> discover{"FindPageViewController", "发现"};
// activities/: the missions page.
inline const Route<> missions{"MissionViewController", "更多任务"};
inline const Route<QString> moneyResult{"MoneyResultViewController", "", {"tipStr"}};
// wallet/: the wallet home, with the "data" of a "/wallet/mywallet" reply.
inline const Route<QJsonObject> myMoney{"MyMoneyViewController", "我的钱包", {"moneyInfo"}};
// wallet/: the payment password; its title ("设置支付密码" / "修改支付密码") picks the mode.
inline const Route<> setPayPassword{"SetPwdViewController", "设置支付密码"};

}  // namespace ui::routes
