#pragma once

#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class TextField;
}

namespace account {

// "成为合伙人": joins the team of the partner whose code is typed ("/partner/join"). After the
// service accepts, the partner programme screen below learns of it and the stack returns there.
class JoinViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit JoinViewController(QWidget* parent = nullptr);
    ~JoinViewController() override;

    void join();

protected:
    void viewDidLoad() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void joined();

    platform::TextField* code = nullptr;
    QPushButton* joinBtn = nullptr;
    ui::FormRequest m_join;
};

}  // namespace account
