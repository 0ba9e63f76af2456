#include "core/ApiRequest.h"

#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <cstring>
#include <memory>

#include "core/ActingRequests.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Network.h"

Q_LOGGING_CATEGORY(lcApi, "broker.api")

namespace core {

namespace {

const QString kDefaultCityCode = QStringLiteral("110000");
// Set on a reply its asker gave up: its end is not reported.
constexpr const char* kCancelled = "brokerCancelled";

QString queryText(const QVariant& value) {
    if (value.metaType().id() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    }
    return value.toString();
}

// errorString() of a failed reply usually quotes the address, query included; callers may show
// the text, so it keeps the scheme, host and path only.
QString withoutAddress(QString text, const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (url.isEmpty()) {
            continue;
        }
        const QString bare =
            url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                .toString();
        for (const QString& form :
             {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()}) {
            if (!form.isEmpty()) {
                text.replace(form, bare);
            }
        }
    }
    return text;
}

// Why a request was cut short by the client itself.
enum class Cut { None, TimedOut, TooLarge };

// Set on a reply once the network stack has written its request.
constexpr const char* kWritten = "brokerWritten";
// Set on a reply that went out on the at-most-once road.
constexpr const char* kOnce = "brokerOnce";

// Failures that prove the request never left: no connection was made, or none that could carry
// it.
bool neverLeft(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::BackgroundRequestNotAllowedError:
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
        case QNetworkReply::ProtocolUnknownError:
            return true;
        default:
            return false;
    }
}

// Whether the service may have read the request: someone answered, or the request was written
// before the failure. Qt says so (requestSent) for a request without a body; for one with a body
// device (the at-most-once road) Qt 6.4 never does, so there only a failure that proves nothing
// left (a refused connection, no host, TLS) counts as never sent, and a time-out may have come
// after the writing.
bool mayHaveArrived(QNetworkReply* reply, Cut cut) {
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() ||
        reply->property(kWritten).toBool()) {
        return true;
    }
    if (!reply->property(kOnce).toBool()) {
        return false;
    }
    return cut != Cut::None || !neverLeft(reply->error());
}

// A body the network stack cannot read a second time. Qt writes a request again when its
// connection closed before any answer came (the first copy may well have been read), and rewinds
// the body to do so; this one refuses, so the request ends there (ContentReSendError).
class UnrepeatableBody : public QIODevice {
public:
    explicit UnrepeatableBody(QByteArray data) : m_data(std::move(data)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_data.size(); }
    bool reset() override { return false; }
    // Forward only: going back would be writing some of it again.
    bool seek(qint64 to) override { return to >= pos() && QIODevice::seek(to); }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 from = pos();
        const qint64 n = qBound<qint64>(0, m_data.size() - from, max);
        std::memcpy(out, m_data.constData() + from, size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
};

QNetworkReply* sendAtMostOnce(const QNetworkRequest& request, const QByteArray& verb,
                              const QByteArray& body) {
    // A new connection each time, also while another request of this road (a photo upload)
    // runs: a kept-alive one the service closed meanwhile would fail after the request was
    // written, and with no second writing that is a request of unknown fate. Its manager, and
    // with it the connection, goes with the reply.
    QNetworkAccessManager* manager = platform::Network::newConnectionManager();
    auto* device = new UnrepeatableBody(body);
    QNetworkReply* reply = manager->sendCustomRequest(request, verb, device);
    QObject::connect(reply, &QObject::destroyed, manager, &QObject::deleteLater);
    device->setParent(reply);
    reply->setProperty(kOnce, true);
    return reply;
}

ApiReply finishedReply(QNetworkReply* reply, Cut cut) {
    ApiReply result;
    result.headers = reply->rawHeaderPairs();
    result.mayHaveArrived = mayHaveArrived(reply, cut);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (cut == Cut::TimedOut) {
        result.outcome = ApiReply::Outcome::TransportError;
        result.errorText = QStringLiteral("The request timed out.");
        qCInfo(lcApi) << "request timed out:" << reply->request().url().path();
        return result;
    }
    if (cut == Cut::TooLarge) {
        result.outcome = ApiReply::Outcome::TransportError;
        result.errorText = QStringLiteral("The reply is too large.");
        qCInfo(lcApi) << "reply too large:" << reply->request().url().path();
        return result;
    }
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        result.outcome = ApiReply::Outcome::TransportError;
        result.errorText =
            withoutAddress(reply->errorString(), {reply->request().url(), reply->url()});
        qCInfo(lcApi) << "request failed:" << reply->request().url().path() << reply->error()
                      << "HTTP" << status;
        return result;
    }
    QJsonParseError parseError;
    result.document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.outcome = ApiReply::Outcome::NotJson;
        result.errorText = parseError.errorString();
        qCInfo(lcApi) << "reply is not JSON:" << reply->request().url().path();
        return result;
    }
    result.outcome = ApiReply::Outcome::Json;
    return result;
}

}  // namespace

