#pragma once

#include <QPointer>

#include "platform/ViewController.h"

namespace app {

class PageController;

// The screen of the middle tab, under the centre button: a cyan page with one green box.
class SecondVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit SecondVC(QWidget* parent = nullptr);

    PageController* commonDelegate() const { return m_commonDelegate; }
    void setCommonDelegate(PageController* delegate);

protected:
    void viewDidLoad() override;

private:
    QPointer<PageController> m_commonDelegate;
};

}  // namespace app
