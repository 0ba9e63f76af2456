#pragma once

#include <QJsonArray>

#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QLabel;
class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

namespace wallet {

// Binding a card by SMS, step 3: the code sent to the reserved number binds the card, and the
// chain returns to the bank-card list it started from, with the new list. When the binding went
// out and no readable answer came (or the service refused it: the code may be spent on a binding
// already made), the alert says the card may be bound and where to look; the list is read again
// at once, and when it holds the card the chain returns to it as after a success.
class CheckSMSSceneViewController : public platform::ViewController {
    Q_OBJECT
public:
    static const QString kLostText;

    explicit CheckSMSSceneViewController(QWidget* parent = nullptr);
    ~CheckSMSSceneViewController() override;

    QString smsid() const { return m_smsid; }
    void setSmsid(const QString& id) { m_smsid = id; }

    void completeAdd();
    void back();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The bank-card list the chain started from takes list; back to it.
    void returnToList(const QJsonArray& list);

    platform::TextField* smsCode = nullptr;
    QPushButton* comfirBtn = nullptr;
    QLabel* tips = nullptr;
    platform::KeyboardAccessoryBar* topView = nullptr;
    QString m_smsid;
    ui::FormRequest m_verify;
    ui::FormRequest m_list;
};

}  // namespace wallet
