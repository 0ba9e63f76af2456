/*
 * Keeps no pointer to the overlay: starting, stopping and querying each look it up among the
 * host's direct children, so they all reach the same object.
 */
#include "ui/Loding.h"

#include <QWidget>

#include "ui/EaseLoadingView.h"

namespace ui {

EaseLoadingView* loadingView(const QWidget* host) {
    return host ? host->findChild<EaseLoadingView*>(QString(), Qt::FindDirectChildrenOnly)
                : nullptr;
}

void beginLoading(QWidget* host) {
    if (!host) {
        return;
    }
    EaseLoadingView* overlay = loadingView(host);
    if (!overlay) {
        overlay = new EaseLoadingView(host->rect(), host);
    }
    // A reused overlay is raised above siblings added since and takes the host's present bounds.
    overlay->raise();
    overlay->setFrame(host->rect());
    overlay->startAnimating();
}

void endLoading(QWidget* host) {
    if (EaseLoadingView* overlay = loadingView(host)) {
        overlay->stopAnimating();
    }
}

bool isEALoading(const QWidget* host) {
    const EaseLoadingView* overlay = loadingView(host);
    return overlay && overlay->isLoading();
}

}  // namespace ui
