#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include "platform/SystemSheet.h"

class QLabel;

namespace platform {

// The SMS editor stand-in: shows the recipients and the body with "发送" / "取消", records what
// was composed and sends nothing. It also answers sms: addresses the URL opener accepts.
class SmsComposer : public SystemSheet {
    Q_OBJECT
public:
    enum Result { Cancelled = 0, Sent = 1, Failed = 2 };
    struct Record {
        QStringList recipients;
        QString body;
        Result result;
    };

    // Whether the device can send text messages (a setting; tests turn it off).
    static bool canSendText();
    static void setCanSendText(bool can);
    static QList<Record> records();
    // From now on, sms: addresses the URL opener accepts open the editor for their number.
    static void answerSmsUrls();
    static void reset();

    explicit SmsComposer(QWidget* parent = nullptr);
    void setRecipients(const QStringList& recipients);
    void setBody(const QString& body);
    QStringList recipients() const { return m_recipients; }
    // Covers the key window; the finish report follows the person's choice.
    void present(std::function<void(Result)> didFinish);
    void finish(Result result);

private:
    void refresh();
    QStringList m_recipients;
    QString m_body;
    QLabel* m_to = nullptr;
    std::function<void(Result)> m_didFinish;
};

}  // namespace platform
