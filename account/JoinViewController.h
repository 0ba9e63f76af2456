#pragma once

#include <functional>

#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class TextField;
}

namespace account {

// "成为合伙人": joins the team of the partner whose code is typed ("/partner/join"). After the
// service accepts, the partner programme screen below learns of it and the stack returns there;
// after a lost answer or a refusal, the same happens when the summary says joined.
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
    // The service holds the join: the programme below is told and the stack returns there.
    void joined();
    // After a lost answer or a refusal: the programme's summary again; done when it ended.
    void readAgain(const ui::FormRequest::ReadDone& done);

    platform::TextField* code = nullptr;
    QPushButton* joinBtn = nullptr;
    ui::FormRequest m_join;
};

}  // namespace account
