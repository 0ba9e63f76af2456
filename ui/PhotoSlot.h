#pragma once

#include <QJsonValue>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/ActionSheetDelegate.h"
#include "ui/PhotoSource.h"
#include "ui/TapImageView.h"

class QLabel;

namespace ui {

class PhotoBrowser;

// One photo group of a form ({"key", "title", "limit"}) with its thumbnails, the slot that
// every photo form keeps. A white box of the screen's width with "%@(最多%@张)" and up to
// "limit" thumbnails in rows of four. The photos fill the first thumbnails without gaps; the
// thumbnail after them is the add button ("iconfont-tianjia"); the rest are hidden. A tap on the
// add button offers the camera or the album (PhotoSource, with the screen's texts); a camera
// photo goes into that thumbnail.
//
// Kind::Fresh (a form that starts empty: an application, a valuation): the album opens with the
// group's album photos chosen, and its choice replaces them; a tapped photo opens in the
// browser, which can delete it. Kind::Edit (a form over a record's photos: an order, a
// valuation being corrected): the album opens empty for the free thumbnails and adds after the
// photos held; a tapped photo offers "删除" / "取消". A deletion closes the group up.
class PhotoSlot : public QWidget,
                  public TapImageViewDelegate,
                  public platform::ActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr int kTagStep = 100;   // group g owns the tags 100 × (g + 1) + j
    static constexpr int kMaxLimit = 100;  // more than that is not a real group
    static constexpr int kTitleSize = 14;
    static constexpr quint32 kThumbnailBackground = 0xF1F1F1;

    enum class Kind { Fresh, Edit };

    // A group as the service sends it. "limit" may be a number or its text; anything else, or
    // a negative number, is 0; more than kMaxLimit is kMaxLimit.
    struct Group {
        QString key;
        QString title;
        int limit = 0;
        static Group fromJson(const QJsonValue& group);
    };

    // What one thumbnail holds (its record's "img"): an address the service already has, or a
    // photo added on this screen.
    struct Image {
        QString url;
        PhotoSource::Photo photo;  // image: what is uploaded, at most twice the screen's size
        QPixmap thumbnail;         // what the thumbnail shows; null until an address has loaded
        bool isNew() const { return url.isEmpty(); }
    };

    // position: the group's place in its form (0 for the first), which gives the tags.
    PhotoSlot(const Group& group, int position, Kind kind = Kind::Fresh, QWidget* parent = nullptr);
    ~PhotoSlot() override;

    const Group& group() const { return m_group; }
    QString key() const { return m_group.key; }
    int limit() const { return m_group.limit; }
    Kind kind() const { return m_kind; }
    // "%@(最多%@张)" of the title and the limit.
    QString titleText() const { return titleFor(m_group.title, m_group.limit); }
    static QString titleFor(const QString& title, int limit);
    int startTag() const { return m_startTag; }
    int endTag() const { return m_startTag + m_group.limit; }  // one past the last thumbnail

    // The screen's texts for the camera and the album ("拍照" / "从手机相册中选择" by default).
    void setSourceTitles(const QString& camera, const QString& album);
    PhotoSource* source() const { return m_source; }
    // Only the camera fills the slot: a tap on the add button takes a photo without the sheet,
    // a tap on a photo takes one in its place.
    void setCameraOnly(bool cameraOnly) { m_cameraOnly = cameraOnly; }
    bool isCameraOnly() const { return m_cameraOnly; }

    // The photos, in thumbnail order.
    const QList<Image>& images() const { return m_images; }
    int count() const { return int(m_images.size()); }
    bool isFull() const { return count() >= limit(); }
    // The record's "is_img" for the thumbnail at index (its tag minus startTag()).
    bool isImg(int index) const { return index >= 0 && index < count(); }
    // The photos the service already has: the first "limit" addresses; the rest are dropped.
    void setAddresses(const QStringList& urls);
    // Photos chosen on this screen, after those held, as far as the limit lets them.
    void addPhotos(const QList<PhotoSource::Photo>& photos);
    // The album's choice for a Fresh slot: the album photos not chosen again leave, the others
    // and every camera photo keep their places, the newly chosen follow in the order chosen.
    void fillGroupWithPhotos(const QList<PhotoSource::Photo>& photos);
    void removeImage(int index);

    // The thumbnail at index, and the one carrying tag; null when there is none.
    TapImageView* thumbnail(int index) const { return m_thumbnails.value(index); }
    TapImageView* viewWithTag(int tag) const { return thumbnail(tag - m_startTag); }
    QLabel* titleLabel() const { return m_titleLabel; }
    PhotoBrowser* browser() const;

    // The layout of a form's photo groups: the thumbnail pitch K = (screen width − 60) / 4, cut
    // to whole points; a group's rows of four (at least one) and its box, rows × K + 60 high.
    static int pitch();
    static int rowsFor(int limit);
    static int heightFor(int limit);

    // The tap on the thumbnail at index: the add button or a photo.
    void selectImg(int index);
    void tappedWithObject(TapImageView* view) override;
    void clickedButtonAtIndex(platform::ActionSheet* actionSheet, int buttonIndex) override;

Q_SIGNALS:
    void imagesChanged();

private:
    void buildThumbnails();
    void showImages();
    void picked(const QList<PhotoSource::Photo>& photos, PhotoSource::Origin origin);
    void takePhotoAt(int index);
    void openBrowser(int index);
    void loadThumbnail(const QString& url);
    Image newImage(const PhotoSource::Photo& photo) const;

    Group m_group;
    Kind m_kind;
    int m_startTag;
    QLabel* m_titleLabel = nullptr;
    QList<TapImageView*> m_thumbnails;
    QList<Image> m_images;
    PhotoSource* m_source = nullptr;
    QPointer<PhotoBrowser> m_browser;
    int m_currentIndex = -1;  // the photo the removal sheet asks about
    bool m_cameraOnly = false;
};

}  // namespace ui