QByteArray ApiReply::header(const QByteArray& name) const {
    for (const auto& [field, value] : headers) {
        if (field.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

QString ApiRequest::encodeQuery(const QVariantMap& params) {
    QStringList pairs;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        // toPercentEncoding leaves only unreserved characters bare, so "+" (read as a blank by
        // many servers), "&", "=" and "#" inside a value survive.
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(it.key()) + '=' +
                                     QUrl::toPercentEncoding(queryText(it.value())));
    }
    return pairs.join(QLatin1Char('&'));
}

QUrl ApiRequest::url(const QString& path, const QVariantMap& params) {
    QUrl url = Session::shared().apiBaseURL;
    url.setQuery(QString());
    url.setFragment(QString());

    QString pathPart = path;
    QString query;
    const qsizetype mark = pathPart.indexOf(QLatin1Char('?'));
    if (mark >= 0) {
        query = pathPart.mid(mark + 1);
        pathPart.truncate(mark);
    }
    if (pathPart.startsWith(QLatin1Char('/'))) {
        url.setPath(pathPart);
    } else {
        QString basePath = url.path();
        if (!basePath.endsWith(QLatin1Char('/'))) {
            basePath += QLatin1Char('/');
        }
        url.setPath(basePath + pathPart);
    }

    const QString encoded = encodeQuery(params);
    if (!encoded.isEmpty()) {
        query = query.isEmpty() ? encoded : query + QLatin1Char('&') + encoded;
    }
    if (!query.isEmpty()) {
        url.setQuery(query, QUrl::StrictMode);
    }
    return url;
}

QList<QPair<QByteArray, QByteArray>> ApiRequest::headerFields(bool withCityCode) {
    const Session& session = Session::shared();
    QList<QPair<QByteArray, QByteArray>> fields;
    auto set = [&fields](const QByteArray& name, const QByteArray& value) {
        for (auto& field : fields) {
            if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
                field.second = value;
                return;
            }
        }
        fields.append({name, value});
    };
    for (const QJsonObject& dictionary : {session.deviceHeaders, session.userHeaders}) {
        for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
            set(it.key().toUtf8(), jsonText(it.value()).toUtf8());
        }
    }
    if (withCityCode) {
        const QString city =
            session.currentCityCode.isEmpty() ? kDefaultCityCode : session.currentCityCode;
        set(QByteArrayLiteral("citycode"), city.toUtf8());
    }
    return fields;
}

