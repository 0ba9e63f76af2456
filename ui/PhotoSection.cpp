/*
 * Turns a form's JSON groups into a column of PhotoSlot widgets and answers for them as a whole.
 * build() comes first, since the other calls work on the slots it made; setAddresses() then
 * spreads a record's photos over them by key. checkComplete() relies on firstMissing() and names
 * that group in an alert.
 */
#include "ui/PhotoSection.h"

#include <QJsonObject>
#include <QWidget>

#include "core/JsonText.h"
#include "platform/AlertView.h"

namespace ui {

PhotoSection::PhotoSection(QWidget* content, PhotoSlot::Kind kind)
    : QObject(content), m_content(content), m_kind(kind) {}

int PhotoSection::build(const QJsonArray& groups, int top) {
    // Building again drops the earlier slots together with the photos they held.
    qDeleteAll(m_slots);
    m_slots.clear();
    int y = top;
    for (const QJsonValue& group : groups) {
        if (!group.isObject()) {
            continue;
        }
        // The position counts slots made, not array elements, so a skipped element leaves no hole
        // in the tags: object, number, object gives positions 0 and 1.
        auto* slot = new PhotoSlot(PhotoSlot::Group::fromJson(group), int(m_slots.size()), m_kind,
                                   m_content);
        slot->move(0, y);
        slot->show();
        m_slots.append(slot);
        y += slot->height() + kGroupGap;
    }
    return y + kBottomMargin;
}

void PhotoSection::setSourceTitles(const QString& camera, const QString& album) {
    for (PhotoSlot* slot : std::as_const(m_slots)) {
        slot->setSourceTitles(camera, album);
    }
}

void PhotoSection::setAddresses(const QJsonArray& imgs) {
    for (PhotoSlot* slot : std::as_const(m_slots)) {
        // A slot whose key matches no element keeps this empty list, and setAddresses() then
        // clears the photos it held.
        QStringList urls;
        for (const QJsonValue& element : imgs) {
            const QJsonObject photos = element.toObject();
            if (core::jsonText(photos.value(QStringLiteral("key"))) != slot->key()) {
                continue;
            }
            urls.clear();  // the last element of the key counts
            for (const QJsonValue& url : photos.value(QStringLiteral("data")).toArray()) {
                if (url.isString() && !url.toString().isEmpty()) {
                    urls.append(url.toString());
                }
            }
        }
        slot->setAddresses(urls);
    }
}

PhotoSlot* PhotoSection::firstMissing() const {
    for (PhotoSlot* slot : m_slots) {
        if (slot->count() == 0) {
            return slot;
        }
    }
    return nullptr;
}

QString PhotoSection::missingText(const QString& title) {
    return QStringLiteral("请补全%1的照片信息。").arg(title);
}

bool PhotoSection::checkComplete() const {
    PhotoSlot* missing = firstMissing();
    if (!missing) {
        return true;
    }
    platform::AlertView::showAlert(QStringLiteral("提示"), missingText(missing->group().title),
                                   {QStringLiteral("确定")});
    return false;
}

}  // namespace ui
