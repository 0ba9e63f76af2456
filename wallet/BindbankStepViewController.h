#pragma once

#include <QJsonArray>

#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

namespace wallet {

// Binding a card by SMS, step 2: the bank, chosen from the service's supported banks, and the
// mobile number reserved at the bank; "/sms/bind" then sends the code that step 3 takes with
// the id of its answer. It goes out once: with the answer lost a code may come that nothing can
// check, and the alert says to ask for a new one.
class BindbankStepViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kCodeLostText = QStringLiteral(
        "未能收到发送结果，验证码可能已经发送，但这条验证码无法用于绑定。"
        "请稍后点击下一步重新获取。");
    explicit BindbankStepViewController(QWidget* parent = nullptr);
    ~BindbankStepViewController() override;

    // The bank chosen in the list: its name (shown) and its key (sent), kept together in the
    // session's bankBindInfo ("bank", "paykey"), so the name shown is always the key's bank.
    QString bank() const;
    QString paykey() const;
    void setBank(const QString& bank, const QString& paykey);

    void openList();
    void nextPage();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void pushList();

    QPushButton* seleBank = nullptr;
    platform::TextField* bankInfo = nullptr;
    platform::TextField* phoneNum = nullptr;
    QPushButton* comfirBtn = nullptr;
    platform::KeyboardAccessoryBar* topView = nullptr;

    QJsonArray m_backarr;
    bool m_hasList = false;
    ui::FormRequest m_support;
    ui::FormRequest m_sms;
};

}  // namespace wallet
