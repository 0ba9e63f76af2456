#pragma once

#include "platform/ViewController.h"

namespace activities {

// The missions page: a static page of the tasks a consultant can take on.
class MissionViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("MissionView");

    explicit MissionViewController(QWidget* parent = nullptr);
    void back();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

}  // namespace activities
