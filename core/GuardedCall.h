#pragma once

#include <QLoggingCategory>
#include <exception>

namespace core {

// Runs a screen's callback so that an exception never unwinds through Qt's event loop; it is
// logged under `category` with `what` ("request", "upload") and dropped.
template <typename Fn>
void runGuarded(const QLoggingCategory& (*category)(), const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        qCCritical(category) << what << "callback threw:" << e.what();
    } catch (...) {
        qCCritical(category) << what << "callback threw";
    }
}

}  // namespace core
