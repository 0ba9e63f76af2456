#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <utility>

namespace platform {

class PlaceWatch;
class PlainLabel;

// The short notice at a field that refused what the person typed or pasted: what the field takes
// ("只能输入数字和一个小数点"). A dark rounded box, as a text HUD is, on top of the field's window
// and open to every touch; it follows the field when a form moves. A screen reader is told it as
// an alert, and the field's accessible description holds it while it shows.
//
// It covers no control and no text of the field's screen or pop-up: it goes where there is room
// next to the field, first under it in line with its text, then under its right end, above it,
// beside it; never over where the keyboard would be, and inside the pop-up the field stands in.
// Where none of these is free, it opens room under the field until the hint goes: what lies
// below the field moves down by the box's height, and each block that holds the field grows with
// it (a pop-up too), so what lies below the block moves down in turn; nothing is cut by its
// block. A field at the window's foot (a chat's) has no room to open: the box stands whole above
// it, over what else lies there.
class FieldHint : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 4;  // points between the field and the box

    // For field; shows nothing yet.
    explicit FieldHint(QWidget* field);
    ~FieldHint() override;

    void showText(const QString& text);
    // Hides it, closes the room it opened and gives the field its own description back.
    void dismiss();
    bool isShown() const { return m_shown; }
    // The field's own description changes: the field reads it now, or once the hint goes.
    void setFieldDescription(const QString& description);
    QString text() const;
    // The height of the room opened under the field for the box (0: it found room without).
    int openedRoom() const { return m_roomHeight; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What the box must keep clear of, in the window's coordinates.
    struct Surroundings {
        QRect bounds;  // the window, or the pop-up the field stands in
        int keyboardTop = 0;
        QList<QRect> taken;  // controls and texts
    };
    // One parent of the field the room went through: how far it grew, what moved down in it
    // and how far.
    struct RoomLevel {
        QPointer<QWidget> parent;
        const QMetaObject* parentClass = nullptr;  // another one once it is being destroyed
        int shift = 0;
        int grownBy = 0;
        QList<std::pair<QPointer<QWidget>, QPoint>> moved;  // where each was put
    };

    void place(bool fresh);
    Surroundings surroundings(QWidget* layer) const;
    QSize layOutText(const QRect& bounds);
    QRect freeSpot(const QSize& box, const Surroundings& around) const;
    bool openRoom(const QSize& box, const Surroundings& around, QWidget* layer);
    void closeRoom();

    QPointer<QWidget> m_field;
    PlainLabel* m_label;
    PlaceWatch* m_placeWatch;
    QString m_fieldDescription;
    bool m_shown = false;
    bool m_placing = false;
    int m_roomHeight = 0;
    QList<RoomLevel> m_room;
};

}  // namespace platform
