#pragma once

#include <QStringList>

#include "platform/ViewController.h"

namespace app {

// Stands in for the home page until the home screens are built. It answers what the tab bar
// controller sends the home page (by name, as the real one will: its objectName() is
// "HomeViewController" and the operations are invokable), records each call, and opens the
// screens those calls name.
class HomePlaceholderViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit HomePlaceholderViewController(QWidget* parent = nullptr);

    // "openJS", "addZhuan", "stop", "start", "setloctionText", in the order received.
    QStringList calls() const { return m_calls; }
    bool isTickerRunning() const { return m_tickerRunning; }
    QString cityButtonTitle() const { return m_cityButtonTitle; }

    // Pushes the declaration form.
    Q_INVOKABLE void openJS(int unused);
    // Pushes the transfer market's transfer page, or presents the sign-in scene when no user
    // is signed in.
    Q_INVOKABLE void addZhuan();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void start();
    // Shows the chosen city on the city button.
    Q_INVOKABLE void setloctionText();

    // The home page's "在线客服" tool: the customer-service chat of the chosen city.
    void openSupportChat();

protected:
    void viewDidLoad() override;

private:
    void push(const QString& sceneId, const QString& title, const char* property = nullptr,
              const QVariant& value = {});

    QStringList m_calls;
    bool m_tickerRunning = true;
    QString m_cityButtonTitle;
};

}  // namespace app
