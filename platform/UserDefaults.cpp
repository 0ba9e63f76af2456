/*
 * Keeps settings in memory in m_values and saves them as one JSON object. load() fills the map on
 * construction, on a path change and on reload(); the typed getters read only the map and convert
 * what they find, while the setters change it and have save() write it out whole. Values pass
 * through a JSON conversion on their way in, so a getter meets the same types before and after a
 * restart. m_fileUnsafe, set by load(), turns save() off while a damaged file still sits at the
 * path.
 */
#include "platform/UserDefaults.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Clock.h"
#include "platform/Paths.h"

namespace platform {

namespace {

// Bool is not counted as a number, so the getters test for it separately.
bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

qint64 toInteger(double number) {
    // NaN compares false with both limits below and would otherwise reach the cast.
    if (std::isnan(number)) {
        return 0;
    }
    // Out-of-range doubles would make the conversion undefined.
    if (number >= 9.2e18) {
        // The limit sits just under 2^63 (about 9.223e18), so 9.21e18 already gives the maximum.
        return std::numeric_limits<qint64>::max();
    }
    if (number <= -9.2e18) {
        return std::numeric_limits<qint64>::min();
    }
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<qint64>(number);
}

QString numberText(const QVariant& value) {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        // Whole doubles print without fraction or exponent, 3.0 as "3". The bound stays below
        // 2^53, up to which a double holds every whole number exactly.
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 9e15) {
            return QString::number(static_cast<qint64>(number));
        }
        // 17 significant digits are enough to read the same double back, at the price of 0.1
        // printing as 0.10000000000000001.
        return QString::number(number, 'g', 17);
    }
    return value.toString();
}

// Values are kept the way the file gives them back, so memory and disk never disagree.
QVariant normalized(const QVariant& value) {
    return QJsonValue::fromVariant(value).toVariant();
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

UserDefaults::UserDefaults() {
    load();
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    return m_values.value(key);
}

bool UserDefaults::contains(const QString& key) const {
    return m_values.contains(key);
}

QString UserDefaults::stringForKey(const QString& key) const {
    // A missing key yields an invalid QVariant, which matches none of the types below and ends as
    // an empty string, as maps and lists do.
    const QVariant value = m_values.value(key);
    if (value.typeId() == QMetaType::QString) {
        return value.toString();
    }
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (isNumber(value)) {
        return numberText(value);
    }
    return {};
}

bool UserDefaults::boolForKey(const QString& key) const {
    const QVariant value = m_values.value(key);
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    if (isNumber(value)) {
        return value.toDouble() != 0.0;
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            return false;
        }
        // One letter decides: "yes" and "True" are true. Other text must parse as a non-zero
        // number, so "2" is true, while "0" and "no" are false.
        const QChar first = text.at(0).toLower();
        if (first == u'y' || first == u't') {
            return true;
        }
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok && number != 0.0;
    }
    return false;
}

