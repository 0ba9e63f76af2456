#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QLocalServer;
class QLocalSocket;

namespace app {

// One running application per user. The first instance listens on a local socket named per
// user (in XDG_RUNTIME_DIR, readable and writable by the user only, and every peer's uid
// checked); a later launch hands its request (a quick action, an address coming back from
// WeChat, a notification the person opened, or just "show yourself") to it and ends. Messages
// are one line: "action <n>", "url <base64url>", "notification <base64url of a JSON object>"
// or "activate"; anything else is ignored, and never sent.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,    // listening: this process is the running instance
        Secondary,  // another instance of this user answers
        Failed,     // neither (no usable socket place); the application runs on its own
    };

    static constexpr int kMaxMessageBytes = 2048;

    explicit SingleInstance(const QString& serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "$XDG_RUNTIME_DIR/brokerapp-<uid>.sock", or the temporary folder without a runtime dir.
    // A profile (the settings file of a run with its own config folder) gets its own name:
    // "brokerapp-<uid>-<hash of profile>.sock".
    static QString defaultServerName(const QString& profile = QString());
    // The name of this application's instance: per user and settings file.
    static QString applicationServerName();

    // Listens, or finds the running instance. A socket left by a crashed instance is replaced.
    Role start();
    Role role() const { return m_role; }
    QString serverName() const { return m_serverName; }

    // The launch of a second instance: connects, checks the other end is this user's, writes
    // message and waits for it to be written (at most timeoutMs). Returns whether it was sent.
    static bool sendMessage(const QString& serverName, const QByteArray& message,
                            int timeoutMs = 1000);
    static QByteArray actionMessage(int action);
    static QByteArray activateMessage();
    static QByteArray urlMessage(const QUrl& url);
    static QByteArray notificationMessage(const QVariantMap& notification);
    // Whether line is one of the message forms, well formed.
    static bool isMessage(const QByteArray& line);

Q_SIGNALS:
    // A later launch asked for quick action n (counted from 1).
    void actionRequested(int action);
    // A later launch without an action: the window should come to the front.
    void activationRequested();
    // A later launch was given an address (WeChat returning to the application).
    void urlRequested(const QUrl& url);
    // A later launch was started from a notification the person opened.
    void notificationRequested(const QVariantMap& notification);

private:
    bool listen();
    void accept();
    void readFrom(QLocalSocket* socket);
    void handle(const QByteArray& line);
    // Decodes a message; false when line is none of the forms.
    static bool decode(const QByteArray& line, int* action, QUrl* url, QVariantMap* notification,
                       bool* activate);

    QString m_serverName;
    Role m_role = Role::Failed;
    QLocalServer* m_server = nullptr;
};

// Whether the process at the other end of a connected local socket runs as this user.
bool isPeerOfThisUser(qintptr socketDescriptor);

}  // namespace app
