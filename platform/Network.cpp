#include "platform/Network.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace platform {

namespace {

QPointer<QNetworkAccessManager> sharedManager;

// Runs first thing in the application's destructor: the manager's HTTP thread must be stopped
// while the application still exists, or an event it delivers late finds none and crashes.
void deleteSharedManager() {
    delete sharedManager.data();
}

}  // namespace

QNetworkAccessManager* Network::manager() {
    if (!sharedManager) {
        sharedManager = new QNetworkAccessManager(QCoreApplication::instance());
        sharedManager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        qAddPostRoutine(deleteSharedManager);
    }
    return sharedManager;
}

bool Network::addTrustedCaFile(const QString& file) {
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(file, QSsl::Pem);
    if (certs.isEmpty()) {
        return false;
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(certs);
    QSslConfiguration::setDefaultConfiguration(config);
    return true;
}

}  // namespace platform
