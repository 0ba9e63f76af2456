#pragma once

#include <QString>
#include <QStringList>

namespace kits::hotpatch {

// The script hot-patch kit. It runs only a script compiled into the application's resources
// (a ":/" path; by default ":/config/hotpatch.js"), never a file from a writable or downloaded
// location. Scripts are a tiny language: blank lines, "//" comments and log("text");
// statements. Anything else stops the script. GUI thread only.
class HotPatch {
public:
    static inline const QString kBundledScript = QStringLiteral(":/config/hotpatch.js");

    static HotPatch& shared();
    void reset();  // tests

    bool runBundledScript() { return run(kBundledScript); }
    // Returns true when the script ran to its end.
    bool run(const QString& resourcePath);

    QStringList ranScripts() const { return ran_; }
    QStringList refusedPaths() const { return refused_; }
    QStringList messages() const { return messages_; }  // what log() was given
    QString lastError() const { return lastError_; }

    static bool isBundledPath(const QString& path);

private:
    HotPatch() = default;
    bool evaluate(const QString& source);

    QStringList ran_;
    QStringList refused_;
    QStringList messages_;
    QString lastError_;
};

}  // namespace kits::hotpatch
