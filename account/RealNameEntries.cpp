#include "account/RealNameEntries.h"

namespace account {

namespace {
struct Entries {
    QString name;
    QString idNumber;
};
Entries& entries() {
    static Entries e;
    return e;
}
}  // namespace

QString RealNameEntries::name() {
    return entries().name;
}
void RealNameEntries::setName(const QString& name) {
    entries().name = name;
}
QString RealNameEntries::idNumber() {
    return entries().idNumber;
}
void RealNameEntries::setIdNumber(const QString& idNumber) {
    entries().idNumber = idNumber;
}
void RealNameEntries::clear() {
    entries() = Entries{};
}

}  // namespace account
