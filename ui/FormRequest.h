#pragma once

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "core/ApiRequest.h"
#include "core/Global.h"
#include "core/RequestHandle.h"
#include "ui/WindowLoading.h"

namespace ui {

// One submit of a form at a time. A send puts the loading overlay over the window and keeps the
// form busy until its request ends: a second tap or key press meanwhile sends nothing. The
// overlay goes when the reply comes, when the request fails, and when a reply ends the session
// (which calls back nothing). A failure shows the alert "提示" / message / "确定" unless the send
// is quiet. When sign-out takes the overlay away while a request is in flight, that attempt is
// given up: the request is aborted and its reply, were it to come, is dropped.
//
// A screen keeps one FormRequest per submit button (a member), checks isBusy() before its field
// checks, and sends through it. Its requests die with it.
class FormRequest : public QObject {
    Q_OBJECT
public:
    using Back = core::Global::Back;
    using ErrorBack = core::Global::ErrorBack;
    using WholeBack = std::function<void(const QJsonValue& reply)>;
    enum class Failure { Alert, Quiet };

    explicit FormRequest(QObject* parent = nullptr);
    ~FormRequest() override;

    // A request of this form is in flight.
    bool isBusy() const { return m_inFlight; }

    // Global::getData unless busy (then nothing is sent and the result is false). back receives
    // "data"; a refusal or a failure shows the alert (Failure::Alert), then errorback runs.
    bool getData(const QString& path, const QVariantMap& params, Back back,
                 ErrorBack errorback = {}, Failure failure = Failure::Alert);
    // The same through Global::getDataWithoutCityCode.
    bool getDataWithoutCityCode(const QString& path, const QVariantMap& params, Back back,
                                ErrorBack errorback = {}, Failure failure = Failure::Alert);
    // Global::getHttpRequest unless busy. back receives the whole reply, to read with
    // core::Envelope; a transport failure shows kNetworkErrorText (Failure::Alert), then errorback
    // runs with the transport's text.
    bool getHttpRequest(const QString& path, const QVariantMap& params, WholeBack back,
                        ErrorBack errorback = {}, Failure failure = Failure::Alert);

    // How a re-read ends. done() (or done.shown()): the service's state was read and is shown,
    // the outcome is known again. done.failed(): the state could not be read, the outcome stays
    // unknown. Only the first call counts. A readAgain may take it as std::function<void()>,
    // which is done().
    class ReadDone {
    public:
        void operator()() const { end(true); }
        void shown() const { end(true); }
        void failed() const { end(false); }

    private:
        friend class FormRequest;
        explicit ReadDone(std::function<void(bool shown)> end) : m_end(std::move(end)) {}
        void end(bool shown) const {
            if (m_end) {
                m_end(shown);
            }
        }
        std::function<void(bool shown)> m_end;
    };

    // What a screen does when the answer to its action was lost.
    struct Lost {
        Lost(QString text = {}) : text(std::move(text)) {}  // NOLINT: a text alone is common
        // The alert: the action may have been made, and where to see it. Empty: the message.
        QString text;
        // Reads again what the action changes (the detail, the list, the wallet) and ends with
        // done() once the state read is shown, done.failed() when it could not be read. Until
        // then the form stays busy under the loading overlay: no second press acts twice on a
        // state the screen does not show yet. A read that has not ended by kReadAgainMs failed.
        std::function<void(ReadDone done)> readAgain;
        // The alert after a failed re-read: the state could not be checked, where to look.
        // Empty: kUncheckedLead and the text from its first "，" on.
        QString uncheckedText;
        // The question a press asks while the outcome is unknown: the action may already have
        // been made ("…可能已经…，确定仍要…吗？"). Empty: the text's "可能" clause and
        // kConfirmTail.
        QString confirmText;
        // Also read again after a refusal: one can follow an action already made
        // ("您已报名本活动").
        bool afterRefusal = false;
        // The screen tells a refusal or a request never sent its own way (a notice): the form
        // alerts only a lost answer, so no alert covers that notice.
        bool screenTellsFailures = false;
    };
    static inline const QString kUncheckedLead = QStringLiteral("未能查到最新状态，");
    static inline const QString kConfirmTail = QStringLiteral("，确定仍要继续吗？");

