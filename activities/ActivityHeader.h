#pragma once

#include <QJsonObject>
#include <QWidget>

class QLabel;

namespace platform {
class AttributedLabel;
class PlainLabel;
}  // namespace platform

namespace activities {

// The head of an activity's detail and edit screens, filled once from the record: the category
// band (tag 2008) with the type icon, the title, "邀请 <num> 人" with the number in orange, the
// fee badge (tag 255) and, where the screen has room for them, the time (tag 19) and the place.
// The time and place labels may be moved by the screen (the detail shows them lower down).
class ActivityHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 77;
    static constexpr int kBandTag = 2008;
    static constexpr int kTimeTag = 19;
    static constexpr int kFeeTag = 255;

    explicit ActivityHeader(QWidget* parent = nullptr);

    void setRecord(const QJsonObject& record);
    // The band's colour (a category outside the table leaves the default); grey for the
    // expired and cancelled looks.
    void setBandColour(const QColor& colour);
    QColor bandColour() const;

    QWidget* band = nullptr;
    QLabel* typeIcon = nullptr;
    platform::PlainLabel* infoTitleLabel = nullptr;
    platform::PlainLabel* timeLabel = nullptr;
    platform::AttributedLabel* infoPeopleLabel = nullptr;
    platform::PlainLabel* feeBadge = nullptr;
    platform::PlainLabel* infoPlaceLabel = nullptr;

    // The band's colour before any category (the nib's).
    static QColor defaultBandColour();
};

}  // namespace activities
