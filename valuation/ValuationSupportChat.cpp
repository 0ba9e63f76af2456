/*
 * Fills the options for a support chat about one valuation. The request's number travels in the
 * goods card's price line, so "A12" reads "评估单号：A12", and its page travels as the link. The user's
 * picture is read from the session at the time of the call, so later changes there do not reach
 * options already built.
 */
#include "valuation/ValuationSupportChat.h"

#include "core/JsonText.h"
#include "core/Session.h"
#include "ui/SupportChatEntry.h"

namespace valuation {

kits::supportchat::SupportChatOptions valuationChatOptions(const QString& acode,
                                                           const QString& kfurl,
                                                           const QString& firstImage,
                                                           const QString& teamCode) {
    kits::supportchat::GoodsCard card;
    card.goodsType = QStringLiteral("3");
    card.clientGoodsType = QStringLiteral("2");
    card.link = kfurl;
    card.image = firstImage;
    card.title = QStringLiteral("房产评估");
    card.price = QStringLiteral("评估单号：%1").arg(acode);
    kits::supportchat::SupportChatOptions options;
    options.groupId = teamCode.isEmpty() ? ui::SupportChatEntry::kDefaultGroup : teamCode;
    options.agentId = QString();
    options.singleFlag = QStringLiteral("0");
    options.pushMode = true;
    options.userImage = core::jsonText(core::Session::shared().userInfo, "avatar");
    options.goods = card;
    return options;
}

}  // namespace valuation
