#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "ui/FormRequest.h"

namespace platform {
class ViewController;
}

namespace ui {

// Opens a product's detail the way every opener does: the loading overlay over the window,
// "/product2/detail" for the product's number, then the detail ("产品详情", with the service's
// record) pushed on the screen's navigation stack with the back button " " and the tab bar
// hidden. A refusal or a failure shows "提示" / message / "确定" and pushes nothing. One request
// at a time: a second tap while one runs sends nothing.
class ProductOpener : public QObject {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("产品详情");

    // screen: the opener (a page inside a tab's root pushes on that root's stack).
    explicit ProductOpener(platform::ViewController* screen);

    // False when nothing was sent (busy, no number).
    bool open(const QString& productnum);
    bool isBusy() const { return m_request.isBusy(); }

Q_SIGNALS:
    // The detail is on the stack.
    void opened(platform::ViewController* detail);

private:
    QPointer<platform::ViewController> m_screen;
    FormRequest m_request;
};

}  // namespace ui
