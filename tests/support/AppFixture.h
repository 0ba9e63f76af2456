#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace testsupport {

// Puts the process back to a fresh install, past the first-launch guide, before a launch of
// the application delegate: the session state, the user defaults (a new file), the session's
// keychain items, every
// kit, the kits' call log, instant animations. apiBase becomes the API base the launch reads
// (BROKER_API_BASE), relayBase the kits' relay (empty: derived from the API base).
void resetApp(const QUrl& apiBase, const QUrl& relayBase = QUrl());

// Stores a signed-in session the way the sign-in store does, so the next launch restores it.
void storeSignedInSession(const QString& userId, const QString& imToken,
                          const QJsonObject& extraUserFields = QJsonObject());

}  // namespace testsupport
