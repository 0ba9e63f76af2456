#pragma once

#include "platform/ViewController.h"

class QPushButton;

namespace activities {

// The discover page: the transfer market ("接单"), publishing a transfer ("转单", signed in) and
// the declaration form ("申请条件").
class FindPageViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("FindPageView");

    explicit FindPageViewController(QWidget* parent = nullptr);

    void findZhuan();
    void addZhuan();
    void bao();

    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn3 = nullptr;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

}  // namespace activities
