/*
 * Hides, detaches and then queues deletion of the widget; null is ignored.
 */
#include "platform/RetireWidget.h"

#include <QWidget>

namespace platform {

void retireWidget(QWidget* widget) {
    if (!widget) {
        return;
    }
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

}  // namespace platform
