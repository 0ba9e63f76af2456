#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include "platform/TableViewCell.h"

class QLabel;

namespace platform {
class PlainLabel;
}

namespace messages {

// One row of the expandable system message list: a white card with the title (tag 10), the time
// (11), "已读" / "未读" (12), the summary (13) and an arrow (100); opened, the full text (60) shows
// under it, the card (90) and its bottom line (80) grow with it and the arrow points up.
class MessageTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static const QString kIdentifier;         // "MessageTableViewCell"
    static constexpr int kClosedHeight = 95;  // the row; the card is 80 of it
    static constexpr int kCardGap = 15;       // grey under each card
    static constexpr int kContentTop = 105;
    static constexpr int kMeasureWidth = 300;

    explicit MessageTableViewCell(QWidget* parent = nullptr);

    // Fills every view for message; open shows its full text. read: the row has been read.
    void configure(const QJsonObject& message, bool read, bool open);
    // Turns the arrow to its open (half a turn) or closed direction, in 0.25 seconds when
    // animated.
    void setArrowTurned(bool turned, bool animated);
    qreal arrowRotation() const { return m_arrowRotation; }

    // The full text's height in the row's font (ui::theme::font(13), 300 points wide).
    static int contentHeight(const QString& content);
    // The open row's height: 105 + the text + 30.
    static int openHeight(const QString& content);

    // The summary as received (the label elides what does not fit).
    QString summary() const { return m_summary; }
    // The view with one of the tags above (60 only while open), else nullptr.
    QWidget* viewWithTag(int tag) const;

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The content view narrows in editing mode: the card follows it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutCard();
    void removeContentLabel();

    platform::PlainLabel* titleLabel = nullptr;    // 10
    platform::PlainLabel* timeLabel = nullptr;     // 11
    platform::PlainLabel* readLabel = nullptr;     // 12
    platform::PlainLabel* summaryLabel = nullptr;  // 13
    QPointer<platform::PlainLabel> contentLabel;   // 60, added while open
    QWidget* lineView = nullptr;                   // 80
    QWidget* cardView = nullptr;                   // 90
    QLabel* arrowView = nullptr;                   // 100
    QString m_summary;                             // the whole summary; the label shows what fits
    qreal m_arrowRotation = 0;
    int m_contentHeight = 0;
};

}  // namespace messages
