#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace platform {

// The "user defaults": typed values, dictionaries and arrays kept in one JSON file in the user's
// config folder. Every change is written atomically (QSaveFile) with mode 0600; setValues()
// makes several changes in one write. A corrupt file reads as empty and is kept aside as
// <file>.corrupt-<time> rather than overwritten. The temporary files a write killed half-way
// leaves behind are deleted when the file is loaded. Secrets never go here; they go through
// Keychain.
class UserDefaults {
public:
    static UserDefaults& standard();

    QVariant objectForKey(const QString& key) const;  // invalid QVariant when missing
    bool contains(const QString& key) const;
    QString stringForKey(const QString& key) const;  // numbers read as their decimal text
    bool boolForKey(const QString& key) const;       // "YES"/"1"/true read as true
    qint64 integerForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;

    // setObject:forKey:. The value must be JSON-compatible (strings, numbers, bools, maps,
    // lists, null); an invalid QVariant removes the key.
    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key);
    void setInteger(qint64 value, const QString& key);
    void removeObjectForKey(const QString& key);
    // Every change in one atomic write, in order; an invalid QVariant removes its key.
    void setValues(const QList<QPair<QString, QVariant>>& values);

    QString filePath() const;
    // Tests and tools: use another file (reloads from it). An empty path restores the default
    // <config folder>/<app>/userdefaults.json.
    void setFilePath(const QString& path);
    // Rereads the file, dropping what is in memory.
    void reload();

private:
    UserDefaults();
    void load();
    void removeLeftoverTemporaryFiles() const;
    void save() const;
    QString m_path;
    QVariantMap m_values;
    bool m_fileUnsafe = false;  // a damaged file that could not be moved aside is not overwritten
};

}  // namespace platform
