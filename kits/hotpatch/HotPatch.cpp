/*
 * Runs tiny scripts from the application's resources, in which log("...") is the one statement
 * understood. run() checks the path and size and passes the text to evaluate(), which collects the
 * logged texts in messages_; a false result comes with a reason in lastError_.
 */
#include "kits/hotpatch/HotPatch.h"

#include <QFile>
#include <QRegularExpression>

namespace kits::hotpatch {

namespace {
constexpr qint64 kMaxScriptBytes = 64 * 1024;
}

HotPatch& HotPatch::shared() {
    static HotPatch kit;
    return kit;
}

void HotPatch::reset() {
    *this = HotPatch();
}

bool HotPatch::isBundledPath(const QString& path) {
    // Only the resource system's own paths: compiled in, read-only.
    return path.startsWith(QLatin1String(":/"));
}

bool HotPatch::run(const QString& resourcePath) {
    lastError_.clear();
    if (!isBundledPath(resourcePath)) {
        refused_.append(resourcePath);
        lastError_ = QStringLiteral("only scripts bundled in the resources run");
        qWarning("HotPatch: a script outside the application's resources was refused");
        return false;
    }
    QFile file(resourcePath);
    // A script of exactly 65536 bytes still runs.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxScriptBytes) {
        lastError_ = QStringLiteral("the script cannot be read");
        return false;
    }
    // Noted before evaluation, so a script that fails halfway is listed too.
    ran_.append(resourcePath);
    return evaluate(QString::fromUtf8(file.readAll()));
}

bool HotPatch::evaluate(const QString& source) {
    static const QRegularExpression logStatement(
        QStringLiteral(R"re(^log\(\s*"((?:[^"\\]|\\.)*)"\s*\)\s*;?$)re"));
    static const QRegularExpression escape(QStringLiteral(R"(\\(.))"));
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("//"))) {
            continue;
        }
        const QRegularExpressionMatch match = logStatement.match(line);
        if (!match.hasMatch()) {
            // Evaluation stops here, but messages from earlier lines stay. The + 1 makes the
            // reported line count from one.
            lastError_ = QStringLiteral("unsupported statement on line %1").arg(i + 1);
            return false;
        }
        QString text = match.captured(1);
        // Drops the backslash and keeps the character after it: \" becomes a quote, and \n becomes
        // the letter n, not a line break.
        text.replace(escape, QStringLiteral("\\1"));
        messages_.append(text);
    }
    return true;
}

}  // namespace kits::hotpatch
