#include "platform/Network.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace platform {

namespace {

QPointer<QNetworkAccessManager> sharedManager;
QPointer<QNetworkAccessManager> freshManager;

// Runs first thing in the application's destructor: the manager's HTTP thread must be stopped
// while the application still exists, or an event it delivers late finds none and crashes.
void deleteSharedManager() {
    delete sharedManager.data();
}

void deleteFreshManager() {
    delete freshManager.data();
}

QNetworkAccessManager* makeManager(void (*cleanup)()) {
    auto* made = new QNetworkAccessManager(QCoreApplication::instance());
    made->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    qAddPostRoutine(cleanup);
    return made;
}

}  // namespace

QNetworkAccessManager* Network::manager() {
    if (!sharedManager) {
        sharedManager = makeManager(deleteSharedManager);
    }
    return sharedManager;
}

QNetworkAccessManager* Network::freshConnectionManager() {
    if (!freshManager) {
        freshManager = makeManager(deleteFreshManager);
        // One jar for both, owned by the shared manager: a sign-out empties it for both.
        QNetworkCookieJar* jar = manager()->cookieJar();
        freshManager->setCookieJar(jar);
        jar->setParent(manager());
    }
    return freshManager;
}

void Network::resetCookies() {
    auto* jar = new QNetworkCookieJar;
    // The fresh manager lets go of the old jar first: the shared manager deletes it.
    if (freshManager) {
        freshManager->setCookieJar(jar);
    }
    manager()->setCookieJar(jar);
}

void Network::dropIdleFreshConnections() {
    QNetworkAccessManager* fresh = freshConnectionManager();
    const auto replies = fresh->findChildren<QNetworkReply*>();
    for (const QNetworkReply* reply : replies) {
        if (!reply->isFinished()) {
            return;  // clearing now would take its connection from under it
        }
    }
    fresh->clearConnectionCache();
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
