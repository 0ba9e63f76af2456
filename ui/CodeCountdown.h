#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class AlertViewDelegate;
class Timer;
}  // namespace platform

namespace ui {

// The resend countdown of a one-time-code form: a one-second timer on the platform clock, first
// tick at once, counting from 59. tick(n) reports 59 down to 1 (the button reads
// "再次发送(%.2ds)"), then finished() 59 seconds after the start. Starting again restarts it.
// The screen's code button follows it: disabled with the seconds left while it runs, enabled
// again on the expired-code colour reading "重新获取验证码" when it ends.
class CodeCountdown : public QObject {
    Q_OBJECT
public:
    static constexpr int kStart = 59;
    static constexpr quint32 kExpiredColour = 0xC5C5C7;  // the button once the code has expired

    explicit CodeCountdown(QPushButton* button, QObject* parent = nullptr);
    // A countdown of another length, ending on another title and colour (the payment
    // password's send button counts from 10 and ends on "发送验证码" in the accent colour).
    void setStartValue(int counter) { m_start = counter; }
    int startValue() const { return m_start; }
    void setFinishedLook(const QString& title, quint32 colour);
    // The field the code is typed into: it takes the focus the held button lets go.
    void setCodeField(QWidget* field);
    void start();
    // The button once a code is asked for, before the first tick: "再次发送(60s)" on grey,
    // disabled.
    void holdButton();
    void stop();
    bool isRunning() const;

    // "再次发送(%.2ds)" for a counter value.
    static QString title(int counter);
    static QString finishedTitle();  // "重新获取验证码"

    // A code request whose answer was lost: the service may have sent the code.
    static inline const QString kLostText = QStringLiteral(
        "未能收到发送结果，验证码可能已经发送。请留意短信，倒计时结束后仍未收到再重新获取。");
    // Asks for a code through request. The request goes out once (every code path is an acting
    // request): with its answer lost the countdown starts as for a code sent, so a second code
    // is asked for only once it has ended with none come, and kLostText alerts. failed hears
    // every failure first (for a lost one the countdown already runs). quiet: a refusal or a
    // request never sent alerts nothing (the screen tells it, or nothing).
    bool send(FormRequest& request, const QString& path, const QVariantMap& params,
              FormRequest::Back sent, core::Global::FailureBack failed = {}, bool quiet = false);
    // The typed code against the hash its request answered. Without a hash (the answer was
    // lost) the service checks the code: only an empty one is refused here.
    static bool checkCode(const QString& typed, const std::optional<QString>& hash,
                          platform::AlertViewDelegate* delegate);

Q_SIGNALS:
    void tick(int counter);
    void finished();

private:
    void onTick();

    QPointer<QPushButton> m_button;
    platform::Timer* m_timer;
    int m_counter = 0;
    qint64 m_startedAt = 0;  // platform clock, ms
    int m_start = kStart;
    QString m_finishedTitle;
    quint32 m_finishedColour = kExpiredColour;
};

}  // namespace ui
