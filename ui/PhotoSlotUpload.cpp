/*
 * Uploads the new photos of several slots side by side and reports all addresses once, as one
 * parameter per key. start() copies what the slots hold into m_addresses, leaving a gap for each
 * photo to upload; the answers fill the gaps in whatever order they come, and the last one calls
 * finish(). A failure or abandon() raises m_attempt, which marks the running attempt as out of
 * date.
 */
#include "ui/PhotoSlotUpload.h"

#include <QJsonObject>

#include "ui/PhotoSlot.h"
#include "ui/PhotoUploadFlow.h"

namespace ui {

PhotoSlotUpload::PhotoSlotUpload(QObject* screen, WindowLoading* loading)
    : QObject(screen), m_loading(loading) {}

QVariantMap PhotoSlotUpload::parameters(const QList<QPair<QString, QStringList>>& addresses) {
    QVariantMap out;
    for (const auto& [key, urls] : addresses) {
        if (urls.isEmpty()) {
            continue;
        }
        const QString joined = urls.join(QLatin1Char(','));
        // Groups sharing a key are joined: "a,b" and then "c" give "a,b,c". A group without photos
        // adds no entry.
        const QString before = out.value(key).toString();
        out.insert(key, before.isEmpty() ? joined : before + QLatin1Char(',') + joined);
    }
    return out;
}

bool PhotoSlotUpload::start(const QList<PhotoSlot*>& photoSlots, Done done) {
    // A refused start drops the new callback uncalled and leaves the running attempt as it was.
    if (m_running) {
        return false;
    }
    const int attempt = ++m_attempt;
    m_addresses.clear();
    m_done = std::move(done);
    struct Pending {
        int slot;
        int place;
        QImage image;
    };
    QList<Pending> uploads;
    for (PhotoSlot* slot : photoSlots) {
        if (!slot) {
            continue;
        }
        QStringList urls;
        for (const PhotoSlot::Image& image : slot->images()) {
            if (image.isNew()) {
                // Both indexes are taken before the appends below, so they point at the entry and
                // the gap about to be added.
                uploads.append({int(m_addresses.size()), int(urls.size()), image.photo.image});
            }
            urls.append(image.url);  // an upload's place, filled when its address comes
        }
        m_addresses.append({slot->key(), urls});
    }
    // With nothing to upload, done runs before start() returns.
    if (uploads.isEmpty()) {
        finish();
        return true;
    }
    m_running = true;
    m_pending = int(uploads.size());
    const auto current = [this, attempt] { return attempt == m_attempt; };
    for (const Pending& upload : std::as_const(uploads)) {
        const QString key = m_addresses.at(upload.slot).first;
        PhotoUploadFlow::uploadImgKey(
            upload.image, key, this, m_loading,
            [this, slot = upload.slot, place = upload.place](const QJsonObject& photo) {
                m_addresses[slot].second[place] = photo.value(QStringLiteral("url")).toString();
                if (--m_pending == 0) {
                    m_running = false;
                    finish();
                }
            },
            current,
            [this] {
                // Raising the number makes current() false for the uploads still out.
                ++m_attempt;  // the rest of this attempt is ignored
                m_running = false;
                Q_EMIT failed();
            });
    }
    return true;
}

void PhotoSlotUpload::abandon() {
    ++m_attempt;
    m_running = false;
}

void PhotoSlotUpload::finish() {
    const QVariantMap photoParameters = parameters(m_addresses);
    // Moved out first, so the callback may call start() again and set a new m_done without it
    // being overwritten here.
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done) {
        done(photoParameters);
    }
}

}  // namespace ui
