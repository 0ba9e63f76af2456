#pragma once

#include <QString>

#include "kits/supportchat/SupportChatViewController.h"

namespace valuation {

// The support chat about one valuation request: its goods card ("房产评估", "评估单号：%@",
// the first photo or none, the request's page) in the request's city group, or the built-in
// group when the city has none; no agent, single mode "0", push mode, the user's picture.
kits::supportchat::SupportChatOptions valuationChatOptions(const QString& acode,
                                                           const QString& kfurl,
                                                           const QString& firstImage,
                                                           const QString& teamCode);

}  // namespace valuation
