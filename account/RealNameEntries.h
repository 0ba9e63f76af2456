#pragma once

#include <QString>

namespace account {

// The real-name form's two entries, passed from the one-field editor to the form in memory:
// the legal name and the ID number are never written to disk.
class RealNameEntries {
public:
    static QString name();
    static void setName(const QString& name);
    static QString idNumber();
    static void setIdNumber(const QString& idNumber);
    static void clear();
};

}  // namespace account