QNetworkRequest ApiRequest::request(const QUrl& url, bool withCityCode) {
    QNetworkRequest request(url);
    for (const auto& [name, value] : headerFields(withCityCode)) {
        request.setRawHeader(name, value);
    }
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    // The user's token rides in the headers: never follow a redirect to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

QNetworkReply* ApiRequest::get(const QString& path, const QNetworkRequest& request) {
    if (ActingRequests::acts(path)) {
        return sendAtMostOnce(request, QByteArrayLiteral("GET"), {});
    }
    return platform::Network::manager()->get(request);
}

QNetworkReply* ApiRequest::post(const QString& path, const QNetworkRequest& request,
                                const QByteArray& body) {
    if (ActingRequests::acts(path)) {
        return sendAtMostOnce(request, QByteArrayLiteral("POST"), body);
    }
    return platform::Network::manager()->post(request, body);
}

bool ApiRequest::sentAtMostOnce(const QNetworkReply* reply) {
    return reply && reply->property(kOnce).toBool();
}

namespace {
int g_inFlight = 0;
int g_preparing = 0;
}  // namespace

int ApiRequest::inFlight() {
    return g_inFlight + g_preparing;
}

void ApiRequest::beginPreparing() {
    ++g_preparing;
}

void ApiRequest::endPreparing() {
    g_preparing = qMax(0, g_preparing - 1);
}

void ApiRequest::watch(QNetworkReply* reply, std::function<void(const ApiReply&)> done,
                       int idleTimeoutMs) {
    ++g_inFlight;
    QObject::connect(reply, &QObject::destroyed, [] { --g_inFlight; });
    auto cut = std::make_shared<Cut>(Cut::None);
    // Only a reply still running is cut: aborting one that has failed already (its end is on the
    // way) would report a second error, which Qt refuses with a warning.
    auto cutShort = [reply, cut](Cut why) {
        if (*cut == Cut::None && !reply->isFinished() && reply->error() == QNetworkReply::NoError) {
            *cut = why;
            reply->abort();
        }
    };

    // The time-out counts idle time, as the phone's did: a large upload that keeps moving is
    // not cut off by it. The deadline is what ends a reply that trickles forever.
    auto* idle = new platform::Timer(reply);
    idle->setSingleShot(true);
    idle->setInterval(idleTimeoutMs > 0 ? idleTimeoutMs : kDeadlineMs);
    auto* deadline = new platform::Timer(reply);
    deadline->setSingleShot(true);
    deadline->setInterval(kDeadlineMs);
    QObject::connect(idle, &platform::Timer::timeout, reply,
                     [cutShort] { cutShort(Cut::TimedOut); });
    QObject::connect(deadline, &platform::Timer::timeout, reply,
                     [cutShort] { cutShort(Cut::TimedOut); });
    const bool idleCounts = idleTimeoutMs > 0;
    auto stillMoving = [idle](qint64 done, qint64) {
        if (done > 0 && idle->isActive()) {
            idle->start();
        }
    };
    QObject::connect(reply, &QNetworkReply::uploadProgress, idle, stillMoving);

    // A reply over the cap is refused as soon as its length is announced, or else as soon as
    // that much has arrived; either way nothing more is read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cutShort] {
        bool known = false;
        const qint64 length =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > kMaxReplyBytes) {
            cutShort(Cut::TooLarge);
        }
    });
    // Nothing of the body is read before the end, so what is waiting is all that came. Every
    // chunk is looked at as it arrives (the progress signal is throttled, it may skip some).
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, idle, cutShort] {
        if (reply->bytesAvailable() > kMaxReplyBytes) {
            cutShort(Cut::TooLarge);
            return;
        }
        if (idle->isActive()) {
            idle->start();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [cutShort, stillMoving](qint64 received, qint64 total) {
                         if (received > kMaxReplyBytes || total > kMaxReplyBytes) {
                             cutShort(Cut::TooLarge);
                             return;
                         }
                         stillMoving(received, total);
                     });

    QObject::connect(reply, &QNetworkReply::requestSent, reply,
                     [reply] { reply->setProperty(kWritten, true); });

    auto finished = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, idle, deadline, cut, finished, done = std::move(done)] {
                         if (*finished) {
                             return;
                         }
                         *finished = true;
                         idle->stop();
                         deadline->stop();
                         if (reply->property(kCancelled).toBool()) {
                             reply->deleteLater();
                             return;
                         }
                         const ApiReply result = finishedReply(reply, *cut);
                         reply->deleteLater();
                         done(result);
                     });
    if (idleCounts) {
        idle->start();
    }
    deadline->start();
}

void ApiRequest::cancel(QNetworkReply* reply) {
    if (!reply) {
        return;
    }
    reply->setProperty(kCancelled, true);
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        reply->abort();
    }
}

void ApiRequest::cancelWithOwner(QNetworkReply* reply, const QObject* owner) {
    if (!reply || !owner) {
        return;
    }
    // The reply is the context: once it is gone, so is the connection.
    QObject::connect(owner, &QObject::destroyed, reply, [reply] { cancel(reply); });
}

}  // namespace core
