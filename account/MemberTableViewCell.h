#pragma once

#include <QJsonObject>

#include "platform/TableViewCell.h"
#include "ui/Theme.h"

class QPushButton;

namespace platform {
class AttributedLabel;
class PlainLabel;
class RemoteImageView;
}  // namespace platform

namespace account {

// One partner of the partner list: avatar, name, join time, declarations, money and total, and
// the chat button. setInfo fills every view, so a reused row never keeps another partner's
// avatar or texts.
class MemberTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 80;
    static constexpr int kAvatarSize = 50;
    static constexpr quint32 kMoneyColor = ui::theme::kWarningRed;
    static const QString kIdentifier;  // "MemberTableViewCell"

    explicit MemberTableViewCell(QWidget* parent = nullptr);

    // Fills the row from a partner record shown at row.
    void setInfo(const QJsonObject& record, int row);
    int row() const { return m_row; }

    platform::RemoteImageView* userAvg = nullptr;
    platform::PlainLabel* username = nullptr;
    platform::PlainLabel* jointime = nullptr;
    platform::PlainLabel* num = nullptr;
    platform::AttributedLabel* money = nullptr;
    platform::PlainLabel* totalMoney = nullptr;
    QPushButton* sendMsg = nullptr;

Q_SIGNALS:
    // The chat button of the row shown at row.
    void sendMsgTapped(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_row = -1;
};

}  // namespace account
