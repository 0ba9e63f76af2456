#include "ui/FormRequest.h"

#include "platform/Window.h"
#include "ui/Form.h"

namespace ui {

FormRequest::FormRequest(QObject* parent) : QObject(parent) {}

// The request goes with its form; the overlay goes with m_loading.
FormRequest::~FormRequest() {
    m_inFlight = false;
    m_request.abort();
}

quint64 FormRequest::begin() {
    m_inFlight = true;
    m_host.clear();
    if (platform::Window* window = platform::Window::keyWindow()) {
        m_loading.beginLoading();
        m_host = m_loading.view();
        connect(window, &platform::Window::overlayRemoved, this, &FormRequest::overlayRemoved,
                Qt::UniqueConnection);
    }
    return ++m_serial;
}

bool FormRequest::finish(quint64 serial) {
    if (serial != m_serial || !m_inFlight) {
        return false;
    }
    m_inFlight = false;
    m_loading.endLoading();
    return true;
}

void FormRequest::overlayRemoved(QWidget* overlay) {
    // Our own end takes the host off too, but by then nothing is in flight.
    if (m_inFlight && overlay && overlay == m_host) {
        cancel();
    }
}

void FormRequest::cancel() {
    if (!m_inFlight) {
        return;
    }
    m_inFlight = false;
    ++m_serial;  // whatever the old attempt still delivers is stale
    m_request.abort();
    m_loading.endLoading();
}

bool FormRequest::getData(const QString& path, const QVariantMap& params, Back back,
                          ErrorBack errorback, Failure failure) {
    return send(&core::Global::getData, path, params, std::move(back), std::move(errorback),
                failure, QString());
}

bool FormRequest::getDataWithoutCityCode(const QString& path, const QVariantMap& params, Back back,
                                         ErrorBack errorback, Failure failure) {
    return send(&core::Global::getDataWithoutCityCode, path, params, std::move(back),
                std::move(errorback), failure, QString());
}

// Its errorback hears the transport's own text, which is not for people.
bool FormRequest::getHttpRequest(const QString& path, const QVariantMap& params, WholeBack back,
                                 ErrorBack errorback, Failure failure) {
    return send(&core::Global::getHttpRequest, path, params, std::move(back), std::move(errorback),
                failure, core::kNetworkErrorText);
}

bool FormRequest::send(Sender sender, const QString& path, const QVariantMap& params, Back back,
                       ErrorBack errorback, Failure failure, const QString& alertText) {
    if (m_inFlight) {
        return false;
    }
    const quint64 serial = begin();
    m_request = sender(
        path, params, this,
        [this, serial, back = std::move(back)](const QJsonValue& value) {
            if (finish(serial) && back) {
                back(value);
            }
        },
        [this, serial, failure, alertText,
         errorback = std::move(errorback)](const QString& message) {
            if (!finish(serial)) {
                return;
            }
            if (failure == Failure::Alert) {
                form::alert(alertText.isEmpty() ? message : alertText, nullptr);
            }
            if (errorback) {
                errorback(message);
            }
        });
    // A reply that ends the session calls neither callback: the overlay still goes.
    m_request.whenEnded(this, [this, serial] { finish(serial); });
    return true;
}

}  // namespace ui
