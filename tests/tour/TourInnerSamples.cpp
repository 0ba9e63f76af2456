/*
 * Builds the samples for screens that carry a title of their own, pairing an id and a sign-in flag
 * with a factory that makes the screen. Building the list sends no request, because the fetching
 * sits inside the factories and runs anew whenever one is called. A factory that depends on a
 * record gets it through TourRecords, checks it, and only then constructs the controller and hands
 * the record over, so a missing record gives a null pointer and no half-filled screen. The other
 * factories construct the controller directly, some with fixed values.
 */
#include <QJsonArray>
#include <QJsonObject>

#include "account/RecommendViewController.h"
#include "account/RegeditViewController.h"
#include "account/UserInfoViewController.h"
#include "account/UserLevelViewController.h"
#include "activities/AcPeopleViewController.h"
#include "activities/EditActivityViewController.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "declarations/DeclarationApplyViewController.h"
#include "declarations/DeclarationProductInfoViewController.h"
#include "declarations/DeclarationProductViewController.h"
#include "home/RankingViewController.h"
#include "orders/InsuranceWebViewController.h"
#include "orders/OrderCancleViewController.h"
#include "orders/OrderEditViewController.h"
#include "quickapply/DeclarationListViewController.h"
#include "tour/TourRecords.h"
#include "tour/TourSamples.h"
#include "transfers/QiangViewController.h"
#include "valuation/evaluationInfoViewController.h"
#include "wallet/BankListViewController.h"
#include "wallet/BindbankStepViewController.h"
#include "wallet/BindbankViewController.h"
#include "wallet/ForgotViewController.h"
#include "wallet/MybindViewController.h"
#include "wallet/WithdrawalsViewController.h"

