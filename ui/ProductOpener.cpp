/*
 * Fetches a product's record by its number and pushes the detail screen built from it onto the
 * opener's navigation stack. opened() is emitted only once the push has succeeded.
 */
#include "ui/ProductOpener.h"

#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

namespace ui {

ProductOpener::ProductOpener(platform::ViewController* screen)
    : QObject(screen), m_screen(screen), m_request(this) {}

bool ProductOpener::open(const QString& productnum) {
    // An empty number returns false before any request is made.
    if (productnum.isEmpty() || !m_screen) {
        return false;
    }
    return m_request.getData(
        QStringLiteral("/product2/detail"), {{QStringLiteral("productnum"), productnum}},
        [this](const QJsonValue& data) {
            // The stack is looked up when the answer arrives, not when open() is called, since the
            // screen may have moved in between.
            platform::NavigationController* stack =
                m_screen ? m_screen->navigationController() : nullptr;
            if (!stack) {
                return;  // the opener left its stack meanwhile
            }
            platform::ViewController* detail = routes::productInfo(data.toObject());
            if (!detail) {
                return;
            }
            detail->setTitle(kTitle);
            if (ScreenPush::push(stack, detail, ScreenPush::backTitled(QStringLiteral(" ")))) {
                Q_EMIT opened(detail);
            }
        });
}

}  // namespace ui
