// OrderInfoViewController: the order's photo groups and the viewer they open.
#include <QJsonArray>
#include <QLabel>
#include <QPointer>

#include "core/JsonText.h"
#include "orders/OrderInfoViewController.h"
#include "platform/Device.h"
#include "platform/ImageLoader.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/Window.h"
#include "ui/PhotoGroupViewer.h"
#include "ui/Theme.h"

namespace orders {

namespace {
constexpr quint32 kThumbnailBorder = ui::theme::kBorder;
}

// Stacks one white panel per entry of "imgs" down content from top, photos four to a row, and
// returns the height the content needs. It also fills m_clickInfo, from which a tap later finds
// its group again.
int OrderInfoViewController::buildPhotoGroups(QWidget* content, int top) {
    const int w = platform::Device::screenSize().width();
    // With w at 375, p is 78: thumbnails are 68 square and ten apart, the first at x 35.
    const int p = (w - 60) / 4;
    const QJsonArray groups = m_orderInfo.value(QLatin1String("imgs")).toArray();
    int y = top;
    // Each group's tags start on a hundred of their own; a group of a hundred photos or more
    // takes as many hundreds as it needs, so no two groups share a tag.
    int start = kFirstThumbnailTag;
    for (int g = 0; g < groups.size(); ++g) {
        const QJsonObject group = groups.at(g).toObject();
        const QString title = core::jsonText(group, "title");
        const QJsonArray data = group.value(QLatin1String("data")).toArray();
        QWidget* header =
            ui::theme::filledView(content, QStringLiteral("photoGroup%1").arg(g), Qt::white);
        QLabel* label = new platform::PlainLabel(header);  // a long title is cut with "…"
        label->setObjectName(QStringLiteral("groupTitle"));
        label->setFont(ui::theme::font(14));
        label->setText(title);
        label->setGeometry(15, 14, 150, 21);
        QLabel* upper = new QLabel(header);
        upper->setPixmap(platform::imageNamed(QStringLiteral("qx_app_line_up")));
        upper->setScaledContents(true);
        upper->setGeometry(0, 0, w, 1);
        // An empty group keeps this height, so its panel is just the title row, 60 high.
        int h = 50;
        for (int i = 0; i < data.size(); ++i) {
            const int tag = start + i;
            const QRect frame(35 + (i % 4) * p, 50 + (i / 4) * p, p - 10, p - 10);
            auto* thumb = new ui::TapImageView(frame, header);
            thumb->setObjectName(QStringLiteral("image%1").arg(tag));
            thumb->setAccessibleName(ui::PhotoGroupViewer::titleFor(title, i, int(data.size())));
            thumb->setIdentifier(tag);
            thumb->setStyleSheet(QStringLiteral("border: 0.5px solid %1;")
                                     .arg(ui::theme::hex(kThumbnailBorder).name()));
            // This picture stays when the download fails, since a null image is ignored below.
            thumb->setImage(platform::imageNamed(QStringLiteral("iconfont-tianjia")));
            thumb->setT_delegate(this);
            const QUrl url(core::jsonText(data.at(i)));
            // The picture may arrive after rebuildPhotoGroups() has deleted the thumbnail; the
            // guard is null by then and the answer is dropped.
            QPointer<ui::TapImageView> guard(thumb);
            platform::ImageLoader::instance()->loadImage(url, thumb, [guard](const QImage& image) {
                if (guard && !image.isNull()) {
                    guard->setImage(QPixmap::fromImage(image));
                }
            });
            m_clickInfo.insert(tag, Thumbnail{thumb, start, int(data.size()), title});
            // QRect::bottom() is the last row inside the frame, hence the one added. Five photos
            // at p 78 put the second row at 128 and h at 196.
            h = frame.bottom() + 1;
        }
        header->setGeometry(0, y, w, h + 10);
        QLabel* lower = new QLabel(header);
        lower->setPixmap(platform::imageNamed(QStringLiteral("qx_app_line_down")));
        lower->setScaledContents(true);
        lower->setGeometry(0, h + 9, w, 1);
        m_groupHeaders.append(header);
        y += h + 20;
        // Rounds up to whole steps: with a step of 100, 100 photos take one and 101 take two. An
        // empty group still takes one.
        start += kGroupTagStep * qMax(1, int((data.size() + kGroupTagStep - 1) / kGroupTagStep));
    }
    return y + 20;
}

void OrderInfoViewController::rebuildPhotoGroups() {
    // The old thumbnails may still be waiting for their pictures: they go once the event loop
    // is back. An open viewer keeps its own copies.
    for (QWidget* header : std::as_const(m_groupHeaders)) {
        header->hide();
        header->deleteLater();
    }
    m_groupHeaders.clear();
    // Tags start again from the first one, so entries left from a larger old set would point at
    // deleted thumbnails.
    m_clickInfo.clear();
    const int height = buildPhotoGroups(m_content, m_productView->geometry().bottom() + 1 + 10);
    for (QWidget* header : std::as_const(m_groupHeaders)) {
        // Qt keeps a child added to a visible parent hidden until it is shown; on the first build
        // the page's own show covers this.
        header->show();
    }
    m_content->resize(m_content->width(), height);
}

// Null for a tag no thumbnail has.
ui::TapImageView* OrderInfoViewController::thumbnail(int tag) const {
    return m_clickInfo.value(tag).view;
}

void OrderInfoViewController::tappedWithObject(ui::TapImageView* view) {
    if (!view) {
        return;
    }
    const int tag = view->identifier().toInt();
    const auto it = m_clickInfo.constFind(tag);
    if (it == m_clickInfo.cend()) {
        return;
    }
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        return;
    }
    // One viewer is made on the first tap and used again for later groups.
    if (!m_viewer) {
        m_viewer = new ui::PhotoGroupViewer(window);
    }
    QList<QPixmap> images;
    QList<QRectF> frames;
    for (int i = 0; i < it->len; ++i) {
        // A missing thumbnail still adds an empty picture and frame, so list positions keep
        // matching photo positions.
        const Thumbnail thumb = m_clickInfo.value(it->start + i);
        if (!thumb.view) {
            images.append(QPixmap());
            frames.append(QRectF());
            continue;
        }
        images.append(thumb.view->image());
        frames.append(QRectF(thumb.view->mapTo(this, QPoint(0, 0)), thumb.view->size()));
    }
    // The distance from the group's first tag is the photo's place: tag start + 3 opens the fourth
    // photo.
    m_viewer->showGroup(it->title, images, frames, tag - it->start);
}

}  // namespace orders
