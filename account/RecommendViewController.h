#pragma once

#include <QString>

#include "platform/ViewController.h"

class QPushButton;

namespace platform {
class PlainLabel;
class TableView;
}  // namespace platform

namespace account {

// Recommending the application to friends: the user's registration code, the share kit's own
// sheet of targets with a coupon link carrying the code, and the missions page. While the page
// is on the stack the share kit's WeChat settings are the recommend app's; the start-up ones
// come back when it leaves, so a later WeChat sign-in keeps its own app id.
class RecommendViewController : public platform::ViewController {
    Q_OBJECT
public:
    static constexpr const char* kAnalyticsPage = "RecommendView";
    static const QString kShareText;
    static const QStringList kTargets;

    explicit RecommendViewController(QWidget* parent = nullptr);
    ~RecommendViewController() override;

    // The configured site + "/share/coofeecoupon?regcode=" + the code, percent-encoded.
    static QString couponLink(const QString& regcode);

    void share();
    void more();
    void didFinishGetUMSocialDataInViewController(int responseCode);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void restoreWeChat();

    platform::PlainLabel* code = nullptr;
    QWidget* codeBG = nullptr;
    QPushButton* shareBtn = nullptr;
    QPushButton* moreBtn = nullptr;
    platform::TableView* recommendList = nullptr;

    bool m_replacedWeChat = false;
    QString m_savedAppId;
    QString m_savedAppSecret;
    QString m_savedUrl;
};

}  // namespace account
