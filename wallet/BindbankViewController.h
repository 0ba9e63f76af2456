#pragma once

#include "platform/ViewController.h"

class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class PatternTextField;
class TextField;
}  // namespace platform

namespace wallet {

// Binding a card by SMS, step 1: the holder's name and the card number (groups of four digits
// with one blank between). What is typed travels on in the session's bankBindInfo (memory only).
class BindbankViewController : public platform::ViewController {
    Q_OBJECT
public:
    static const QString kCardPattern;

    explicit BindbankViewController(QWidget* parent = nullptr);
    ~BindbankViewController() override;

    void nextPage();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    platform::TextField* name = nullptr;
    platform::PatternTextField* carNum = nullptr;
    QPushButton* comfirBtn = nullptr;
    platform::KeyboardAccessoryBar* topView = nullptr;
};

}  // namespace wallet
