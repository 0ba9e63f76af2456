#pragma once

#include <QJsonObject>
#include <QWidget>

class QLabel;

namespace platform {
class PlainLabel;
class RoundImageView;
}  // namespace platform

namespace activities {

// A participant's row, in the participants list and on the activity detail: the round avatar
// with its grey ring ("add" without a picture), the nickname cut to its room, the organiser's
// badge "发起人", the chat icon and the separator. Its parts take no touches: the whole row is
// the tap target.
class PersonRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 82;

    explicit PersonRow(QWidget* parent = nullptr);

    // Fills every view (a reused row keeps nothing of its last participant).
    void setPerson(const QJsonObject& person, bool organiser);
    // Where the separator starts: 15, or 0 under the last row of a block.
    void setLineInset(int x);

    platform::RoundImageView* avatarImage = nullptr;
    platform::PlainLabel* nameLabel = nullptr;
    QLabel* messageButton = nullptr;
    platform::PlainLabel* flag = nullptr;
    QLabel* line = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    int m_lineInset = 15;
};

}  // namespace activities
