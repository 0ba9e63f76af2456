/*
 * Appends lifecycle calls to a log shared through a pointer, so the order of its lines is the
 * order of the calls across screens.
 */
#include "RecordingViewController.h"

namespace testsupport {

RecordingViewController::RecordingViewController(const QString& name, QStringList* log)
    : m_name(name), m_log(log) {
    setObjectName(name);
    setTitle(name);
}

void RecordingViewController::record(const char* event) {
    // A null log is allowed: nothing is written, while m_loadCount still counts.
    if (m_log) {
        m_log->append(m_name + QLatin1Char(':') + QLatin1String(event));
    }
}

void RecordingViewController::viewDidLoad() {
    ++m_loadCount;
    record("load");
}

void RecordingViewController::viewWillAppear(bool) {
    record("willAppear");
}

void RecordingViewController::viewDidAppear(bool) {
    record("didAppear");
}

void RecordingViewController::viewWillDisappear(bool) {
    record("willDisappear");
}

void RecordingViewController::viewDidDisappear(bool) {
    record("didDisappear");
}

}  // namespace testsupport
