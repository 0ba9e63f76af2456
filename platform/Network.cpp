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

namespace {

// One jar for every manager, owned by the shared one: a sign-out empties it for all.
void shareCookies(QNetworkAccessManager* with) {
    QNetworkCookieJar* jar = Network::manager()->cookieJar();
    with->setCookieJar(jar);
    jar->setParent(Network::manager());
}

}  // namespace

QNetworkAccessManager* Network::freshConnectionManager() {
    if (!freshManager) {
        freshManager = makeManager(deleteFreshManager);
        shareCookies(freshManager);
    }
    return freshManager;
}

QNetworkAccessManager* Network::newConnectionManager() {
    QNetworkAccessManager* hub = freshConnectionManager();
    // A manager keeps its connections for its next request whatever the request says
    // ("Connection: close" included), also while another of its requests runs: one manager per
    // request is what leaves none to reuse.
    auto* made = new QNetworkAccessManager(hub);
    made->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    shareCookies(made);
    QObject::connect(made, &QNetworkAccessManager::finished, hub, &QNetworkAccessManager::finished);
    return made;
}

void Network::resetCookies() {
    auto* jar = new QNetworkCookieJar;
    // The other managers let go of the old jar first: the shared manager deletes it.
    if (freshManager) {
        for (auto* made :
             freshManager->findChildren<QNetworkAccessManager*>(Qt::FindDirectChildrenOnly)) {
            made->setCookieJar(jar);
        }
        freshManager->setCookieJar(jar);
    }
    manager()->setCookieJar(jar);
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
