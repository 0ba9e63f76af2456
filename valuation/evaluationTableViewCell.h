#pragma once

#include <QString>

#include "platform/TableViewCell.h"
#include "valuation/evaluationModel.h"

class QLabel;
class QPushButton;

namespace platform {
class RemoteImageView;
class TableView;
}  // namespace platform

namespace valuation {

class evaluationCellDelegate;

// The row of a running valuation request, and the part every record row shares: the number,
// the address or the first photo, the status, the time and the trash button (which a running
// row hides). Setting the model fills every view the record decides, so a reused row never
// keeps its previous record's.
class evaluationTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("evaluationcell");
    static constexpr int kCardHeight = 105;
    static constexpr int kRowHeight = 115;

    // A reused row of the kind, or a new one.
    static evaluationTableViewCell* cellWithTableView(platform::TableView* tableView);

    explicit evaluationTableViewCell(const QString& identifier = kIdentifier,
                                     QWidget* parent = nullptr);

    virtual void setModel(const evaluationModel& model);
    const evaluationModel& model() const { return m_model; }
    void setDelegate(evaluationCellDelegate* delegate) { m_delegate = delegate; }

    QLabel* numberLabel = nullptr;
    QLabel* infoLabel = nullptr;
    platform::RemoteImageView* roomInfoImage = nullptr;
    QLabel* statuLabel = nullptr;
    QLabel* timeLabel = nullptr;
    QPushButton* deleteButton = nullptr;
    QWidget* card = nullptr;

    // The first four photos, as the thumbnail's browser shows them.
    QStringList browserPhotos() const;
    void clickImage();

protected:
    QLabel* label(const QString& name, int size, const QColor& colour, Qt::Alignment align);
    QPushButton* actionButton(const QString& name, const QString& title);
    evaluationModel m_model;
    evaluationCellDelegate* m_delegate = nullptr;
};

}  // namespace valuation
