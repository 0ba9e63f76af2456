/*
 * Presents a composer sheet whose two buttons both end in finish(), which logs a record and then
 * tells the presenter once. The ability to send and the list of records are global to the process
 * and shared by all composers. answerSmsUrls() connects the URL opener to this same path, creating
 * a composer for each accepted sms: address and disposing of it after the choice.
 */
#include "platform/SmsComposer.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Device.h"
#include "platform/UrlOpener.h"
#include "platform/Window.h"

namespace platform {

namespace {
bool g_canSendText = true;
QList<SmsComposer::Record> g_records;
}  // namespace

bool SmsComposer::canSendText() {
    return g_canSendText;
}
void SmsComposer::setCanSendText(bool can) {
    g_canSendText = can;
}
QList<SmsComposer::Record> SmsComposer::records() {
    return g_records;
}
void SmsComposer::answerSmsUrls() {
    // Guards against a second connection, which would open two composers for one address. reset()
    // leaves it set, so the connection outlives a reset.
    static bool answering = false;
    if (answering) {
        return;
    }
    answering = true;
    QObject::connect(UrlOpener::instance(), &UrlOpener::telephonyRequested, UrlOpener::instance(),
                     [](const QUrl& url) {
                         // canSendText() is asked for each address, so a later change of the
                         // setting takes effect.
                         if (url.scheme() != QLatin1String("sms") || !canSendText()) {
                             return;
                         }
                         auto* composer = new SmsComposer;
                         // For "sms:10086" the path is "10086".
                         composer->setRecipients({url.path()});
                         // The pointer turns null if the composer is destroyed before it reports.
                         QPointer<SmsComposer> guard(composer);
                         composer->present([guard](Result) {
                             if (guard) {
                                 guard->hide();
                                 // The report runs inside the click of one of the composer's own
                                 // buttons, so deletion has to wait for the event loop.
                                 guard->deleteLater();
                             }
                         });
                     });
}

void SmsComposer::reset() {
    g_canSendText = true;
    g_records.clear();
}

SmsComposer::SmsComposer(QWidget* parent) : SystemSheet(QStringLiteral("SmsComposer"), parent) {
    auto* cancel = addBarButton(QStringLiteral("取消"), QStringLiteral("smsCancel"));
    addBarStretch();
    addBarTitle(QStringLiteral("新信息"), Qt::white);
    addBarStretch();
    auto* send = addBarButton(QStringLiteral("发送"), QStringLiteral("smsSend"));
    QVBoxLayout* layout = content();
    m_to = new QLabel(this);
    m_to->setObjectName(QStringLiteral("smsRecipients"));
    m_to->setTextFormat(Qt::PlainText);
    m_to->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(m_to);
    layout->addStretch();
    connect(cancel, &QPushButton::clicked, this, [this] { finish(Cancelled); });
    connect(send, &QPushButton::clicked, this, [this] { finish(Sent); });
}

void SmsComposer::setRecipients(const QStringList& recipients) {
    m_recipients = recipients;
    refresh();
}

void SmsComposer::setBody(const QString& body) {
    m_body = body;
}

void SmsComposer::refresh() {
    m_to->setText(QStringLiteral("收件人: %1").arg(m_recipients.join(QStringLiteral(", "))));
}

void SmsComposer::present(std::function<void(Result)> didFinish) {
    // Stored before the sheet appears, so a choice cannot arrive without its handler.
    m_didFinish = std::move(didFinish);
    showOverWindow();
}

void SmsComposer::finish(Result result) {
    // Recorded before the report, so the handler already finds this entry in records().
    g_records.append({m_recipients, m_body, result});
    // Moved out before it is called: the handler may call present() again without its new handler
    // being wiped, and a second finish() adds a record but reports nothing.
    auto report = std::move(m_didFinish);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
    m_didFinish = {};
    if (report) {
        report(result);
    }
}

}  // namespace platform
