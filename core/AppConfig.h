#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace core {

// The application's configuration values: the API base URL, the share URL and the kits' keys.
// They ship in the resource ":/config/app.json"; the user's "<config folder>/config.json" may
// override any of them (same keys), and the environment overrides the API base URL
// (BROKER_API_BASE) and the CA to trust (BROKER_CA_FILE) for the sandbox service.
// GUI thread only.
class AppConfig {
public:
    // The configuration of this process, loaded on first use. Loading it also makes the
    // app-wide TLS configuration trust the configured CA file, when there is one.
    static const AppConfig& shared();
    // Rereads every source into shared() (tests, or after the user's file changed).
    static void reload();
    // A configuration read from the resource, the user's file and the environment now.
    static AppConfig load();

    // The base of every request, upload and service page: http(s), ends in "/". An override
    // that is not a valid https address (or http on a loopback host) is ignored.
    QUrl apiBaseURL() const { return apiBaseURL_; }
    QString shareURL() const { return shareURL_; }
    QString mapKey() const { return mapKey_; }
    QString supportChatSiteId() const { return supportChatSiteId_; }
    QString supportChatSDKKey() const { return supportChatSDKKey_; }
    QString imAppKey() const { return imAppKey_; }
    // Also the social-share kit's app key.
    QString analyticsAppKey() const { return analyticsAppKey_; }
    QString wechatAppId() const { return wechatAppId_; }
    QString wechatAppSecret() const { return wechatAppSecret_; }
    QString pushAppKey() const { return pushAppKey_; }  // keeps its trailing blanks
    QString pushChannel() const { return pushChannel_; }
    // Domain names whose links stay in the web page they are tapped in: the payment provider's
    // (only in the first web page) and the outside real-estate listing site's.
    QString paymentDomain() const { return paymentDomain_; }
    QString listingDomain() const { return listingDomain_; }
    // The customer-service hotline: as shown (digit groups joined by "-") and as dialled.
    QString hotlineDisplay() const { return hotlineDisplay_; }
    QString hotlineDigits() const { return hotlineDigits_; }
    // The WeChat app the recommend page shares through, in place of the start-up one while the
    // page is open.
    QString recommendWechatAppId() const { return recommendWechatAppId_; }
    QString recommendWechatAppSecret() const { return recommendWechatAppSecret_; }
    // The web site the recommend page's coupon link points to (no trailing "/").
    QString couponSiteURL() const { return couponSiteURL_; }
    // A PEM file of CA certificates to trust besides the system's; empty when none.
    QString caFile() const { return caFile_; }

    // Origins ("scheme://host[:port]") whose pages may use the JavaScript bridge. By default
    // only the API origin; the user's file may give the list "allowedWebOrigins" instead.
    QStringList allowedWebOrigins() const { return allowedWebOrigins_; }
    bool isAllowedWebOrigin(const QUrl& url) const;
    // Whether url is of the API base URL's origin (scheme, host and port): the only one that
    // may receive the device and user header fields, whatever the list above says.
    bool isApiOrigin(const QUrl& url) const;

    // "scheme://host[:port]" in lower case, the port only when it is not the scheme's default;
    // empty for an address without scheme or host.
    static QString originOf(const QUrl& url);

private:
    void apply(const QJsonObject& values);
    void setApiBaseURL(const QString& text);
    static QJsonObject readObject(const QString& path);

    QUrl apiBaseURL_;
    QString shareURL_;
    QString mapKey_;
    QString supportChatSiteId_;
    QString supportChatSDKKey_;
    QString imAppKey_;
    QString analyticsAppKey_;
    QString wechatAppId_;
    QString wechatAppSecret_;
    QString pushAppKey_;
    QString pushChannel_;
    QString paymentDomain_;
    QString listingDomain_;
    QString caFile_;
    QString hotlineDisplay_;
    QString hotlineDigits_;
    QString recommendWechatAppId_;
    QString recommendWechatAppSecret_;
    QString couponSiteURL_;
    QStringList allowedWebOrigins_;
    bool originsConfigured_ = false;
};

}  // namespace core
