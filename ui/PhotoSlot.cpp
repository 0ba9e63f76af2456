/*
 * Holds one group's photos in m_images and mirrors them in a fixed grid of thumbnails. Taps arrive
 * through tappedWithObject() and selectImg(), which leads to the camera, the album sheet, the
 * browser or the removal sheet, depending on the slot's kind and on whether the thumbnail holds a
 * photo. Their results come back later through callbacks that change m_images. After such a change
 * showImages() must run: it redraws the thumbnails, reloads an open browser and emits
 * imagesChanged().
 */
#include "ui/PhotoSlot.h"

#include <QJsonObject>
#include <QLabel>
#include <QUrl>

#include "core/JsonText.h"
#include "platform/ActionSheet.h"
#include "platform/Device.h"
#include "platform/ImageLoader.h"
#include "platform/ImageNamed.h"
#include "platform/PhotoScale.h"
#include "platform/PlainLabel.h"
#include "ui/PhotoBrowser.h"
#include "ui/Theme.h"

namespace ui {

namespace {

constexpr int kSideMargin = 35;    // the first thumbnail's left edge
constexpr int kThumbnailTop = 50;  // below the title
constexpr int kThumbnailGap = 10;  // between thumbnails: a thumbnail is K − 10 wide
constexpr int kBoxPadding = 60;    // a box is rows × K + 60 high
constexpr int kRemoveButton = 0;   // "删除" on the removal sheet

QPixmap addButtonImage() {
    return platform::imageNamed(QStringLiteral("iconfont-tianjia"));
}

}  // namespace

PhotoSlot::Group PhotoSlot::Group::fromJson(const QJsonValue& group) {
    const QJsonObject object = group.toObject();
    Group g;
    g.key = core::jsonText(object.value(QStringLiteral("key")));
    g.title = core::jsonText(object.value(QStringLiteral("title")));
    bool ok = false;
    // The limit goes through text, so 6 and " 6 " both give 6, while text that is no whole number
    // fails toInt() and gives 0. A group with limit 0 gets no thumbnails at all, not even an add
    // button.
    const int limit = core::jsonText(object.value(QStringLiteral("limit"))).trimmed().toInt(&ok);
    g.limit = ok ? qBound(0, limit, kMaxLimit) : 0;
    return g;
}

QString PhotoSlot::titleFor(const QString& title, int limit) {
    return QStringLiteral("%1(最多%2张)").arg(title).arg(limit);
}

int PhotoSlot::pitch() {
    // Integer division cuts the rest: a screen 375 wide gives 315 / 4 = 78.
    return (platform::Device::screenSize().width() - 60) / 4;
}

int PhotoSlot::rowsFor(int limit) {
    // Adding 3 rounds up: a limit of 4 needs one row, 5 needs (5 + 3) / 4 = 2. A limit of 0 still
    // takes one row of height.
    return qMax(1, (limit + 3) / 4);
}

int PhotoSlot::heightFor(int limit) {
    return rowsFor(limit) * pitch() + kBoxPadding;
}

PhotoSlot::PhotoSlot(const Group& group, int position, Kind kind, QWidget* parent)
    : QWidget(parent),
      m_group(group),
      m_kind(kind),
      m_startTag(kTagStep * (qMax(0, position) + 1)) {
    // Bounded again because a Group can also be filled in without fromJson(). The bound equals
    // kTagStep, so neighbouring groups cannot share a tag: position 2 starts at 300 and ends at
    // 399 at the latest.
    m_group.limit = qBound(0, m_group.limit, kMaxLimit);
    setObjectName(QStringLiteral("photoSlot"));
    setAccessibleName(titleText());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    const int width = platform::Device::screenSize().width();
    resize(width, heightFor(m_group.limit));

    m_titleLabel = new platform::PlainLabel(this);  // the service's title, cut with "…"
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(theme::font(kTitleSize));
    m_titleLabel->setText(titleText());
    m_titleLabel->setGeometry(15, 14, width - 30, 21);

    m_source = new PhotoSource(this);
    buildThumbnails();
    showImages();
}

PhotoSlot::~PhotoSlot() {
    // The browser may already be gone; the QPointer is null then, so it is not deleted twice.
    if (m_browser) {
        delete m_browser.data();
    }
}

void PhotoSlot::buildThumbnails() {
    const int k = pitch();
    const int side = k - kThumbnailGap;
    for (int j = 0; j < m_group.limit; ++j) {
        // With K = 78, thumbnail 5 is in column 1 of row 1: x = 78 + 35 = 113, y = 78 + 50 = 128,
        // and 68 on each side.
        auto* view = new TapImageView(
            QRect((j % 4) * k + kSideMargin, (j / 4) * k + kThumbnailTop, side, side), this);
        view->setObjectName(QStringLiteral("thumbnail%1").arg(j));
        view->setProperty("tag", m_startTag + j);
        view->setIdentifier(j);
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, theme::hex(kThumbnailBackground));
        view->setPalette(palette);
        view->setT_delegate(this);
        m_thumbnails.append(view);
    }
}

