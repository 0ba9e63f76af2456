#pragma once

#include <QStringList>

#include "platform/ViewController.h"
#include "ui/HomeTab.h"

namespace app {

// Stands in for the home page until the home screens are built. It answers what the tab bar
// controller asks of the home page (ui::HomeTab), records each call, and opens the screens
// those calls name through their routes.
class HomePlaceholderViewController : public platform::ViewController, public ui::HomeTab {
    Q_OBJECT
public:
    explicit HomePlaceholderViewController(QWidget* parent = nullptr);

    // "openJS", "addZhuan", "stop", "start", "setloctionText", in the order received.
    QStringList calls() const { return m_calls; }
    bool isTickerRunning() const { return m_tickerRunning; }
    QString cityButtonTitle() const { return m_cityButtonTitle; }

    // Pushes the declaration form.
    void openJS(int index) override;
    // Pushes the transfer market's transfer page, or presents the sign-in scene when no user
    // is signed in.
    void addZhuan() override;
    void stop() override;
    void start() override;
    // Shows the chosen city on the city button.
    void setloctionText() override;

    // The home page's "在线客服" tool: the customer-service chat of the chosen city.
    void openSupportChat();
    void openSecurity();

protected:
    void viewDidLoad() override;

private:
    void push(platform::ViewController* screen, const QString& title);

    QStringList m_calls;
    bool m_tickerRunning = true;
    QString m_cityButtonTitle;
};

}  // namespace app
