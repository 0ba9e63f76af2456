#include "platform/QtTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace platform {

namespace {

const QString kFile = QStringLiteral("qtbase_zh_CN.qm");

struct State {
    std::unique_ptr<QTranslator> translator;  // in use while set
    QString folder;                           // the folder last asked for
    bool asked = false;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

QString QtTexts::folder() {
    const QString chosen = qEnvironmentVariable("BROKER_QT_TRANSLATIONS");
    return chosen.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : chosen;
}

bool QtTexts::install() {
    State& s = state();
    const QString from = folder();
    if (s.asked && from == s.folder) {
        return s.translator != nullptr;
    }
    s.asked = true;
    s.folder = from;
    if (s.translator) {
        QCoreApplication::removeTranslator(s.translator.get());
        s.translator.reset();
    }
    // The file is mapped, not read: loading it costs a look at its header.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QDir(from).filePath(kFile)) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    s.translator = std::move(translator);
    return true;
}

}  // namespace platform
