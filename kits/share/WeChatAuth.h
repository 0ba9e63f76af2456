#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace kits::share {

// What WeChat tells the kit about the user after a sign-in.
struct WeChatAccount {
    QString openId;
    QString accessToken;
    QString userName;
    QString iconURL;
};

// WeChat sign-in of the social-share kit. A desktop has no WeChat app to hand over to, so the
// stand-in answers with the sandbox's demo WeChat user (see docs/sandbox.md), or with what a
// test scripted. Results arrive on the GUI thread through the event loop, never inside login().
class WeChatAuth {
public:
    static constexpr int kResponseSuccess = 200;
    static constexpr int kResponseCancel = 5010;  // the user backed out of WeChat
    static constexpr int kResponseFail = 5000;

    static const QString kPlatformSession;  // "wxsession", WeChat chats

    using Completion = std::function<void(int responseCode)>;
    // One scripted attempt: the response code and, for kResponseSuccess, the account.
    struct Result {
        int responseCode = kResponseSuccess;
        WeChatAccount account;
    };
    using Script = std::function<Result()>;

    // Runs the login handler of the platform (only "wxsession" is known; others fail) with
    // presenter as the presenting controller; completion runs while presenter is alive. On
    // success the account is stored first, so accountFor() reads it inside completion.
    static void login(const QString& platformName, QObject* presenter, Completion completion);
    // The kit's stored account of a platform; empty before the first successful sign-in.
    static WeChatAccount accountFor(const QString& platformName);

    // The demo WeChat user, who has no account in the sandbox until bound to a number.
    static WeChatAccount demoAccount();
    // Tests: every later attempt asks the script; an empty script goes back to the demo user.
    static void setScript(Script script);
    // Tests: forgets the stored account and the script.
    static void reset();
    static int attemptCount();  // login() calls since the last reset
};

}  // namespace kits::share
