#include "account/WeChatInfoViewController.h"

namespace account {

WeChatInfoViewController::WeChatInfoViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("WeChatInfoViewController"));
}

WeChatInfoViewController::~WeChatInfoViewController() = default;

}  // namespace account
