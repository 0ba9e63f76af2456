/*
 * Shows the sign-in notice at most once per run, remembered in a process-wide flag.
 */
#include "ui/SecretStoreNotice.h"

#include "platform/AlertView.h"
#include "platform/Window.h"

namespace ui {

namespace {
bool& shown() {
    static bool value = false;
    return value;
}
}  // namespace

QString SecretStoreNotice::text() {
    return QStringLiteral("系统密钥环不可用，登录信息只保存在本次运行中，下次启动需要重新登录。");
}

bool SecretStoreNotice::showOnce() {
    // Without a window the flag stays unset, so a later call can still show the notice.
    if (shown() || !platform::Window::keyWindow()) {
        return false;
    }
    shown() = true;
    platform::AlertView::showAlert(QStringLiteral("提示"), text(), {QStringLiteral("确定")});
    return true;
}

void SecretStoreNotice::resetForTesting() {
    shown() = false;
}

}  // namespace ui
