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

    // What a screen does when the answer to its action was lost.
    struct Lost {
        Lost(QString text = {}) : text(std::move(text)) {}  // NOLINT: a text alone is common
        // The alert: the action may have been made, and where to see it. Empty: the message.
        QString text;
        // Reads again what the action changes (the detail, the list, the wallet) and calls done
        // once that read has ended, whatever its outcome. Until then the form stays busy: no
        // second press acts twice on a state the screen does not show yet.
        std::function<void(std::function<void()> done)> readAgain;
        // Also read again after a refusal: one can follow an action already made
        // ("您已报名本活动").
        bool afterRefusal = false;
        // The screen tells a refusal or a request never sent its own way (a notice): the form
        // alerts only a lost answer, so no alert covers that notice.
        bool screenTellsFailures = false;
    };

    // For a request that asks the service to act (core::Global::submit): as getData, but when the
    // request went out and no readable answer came, the service may have acted, so the alert says
    // lost.text in place of the text that invites a retry, and lost.readAgain runs. failed hears
    // every failure, with its kind, just before the alert shows (so what it starts stays under
    // the alert).
    bool submit(const QString& path, const QVariantMap& params, Back back, Lost lost,
                core::Global::FailureBack failed = {});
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
    // Keeps the form busy (no overlay) while lost.readAgain runs.
    void readAgain(const Lost& lost);
    // Ends attempt serial: not busy, overlay off. False when it is not the current attempt.
    bool finish(quint64 serial);
    void overlayRemoved(QWidget* overlay);

    WindowLoading m_loading;
    QPointer<QWidget> m_host;
    core::RequestHandle m_request;
    quint64 m_serial = 0;
    bool m_inFlight = false;
};

}  // namespace ui
