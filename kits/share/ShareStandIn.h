#pragma once

#include <QWidget>
#include <functional>

#include "kits/share/ShareKit.h"

class QPushButton;

namespace kits::share {

// What the running application shows instead of the app a share goes to (WeChat, Weibo, the
// SMS editor), which a desktop does not have, titled after that app: the share as it would get
// it (the target, the text, the image and the link) and two choices, "已发送" (the kit answers
// success) and "已取消" (the kit answers cancelled). It covers the window like the other app
// would, as a sheet of the key window's overlay layer (a sign-out takes it away unanswered).
class ShareStandIn : public QWidget {
    Q_OBJECT
public:
    // Shows the stand-in for record; answer gets ShareKit::kSuccess or ShareKit::kCancelled.
    static ShareStandIn* ask(const ShareRecord& record, std::function<void(int)> answer);

    QPushButton* sentButton() const { return m_sent; }
    QPushButton* cancelledButton() const { return m_cancelled; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Answered as an alert is: it opens on "已发送", Return presses the focused choice, Escape
    // "已取消".
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ShareStandIn(const ShareRecord& record, std::function<void(int)> answer);
    void finish(int code);

    std::function<void(int)> m_answer;
    QPushButton* m_sent = nullptr;
    QPushButton* m_cancelled = nullptr;
};

}  // namespace kits::share
