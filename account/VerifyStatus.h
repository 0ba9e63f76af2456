#pragma once

#include <QJsonObject>
#include <functional>

#include "core/RequestHandle.h"

class QObject;

namespace account {

// "/userbase/getverifystatus": the signed-in user's "realnameverify" and "consultantstatus".
// A reply is taken only while the user who asked is still signed in: both states are mirrored
// into userInfo (stored through SessionDefaults) and profileInfo, then arrived hears the data.
// ended runs once the request has ended in any way (a reply, a failure, a reply that ends the
// session, a time-out), after arrived; a failure shows nothing, so it never covers an alert the
// asker shows.
core::RequestHandle readVerifyStatus(const QObject* receiver,
                                     std::function<void(const QJsonObject& data)> arrived,
                                     std::function<void()> ended = {});

// "/userbase/getuserinfo": the legal name and ID number the service holds for the signed-in
// user ("realname", "idnum"), taken into profileInfo only (never the stored user record) while
// the user who asked is still signed in. ended runs once the request has ended in any way; a
// failure shows nothing.
core::RequestHandle readRealNameEntries(const QObject* receiver, std::function<void()> ended);

// The same reply taken into the session, as readVerifyStatus does.
void storeVerifyStatus(const QJsonObject& data);

}  // namespace account
