#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "sandbox/lib/DemoModule.h"
#include "sandbox/lib/Server.h"

namespace sandbox {

// The sign-in side of the demo service, its first module: accounts by mobile number and by WeChat
// open id, one-time codes, user tokens and the real-name review. The service sends no SMS: every
// code goes to the log (qInfo, category "sandbox.sms") and, unless codes are random, is the fixed
// demo code. Codes are checked here, never trusted to the client's hash comparison.
//
// The user token handed out at sign-in is the one the paths of a signed-in user expect in the
// "appusertoken" header, next to "appuserid"; a pair the service did not hand out gets the
// session-ending envelope code -1. The IM token of a user is "demo-token-<userid>", as
// "/userbase/getrongyuntoken" answers.
class DemoAccounts : public DemoModule {
public:
    static const QString kDemoCode;           // "123456"
    static const QString kDemoMobile;         // a verified consultant
    static const QString kDemoNewUserMobile;  // registered, nothing verified yet
    static const QString kDemoUnboundMobile;  // registered, no number bound ("ismobile" "1")
    static const QString kDemoWeChatOpenId;   // a WeChat user without an account yet
    static const QString kDemoWeChatToken;
    static const QString kDemoBoundOpenId;  // the WeChat user of kDemoMobile's account
    static const QString kDemoBoundToken;

    DemoAccounts();

    QString name() const override { return QStringLiteral("accounts"); }
    void attach(DemoService& service) override { service_ = &service; }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;

    // The signed-in user of the request's "appuserid" / "appusertoken" headers; empty when the
    // pair is not one the service handed out. Other modules check their callers with it.
    QString signedInUser(const RecordedRequest& request) const;

    // An empty code makes every code a random six-digit one (read it from the log or
    // lastCode()); the default is kDemoCode.
    void setFixedCode(const QString& code) { fixedCode_ = code; }
    QString lastCode(const QString& mobile) const { return codes_.value(mobile); }
    // A new code for mobile, "sent" as every code is (the log names kind); returns it.
    QString sendCodeTo(const QString& mobile, const QString& kind);
    // Empty when the code is right (and then used up); otherwise the refusal's text.
    QString checkCode(const QString& mobile, const QString& code);

    // Adds a WeChat user the kit stand-in may sign in; gender "1", "2" or "3".
    void addWeChatUser(const QString& openId, const QString& accessToken, const QString& nickname,
                       const QString& avatar, const QString& gender);
    // The user record as the service keeps it (without "rongyun"); empty when unknown.
    QJsonObject user(const QString& userId) const { return users_.value(userId); }
    QString userIdForMobile(const QString& mobile) const { return byMobile_.value(mobile); }
    QString userIdForOpenId(const QString& openId) const { return byOpenId_.value(openId); }
    // A further account for mobile with the given record fields (another module's demo users);
    // returns its user id. A number that has an account already keeps it: nothing is added, the
    // answer is empty and a warning names the number, so no module takes another's account.
    QString addUser(const QString& mobile, const QJsonObject& fields);
    // The review's outcome: "3" rejected, "4" verified (or any state, for tests).
    void setRealNameState(const QString& userId, const QString& state);
    // Any field of a user's record ("money", "ordercount", "starnum", "growth", "ismobile"...).
    void setUserField(const QString& userId, const QString& key, const QJsonValue& value);
    // The profile's records ("/user2/profile" and "/userbase/getuserinfo") leave key out of their
    // "userinfo" (a service whose profile carries less than its sign-in record); the sign-in
    // record and the account keep it.
    void setLeftOutOfProfile(const QString& key, bool leftOut);
    // The growth value each level of the ladder requires, level 1 first.
    static const QList<int> kLevelValues;
    void setConsultantState(const QString& userId, const QString& state);
    // A verification waiting for the review ("2"): whose, and which ("realname", "consultant").
    struct PendingReview {
        QString userId;
        QString mobile;
        QString kind;
    };
    QList<PendingReview> pendingReviews() const;
    // The consultant verification's application as the service received it.
    QJsonObject consultantApplication(const QString& userId) const {
        return applications_.value(userId);
    }

private:
    struct WeChatUser {
        QString accessToken;
        QString nickname;
        QString avatar;
        QString gender;
    };

    Response sendCode(const RecordedRequest& request);
    Response codeLogin(const RecordedRequest& request);
    Response smsLogin(const RecordedRequest& request);
    Response openLogin(const RecordedRequest& request);
    Response openBind(const RecordedRequest& request);
    Response realVerify(const RecordedRequest& request);
    Response userInfo(const RecordedRequest& request);
    Response saveInfo(const RecordedRequest& request);
    Response sendBindingCode(const RecordedRequest& request);
    Response bindMobile(const RecordedRequest& request);
    // DemoAccountsProfile.cpp: the "my" tab's profile and the level ladder.
    static QStringList profilePaths();
    Response profile(const RecordedRequest& request);
    Response consultantGrade(const RecordedRequest& request);
    Response gradeIcon(const RecordedRequest& request);
    Response consultantVerify(const RecordedRequest& request);
    Response verifyStatus(const RecordedRequest& request);

    // Empty when the WeChat user is known or new with a token; otherwise the refusal's text.
    QString checkWeChat(const RecordedRequest& request);
    // The number belongs to an account other than userId.
    bool isOtherUsersMobile(const QString& mobile, const QString& userId) const;
    QString createUser(const QString& mobile, const QJsonObject& fields);
    // A new account for mobile with the sign-up's "gender", "avatar" and "regcode" (the inviter).
    QString createSignUpUser(const QString& mobile, const QString& nickname,
                             const RecordedRequest& request);
    // The record handed out: "rongyun" added, "ordercount" the user's orders (orderCount).
    QJsonObject withRongyun(const QString& userId) const;
    // The orders the service's orders module holds for the user; without one, the record's.
    QJsonValue orderCount(const QString& userId) const;
    // withRongyun less the keys setLeftOutOfProfile names.
    QJsonObject profileRecord(const QString& userId) const;
    QJsonObject signInData(const QString& userId);

    QString fixedCode_;
    QHash<QString, QString> codes_;      // mobile -> the last code sent, until it is used
    QHash<QString, QJsonObject> users_;  // userid -> record
    QHash<QString, QString> byMobile_;   // mobile -> userid
    QHash<QString, QString> byOpenId_;   // WeChat open id -> userid
    QHash<QString, WeChatUser> weChat_;  // open id -> the WeChat side of the account
    QHash<QString, QString> tokens_;     // user token -> userid
    int nextUserId_ = 10100;
    DemoService* service_ = nullptr;            // whose uploads an application may name
    QHash<QString, QJsonObject> applications_;  // userid -> the last consultant application
    QSet<QString> leftOutOfProfile_;            // keys the profile's "userinfo" does not carry
};

}  // namespace sandbox
