#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace platform {

// The telephone of this desktop stand-in for the phone: a tel: address the URL opener
// accepts is asked about first ("呼叫 <number>", "取消" / "呼叫"), and a confirmed call is
// recorded (there is no line to dial). Any screen that calls goes through UrlOpener::open with
// UrlOpener::telUrl; ask() is the same prompt for a number directly (tests, record-only runs).
class PhoneCall : public QObject {
    Q_OBJECT
public:
    static PhoneCall* instance();
    // Answers the URL opener's tel: requests from now on (once is enough).
    static void install();

    // Shows the prompt for a tel: address; false for any other address.
    static bool ask(const QUrl& url);
    // The numbers called, oldest first.
    static QStringList calls();
    static void clearCalls();

Q_SIGNALS:
    void called(const QString& number);

private:
    PhoneCall() = default;
    QStringList m_calls;
    bool m_installed = false;
};

}  // namespace platform
