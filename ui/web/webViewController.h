#pragma once

#include "ui/web/WebPageController.h"

namespace ui {

// The in-app web page: a page of the service chosen by the title, an address the opener gives,
// or a payment provider's page. Opener: set webPageMode to "home", create, set the title and
// where needed url and isZhifu, give its own navigation item the back title "返回", push.
class webViewController : public WebPageController {
    Q_OBJECT
public:
    explicit webViewController(QWidget* parent = nullptr);

    // Set (to any value, even empty) for a payment provider's page: url is escaped first.
    QString isZhifu() const { return isZhifu_; }
    void setIsZhifu(const QString& isZhifu) { isZhifu_ = isZhifu; }

    // The address the page loads (valid once the view has loaded).
    QUrl address() const { return address_; }

    // The back button: back in the page's history, else pops the screen.
    void backAction() { goBack(); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    QStringList keepInPlaceDomains() const override;

private:
    QString isZhifu_;
    QUrl address_;
};

}  // namespace ui
