#pragma once

#include <QObject>
#include <QString>

namespace account {

// A real-name form's two entries, filled in by the one-field editor the form opens: the legal
// name and the ID number live in memory only (never on disk), and each open form has its own,
// so two forms never see or clear each other's values. They go with their form.
class RealNameEntries : public QObject {
    Q_OBJECT
public:
    explicit RealNameEntries(QObject* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString idNumber() const { return m_idNumber; }
    void setIdNumber(const QString& idNumber) { m_idNumber = idNumber; }
    void clear();

private:
    QString m_name;
    QString m_idNumber;
};

}  // namespace account
