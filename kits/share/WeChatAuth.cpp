/*
 * Answers a sign-in from process-wide state: a script if one is set, otherwise a fixed demo
 * account. login() settles the result at once but stores the account and calls back later, in a
 * queued call, so accountFor() still gives the previous account right after login() returns.
 */
#include "kits/share/WeChatAuth.h"

#include <QPointer>

namespace kits::share {

const QString WeChatAuth::kPlatformSession = QStringLiteral("wxsession");

namespace {

struct State {
    WeChatAuth::Script script;
    WeChatAccount stored;
    int attempts = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

WeChatAccount WeChatAuth::demoAccount() {
    // The same user as the sandbox's demo data (sandbox/lib/DemoAccounts).
    return WeChatAccount{QStringLiteral("oDemoWeChatNewUser0001"),
                         QStringLiteral("demo-wechat-access-token"), QStringLiteral("微信新用户"),
                         QString()};
}

void WeChatAuth::login(const QString& platformName, QObject* presenter, Completion completion) {
    // Counted before the checks, so an unknown platform or a missing completion counts too.
    ++state().attempts;
    Result result;
    if (platformName != kPlatformSession) {
        result.responseCode = kResponseFail;
    } else if (state().script) {
        result = state().script();
    } else {
        result.account = demoAccount();
    }
    // Without a presenter or a completion the attempt ends here, and even a successful result is
    // not stored.
    if (!presenter || !completion) {
        return;
    }
    QPointer<QObject> guard(presenter);
    QMetaObject::invokeMethod(
        presenter,
        [guard, result, completion = std::move(completion)] {
            if (!guard) {
                return;
            }
            if (result.responseCode == kResponseSuccess) {
                // Only success replaces the stored account; a cancelled or failed attempt leaves
                // the earlier one readable.
                state().stored = result.account;
            }
            completion(result.responseCode);
        },
        Qt::QueuedConnection);
}

WeChatAccount WeChatAuth::accountFor(const QString& platformName) {
    return platformName == kPlatformSession ? state().stored : WeChatAccount{};
}

void WeChatAuth::setScript(Script script) {
    state().script = std::move(script);
}

void WeChatAuth::reset() {
    // Replaces the whole state, so the attempt count goes back to 0 as well.
    state() = State{};
}

int WeChatAuth::attemptCount() {
    return state().attempts;
}

}  // namespace kits::share
