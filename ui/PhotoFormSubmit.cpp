#include "ui/PhotoFormSubmit.h"

#include <utility>

#include "kits/analytics/Analytics.h"
#include "platform/ViewController.h"
#include "ui/Form.h"
#include "ui/PhotoSection.h"
#include "ui/PhotoSlotUpload.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

namespace ui {

PhotoFormSubmit::PhotoFormSubmit(platform::ViewController* screen, PhotoSection* section,
                                 QString path, QString lostText)
    : QObject(screen),
      m_screen(screen),
      m_section(section),
      m_path(std::move(path)),
      m_lostText(std::move(lostText)),
      m_request(this),
      m_upload(new PhotoSlotUpload(this, &m_loading)) {}

PhotoFormSubmit::~PhotoFormSubmit() = default;

bool PhotoFormSubmit::isBusy() const {
    return m_upload->isRunning() || m_loading.isLoading() || m_request.isBusy();
}

void PhotoFormSubmit::submit(const QVariantMap& fixed) {
    kits::analytics::Analytics::shared().event(kEvent);
    // A second tap while the photos or the request are on their way sends nothing.
    if (isBusy() || !m_section || !m_section->checkComplete()) {
        return;
    }
    // After a lost answer the order may exist: the person says whether to send it again before
    // any photo goes up.
    m_request.confirmThen(FormRequest::Lost(m_lostText), [this, fixed] {
        m_loading.beginLoading();
        m_upload->start(m_section->photoSlots(), [this, fixed](const QVariantMap& photos) {
            QVariantMap params = fixed;
            params.insert(photos);
            addRequirement(params);
        });
    });
}

void PhotoFormSubmit::addRequirement(const QVariantMap& params) {
    // The request keeps its own overlay up from here on.
    m_loading.endLoading();
    // Photos and typed values stay: after a look at the orders the person may send again.
    m_request.submit(
        m_path, params,
        [this](const QJsonValue&) {
            form::alert(kSuccessText, nullptr);
            platform::ViewController* orders = routes::orders();
            if (!orders || !m_screen) {
                delete orders;
                return;
            }
            orders->setTitle(kOrdersTitle);
            // Its back button goes to the stack's second screen, past this finished form.
            orders->setProperty("flag", QStringLiteral("backtop"));
            ScreenPush::push(m_screen, orders, ScreenPush::backTitled(QString()));
        },
        FormRequest::Lost(m_lostText));
}

}  // namespace ui
