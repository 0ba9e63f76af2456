#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>

#include "ui/PhotoSlot.h"

class QWidget;

namespace ui {

// A form's photo groups ("imgverify"), one PhotoSlot each, stacked on the form's scroll
// content: each box rows × K + 60 high, the next 10 points below it. The section checks that
// every group holds a photo; PhotoSlotUpload sends the photos.
class PhotoSection : public QObject {
    Q_OBJECT
public:
    static constexpr int kGroupGap = 10;
    static constexpr int kBottomMargin = 20;

    explicit PhotoSection(QWidget* content, PhotoSlot::Kind kind = PhotoSlot::Kind::Fresh);

    // One slot per group, in order, the first at y top; elements that are not objects are
    // skipped. Returns the content height the groups need: the last box's bottom + 30 (top + 20
    // without any group, where a form may choose its own).
    int build(const QJsonArray& groups, int top);
    // The screen's texts for the camera and the album, on every slot.
    void setSourceTitles(const QString& camera, const QString& album);
    // A record's photos ("imgs": [{"key", "data": [addresses]}]): each group shows the
    // addresses of the element with its key (the last such element); other keys are ignored.
    void setAddresses(const QJsonArray& imgs);

    const QList<PhotoSlot*>& photoSlots() const { return m_slots; }
    // The first group, in order, without a photo; null when every group has one.
    PhotoSlot* firstMissing() const;
    // Alerts "提示" / "请补全%@的照片信息。" / "确定" for the first group without a photo; true
    // when none is missing.
    bool checkComplete() const;
    static QString missingText(const QString& title);

private:
    QWidget* m_content;
    PhotoSlot::Kind m_kind;
    QList<PhotoSlot*> m_slots;
};

}  // namespace ui