// Photos in the first thumbnails, the add button right after them, the rest hidden.
void PhotoSlot::showImages() {
    for (int j = 0; j < m_thumbnails.size(); ++j) {
        TapImageView* view = m_thumbnails.at(j);
        if (j < count()) {
            view->setImage(m_images.at(j).thumbnail);
            view->setAccessibleName(tr("照片%1").arg(j + 1));
            view->setVisible(true);
        } else {
            view->setImage(addButtonImage());
            view->setAccessibleName(tr("添加照片"));
            view->setVisible(j == count());
        }
    }
    if (m_browser) {
        m_browser->reload();
    }
    Q_EMIT imagesChanged();
}

void PhotoSlot::setSourceTitles(const QString& camera, const QString& album) {
    // Count and preselection set on the old source are lost with it, which does no harm:
    // selectImg() sets both again before it shows the album sheet.
    delete m_source;
    m_source = new PhotoSource(this, camera, album);
}

void PhotoSlot::setAddresses(const QStringList& urls) {
    m_images.clear();
    for (const QString& url : urls.mid(0, limit())) {
        Image image;
        image.url = url;
        m_images.append(image);
    }
    // The addresses must all be in m_images before any load starts, because loadThumbnail() finds
    // its target there and a cached image can arrive during the call. Until then the thumbnails
    // have no picture but already count as photos.
    showImages();
    for (const QString& url : urls.mid(0, limit())) {
        loadThumbnail(url);  // a cached image comes at once
    }
}

void PhotoSlot::loadThumbnail(const QString& url) {
    platform::ImageLoader::instance()->loadImage(QUrl(url), this, [this, url](const QImage& image) {
        if (image.isNull()) {
            return;  // the slot keeps its background; the address is still kept and sent
        }
        // The photo is looked up by address, not by position, since deletions may have moved it
        // while the image loaded. An address held twice gets the picture in both places; one
        // removed meanwhile matches nothing.
        for (Image& held : m_images) {
            if (held.url == url) {
                held.thumbnail = QPixmap::fromImage(image);
            }
        }
        showImages();
    });
}

