#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/TableViewCell.h"

namespace platform {
class PlainLabel;
}

namespace quickapply {

// One quick application: date, amount, term and state in four equal columns, a line below.
class DeclarationListCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 45;
    static const QString kIdentifier;

    explicit DeclarationListCell(QWidget* parent = nullptr);

    // Fills every column from a record of "/apply/record".
    void setInfo(const QJsonObject& record);
    // "yyyy-MM-dd" in local time of the seconds in the first 10 characters of ctime (a
    // millisecond stamp shows its own day); a shorter or non-numeric value is shown as it is.
    static QString day(const QString& ctime);

    platform::PlainLabel* columns[4] = {};

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quickapply
