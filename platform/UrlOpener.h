#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace platform {

// The one way the application opens an outside address. Only https pages leave the
// application (through the desktop's URL handler, never a shell); tel: and sms: are accepted
// when their number holds only digits, "+", "-" and blanks, and go to the telephony stand-in.
// Everything else (http, file:, javascript:, custom schemes) is refused. Every request and its
// verdict is recorded so tests can check what a screen tried to open.
class UrlOpener : public QObject {
    Q_OBJECT
public:
    enum class Verdict { Opened, Refused };
    struct Request {
        QUrl url;
        Verdict verdict;
    };

    static UrlOpener* instance();

    // Returns true when the address was accepted.
    static bool open(const QUrl& url);
    static bool isAllowed(const QUrl& url);

    // Addresses built from a number; an invalid QUrl when the number is not acceptable.
    static QUrl telUrl(const QString& number);
    static QUrl smsUrl(const QString& number);
    static bool isValidNumber(const QString& number);

    static QList<Request> requests();
    static void clearRequests();

    // Record only, open nothing. On by default when the environment has BROKER_TEST=1.
    static void setRecordOnly(bool recordOnly);
    static bool recordOnly();

Q_SIGNALS:
    // An accepted tel: or sms: address, for the phone and messages stand-ins.
    void telephonyRequested(const QUrl& url);

private:
    UrlOpener() = default;
    static QUrl numberUrl(const QString& scheme, const QString& number);
    QList<Request> m_requests;
    int m_recordOnly = -1;  // -1: follow the environment
};

}  // namespace platform