// What is uploaded is the photo at the screen's size (twice its points), never the full
// resolution: album and camera files arrive decoded at that size already; the thumbnail is made
// once, at its own size.
PhotoSlot::Image PhotoSlot::newImage(const PhotoSource::Photo& photo) const {
    Image image;
    image.photo = photo;
    image.photo.image =
        platform::PhotoScale::fitted(photo.image, platform::PhotoScale::uploadBox());
    // Twice the thumbnail's points: K = 78 gives 2 × 68 = 136 pixels. Expanding covers that
    // square, so the longer side of a photo that is not square goes beyond it.
    const int side = 2 * (pitch() - kThumbnailGap);
    image.thumbnail = QPixmap::fromImage(image.photo.image.scaled(
        side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    return image;
}

void PhotoSlot::addPhotos(const QList<PhotoSource::Photo>& photos) {
    for (const PhotoSource::Photo& photo : photos) {
        // Checked on each pass because every photo added uses up room. Photos beyond the limit are
        // dropped silently, and a null image takes no place.
        if (isFull()) {
            break;
        }
        if (!photo.image.isNull()) {
            m_images.append(newImage(photo));
        }
    }
    showImages();
}

void PhotoSlot::fillGroupWithPhotos(const QList<PhotoSource::Photo>& photos) {
    QStringList chosen;
    for (const PhotoSource::Photo& photo : photos) {
        chosen.append(photo.asset);
    }
    QList<Image> kept;
    QStringList keptAssets;
    for (const Image& image : std::as_const(m_images)) {
        const QString& asset = image.photo.asset;
        // Three sorts stay: photos with a service address, photos without an asset (such as camera
        // photos), and album photos chosen again. With camera photo X and album photos A and B
        // held, a choice of B and C leaves X and B, then adds C.
        if (!image.isNew() || asset.isEmpty() || chosen.contains(asset)) {
            kept.append(image);
            keptAssets.append(asset);
        }
    }
    m_images = kept;
    QList<PhotoSource::Photo> added;
    for (const PhotoSource::Photo& photo : photos) {
        if (photo.asset.isEmpty() || !keptAssets.contains(photo.asset)) {
            added.append(photo);
        }
    }
    addPhotos(added);
}

void PhotoSlot::removeImage(int index) {
    if (index < 0 || index >= count()) {
        return;
    }
    m_images.removeAt(index);
    showImages();
}

void PhotoSlot::tappedWithObject(TapImageView* view) {
    const int index = int(m_thumbnails.indexOf(view));
    if (index >= 0) {
        selectImg(index);
    }
}

void PhotoSlot::selectImg(int index) {
    if (index < 0 || index >= limit()) {
        return;
    }
    // Tested first, so in this mode neither the browser nor the removal sheet opens, whatever the
    // kind.
    if (m_cameraOnly) {
        takePhotoAt(index);
        return;
    }
    if (index >= count()) {
        // The album counts what it may still add: a Fresh slot's album photos are chosen again
        // (camera photos are not in the album, so they stay and take their room).
        QStringList albumPhotos;
        int others = count();
        if (m_kind == Kind::Fresh) {
            for (const Image& image : std::as_const(m_images)) {
                if (image.isNew() && !image.photo.asset.isEmpty()) {
                    albumPhotos.append(image.photo.asset);
                    --others;
                }
            }
        }
        // Photos that can be chosen again do not use up room. With a limit of 6, two album photos
        // and one camera photo, a Fresh slot has others = 1 and lets 5 be chosen; an Edit slot has
        // others = 3 and lets 3 more be added.
        m_source->setMaxCount(limit() - others);
        m_source->setPreselected(albumPhotos);
        m_source->show([this](const QList<PhotoSource::Photo>& photos, PhotoSource::Origin origin) {
            picked(photos, origin);
        });
        return;
    }
    if (m_kind == Kind::Fresh) {
        openBrowser(index);
        return;
    }
    // The sheet answers later, in clickedButtonAtIndex(), and does not say which photo it was
    // opened for, so the index is kept here.
    m_currentIndex = index;
    auto* sheet = new platform::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                            {QStringLiteral("删除")});
    sheet->setObjectName(QStringLiteral("removeSheet"));
    sheet->showInView(this);
}

void PhotoSlot::takePhotoAt(int index) {
    // The camera answers later, when the slot may have been deleted; the callback checks this
    // pointer before touching it.
    QPointer<PhotoSlot> self(this);
    m_source->takePhoto(
        [self, index](const QList<PhotoSource::Photo>& photos, PhotoSource::Origin) {
            if (!self || photos.isEmpty() || photos.first().image.isNull()) {
                return;
            }
            // The count is read when the photo arrives, not when the tap came. A replacement is
            // built by newImage(), which sets no address, so a photo that came from the service
            // becomes a new one and will be uploaded.
            if (index < self->count()) {
                self->m_images[index] = self->newImage(photos.first());
                self->showImages();
            } else {
                self->addPhotos({photos.first()});
            }
        });
}

void PhotoSlot::picked(const QList<PhotoSource::Photo>& photos, PhotoSource::Origin origin) {
    // Only a Fresh slot's album opens with its photos preselected, so only there does the answer
    // stand for the whole album choice; in other cases it is just an addition.
    if (origin == PhotoSource::Origin::Album && m_kind == Kind::Fresh) {
        fillGroupWithPhotos(photos);
    } else {
        addPhotos(photos);
    }
}

void PhotoSlot::clickedButtonAtIndex(platform::ActionSheet* actionSheet, int buttonIndex) {
    Q_UNUSED(actionSheet);
    if (buttonIndex == kRemoveButton) {
        removeImage(m_currentIndex);
    }
    // Cleared for any button, so a later answer without a fresh tap reaches removeImage() with -1
    // and removes nothing.
    m_currentIndex = -1;
}

PhotoBrowser* PhotoSlot::browser() const {
    return m_browser;
}

void PhotoSlot::openBrowser(int index) {
    // One browser at a time; the QPointer turns null once it is deleted, and the next tap can open
    // another.
    if (m_browser) {
        return;
    }
    m_browser = PhotoBrowser::open(this, index);
}

}  // namespace ui
