/*
 * Shows photos one at a time over the whole screen, from a PhotoSlot or from a list of addresses;
 * a non-empty m_urls decides which. Both open functions set the source and end in place, which
 * puts the browser over the window and calls showPhoto. Stepping and slot changes lead back to
 * showPhoto, which clamps the index and refreshes image, label and buttons. Once dismiss has set
 * m_closing, reload no longer does anything.
 */
#include "ui/PhotoBrowser.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/ChoiceOverlay.h"
#include "platform/Device.h"
#include "platform/ImageLoader.h"
#include "platform/Window.h"
#include "ui/ImgScrollView.h"
#include "ui/Overlays.h"
#include "ui/PhotoSlot.h"
#include "ui/Theme.h"

namespace ui {

namespace {

constexpr int kButtonHeight = 44;

QPushButton* barButton(const QString& title, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setAccessibleName(title);
    button->setFlat(true);
    button->setFont(theme::font(16));
    // The grey shows on the step buttons, which are disabled at either end of the photos.
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: white; border: none; }"
                       "QPushButton:disabled { color: #666666; }"));
    return button;
}

}  // namespace

PhotoBrowser* PhotoBrowser::open(PhotoSlot* slot, int index) {
    if (!slot) {
        return nullptr;
    }
    auto* browser = new PhotoBrowser(slot, index);
    place(browser, slot, index);
    return browser;
}

PhotoBrowser* PhotoBrowser::open(QWidget* view, const QStringList& urls, int index) {
    if (!view || urls.isEmpty() || !windowOf(view)) {
        return nullptr;
    }
    auto* browser = new PhotoBrowser(nullptr, index);
    // Set before place, whose showPhoto would otherwise count no photos and dismiss the browser at
    // once.
    browser->m_urls = urls;
    browser->m_remove->hide();
    place(browser, view, index);
    return browser;
}

void PhotoBrowser::place(PhotoBrowser* browser, QWidget* over, int index) {
    windowOf(over)->addOverlay(browser, platform::OverlayKind::Sheet);
    browser->setGeometry(QRect(QPoint(0, 0), platform::Device::screenSize()));
    browser->show();
    browser->showPhoto(index);
}

// A slot destroyed in the meantime leaves m_slot null and counts as 0, so the next showPhoto
// closes the browser.
int PhotoBrowser::count() const {
    if (!m_urls.isEmpty()) {
        return int(m_urls.size());
    }
    return m_slot ? m_slot->count() : 0;
}

