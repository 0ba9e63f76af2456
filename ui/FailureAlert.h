#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "platform/AlertView.h"
#include "ui/Form.h"

namespace ui::form {

// A request's failure "提示" / message / "确定", told to nobody. While the same one is still up
// unanswered it is not shown again: the requests of one screen failing together (a list and the
// types of its menu) say it once. Returns the alert that says it.
inline platform::AlertView* failureAlert(const QString& message) {
    static QList<QPointer<platform::AlertView>> said;
    said.removeAll(nullptr);
    const QList<platform::AlertView*> shown = platform::AlertView::visibleAlerts();
    for (const QPointer<platform::AlertView>& view : std::as_const(said)) {
        if (shown.contains(view.data()) && view->message() == message) {
            return view;
        }
    }
    platform::AlertView* view = alert(message, nullptr);
    said.append(view);
    return view;
}

}  // namespace ui::form
