#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/TableViewCell.h"

class QLabel;

namespace platform {
class PlainLabel;
class RoundImageView;
class TableView;
}  // namespace platform

namespace ui {
class VKTLabel;
}

namespace messages {

// One system message as a speech bubble from the service's logo, under its time. The bubble is
// a VKTLabel whose tag is the message's id, so its "删除" menu item names the message.
class systemMsgTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static const QString kIdentifier;  // "systemCell"
    static constexpr int kBubbleX = 65;
    static constexpr int kBubbleY = 35;
    static constexpr int kBubbleInset = 100;  // the bubble is this much narrower than the screen
    static constexpr int kLogoSize = 40;

    // A reused cell of table, or a new one with its views built.
    static systemMsgTableViewCell* cellWithTableView(platform::TableView* table);

    explicit systemMsgTableViewCell(QWidget* parent = nullptr);

    // Shows message and works out cellHeight().
    void setInfoDict(const QJsonObject& message);
    QJsonObject infoDict() const { return m_infoDict; }
    // The row height the last setInfoDict needs: the bubble's bottom edge, and never less than
    // the logo's with a small margin.
    double cellHeight() const { return m_cellHeight; }

    // The text's height measured as the bubble's row measures it (17 points at the bubble's
    // width; the bubble draws it in 15, so it always fits).
    static int contentHeight(const QString& content);
    // The row height message needs.
    static int heightForInfo(const QJsonObject& message);
    // The row height for a bubble of bubbleHeight.
    static int rowHeight(int bubbleHeight);
    // "msgid" as an integer; 0 when it is none.
    static qint64 messageId(const QJsonObject& message);

    platform::PlainLabel* timeLabel = nullptr;
    platform::RoundImageView* headerImage = nullptr;
    ui::VKTLabel* contentLabel = nullptr;
    QLabel* leftImage = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupSubviews();
    void layoutSubviews();

    QJsonObject m_infoDict;
    double m_cellHeight = 0;
    int m_bubbleHeight = 40;
};

}  // namespace messages