    // For a request that asks the service to act (core::Global::submit): as getData, but when the
    // request went out and no readable answer came, the service may have acted, so the alert says
    // lost.text in place of the text that invites a retry, and lost.readAgain runs. failed hears
    // every failure, with its kind, just before the alert shows (so what it starts stays under
    // the alert).
    //
    // From then on the outcome is unknown until a re-read shows the state or a later request of
    // this form is answered. A re-read that fails alerts lost.uncheckedText (once the lost alert
    // is closed). While the outcome is unknown a submit sends nothing by itself: it asks
    // lost.confirmText with "取消" / "确定" (Return: "取消"), and only "确定" sends what the
    // press gave. False when nothing went out (busy, or the question is up).
    bool submit(const QString& path, const QVariantMap& params, Back back, Lost lost,
                core::Global::FailureBack failed = {});
    // For an action that takes steps before its submit (photos uploaded first): while the
    // outcome is unknown, asks lost.confirmText first and runs act only on "确定", and the next
    // submit then sends without asking again; else runs act at once. False when act did not run
    // now.
    bool confirmThen(const Lost& lost, std::function<void()> act);
    // The answer to the last submit that went out was lost (whatever a re-read showed since);
    // an answer, a refusal too, ends it. A form that empties itself when left keeps what was
    // typed meanwhile, for the person who went to check.
    bool lastAnswerLost() const { return m_lastAnswerLost; }
    // The outcome of the last submit is not known: its answer was lost and no re-read has shown
    // the state since.
    bool isUnknown() const { return m_unknown; }
    // The form was emptied: what it sends next is a new action, not the one whose outcome is
    // unknown, so no question is asked for it.
    void clearUnknown() { m_unknown = false; }
    // A re-read showed the action made: the lost alert's "可能" no longer holds. Takes it down
    // while it is up, so that the screen says what happened instead.
    void closeLostAlert();
    // The same through Global::submitWithoutCityCode.
    bool submitWithoutCityCode(const QString& path, const QVariantMap& params, Back back, Lost lost,
                               core::Global::FailureBack failed = {});
    // The longest a re-read may hold the form: the request road's own deadline ends any read
    // well before.
    static constexpr int kReadAgainMs = 2 * core::ApiRequest::kDeadlineMs;

    // Gives up the attempt in flight: the request is aborted, the overlay goes, nothing is called.
    void cancel();

private:
    using Sender = core::RequestHandle (*)(const QString&, const QVariantMap&, const QObject*, Back,
                                           ErrorBack);
    using Submitter = core::RequestHandle (*)(const QString&, const QVariantMap&, const QObject*,
                                              Back, core::Global::FailureBack);
    // Sends (to this form as receiver) with the two callbacks it is given.
    using Start = std::function<core::RequestHandle(Back, core::Global::FailureBack)>;

    // submit's road through submitter.
    bool submitThrough(Submitter submitter, const QString& path, const QVariantMap& params,
                       Back back, Lost lost, core::Global::FailureBack failed);
    // Sends through sender; a failure alerts alertText, or the message when it is empty.
    bool send(Sender sender, const QString& path, const QVariantMap& params, Back back,
              ErrorBack errorback, Failure failure, const QString& alertText);
    // The one road of every send: a failure alerts its text (failure Alert), then failed runs.
    bool start(const Start& sender, Back back, core::Global::FailureBack failed, Failure failure,
               const std::function<QString(const core::RequestFailure&)>& alertText);
    quint64 begin();
    // Shows lost's question; confirmed runs on "确定".
    void ask(const Lost& lost, std::function<void()> confirmed);
    // Sends a submit: no question asked.
    bool sendSubmit(Submitter submitter, const QString& path, const QVariantMap& params, Back back,
                    const Lost& lost, core::Global::FailureBack failed);
    // Keeps the form busy, under the overlay, while lost.readAgain runs.
    void readAgain(const Lost& lost);
    // A re-read ended: shown clears the unknown outcome, else the alert says it stays.
    void readEnded(bool shown, const QString& unchecked);
    // Ends attempt serial: not busy, overlay off. False when it is not the current attempt.
    bool finish(quint64 serial);
    void overlayRemoved(QWidget* overlay);

    WindowLoading m_loading;
    QPointer<QWidget> m_host;
    core::RequestHandle m_request;
    quint64 m_serial = 0;
    bool m_inFlight = false;
    bool m_unknown = false;
    bool m_lastAnswerLost = false;
    // The person said "确定" to acting again: the next submit asks nothing.
    bool m_confirmed = false;
    QPointer<QWidget> m_lostAlert;  // the alert of the last lost answer, while it is up
    QPointer<QWidget> m_question;   // the question asked while the outcome is unknown
};

}  // namespace ui
