/*
 * Builds the samples for screens opened through ui::routes, each made by the same route whose id
 * labels it. The demo product and the chat partner are looked up while the list is built and
 * captured by value; the account's own records are fetched through TourRecords only when a factory
 * is called. withRecord joins a function that finds a record to one that opens the screen, and the
 * two detail helpers lead from a list row to its full record. The conversation factory also
 * writes: it fills the local user table and the message store before it opens the chat.
 */
#include "tour/TourSamples.h"

#include <QJsonArray>
#include <QJsonObject>

#include "core/JsonText.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "kits/im/RCIM.h"
#include "kits/im/RCTextMessage.h"
#include "messages/MyDefinedPhoneMessageAgree.h"
#include "platform/ViewController.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoProducts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/HostileTexts.h"
#include "tour/TourRecords.h"
#include "ui/Routes.h"
#include "wallet/WithdrawalsViewController.h"

namespace tour {

namespace {

using Make = std::function<platform::ViewController*()>;

// A record screen: made only when the record is there.
Make withRecord(std::function<QJsonObject()> record,
                std::function<platform::ViewController*(const QJsonObject&)> screen) {
    // Both functions are moved into the returned closure, which can therefore outlive this call.
    // The record is looked up again on each call, so a screen opened twice shows the state of the
    // service at each opening.
    return [record = std::move(record), screen = std::move(screen)]() -> platform::ViewController* {
        const QJsonObject found = record();
        return found.isEmpty() ? nullptr : screen(found);
    };
}

// Shared by the samples for the market, the taken and the published transfers, which differ only
// in the list their row comes from. An empty row returns at once, so no detail is requested
// without an orderid.
QJsonObject transferDetail(const QJsonObject& row) {
    if (row.isEmpty()) {
        return {};
    }
    return TourRecords::fetch(QStringLiteral("/shuai2/detail"),
                              {{QStringLiteral("orderid"), core::jsonText(row, "orderid")}})
        .toObject();
}

// Takes the list path as its argument so that the hall's activities and the consultant's own go
// through the same two steps.
QJsonObject activityDetail(const QString& listPath) {
    const QJsonObject row = TourRecords::firstRow(TourRecords::fetch(listPath));
    if (row.isEmpty()) {
        return {};
    }
    return TourRecords::fetch(QStringLiteral("/activity/detail"),
                              {{QStringLiteral("aid"), core::jsonText(row, "aid")}})
        .toObject();
}

}  // namespace

QList<Sample> recordSamples(sandbox::DemoService& demo, bool hostile) {
    auto* catalogue = demo.module<sandbox::DemoProducts>();
    // The module pointer may be null and the catalogue may have no products; in both cases product
    // is an empty object. The three product samples below do not go through withRecord, so they
    // pass it to their routes even then.
    const QJsonObject product =
        catalogue && !catalogue->products().isEmpty()
            ? catalogue->detail(catalogue->products().first().value("productnum").toString())
            : QJsonObject();
    // 朱琳, a partner of the demo consultant who answers chats.
    const QString peerId = demo.accounts().userIdForMobile(QStringLiteral("13700000014"));
    // In hostile mode the partner's real nickname gives way to a long text, which then reaches
    // both the local user table and the chat's title.
    const QString peerName =
        hostile ? sandbox::HostileTexts::text(sandbox::HostileTexts::Kind::Long)
                : core::jsonText(demo.accounts().user(peerId).value(QStringLiteral("nickname")));
    // A function and not a stored string, so the id is read when a sample is opened. The list may
    // be built before anyone has signed in, or be used after the user has changed.
    const auto own = [] { return core::Session::shared().userId(); };

    QList<Sample> samples;
    const auto add = [&samples](const QString& id, const QString& variant, bool signedInOnly,
                                Make make) {
        // The title is left empty for these samples; the variant is what tells apart two samples
        // that share a route id.
        samples.append({id, variant, signedInOnly, {}, std::move(make)});
    };

    add(ui::routes::productInfo.id(), {}, false,
        [product] { return ui::routes::productInfo(product); });
    add(ui::routes::applyProduct.id(), {}, false, [product] {
        // The product number is copied from the product passed as second argument, so the
        // application and the product agree. The other values are fixed.
        return ui::routes::applyProduct(QJsonObject{{"i_money", "5000000"},
                                                    {"i_deadline", "12"},
                                                    {"cp", "0.8"},
                                                    {"scp", "0.5"},
                                                    {"productnum", product.value("productnum")}},
                                        product);
    });
    add(ui::routes::quickApplyProduct.id(), {}, false,
        [product] { return ui::routes::quickApplyProduct(product); });

    // The transfer market's two pages: taking orders ("0") and transferring ("1").
    for (const QString& page : {QStringLiteral("0"), QStringLiteral("1")}) {
        // The page is captured by copy. The loop variable refers to an element of a temporary list
        // that is gone by the time the factory runs, so a capture by reference would dangle.
        add(ui::routes::transferMarket.id(), page, false,
            [page] { return ui::routes::transferMarket(page); });
    }
    // The text comes from the withdrawals screen itself, so the sample changes along with it and
    // no second copy has to be kept.
    add(ui::routes::moneyResult.id(), {}, true,
        [] { return ui::routes::moneyResult(wallet::WithdrawalsViewController::successText()); });

    add(ui::routes::orderInfo.id(), {}, true,
        withRecord(
            [] {
                return TourRecords::detailOfFirst(QStringLiteral("/order2/list"),
                                                  QStringLiteral("/order2/detail"),
                                                  QStringLiteral("orderid"));
            },
            [](const QJsonObject& order) { return ui::routes::orderInfo(order); }));
    // Someone else's transfer from the market, and one the consultant took.
    add(ui::routes::findInfo.id(), QStringLiteral("qianginfo"), true,
        withRecord(
            [own] {
                // Rows published by the signed-in user are passed over, since this sample shows
                // the view of someone who could take the order. The id is evaluated here, at
                // opening time.
                return transferDetail(
                    TourRecords::firstRowWhere(TourRecords::fetch(QStringLiteral("/shuai2/index")),
                                               QStringLiteral("c_userid"), own()));
            },
            [](const QJsonObject& info) {
                return ui::routes::findInfo(info, QStringLiteral("qianginfo"));
            }));
    // Same route as the sample before, but the second argument differs and matches the variant, so
    // keep the two strings equal in each sample.
    add(ui::routes::findInfo.id(), QStringLiteral("jieinfo"), true,
        withRecord(
            [] {
                return transferDetail(
                    TourRecords::firstRow(TourRecords::fetch(QStringLiteral("/shuai2/mylist"))));
            },
            [](const QJsonObject& info) {
                return ui::routes::findInfo(info, QStringLiteral("jieinfo"));
            }));
    add(ui::routes::myZhuanInfo.id(), {}, true,
        withRecord(
            [] {
                return transferDetail(
                    TourRecords::firstRow(TourRecords::fetch(QStringLiteral("/shuai2/mypublish"))));
            },
            [](const QJsonObject& info) {
                // The mode is fixed to "zhuaninfo" here. The sample's variant stays empty because
                // the route appears only once in this list.
                return ui::routes::myZhuanInfo(info, QStringLiteral("zhuaninfo"));
            }));

    // The wallet reply is itself the record, so there is no list and row step. A refused request
    // becomes an empty object through toObject, and withRecord then makes no screen.
    add(ui::routes::myMoney.id(), {}, true,
        withRecord([] { return TourRecords::fetch(QStringLiteral("/wallet/mywallet")).toObject(); },
                   [](const QJsonObject& info) { return ui::routes::myMoney(info); }));
    add(ui::routes::tradingList.id(), {}, true, [] {
        // Its opener titles it with its tab.
        platform::ViewController* page = ui::routes::tradingList(QStringLiteral("0"));
        page->setTitle(QStringLiteral("全部"));
        return page;
    });
    add(ui::routes::tradingInfo.id(), {}, true,
        withRecord(
            [] {
                const QJsonObject row = TourRecords::firstRow(
                    TourRecords::fetch(QStringLiteral("/pay/flow"),
                                       {{QStringLiteral("typeid"), QStringLiteral("0")}}));
                if (row.isEmpty()) {
                    // The type is written out because the lambda deduces its return type: a bare
                    // pair of braces would not compile, and both returns must give a QJsonObject.
                    return QJsonObject();
                }
                return TourRecords::fetch(QStringLiteral("/pay/flowdetail"),
                                          {{QStringLiteral("id"), core::jsonText(row, "id")}})
                    .toObject();
            },
            [](const QJsonObject& info) { return ui::routes::tradingInfo(info); }));
    // Does its own empty check instead of using withRecord, because this screen takes an array and
    // withRecord deals in objects.
    add(ui::routes::coupons.id(), {}, true, [] {
        const QJsonArray list = TourRecords::fetch(QStringLiteral("/coupon/index"))
                                    .toObject()
                                    .value(QStringLiteral("list"))
                                    .toArray();
        return list.isEmpty() ? nullptr : ui::routes::coupons(list);
    });

    // An activity from the hall's list, and one of the consultant's own.
    add(ui::routes::activityInfo.id(), QStringLiteral("listdetail"), true,
        withRecord([] { return activityDetail(QStringLiteral("/activity/new")); },
                   [](const QJsonObject& info) {
                       return ui::routes::activityInfo(info, QStringLiteral("listdetail"),
                                                       QString());
                   }));
    // Besides the list and the variant, the third argument differs from the sample above: "0"
    // here, an empty string there.
    add(ui::routes::activityInfo.id(), QStringLiteral("mydetail"), true,
        withRecord([] { return activityDetail(QStringLiteral("/activity/my")); },
                   [](const QJsonObject& info) {
                       return ui::routes::activityInfo(info, QStringLiteral("mydetail"),
                                                       QStringLiteral("0"));
                   }));

    add(ui::routes::conversation.id(), {}, true,
        [peerId, peerName, hostile]() -> platform::ViewController* {
            if (peerId.isEmpty()) {
                return nullptr;
            }
            // The chat reads the partner's name and portrait from the local user table, as the
            // chat opener leaves them.
            core::RCDataBaseManager::shareInstance().insertUserToDB(
                kits::im::RCUserInfo(peerId, peerName, QStringLiteral("add")));
            // A conversation to look at: short, unbroken and long texts both ways, and the number
            // card of an exchange that went through.
            kits::im::RCIM* im = kits::im::RCIM::shared();
            // Messages are added only to an empty conversation, so opening the sample again does
            // not double them. It also means that hostile texts do not appear in a chat already
            // filled without them. The first argument, 1, has to be the same here, in the inserts
            // and in the route, so that all of them address one conversation.
            if (im->getLatestMessages(1, peerId, 1).isEmpty()) {
                const QString me = core::Session::shared().userId();
                const auto text = [](const QString& t) {
                    return std::make_shared<kits::im::RCTextMessage>(t);
                };
                // The flag says whether the signed-in user wrote the text; the order of the list
                // is the order of insertion.
                QList<std::pair<bool, QString>> texts{
                    {false, QStringLiteral("你好，材料都收到了吗？")},
                    {true, QStringLiteral("offline-1")},
                    {true,
                     QStringLiteral("收到了，房产证和身份证复印件都齐了，评估报告明天上午发给您，"
                                    "有问题随时联系。")},
                    {false, QStringLiteral("https://example.com/orders/10001/materials/"
                                           "scan-0001-0002-0003.pdf")}};
                if (hostile) {
                    // Each kind is added twice, once from either side, so that it is shown in both
                    // directions. With 3 kinds the list would grow from 4 texts to 10.
                    for (int kind = 0; kind < sandbox::HostileTexts::kKindCount; ++kind) {
                        const QString t =
                            sandbox::HostileTexts::text(sandbox::HostileTexts::Kind(kind));
                        texts.append({false, t});
                        texts.append({true, t});
                    }
                }
                // Sender and direction are both derived from the one flag, so they cannot
                // contradict each other: a text of one's own has the user's id and Send, the other
                // has the partner's id and Receive.
                for (const auto& [mine, t] : texts) {
                    im->insertMessage(
                        1, peerId, mine ? me : peerId,
                        mine ? kits::im::MessageDirection_Send : kits::im::MessageDirection_Receive,
                        kits::im::SentStatus_SENT, text(t));
                }
                // The number is the one the partner was looked up by and the one the card carries
                // in extra. All three have to change together, or the stored number and the card
                // would no longer be the partner's.
                core::RCDataBaseManager::shareInstance().insertPhoneNum(
                    peerId, QStringLiteral("13700000014"));
                auto agreement = std::make_shared<messages::MyDefinedPhoneMessageAgree>();
                agreement->content = QStringLiteral("同意了交换联系方式的申请");
                agreement->extra = QStringLiteral("13700000014");
                // Inserted after the texts and as received from the partner, because it is the
                // partner who agreed to the exchange.
                im->insertMessage(1, peerId, peerId, kits::im::MessageDirection_Receive,
                                  kits::im::SentStatus_SENT, agreement);
            }
            const QString title = QStringLiteral("与 %1 ").arg(peerName);
            platform::ViewController* chat = ui::routes::conversation(1, peerId, title);
            // The title is given to the route and then set again on the controller, so the page
            // carries it whatever the route does with its argument.
            chat->setTitle(title);
            return chat;
        });
    return samples;
}

}  // namespace tour
