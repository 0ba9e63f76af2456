#pragma once

#include "platform/ViewController.h"

class QLabel;

namespace wallet {

// The page after a withdrawal and after the payment provider's pages: one text, and "返回" to
// the screen right above the stack's root (the wallet home), past the screens that led here.
class MoneyResultViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit MoneyResultViewController(QWidget* parent = nullptr);
    ~MoneyResultViewController() override;

    QString tipStr() const { return m_tipStr; }
    void setTipStr(const QString& text);
    void backPage();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QLabel* tips = nullptr;
    QString m_tipStr;
};

}  // namespace wallet
