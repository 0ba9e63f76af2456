#include "platform/PhoneCall.h"

#include "platform/AlertView.h"
#include "platform/UrlOpener.h"

namespace platform {

PhoneCall* PhoneCall::instance() {
    static PhoneCall* phone = new PhoneCall;
    return phone;
}

void PhoneCall::install() {
    PhoneCall* self = instance();
    if (self->m_installed) {
        return;
    }
    self->m_installed = true;
    connect(UrlOpener::instance(), &UrlOpener::telephonyRequested, self,
            [](const QUrl& url) { ask(url); });
}

bool PhoneCall::ask(const QUrl& url) {
    if (url.scheme().toLower() != QLatin1String("tel")) {
        return false;
    }
    const QString number = url.path();
    PhoneCall* self = instance();
    AlertView::showAlert(number, QString(), {QStringLiteral("取消"), QStringLiteral("呼叫")}, self,
                         [number](int index) {
                             if (index == 1) {
                                 instance()->m_calls.append(number);
                                 Q_EMIT instance()->called(number);
                             }
                         });
    return true;
}

QStringList PhoneCall::calls() {
    return instance()->m_calls;
}

void PhoneCall::clearCalls() {
    instance()->m_calls.clear();
}

}  // namespace platform
