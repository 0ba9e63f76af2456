#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

namespace platform {

// The call prompt: answers the URL opener's tel: addresses with an alert offering the call
// ("取消" / "呼叫"). A desktop places no call; the calls asked for are recorded.
class PhoneCall : public QObject {
    Q_OBJECT
public:
    static PhoneCall* instance();  // created on first use, listening to the URL opener
    static QList<QUrl> calls();    // numbers the person chose to call
    static void reset();

private:
    explicit PhoneCall(QObject* parent = nullptr);
    void prompt(const QUrl& url);
    QList<QUrl> m_calls;
};

}  // namespace platform
