#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/TableViewCell.h"

class QLabel;
class QPushButton;

namespace platform {
class AttributedLabel;
class PlainLabel;
class RemoteImageView;
}  // namespace platform

namespace activities {

// An activity's row in the lists: the category icon (tag 199), the organiser's round avatar
// (206) and name (201), the title (200), the time (202), "邀请 <num> 人" (203) with the fee badge
// (255), the place (204), the publication time (205), the status badge (207) and the chat
// button (tag 1000 + row; none on the signed-in consultant's own activity).
class NewAcTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("NewAcTableViewCell");
    static constexpr int kHeight = 150;
    static constexpr int kChatTag = 1000;

    explicit NewAcTableViewCell(QWidget* parent = nullptr);

    // Fills every view of the row; badge is the status image's name (empty: none).
    void setActivity(const QJsonObject& record, int row, const QString& badge);
    QString badge() const { return m_badge; }
    // The chat button's tag: kChatTag + the row it was last filled for.
    int chatTag() const { return m_chatTag; }

    QLabel* typeImage = nullptr;
    platform::RemoteImageView* iconImage = nullptr;
    platform::PlainLabel* titleLabel = nullptr;
    platform::PlainLabel* nameLabel = nullptr;
    platform::PlainLabel* timeLabel = nullptr;
    platform::PlainLabel* infoTimeLabel = nullptr;
    platform::AttributedLabel* infoPeopleLabel = nullptr;
    platform::PlainLabel* infoPlaceLabel = nullptr;
    QLabel* statusImage = nullptr;
    platform::PlainLabel* feiLabel = nullptr;
    QPushButton* chatBtn = nullptr;

private:
    QString m_badge;
    int m_chatTag = kChatTag;
};

}  // namespace activities
