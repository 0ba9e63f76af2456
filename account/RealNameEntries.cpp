/*
 * Starts a form's two entries empty and blanks both together on clear().
 */
#include "account/RealNameEntries.h"

namespace account {

RealNameEntries::RealNameEntries(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("realNameEntries"));
}

void RealNameEntries::clear() {
    m_name.clear();
    m_idNumber.clear();
}

}  // namespace account