qint64 UserDefaults::integerForKey(const QString& key) const {
    const QVariant value = m_values.value(key);
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? 1 : 0;
    }
    // These types fit qint64 exactly. Going through double would lose digits above 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::UInt) {
        return value.toLongLong();
    }
    if (isNumber(value)) {
        return toInteger(value.toDouble());
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 integer = text.toLongLong(&ok);
        if (ok) {
            return integer;
        }
        // Text that is no plain integer gets a second try as a double: "12.7" gives 12, "1e3"
        // gives 1000 and "abc" gives 0.
        const double number = text.toDouble(&ok);
        return ok ? toInteger(number) : 0;
    }
    return 0;
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const {
    const QVariant value = m_values.value(key);
    // Nothing is converted here; a value of another type reads as an empty map.
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QVariantList UserDefaults::arrayForKey(const QString& key) const {
    const QVariant value = m_values.value(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

void UserDefaults::setObject(const QVariant& value, const QString& key) {
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    QVariant stored = normalized(value);
    // The type is compared as well as the value, because QVariant can call values of different
    // numeric types equal, and such a change still has to be stored.
    const auto existing = m_values.constFind(key);
    if (existing != m_values.constEnd() && existing->typeId() == stored.typeId() &&
        *existing == stored) {
        return;  // no write, and no wait for the disk, for a value that is already stored
    }
    m_values.insert(key, std::move(stored));
    save();
}

void UserDefaults::setBool(bool value, const QString& key) {
    setObject(value, key);
}

void UserDefaults::setInteger(qint64 value, const QString& key) {
    setObject(value, key);
}

void UserDefaults::removeObjectForKey(const QString& key) {
    if (m_values.remove(key) > 0) {
        save();
    }
}

void UserDefaults::setValues(const QList<QPair<QString, QVariant>>& values) {
    // Pairs are applied in order, so the last one for a repeated key wins. Unlike setObject(),
    // this saves even when nothing changed.
    for (const auto& [key, value] : values) {
        if (value.isValid()) {
            m_values.insert(key, normalized(value));
        } else {
            m_values.remove(key);
        }
    }
    save();
}

QString UserDefaults::filePath() const {
    return m_path.isEmpty() ? QDir(Paths::configDir()).filePath(QStringLiteral("userdefaults.json"))
                            : m_path;
}

void UserDefaults::setFilePath(const QString& path) {
    m_path = path;
    // What was held for the former path is dropped, not carried over to the new file.
    load();
}

void UserDefaults::reload() {
    load();
}

void UserDefaults::removeLeftoverTemporaryFiles() const {
    // QSaveFile writes "<file>.XXXXXX" next to the file and renames it over the file at the end;
    // a process killed in between leaves it, with whatever it had written so far.
    const QFileInfo file(filePath());
    const QString prefix = file.fileName() + QLatin1Char('.');
    const auto temporary = [&prefix](const QString& name) {  // "<file>." and six letters or digits
        // The exact length spares the damaged copies load() sets aside: "userdefaults.json.aB3x9Z"
        // matches, "userdefaults.json.corrupt-" plus a time is too long. It also keeps the
        // iterator offset below within the name.
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) {
            return false;
        }
        return std::all_of(name.cbegin() + prefix.size(), name.cend(),
                           [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
    };
    const QDir dir = file.absoluteDir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (temporary(name) && !QFile::remove(dir.filePath(name))) {
            qWarning().noquote() << "UserDefaults: cannot delete" << dir.filePath(name);
        }
    }
}

void UserDefaults::load() {
    // Both members are reset first, so each early return below leaves an empty set of values and
    // no verdict from a former file.
    m_values.clear();
    m_fileUnsafe = false;
    removeLeftoverTemporaryFiles();
    const QString path = filePath();
    QFile file(path);
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "UserDefaults: cannot read" << path << file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON with an array at the top also counts as damaged, since it has no keys to read.
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        m_values = document.object().toVariantMap();
        return;
    }
    if (bytes.trimmed().isEmpty()) {
        return;  // nothing in it worth keeping
    }
    // Keep the damaged file for inspection; the next save would otherwise overwrite it.
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString aside = path + QStringLiteral(".corrupt-") + stamp;
    // A second damaged file within the same second gets "-1", then "-2", because QFile::rename()
    // does not replace an existing file.
    for (int n = 1; QFile::exists(aside); ++n) {
        aside = path + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    if (QFile::rename(path, aside)) {
        qWarning().noquote() << "UserDefaults: unreadable settings moved to" << aside;
    } else {
        m_fileUnsafe = true;
        qWarning().noquote() << "UserDefaults: unreadable settings in" << path
                             << "could not be moved aside; changes stay in memory";
    }
}

void UserDefaults::save() const {
    // The change stays in m_values, but is lost at the next load().
    if (m_fileUnsafe) {
        return;
    }
    const QString path = filePath();
    // QSaveFile does not create missing folders, and on a first run the config folder may not
    // exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "UserDefaults: cannot write" << path << file.errorString();
        return;
    }
    // Restricted before any byte is written; QSaveFile would otherwise copy an old file's mode.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(
        QJsonDocument(QJsonObject::fromVariantMap(m_values)).toJson(QJsonDocument::Indented));
    // commit() also fails when an earlier write did. The old file then stays as it was, and memory
    // keeps the newer values.
    if (!file.commit()) {
        qWarning().noquote() << "UserDefaults: cannot write" << path << file.errorString();
    }
}

}  // namespace platform
