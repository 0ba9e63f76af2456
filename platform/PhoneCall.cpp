/*
 * Turns telephony requests into an alert and records the URLs accepted there. Requests are heard
 * only once instance() has run.
 */
#include "platform/PhoneCall.h"

#include <QCoreApplication>

#include "platform/AlertView.h"
#include "platform/UrlOpener.h"

namespace platform {

PhoneCall* PhoneCall::instance() {
    static QPointer<PhoneCall> shared;
    // The application object owns the instance; when it deletes it, the QPointer turns null and
    // the next call creates another with an empty record.
    if (!shared) {
        shared = new PhoneCall(QCoreApplication::instance());
    }
    return shared;
}

PhoneCall::PhoneCall(QObject* parent) : QObject(parent) {
    connect(UrlOpener::instance(), &UrlOpener::telephonyRequested, this, [this](const QUrl& url) {
        if (url.scheme() == QLatin1String("tel")) {
            prompt(url);
        }
    });
}

void PhoneCall::prompt(const QUrl& url) {
    AlertView::showAlert(url.path(), QString(), {QStringLiteral("取消"), QStringLiteral("呼叫")},
                         this, [this, url](int index) {
                             // Index 1 is the second button, 呼叫; any other index records nothing.
                             if (index == 1) {
                                 m_calls.append(url);
                             }
                         });
}

QList<QUrl> PhoneCall::calls() {
    return instance()->m_calls;
}

void PhoneCall::reset() {
    instance()->m_calls.clear();
}

}  // namespace platform
