#pragma once

#include <QImage>
#include <QPointer>

#include "ui/web/WebPageController.h"

class QPushButton;

namespace ui {

// The web page pushed for a link tapped inside a web page: loads url exactly as set, carries
// "返回" (back in the page, then one screen) and "关闭" (back to the stack's root) and shares
// the Moments image the bridge's "share"."icon" names.
class nextWebViewController : public WebPageController {
    Q_OBJECT
public:
    static constexpr int kBackTag = 10001;
    static constexpr int kCloseTag = 10002;

    explicit nextWebViewController(QWidget* parent = nullptr);

    QWidget* backView() const { return backView_; }
    QImage shareImg() const { return shareImg_; }

    void back() { goBack(); }
    void backRootAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    QStringList keepInPlaceDomains() const override;
    QImage momentsImage() const override { return shareImg_; }
    void prepareShare(const QJsonObject& message) override;

private:
    void initBackButton();

    QPointer<QWidget> backView_;
    bool backViewInstalled_ = false;
    QImage shareImg_;
};

}  // namespace ui