namespace tour {

namespace {

// A valuation the records list would open: one that has not failed, with its detail.
QJsonObject openableValuation() {
    // An undefined reply turns into an empty object and then an empty array along this chain, so a
    // refused or unanswered request simply skips the loop below and ends in the empty result.
    const QJsonArray rows = TourRecords::fetch(QStringLiteral("/assess/list"),
                                               {{QStringLiteral("size"), QStringLiteral("10")},
                                                {QStringLiteral("searchstatus"), QString()}})
                                .toObject()
                                .value(QStringLiteral("list"))
                                .toArray();
    for (const QJsonValue& row : rows) {
        const QString status = core::jsonText(row.toObject(), "status");
        const QString acode = core::jsonText(row.toObject(), "acode");
        // The detail is asked by acode, so a row without one is no use. The statuses are compared
        // as text, not as numbers. With three rows of status 3, 5 and 1, each with an acode, the
        // first two are passed over and the third is opened.
        if (acode.isEmpty() || status == QLatin1String("3") || status == QLatin1String("5")) {
            continue;
        }
        // The first usable row decides. If its detail comes back empty, the later rows are not
        // tried and the caller sees no record.
        return TourRecords::fetch(QStringLiteral("/assess/detail"),
                                  {{QStringLiteral("acode"), acode}})
            .toObject();
    }
    return {};
}

// The products a declaration of a mortgage loan of a million yuan is offered, with its photo
// groups; and what the declaration form hands on with them.
QJsonObject declarationSearch() {
    // Callers read both "list" and "imgverify" from this one reply, so the photo groups belong to
    // the same search as the products. The result is not cached: every call sends the search again
    // and may wait for it.
    return TourRecords::fetch(QStringLiteral("/quick2/productsearch"),
                              {{QStringLiteral("i_money"), QStringLiteral("100000000.00")},
                               {QStringLiteral("catbigk"), QStringLiteral("fangdi")}})
        .toObject();
}
// The entries are told apart by position alone, so their order must stay. The fourth, "fangdi", is
// the same value declarationSearch sends as catbigk; change the two together, or the screens get
// products of one kind with loan details of another.
const QStringList kDaikuanInfo{QStringLiteral("100"),   QStringLiteral("12月"),
                               QStringLiteral("1"),     QStringLiteral("fangdi"),
                               QStringLiteral("fd_yz"), QStringLiteral("0")};

}  // namespace

QList<Sample> innerSamples() {
    QList<Sample> samples;
    // Captures the local list by reference, which holds because add is called only inside this
    // function. The factories outlive the call, so they must not capture locals by reference.
    const auto add = [&samples](const char* id, const char* title, bool signedInOnly,
                                std::function<platform::ViewController*()> make) {
        // The second field, the variant, stays empty here, since each screen in this list has one
        // form. The title is decoded as UTF-8 because the literals are Chinese; the id is a plain
        // ASCII class name, for which Latin-1 is enough.
        samples.append(
            {QString::fromLatin1(id), {}, signedInOnly, QString::fromUtf8(title), std::move(make)});
    };
    add("RankingViewController", "报单排行", false, [] { return new home::RankingViewController; });
    add("UserInfoViewController", "基本资料", true,
        [] { return new account::UserInfoViewController; });
    add("RecommendViewController", "推荐给好友", false,
        [] { return new account::RecommendViewController; });
    add("WithdrawalsViewController", "提现", true,
        [] { return new wallet::WithdrawalsViewController; });
    add("MybindViewController", "银行卡", true, [] {
        auto* cards = new wallet::MybindViewController;
        // The flag is set before the page is handed back, so the caller never holds a page without
        // it.
        cards->setBindFlag(QStringLiteral("addband"));
        return cards;
    });
    add("DeclarationListViewController", "申请记录", true,
        [] { return new quickapply::DeclarationListViewController; });
    // The return type is spelled out here and in the other factories that may return null: a
    // lambda cannot deduce one type from both nullptr and a controller pointer. Factories with a
    // single kind of return leave it to std::function to convert to the base pointer.
    add("AcPeopleViewController", "活动参与人", true, []() -> platform::ViewController* {
        // The list row itself is what the page gets; no detail is requested for it.
        const QJsonObject row =
            TourRecords::firstRow(TourRecords::fetch(QStringLiteral("/activity/new")));
        if (row.isEmpty()) {
            return nullptr;
        }
        auto* people = new activities::AcPeopleViewController;
        people->setInfoDictionary(row);
        return people;
    });
    add("evaluationInfoViewController", "评估详情", true, []() -> platform::ViewController* {
        const QJsonObject detail = openableValuation();
        if (detail.isEmpty()) {
            return nullptr;
        }
        auto* info = new valuation::evaluationInfoViewController;
        info->setDataDict(detail);
        // Both step lists are taken out of the same detail that was just set as a whole. A field
        // that is missing or not an array gives an empty array, so the setters are called either
        // way.
        info->setProccess(detail.value(QStringLiteral("proccess")).toArray());
        info->setOfflineProccess(detail.value(QStringLiteral("offlineproccess")).toArray());
        return info;
    });
    // Steps of flows: the order's cancel reasons, the pay-password reset, the card's first step.
    add("OrderCancleViewController", "取消原因", true, []() -> platform::ViewController* {
        // Two requests run one after the other: the order list, then the detail asked with the
        // orderid of its first row. An empty list ends it before the second request.
        const QJsonObject order =
            TourRecords::detailOfFirst(QStringLiteral("/order2/list"),
                                       QStringLiteral("/order2/detail"), QStringLiteral("orderid"));
        if (order.isEmpty()) {
            return nullptr;
        }
        auto* cancel = new orders::OrderCancleViewController;
        cancel->setOrderInfo(order);
        return cancel;
    });
    add("ForgotViewController", "重置支付密码", true,
        [] { return new wallet::ForgotViewController; });
    add("BindbankViewController", "添加银行卡", true,
        [] { return new wallet::BindbankViewController; });
    add("OrderEditViewController", "编辑订单", true, []() -> platform::ViewController* {
        const QJsonObject order =
            TourRecords::detailOfFirst(QStringLiteral("/order2/list"),
                                       QStringLiteral("/order2/detail"), QStringLiteral("orderid"));
        // The product has to be the one the order was placed for, so it is asked with the order's
        // own productnum. This request goes out even when no order was found; the check below
        // covers both results together.
        const QJsonObject product =
            TourRecords::fetch(
                QStringLiteral("/product2/detail"),
                {{QStringLiteral("productnum"), core::jsonText(order, "productnum")}})
                .toObject();
        if (order.isEmpty() || product.isEmpty()) {
            return nullptr;
        }
        auto* edit = new orders::OrderEditViewController;
        edit->setProductInfo(product);
        edit->setOrderInfo(order);
        return edit;
    });
    add("BindbankStepViewController", "添加银行卡", true, [] {
        // This step's input travels through the shared session and not through a setter, so it is
        // written before the controller is constructed. It replaces whatever bankBindInfo held,
        // and the fixed values stay in the session after the page is gone.
        core::Session::shared().bankBindInfo =
            QJsonObject{{QStringLiteral("name"), QStringLiteral("张三")},
                        {QStringLiteral("bankNum"), QStringLiteral("6222 0212 3456 7890")}};
        return new wallet::BindbankStepViewController;
    });
    // The WeChat sign-in's quick registration, with the number and code it was given.
    add("RegeditViewController", "快速注册", false, [] {
        auto* form = new account::RegeditViewController;
        // Fixed values are enough here: making the sample sends no request of its own and reads
        // nothing from the session.
        form->setPhoneNum(QStringLiteral("13700137000"));
        form->setCode(QStringLiteral("123456"));
        return form;
    });
    add("InsuranceWebViewController", "保险详情", true, []() -> platform::ViewController* {
        const QJsonObject row =
            TourRecords::firstRow(TourRecords::fetch(QStringLiteral("/insurance/orderlist")));
        // The row's orderid is sent under the name producturl, and the address is then read from
        // the reply's field of that same name. The row is not checked separately; the address
        // alone decides whether there is a page.
        const QString url = core::jsonText(
            TourRecords::fetch(QStringLiteral("/insurance/getproductdetailurl"),
                               {{QStringLiteral("producturl"), core::jsonText(row, "orderid")}})
                .toObject(),
            "producturl");
        if (url.isEmpty()) {
            return nullptr;
        }
        auto* page = new orders::InsuranceWebViewController;
        page->setProducturl(url);
        return page;
    });
    add("DeclarationProductViewController", "推荐产品", true, []() -> platform::ViewController* {
        const QJsonObject found = declarationSearch();
        // A reply without products counts as no record even if it brought photo groups, because
        // the page is about the products.
        if (found.value(QStringLiteral("list")).toArray().isEmpty()) {
            return nullptr;
        }
        auto* products = new declarations::DeclarationProductViewController;
        products->setDaikuanInfo(kDaikuanInfo);
        products->setDataSource(found.value(QStringLiteral("list")).toArray());
        products->setImgverify(found.value(QStringLiteral("imgverify")).toArray());
        return products;
    });
    add("DeclarationApplyViewController", "上传材料", true, []() -> platform::ViewController* {
        const QJsonObject found = declarationSearch();
        const QJsonArray list = found.value(QStringLiteral("list")).toArray();
        if (list.isEmpty()) {
            return nullptr;
        }
        auto* apply = new declarations::DeclarationApplyViewController;
        // The braces wrap the first product into a list of one, so the form covers a single
        // product however many the search offered.
        apply->setProductList({list.first().toObject()});
        apply->setDaikuanInfo(kDaikuanInfo);
        apply->setImgverify(found.value(QStringLiteral("imgverify")).toArray());
        return apply;
    });
    // The level page, as the profile's level row opens it.
    add("UserLevelViewController", "我的等级", true,
        [] { return new account::UserLevelViewController; });
    // A product of the declaration's offer, as its row opens it.
    add("DeclarationProductInfoViewController", "产品详情", true,
        []() -> platform::ViewController* {
            // The whole reply is passed on, and firstRow prefers its "list" over other arrays.
            // That matters here, since the reply also carries "imgverify", which comes earlier in
            // key order.
            const QJsonObject row = TourRecords::firstRow(declarationSearch());
            // The path is the product page's own constant, so this asks the same address as that
            // page names. Without a row the request is skipped and the empty object falls through
            // to the check below.
            const QJsonObject product =
                row.isEmpty()
                    ? QJsonObject()
                    : TourRecords::fetch(
                          declarations::DeclarationProductViewController::kDetailPath,
                          {{QStringLiteral("productnum"), core::jsonText(row, "productnum")}})
                          .toObject();
            if (product.isEmpty()) {
                return nullptr;
            }
            auto* sheet = new declarations::DeclarationProductInfoViewController;
            sheet->setProductInfo(product);
            return sheet;
        });
    // The consultant's own activity in its editor.
    add("EditActivityViewController", "编辑活动详情", true, []() -> platform::ViewController* {
        // Only the consultant's own list is asked, so with no activity of their own there is no
        // editor to show, even when the hall has others.
        const QJsonObject detail =
            TourRecords::detailOfFirst(QStringLiteral("/activity/my"),
                                       QStringLiteral("/activity/detail"), QStringLiteral("aid"));
        if (detail.isEmpty()) {
            return nullptr;
        }
        auto* edit = new activities::EditActivityViewController;
        edit->setEditDetailDic(detail);
        return edit;
    });
    // The banks a card can be added for, as the card form lists them.
    add("BankListViewController", "选择银行", true, []() -> platform::ViewController* {
        // The array is taken out here because the page is given bare bank rows, not the reply
        // around them.
        const QJsonArray banks =
            TourRecords::fetch(QStringLiteral("/wallet/support"),
                               {{QStringLiteral("passwd"), QStringLiteral("2")}})
                .toObject()
                .value(QStringLiteral("list"))
                .toArray();
        if (banks.isEmpty()) {
            return nullptr;
        }
        auto* list = new wallet::BankListViewController;
        list->setBankListData(banks);
        return list;
    });
    // The take-order panel over a transfer of the market, as its detail opens it.
    add("QiangViewController", "接单", true, []() -> platform::ViewController* {
        // Rows whose c_userid equals the signed-in user are passed over, so the panel opens on
        // someone else's transfer. With user 7 and rows owned by 7, 7 and 9, the third is taken.
        // An empty user id would turn the filter off and take the first row.
        const QJsonObject row = TourRecords::firstRowWhere(
            TourRecords::fetch(QStringLiteral("/shuai2/index")), QStringLiteral("c_userid"),
            core::Session::shared().userId());
        const QJsonObject detail =
            row.isEmpty()
                ? QJsonObject()
                : TourRecords::fetch(QStringLiteral("/shuai2/detail"),
                                     {{QStringLiteral("orderid"), core::jsonText(row, "orderid")}})
                      .toObject();
        if (detail.isEmpty()) {
            return nullptr;
        }
        auto* panel = new transfers::QiangViewController;
        // The panel takes its data through two public fields instead of setters, and both get the
        // same detail.
        panel->qiangInfo = detail;
        panel->qiangInfo1 = detail;
        return panel;
    });
    return samples;
}

}  // namespace tour
