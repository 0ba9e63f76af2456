#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace core {

// The process-wide session state every screen reads and writes, one value per name.
// The user part (isLogin .. isUserInfoLoaded) lives from sign-in to sign-out; the user defaults
// mirror it so a later launch restores it.
struct Session {
    static Session& shared();

    bool isLogin = false;
    QJsonObject userInfo;
    QJsonObject profileInfo;
    QJsonObject imTokenInfo;
    QJsonObject userHeaders;  // {"appuserid", "appusertoken"}
    QJsonObject deviceHeaders;
    QUrl apiBaseURL;
    qint64 messageCount = 0;
    QString currentCityCode;
    QString currentCityName;
    QString locatedCityCode;
    QString locatedCityName;
    QJsonArray cityList;  // [0]: [{"citykey","citycode","cityname"}], [1]: chooser sections
    int selectedTabIndex = 0;
    bool isAlertShowing = false;
    int imConnectionStatus = -100;
    int imTokenRetryCount = 0;
    bool isNewVersion = true;
    bool isFirstOpenCompany = false;
    bool isCitySwitched = false;
    bool isUserInfoLoaded = false;
    QJsonObject bankBindInfo;
    QString webPageMode = QStringLiteral("home");
    QString productOpenFrom;
    QString currentPageMark;

    // The signed-in user's id as text ("userid" of userInfo; a number renders as its decimal
    // text), empty when none.
    QString userId() const;
    // The sign-in the user header fields carry ("appusertoken"), empty when signed out: tells
    // one sign-in from the next, even of the same user.
    QString signInToken() const;
    // Tests: back to the values of a fresh process.
    void reset();
};

}  // namespace core
