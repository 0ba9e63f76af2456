#pragma once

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
// chain returns to the bank-card list it started from, with the new list.
class CheckSMSSceneViewController : public platform::ViewController {
    Q_OBJECT
public:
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
    platform::TextField* smsCode = nullptr;
    QPushButton* comfirBtn = nullptr;
    QLabel* tips = nullptr;
    platform::KeyboardAccessoryBar* topView = nullptr;
    QString m_smsid;
    ui::FormRequest m_verify;
    ui::FormRequest m_list;
};

}  // namespace wallet
