/*
 * Builds the configuration in layers, later ones winning: the built-in resource, the user's file,
 * then two environment variables. The layers are applied to one object, so a value missing from a
 * later layer keeps what an earlier one gave it. The process-wide copy is created on first use,
 * and its CA file is installed at the same moment. The origin checks reduce both sides to one
 * normal form and compare text.
 */
#include "core/AppConfig.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QtDebug>
#include <optional>

#include "platform/Network.h"
#include "platform/Paths.h"

namespace core {

namespace {
std::optional<AppConfig>& instance() {
    static std::optional<AppConfig> config;
    return config;
}

void installTrust(const AppConfig& config) {
    if (!config.caFile().isEmpty() && !platform::Network::addTrustedCaFile(config.caFile())) {
        qWarning("AppConfig: no PEM certificate could be read from the CA file");
    }
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString environment(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name)).trimmed();
}
}  // namespace

const AppConfig& AppConfig::shared() {
    if (!instance()) {
        reload();
    }
    return *instance();
}

// Assigns into the stored object, so references handed out by shared() stay valid but show the new
// values from then on.
void AppConfig::reload() {
    instance() = load();
    installTrust(*instance());
}

AppConfig AppConfig::load() {
    AppConfig config;
    config.apply(readObject(QStringLiteral(":/config/app.json")));
    config.apply(readObject(platform::Paths::configDir() + QStringLiteral("/config.json")));
    const QString apiBase = environment("BROKER_API_BASE");
    if (!apiBase.isEmpty()) {
        config.setApiBaseURL(apiBase);
    }
    const QString caFile = environment("BROKER_CA_FILE");
    if (!caFile.isEmpty()) {
        config.caFile_ = caFile;
    }
    if (!config.originsConfigured_) {
        const QString apiOrigin = originOf(config.apiBaseURL_);
        config.allowedWebOrigins_ = apiOrigin.isEmpty() ? QStringList() : QStringList{apiOrigin};
    }
    return config;
}

QJsonObject AppConfig::readObject(const QString& path) {
    QFile file(path);
    // A file that cannot be opened is skipped without a warning, and the empty object it yields
    // makes apply() change nothing.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning("AppConfig: a configuration file is not a JSON object; it is ignored");
        return {};
    }
    return doc.object();
}

void AppConfig::apply(const QJsonObject& values) {
    const struct {
        const char* key;
        QString AppConfig::*field;
    } texts[] = {
        {"shareURL", &AppConfig::shareURL_},
        {"mapKey", &AppConfig::mapKey_},
        {"supportChatSiteId", &AppConfig::supportChatSiteId_},
        {"supportChatSDKKey", &AppConfig::supportChatSDKKey_},
        {"imAppKey", &AppConfig::imAppKey_},
        {"analyticsAppKey", &AppConfig::analyticsAppKey_},
        {"wechatAppId", &AppConfig::wechatAppId_},
        {"wechatAppSecret", &AppConfig::wechatAppSecret_},
        {"pushAppKey", &AppConfig::pushAppKey_},
        {"pushChannel", &AppConfig::pushChannel_},
        {"paymentDomain", &AppConfig::paymentDomain_},
        {"listingDomain", &AppConfig::listingDomain_},
        {"caFile", &AppConfig::caFile_},
        {"hotlineDisplay", &AppConfig::hotlineDisplay_},
        {"hotlineDigits", &AppConfig::hotlineDigits_},
        {"recommendWechatAppId", &AppConfig::recommendWechatAppId_},
        {"recommendWechatAppSecret", &AppConfig::recommendWechatAppSecret_},
        {"couponSiteURL", &AppConfig::couponSiteURL_},
    };
    for (const auto& text : texts) {
        const QJsonValue value = values.value(QLatin1String(text.key));
        // A missing key or a value of another type leaves the earlier layer's text in place, but
        // an empty string is a string and does replace it.
        if (value.isString()) {
            this->*text.field = value.toString();
        }
    }
    const QJsonValue apiBase = values.value(QLatin1String("apiBaseURL"));
    if (apiBase.isString()) {
        setApiBaseURL(apiBase.toString());
    }
    const QJsonValue origins = values.value(QLatin1String("allowedWebOrigins"));
    if (origins.isArray()) {
        QStringList list;
        for (const QJsonValue& entry : origins.toArray()) {
            const QString origin = originOf(QUrl(entry.toString()));
            if (!origin.isEmpty() && !list.contains(origin)) {
                list.append(origin);
            }
        }
        // The list replaces the earlier layer's instead of adding to it. If no entry is usable it
        // ends up empty, and then no page is allowed, since the flag keeps load() from filling in
        // the default.
        allowedWebOrigins_ = list;
        originsConfigured_ = true;
    }
}

void AppConfig::setApiBaseURL(const QString& text) {
    QUrl url(text.trimmed());
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    const bool localPlain = scheme == QLatin1String("http") && isLoopbackHost(url.host());
    // Requests carry the user's token: in clear text only to a service on this machine.
    if (!url.isValid() || url.host().isEmpty() || !(secure || localPlain) ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
        qWarning("AppConfig: the API base URL override is not a usable address; it is ignored");
        return;
    }
    if (!url.path().endsWith(QLatin1Char('/'))) {
        url.setPath(url.path() + QLatin1Char('/'));
    }
    apiBaseURL_ = url;
}

bool AppConfig::isAllowedWebOrigin(const QUrl& url) const {
    const QString origin = originOf(url);
    return !origin.isEmpty() && allowedWebOrigins_.contains(origin);
}

bool AppConfig::isApiOrigin(const QUrl& url) const {
    const QString origin = originOf(url);
    // The emptiness test matters when no API base has been set: both origins would then be empty,
    // and an unusable address would compare equal.
    return !origin.isEmpty() && origin == originOf(apiBaseURL_);
}

QString AppConfig::originOf(const QUrl& url) {
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        return {};
    }
    const QString scheme = url.scheme().toLower();
    // For a scheme other than http and https this stays -1, which is also what port() then returns
    // when the address names no port, so any explicit port is kept.
    int defaultPort = -1;
    if (scheme == QLatin1String("https")) {
        defaultPort = 443;
    } else if (scheme == QLatin1String("http")) {
        defaultPort = 80;
    }
    QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.contains(QLatin1Char(':'))) {
        host = QLatin1Char('[') + host + QLatin1Char(']');
    }
    QString origin = scheme + QStringLiteral("://") + host;
    const int port = url.port(defaultPort);
    if (port != defaultPort) {
        origin += QLatin1Char(':') + QString::number(port);
    }
    return origin;
}

}  // namespace core
