/*
 * Runs a form's network requests one at a time and remembers when a submit may have acted without
 * an answer. Reads go through send() and submits through submitThrough() and sendSubmit(); both
 * roads meet in start(), which turns a busy form away, takes a serial from begin() and lets a
 * callback through only when finish() accepts that serial. A re-read after a lost answer takes a
 * serial the same way, so it holds the form and its overlay just as a request does. While
 * m_unknown is set, submitThrough() and confirmThen() put a question first.
 */
#include "ui/FormRequest.h"

#include <utility>

#include "core/ActingRequests.h"
#include "platform/AlertView.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "ui/Form.h"

namespace ui {

FormRequest::FormRequest(QObject* parent) : QObject(parent) {}

// The request goes with its form; the overlay goes with m_loading.
FormRequest::~FormRequest() {
    // Cleared before the abort, so that whatever abort() sets off finds nothing in flight and
    // finish() and cancel() return at once.
    m_inFlight = false;
    m_request.abort();
}

// Opens an attempt and returns the serial that its end must present to finish(). Without a key
// window there is no overlay and m_host stays null, but the attempt still counts as in flight.
quint64 FormRequest::begin() {
    m_inFlight = true;
    m_host.clear();
    if (platform::Window* window = platform::Window::keyWindow()) {
        m_loading.beginLoading();
        m_host = m_loading.view();
        // This runs for each attempt, often on the same window; the unique connection keeps
        // overlayRemoved() from being called once per past attempt.
        connect(window, &platform::Window::overlayRemoved, this, &FormRequest::overlayRemoved,
                Qt::UniqueConnection);
    }
    return ++m_serial;
}

// The gate for each way an attempt can end: the first call with the current serial wins, later
// ones get false. If begin() gave 5 and cancel() moved m_serial to 6, a late reply carrying 5 is
// dropped here and leaves a newer attempt alone.
bool FormRequest::finish(quint64 serial) {
    if (serial != m_serial || !m_inFlight) {
        return false;
    }
    // Must come before endLoading(): the other way round, taking our overlay off would look like a
    // sign-out to overlayRemoved() and cancel an attempt that has just ended normally.
    m_inFlight = false;
    m_loading.endLoading();
    return true;
}

void FormRequest::overlayRemoved(QWidget* overlay) {
    // Our own end takes the host off too, but by then nothing is in flight.
    if (m_inFlight && overlay && overlay == m_host) {
        cancel();
    }
}

// The state and the serial change before abort(), so a callback that comes out of the abort itself
// is already refused by finish().
void FormRequest::cancel() {
    if (!m_inFlight) {
        return;
    }
    m_inFlight = false;
    ++m_serial;  // whatever the old attempt still delivers is stale
    m_request.abort();
    m_loading.endLoading();
}

bool FormRequest::getData(const QString& path, const QVariantMap& params, Back back,
                          ErrorBack errorback, Failure failure) {
    return send(&core::Global::getData, path, params, std::move(back), std::move(errorback),
                failure, QString());
}

bool FormRequest::getDataWithoutCityCode(const QString& path, const QVariantMap& params, Back back,
                                         ErrorBack errorback, Failure failure) {
    return send(&core::Global::getDataWithoutCityCode, path, params, std::move(back),
                std::move(errorback), failure, QString());
}

// Its errorback hears the transport's own text, which is not for people.
bool FormRequest::getHttpRequest(const QString& path, const QVariantMap& params, WholeBack back,
                                 ErrorBack errorback, Failure failure) {
    // A non-empty alert text replaces the message in send(), while errorback still receives the
    // message itself.
    return send(&core::Global::getHttpRequest, path, params, std::move(back), std::move(errorback),
                failure, core::kNetworkErrorText);
}

namespace {

// The lost text from its first "，" on: what may have happened and where to look.
QString afterLead(const QString& text) {
    // For "答复未到，操作可能已经完成。请查看列表。" this gives "操作可能已经完成。请查看列表。". A text without the full-width comma
    // comes back whole.
    const qsizetype comma = text.indexOf(QChar(u'，'));
    return comma < 0 ? text : text.mid(comma + 1);
}

QString uncheckedText(const FormRequest::Lost& lost) {
    return !lost.uncheckedText.isEmpty() ? lost.uncheckedText
                                         : FormRequest::kUncheckedLead + afterLead(lost.text);
}

QString confirmText(const FormRequest::Lost& lost) {
    if (!lost.confirmText.isEmpty()) {
        return lost.confirmText;
    }
    const QString clause = afterLead(lost.text);
    // Cuts at the first "。" so that the tail can follow: the clause "操作可能已经完成。请查看列表。" becomes
    // "操作可能已经完成，确定仍要继续吗？". Without a "。" indexOf() gives -1, and left(-1) keeps the whole clause.
    return clause.left(clause.indexOf(QChar(u'。'))) + FormRequest::kConfirmTail;
}

// Gives the alert only while it is among the visible ones; a closed alert whose widget still
// exists counts as gone, so it neither blocks a submit nor delays a later alert.
platform::AlertView* shownAlert(QWidget* alert) {
    auto* view = static_cast<platform::AlertView*>(alert);
    return view && platform::AlertView::visibleAlerts().contains(view) ? view : nullptr;
}

}  // namespace

bool FormRequest::submit(const QString& path, const QVariantMap& params, Back back, Lost lost,
                         core::Global::FailureBack failed) {
    return submitThrough(&core::Global::submit, path, params, std::move(back), std::move(lost),
                         std::move(failed));
}

bool FormRequest::submitWithoutCityCode(const QString& path, const QVariantMap& params, Back back,
                                        Lost lost, core::Global::FailureBack failed) {
    return submitThrough(&core::Global::submitWithoutCityCode, path, params, std::move(back),
                         std::move(lost), std::move(failed));
}

bool FormRequest::submitThrough(Submitter submitter, const QString& path, const QVariantMap& params,
                                Back back, Lost lost, core::Global::FailureBack failed) {
    // The permission from confirmThen() is taken here, even if the submit is then turned away, so
    // it covers one submit and not a later press.
    const bool confirmed = std::exchange(m_confirmed, false);
    if (m_inFlight || shownAlert(m_question)) {
        return false;
    }
    if (!m_unknown || confirmed) {
        return sendSubmit(submitter, path, params, std::move(back), lost, std::move(failed));
    }
    // The arguments are copied into the closure because the press has long returned when the
    // person answers. start() tests for a request in flight again at that moment.
    ask(lost,
        [this, submitter, path, params, back = std::move(back), lost, failed = std::move(failed)] {
            sendSubmit(submitter, path, params, back, lost, failed);
        });
    return false;
}

bool FormRequest::confirmThen(const Lost& lost, std::function<void()> act) {
    // Drops a permission left by an earlier act that never reached its submit; otherwise the next
    // submit would skip its question.
    m_confirmed = false;
    if (m_inFlight || shownAlert(m_question)) {
        return false;
    }
    if (!m_unknown) {
        act();
        return true;
    }
    ask(lost, [this, act = std::move(act)] {
        // Set just before act, whose steps may take a while; the submit at their end picks it up
        // in submitThrough().
        m_confirmed = true;
        act();
    });
    return false;
}

void FormRequest::ask(const Lost& lost, std::function<void()> confirmed) {
    // The last press may have acted: a second one acts only when the person says so.
    auto* question = platform::AlertView::showAlert(form::kTitle, confirmText(lost),
                                                    {QStringLiteral("取消"), form::kOk}, this,
                                                    [confirmed = std::move(confirmed)](int index) {
                                                        // Index 1 is "确定" in the button list above; any
                                                        // other index leaves the outcome unknown and sends
                                                        // nothing.
                                                        if (index == 1) {
                                                            confirmed();
                                                        }
                                                    });
    question->setPreferredButtonIndex(0);
    m_question = question;
}

// Wraps the caller's callbacks with the bookkeeping of lost answers. The request is started as
// Quiet because the failure callback shows its own alert, after the re-read has begun; that is
// also why the alertText function can be left empty.
bool FormRequest::sendSubmit(Submitter submitter, const QString& path, const QVariantMap& params,
                             Back back, const Lost& lost, core::Global::FailureBack failed) {
    return start(
        [this, submitter, path, params](Back b, core::Global::FailureBack f) {
            return submitter(path, params, this, std::move(b), std::move(f));
        },
        [this, back = std::move(back)](const QJsonValue& value) {
            m_unknown = false;  // the service answered what it did
            m_lastAnswerLost = false;
            if (back) {
                back(value);
            }
        },
        [this, path, lost, failed = std::move(failed)](const core::RequestFailure& f) {
            using Kind = core::RequestFailure::Kind;
            const bool unknown = f.kind == Kind::Unknown;
            // A request that never left says nothing about the one before it, so the flag keeps
            // its value.
            if (f.kind != Kind::NeverSent) {
                m_lastAnswerLost = unknown;
            }
            // A press repeating a harmless action (one that sets what the form shows) needs no
            // question.
            const core::ActingRequests::Path* acting = core::ActingRequests::find(path);
            // A path that ActingRequests does not list counts as unsafe: the cost is one more
            // question, not an unasked repeat.
            if (unknown && (!acting || acting->retry == core::ActingRequests::Retry::Unsafe)) {
                m_unknown = true;
            }
            // What the failure starts (a re-read, with its overlay) goes under the alert, which
            // shows at once.
            if (unknown || (lost.afterRefusal && f.kind == Kind::Refused)) {
                // start() has already called finish(), so the form is free here and the re-read
                // can take it at once; by the time failed runs, the form is busy again.
                readAgain(lost);
            }
            if (failed) {
                failed(f);
            }
            if (unknown || !lost.screenTellsFailures) {
                // For a lost answer lost.text takes the place of the message, which is used when
                // that text is empty. A refusal or an unsent request shows the message, unless the
                // screen tells it itself.
                platform::AlertView* alert =
                    form::alert(unknown && !lost.text.isEmpty() ? lost.text : f.message, nullptr);
                if (unknown) {
                    // Kept so that readEnded() can wait for this alert to close and
                    // closeLostAlert() can take it down.
                    m_lostAlert = alert;
                }
            }
        },
        Failure::Quiet, {});
}

// Holds the form with a serial of its own while the screen reads. The screen's ReadDone and the
// timer share one end, and finish() lets only the first through; after cancel() the serial is
// stale and neither has an effect.
void FormRequest::readAgain(const Lost& lost) {
    if (!lost.readAgain || m_inFlight) {
        return;
    }
    const quint64 serial = begin();
    // The guarded pointer is needed because the screen may keep ReadDone longer than this form
    // lives. The unchecked text is worked out now, so end does not depend on lost.
    auto end = [self = QPointer<FormRequest>(this), serial,
                unchecked = uncheckedText(lost)](bool shown) {
        if (self && self->finish(serial)) {
            self->readEnded(shown, unchecked);
        }
    };
    // A read that never reports its end must not hold the form for good.
    platform::Timer::singleShot(kReadAgainMs, this, [end] { end(false); });
    lost.readAgain(ReadDone(end));
}

void FormRequest::closeLostAlert() {
    if (platform::AlertView* alert = shownAlert(m_lostAlert)) {
        alert->dismissWithClickedButtonIndex(0, false);
    }
    m_lostAlert = nullptr;
}

void FormRequest::readEnded(bool shown, const QString& unchecked) {
    if (shown) {
        // m_lastAnswerLost stays as it is: the read shows the state, but the submit itself was
        // still never answered.
        m_unknown = false;
        return;
    }
    if (!m_unknown) {
        return;  // a read after a refusal: the refusal has told what the service did
    }
    // Said after the lost alert, which says what may have happened.
    if (platform::AlertView* lost = shownAlert(m_lostAlert)) {
        // Waiting for the dismissal keeps the second alert from covering the first, and the
        // single-shot connection shows it once.
        connect(
            lost, &platform::AlertView::dismissed, this,
            [unchecked] { form::alert(unchecked, nullptr); }, Qt::SingleShotConnection);
    } else {
        form::alert(unchecked, nullptr);
    }
}

bool FormRequest::send(Sender sender, const QString& path, const QVariantMap& params, Back back,
                       ErrorBack errorback, Failure failure, const QString& alertText) {
    core::Global::FailureBack failed;
    // With no errorback, failed stays empty and start() skips it, instead of calling an empty
    // function through the wrapper.
    if (errorback) {
        failed = [errorback = std::move(errorback)](const core::RequestFailure& f) {
            errorback(f.message);
        };
    }
    return start(
        [this, sender, path, params](Back b, core::Global::FailureBack f) {
            // These senders tell only the message; the kind is not read on this road.
            return sender(path, params, this, std::move(b),
                          [f = std::move(f)](const QString& message) {
                              f(core::RequestFailure{core::RequestFailure::Kind::Unknown, message});
                          });
        },
        std::move(back), std::move(failed), failure,
        [alertText](const core::RequestFailure& f) {
            return alertText.isEmpty() ? f.message : alertText;
        });
}

// Returns true once the request is handed to sender, whatever its reply will be. The callbacks run
// after finish(), so a caller may send again on this form from inside them.
bool FormRequest::start(const Start& sender, Back back, core::Global::FailureBack failed,
                        Failure failure,
                        const std::function<QString(const core::RequestFailure&)>& alertText) {
    if (m_inFlight) {
        return false;
    }
    const quint64 serial = begin();
    m_request = sender(
        [this, serial, back = std::move(back)](const QJsonValue& value) {
            // finish() is tested first so that the overlay goes even when the caller gave no back.
            if (finish(serial) && back) {
                back(value);
            }
        },
        [this, serial, failure, alertText,
         failed = std::move(failed)](const core::RequestFailure& f) {
            if (!finish(serial)) {
                return;
            }
            // The alert comes before failed, so a screen that failed opens or changes does so with
            // the alert already raised.
            if (failure == Failure::Alert) {
                form::failureAlert(alertText(f));
            }
            if (failed) {
                failed(f);
            }
        });
    // A reply that ends the session calls neither callback: the overlay still goes.
    m_request.whenEnded(this, [this, serial] { finish(serial); });
    return true;
}

}  // namespace ui