PhotoBrowser::PhotoBrowser(PhotoSlot* slot, int index) : m_slot(slot), m_index(index) {
    setObjectName(QStringLiteral("photoBrowser"));
    setAccessibleName(tr("照片"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    const QSize screen = platform::Device::screenSize();

    auto* back = barButton(tr("返回"), QStringLiteral("browserBack"), this);
    m_back = back;
    // The buttons fill the lower 44 of the 64-high bar, from y = 20. On a screen 375 wide the
    // label gets the 215 between the two 80-wide buttons.
    back->setGeometry(0, kBarHeight - kButtonHeight, 80, kButtonHeight);
    auto* remove = barButton(tr("删除"), QStringLiteral("browserDelete"), this);
    m_remove = remove;
    remove->setGeometry(screen.width() - 80, kBarHeight - kButtonHeight, 80, kButtonHeight);
    m_indexLabel = new QLabel(this);
    m_indexLabel->setObjectName(QStringLiteral("browserIndex"));
    m_indexLabel->setTextFormat(Qt::PlainText);
    m_indexLabel->setAlignment(Qt::AlignCenter);
    m_indexLabel->setFont(theme::font(16));
    m_indexLabel->setStyleSheet(QStringLiteral("color: white;"));
    m_indexLabel->setGeometry(80, kBarHeight - kButtonHeight, screen.width() - 160, kButtonHeight);

    // Takes the height the two bars leave: 812 - 64 - 44 = 704 on a screen 812 high.
    m_viewer = new ImgScrollView(
        QRect(0, kBarHeight, screen.width(), screen.height() - kBarHeight - kButtonHeight), this);
    m_previous = barButton(tr("上一张"), QStringLiteral("browserPrevious"), this);
    m_previous->setGeometry(0, screen.height() - kButtonHeight, screen.width() / 2, kButtonHeight);
    m_next = barButton(tr("下一张"), QStringLiteral("browserNext"), this);
    m_next->setGeometry(screen.width() / 2, screen.height() - kButtonHeight, screen.width() / 2,
                        kButtonHeight);

    connect(back, &QPushButton::clicked, this, &PhotoBrowser::dismiss);
    connect(remove, &QPushButton::clicked, this, &PhotoBrowser::deleteCurrent);
    connect(m_previous, &QPushButton::clicked, this, [this] { showPhoto(m_index - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPhoto(m_index + 1); });
}

void PhotoBrowser::showPhoto(int index) {
    const int count = this->count();
    // Has to come before qBound, whose upper end would be -1 with no photos left.
    if (count == 0) {
        dismiss();
        return;
    }
    // A step past either end stays on the end photo. After the last of 3 photos is deleted, index
    // 2 becomes 1 and the label reads 2/2.
    m_index = qBound(0, index, count - 1);
    m_viewer->setZoomScale(1.0);
    if (!m_urls.isEmpty()) {
        // Addresses come through the image cache; a late image shows only if still current.
        m_viewer->setImage(QPixmap());
        const int shown = m_index;
        platform::ImageLoader::instance()->loadImage(
            QUrl(m_urls.at(m_index)), this, [this, shown](const QImage& loaded) {
                // A null image leaves the viewer blank. Otherwise the animation rect is set again,
                // because the call further down may have run before this image came.
                if (shown == m_index && !loaded.isNull()) {
                    m_viewer->setImage(QPixmap::fromImage(loaded));
                    m_viewer->setAnimationRect();
                }
            });
    } else {
        // m_slot cannot be null here: without addresses, a count above 0 comes from the slot.
        const PhotoSlot::Image& image = m_slot->images().at(m_index);
        // A photo added here shows at its uploaded size; an address the service has, by its
        // thumbnail.
        m_viewer->setImage(image.isNew() ? QPixmap::fromImage(image.photo.image) : image.thumbnail);
    }
    m_viewer->setAnimationRect();
    m_indexLabel->setText(QStringLiteral("%1/%2").arg(m_index + 1).arg(count));
    m_previous->setEnabled(m_index > 0);
    m_next->setEnabled(m_index < count - 1);
}

void PhotoBrowser::deleteCurrent() {
    if (m_slot && m_urls.isEmpty()) {
        m_slot->removeImage(m_index);  // the slot tells reload()
    }
}

void PhotoBrowser::reload() {
    if (!m_closing) {
        showPhoto(m_index);
    }
}

QList<QAbstractButton*> PhotoBrowser::buttons() const {
    QList<QAbstractButton*> shown;
    // Back comes first, so index 0 in focusInEvent means it. The delete button, hidden for
    // addresses, is left out and cannot take the focus there.
    for (QPushButton* button : {m_back, m_remove, m_previous, m_next}) {
        if (button->isVisible()) {
            shown.append(button);
        }
    }
    return shown;
}

void PhotoBrowser::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    platform::choiceoverlay::focusButton(buttons(), 0);
}

void PhotoBrowser::keyPressEvent(QKeyEvent* event) {
    if (!platform::choiceoverlay::answerKey(event, buttons(), 0, 0)) {
        QWidget::keyPressEvent(event);
    }
}

void PhotoBrowser::dismiss() {
    // Both the back button and a slot that has run empty lead here, so the flag makes sure the
    // browser is taken off the window only once.
    if (m_closing) {
        return;
    }
    m_closing = true;
    takeOffWindow(this);
}

}  // namespace ui
