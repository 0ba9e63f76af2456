#pragma once

#include <QStringList>

#include "platform/ViewController.h"

namespace testsupport {

// A screen that writes "<name>:<event>" into a shared log for every lifecycle call, so tests
// can check the order of loading and appearance across several screens.
class RecordingViewController : public platform::ViewController {
    Q_OBJECT
public:
    RecordingViewController(const QString& name, QStringList* log);

    int loadCount() const { return m_loadCount; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void record(const char* event);

    QString m_name;
    QStringList* m_log;
    int m_loadCount = 0;
};

}  // namespace testsupport
