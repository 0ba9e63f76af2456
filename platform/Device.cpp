/*
 * Answers from up to three layers: a value set in code comes first, then the environment's for the
 * screen and the system version, then a built-in default. The setters fill one process-wide
 * Overrides and the getters look there at every call, so a change shows at the next read. The
 * overrides are shared without a lock, so setters belong on the thread that reads.
 */
#include "platform/Device.h"

#include <sys/utsname.h>

#include <QDebug>
#include <QRegularExpression>
#include <QSysInfo>
#include <optional>

namespace platform {

namespace {

struct Defaults {
    QSize screen{375, 667};
    QString systemVersion = QStringLiteral("10.3");
};

// The environment overrides, read once at first use.
const Defaults& defaults() {
    static const Defaults values = [] {
        Defaults d;
        const QString screen = qEnvironmentVariable("BROKER_SCREEN").trimmed();
        if (!screen.isEmpty()) {
            // Two to five digits a side, and nothing around them: "414x736" gives 414 by 736,
            // while "9x736" or "414x736pt" is warned about and leaves the default.
            static const QRegularExpression pattern(QStringLiteral("^(\\d{2,5})[xX](\\d{2,5})$"));
            const QRegularExpressionMatch match = pattern.match(screen);
            if (match.hasMatch()) {
                d.screen = QSize(match.captured(1).toInt(), match.captured(2).toInt());
            } else {
                qWarning().noquote() << "BROKER_SCREEN must look like 414x736; ignored:" << screen;
            }
        }
        const QString version = qEnvironmentVariable("BROKER_SYSTEM_VERSION").trimmed();
        // Unset and blank count the same after trimming; other text is taken as it stands, with no
        // check of its form.
        if (!version.isEmpty()) {
            d.systemVersion = version;
        }
        return d;
    }();
    return values;
}

QString unameMachine() {
    utsname info{};
    if (uname(&info) == 0) {
        return QString::fromUtf8(info.machine);
    }
    return QSysInfo::currentCpuArchitecture();
}

// An empty optional means "not set", so an empty string that was set still hides the default.
struct Overrides {
    std::optional<QSize> screen;
    std::optional<QString> systemVersion;
    std::optional<QString> model;
    std::optional<QString> machine;
    std::optional<QString> bundleVersion;
};

Overrides& overrides() {
    static Overrides values;
    return values;
}

}  // namespace

QSize Device::screenSize() {
    return overrides().screen.value_or(defaults().screen);
}

void Device::setScreenSize(QSize size) {
    overrides().screen = size;
}

QString Device::systemVersion() {
    return overrides().systemVersion.value_or(defaults().systemVersion);
}

void Device::setSystemVersion(const QString& version) {
    overrides().systemVersion = version;
}

QString Device::model() {
    return overrides().model.value_or(QStringLiteral("iPhone"));
}

void Device::setModel(const QString& model) {
    overrides().model = model;
}

QString Device::machine() {
    if (overrides().machine) {
        return *overrides().machine;
    }
    static const QString machine = unameMachine();
    return machine;
}

void Device::setMachine(const QString& machine) {
    overrides().machine = machine;
}

QString Device::bundleVersion() {
    return overrides().bundleVersion.value_or(QStringLiteral(BROKER_APP_VERSION));
}

void Device::setBundleVersion(const QString& version) {
    overrides().bundleVersion = version;
}

void Device::reset() {
    // The environment's values and uname's answer stay cached in their statics; a variable changed
    // after first use is not seen.
    overrides() = Overrides();
}

}  // namespace platform
