/*
 * Shows the album as a grid and a photo preview as two pages of one stack, and hands back the
 * chosen photos decoded. The model holds the selection; clicks, keys and the preview's select
 * button all go through toggleSelection(), which writes it back and has updateControls() renew
 * titles and enabled states. The preview walks previewRows_, a list of album rows filled from the
 * selection or with the whole album. done() gets its photos through a callback, and until that
 * runs finishing_ blocks toggling, cancelling and another done().
 */
#include "platform/PhotoPicker.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <functional>

#include "platform/AlertView.h"
#include "platform/Color.h"
#include "platform/FocusMark.h"
#include "platform/Permissions.h"
#include "platform/PhotoAlbumModel.h"
#include "platform/PlainLabel.h"
#include "platform/Window.h"

namespace platform {

namespace {

// One folder shared by all pickers, built on first use.
QString& albumOverride() {
    static QString folder;
    return folder;
}

// The album's grid: kAlbumColumns square cells across the whole width, each photo filling its
// cell; a chosen photo is veiled and carries its place in the selection in a round badge of the
// tint colour, an unchosen one an empty ring where the badge would be.
constexpr int kAlbumColumns = 4;
// Taken off every side of a cell, so neighbouring photos stand two pixels apart.
constexpr int kAlbumGap = 1;
constexpr int kBadgeSide = 24;

// Keeps no state: the picture and the number both come from the model's roles at each paint, so a
// dataChanged() from the model is enough to renew a cell.
class AlbumCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const auto* view = qobject_cast<const QListView*>(option.widget);
        // The item is as large as its grid cell, so paint() gets the whole cell to fill. The fixed
        // size serves only a widget that is not a list view.
        return view ? view->gridSize() : QSize(90, 90);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect cell = option.rect.adjusted(kAlbumGap, kAlbumGap, -kAlbumGap, -kAlbumGap);
        painter->save();
        // The photo is scaled to cover the cell, so one that is not square reaches past two edges;
        // the clip cuts that off before it runs into the neighbours.
        painter->setClipRect(cell);
        const QPixmap photo = index.data(Qt::DecorationRole).value<QPixmap>();
        if (!photo.isNull()) {
            const QSize covered = photo.size().scaled(cell.size(), Qt::KeepAspectRatioByExpanding);
            QRect target(QPoint(0, 0), covered);
            target.moveCenter(cell.center());
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(target, photo);
        }
        const int order = index.data(PhotoAlbumModel::SelectionOrderRole).toInt();
        painter->setRenderHint(QPainter::Antialiasing);
        // Four pixels in from the top right corner. In a cell from x = 1 to 91 the badge begins at
        // 91 - 24 - 4 = 63 and ends at 87.
        const QRectF badge(cell.right() - kBadgeSide - 4, cell.top() + 4, kBadgeSide, kBadgeSide);
        if (order > 0) {
            // The veil goes on before the badge, which would be darkened with the photo otherwise.
            painter->fillRect(cell, QColor(0, 0, 0, 70));
            painter->setPen(QPen(Qt::white, 1.5));
            painter->setBrush(colorFromHex(kTintColor));
            painter->drawEllipse(badge);
            QFont font = option.font;
            font.setBold(true);
            // A size in pixels, so that the number fits the 24-pixel badge whatever font the list
            // has.
            font.setPixelSize(13);
            painter->setFont(font);
            painter->setPen(Qt::white);
            painter->drawText(badge, Qt::AlignCenter, QString::number(order));
        } else {
            painter->setPen(QPen(Qt::white, 1.5));
            painter->setBrush(QColor(0, 0, 0, 50));
            painter->drawEllipse(badge);
        }
        // The same painter goes on to the other cells, so the clip, pen, brush and hints must not
        // stay behind.
        painter->restore();
    }
};

// One Tab stop whose photos the arrows, Home and End walk, with the focus ring around the one
// they are on; Space, Return and keypad Enter tap it, as a click does.
class AlbumGrid : public QListView {
public:
    // Called for the keyboard only; a mouse click arrives through the view's clicked() signal. It
    // may be empty, which keyPressEvent() checks.
    std::function<void(const QModelIndex&)> tapped;

    explicit AlbumGrid(QWidget* parent) : QListView(parent) {
        setProperty(FocusMark::kMarksCurrentItem, true);
        setItemDelegate(new AlbumCellDelegate(this));
        setViewMode(QListView::IconMode);
        setMovement(QListView::Static);
        setResizeMode(QListView::Adjust);
        setUniformItemSizes(true);
        setSpacing(0);
        setFrameShape(QFrame::NoFrame);
        // No bars, as on the phone; a bar's room would leave a gap at the right edge.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The choice and its order are kept in the model. A selection of the view's own would be a
        // second one to keep in step.
        setSelectionMode(QAbstractItemView::NoSelection);
        viewport()->setAttribute(Qt::WA_Hover, false);
        fitColumns();
    }

    // An empty album (no photos, or none may be read) has nothing to walk: no Tab stop then.
    void setModel(QAbstractItemModel* model) override {
        QListView::setModel(model);
        if (model) {
            connect(model, &QAbstractItemModel::modelReset, this, &AlbumGrid::followRows);
            connect(model, &QAbstractItemModel::rowsInserted, this, &AlbumGrid::followRows);
            connect(model, &QAbstractItemModel::rowsRemoved, this, &AlbumGrid::followRows);
        }
        // A model that already has its rows sends no signal on being set, so the first look is
        // taken here.
        followRows();
    }

protected:
    // The cells are sized first, so that the base class works with the new grid. Changing the
    // viewport margins can bring another resize event, but contentsRect() does not depend on them,
    // so the second pass finds the same numbers and it ends there.
    void resizeEvent(QResizeEvent* event) override {
        fitColumns();
        QListView::resizeEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        // The keypad's Enter carries the keypad modifier, so that one is let through. With Ctrl,
        // Shift or Alt held the key goes to the base class.
        const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
        const int key = event->key();
        if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            event->accept();
            // With no current photo the first press only moves to the first one; it takes another
            // press to choose it.
            if (!currentIndex().isValid()) {
                setCurrentIndex(moveCursor(MoveHome, Qt::NoModifier));  // a photo first
            } else if (!event->isAutoRepeat() && tapped) {
                tapped(currentIndex());
            }
            return;
        }
        QListView::keyPressEvent(event);
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QListView::currentChanged(current, previous);
        FocusMark::refresh();
    }

    // Scrolling moves the current photo on the screen without making another one current, so
    // currentChanged() does not cover this case.
    void scrollContentsBy(int dx, int dy) override {
        QListView::scrollContentsBy(dx, dy);
        FocusMark::refresh();
    }

private:
    // Runs after each reset, insertion or removal of rows, so the grid becomes a Tab stop again
    // once photos appear.
    void followRows() {
        const bool empty = !model() || model()->rowCount() == 0;
        setFocusPolicy(empty ? Qt::NoFocus : Qt::StrongFocus);
    }

    // The cells share the width out; the pixels left over (fewer than the columns) are split
    // between both edges. The list wraps a row at its last pixel, so one pixel more than the
    // cells stays inside the margins.
    void fitColumns() {
        // At a width of 375, side is 374 / 4 = 93 and spare is 375 - 372 - 1 = 2: one pixel of
        // margin on each side leaves 373 for 372 pixels of cells. At 390, side is 97 and spare is
        // 1, which goes to the right edge.
        const int width = contentsRect().width();
        // At least 1, because the width can be zero before the first layout.
        const int side = qMax(1, (width - 1) / kAlbumColumns);
        const int spare = qMax(0, width - side * kAlbumColumns - 1);
        setViewportMargins(spare / 2, 0, spare - spare / 2, 0);
        // A new grid size lays the whole list out again, so it is set only when the cells really
        // change.
        if (gridSize().width() != side) {
            setGridSize(QSize(side, side));
            setIconSize(QSize(side - 2 * kAlbumGap, side - 2 * kAlbumGap));
        }
    }
};

// The accessible name is copied from the text once. Code that changes the text later must set
// both, as updateControls() does.
QPushButton* barButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setAccessibleName(text);
    return button;
}

}  // namespace

PhotoPicker::PhotoPicker(int maxImagesCount, QWidget* parent)
    : QWidget(parent), maxImagesCount_(qMax(1, maxImagesCount)) {
    setObjectName(QStringLiteral("PhotoPicker"));
    setAccessibleName(tr("选择照片"));
    setAutoFillBackground(true);
    model_ = new PhotoAlbumModel(this);

    pages_ = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
    // The order matters twice. The pages are shown by index, so the album must be added first (0)
    // and the preview second (1). And reload() touches labels and buttons of both pages, so it can
    // run only when both are built.
    buildAlbumPage();
    buildPreviewPage();
    reload();
    // Put up as a pop-up, whoever opens it: Escape leaves a photo's preview for the album, and
    // the album as "取消" does.
    Window::setEscapeAction(this, [this] {
        if (isPreviewing()) {
            closePreview();
        } else {
            cancel();
        }
    });
}

PhotoPicker::~PhotoPicker() = default;

QString PhotoPicker::albumDirectory() {
    if (!albumOverride().isEmpty()) {
        return albumOverride();
    }
    const QString fromEnvironment = qEnvironmentVariable("BROKER_ALBUM_DIR");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    // The location is empty when the system cannot tell it; the folder is then looked for under
    // the home directory.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::home().filePath(QStringLiteral("Pictures")) : pictures;
}

// A picker that is already open keeps its list until its next reload().
void PhotoPicker::setAlbumDirectory(const QString& folder) {
    albumOverride() = folder;
}

// toggleSelection() compares the notice on show with this text to recognise it, so both must be
// made by this function.
QString PhotoPicker::limitText(int max) {
    return tr("你最多只能选择%1张照片").arg(max);
}

QString PhotoPicker::deniedText() {
    return tr("请在设备的<设置-隐私-照片>中允许访问照片。");
}

QString PhotoPicker::emptyText() {
    return tr("相册中没有照片");
}

void PhotoPicker::buildAlbumPage() {
    auto* page = new QWidget(pages_);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 4, 8, 4);
    cancelButton = barButton(tr("取消"), QStringLiteral("cancelButton"), page);
    titleLabel = new QLabel(tr("所有照片"), page);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setTextFormat(Qt::PlainText);
    doneButton = barButton(tr("完成"), QStringLiteral("doneButton"), page);
    top->addWidget(cancelButton);
    top->addWidget(titleLabel, 1);
    top->addWidget(doneButton);
    column->addLayout(top);

    noticeLabel = new PlainLabel(page);
    noticeLabel->setObjectName(QStringLiteral("noticeLabel"));
    noticeLabel->setTextFormat(Qt::PlainText);
    noticeLabel->setAlignment(Qt::AlignCenter);
    noticeLabel->setWordWrap(true);
    // A hidden label takes no room in the column, so the grid starts right under the bar until
    // there is something to say.
    noticeLabel->hide();
    column->addWidget(noticeLabel);

    // Kept under its own type as well, because tapped is not a member of QListView, the type of
    // albumView.
    auto* grid = new AlbumGrid(page);
    albumView = grid;
    albumView->setObjectName(QStringLiteral("albumView"));
    albumView->setAccessibleName(tr("相册"));
    albumView->setModel(model_);
    column->addWidget(albumView, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 4);
    previewButton = barButton(tr("预览"), QStringLiteral("previewButton"), page);
    bottom->addWidget(previewButton);
    bottom->addStretch(1);
    column->addLayout(bottom);

    connect(cancelButton, &QPushButton::clicked, this, &PhotoPicker::cancel);
    connect(doneButton, &QPushButton::clicked, this, &PhotoPicker::done);
    connect(previewButton, &QPushButton::clicked, this, &PhotoPicker::previewSelection);
    // The mouse comes in here and the keys through tapped below; both end in toggleSelection(), so
    // the limit and the notices are the same for either.
    connect(albumView, &QListView::clicked, this,
            [this](const QModelIndex& index) { toggleSelection(index.row()); });
    grid->tapped = [this](const QModelIndex& index) { toggleSelection(index.row()); };
    pages_->addWidget(page);
}

void PhotoPicker::buildPreviewPage() {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("previewPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 4, 8, 4);
    previewBackButton = barButton(tr("返回"), QStringLiteral("previewBackButton"), page);
    previewIndexLabel = new QLabel(page);
    previewIndexLabel->setObjectName(QStringLiteral("previewIndexLabel"));
    previewIndexLabel->setTextFormat(Qt::PlainText);
    previewIndexLabel->setAlignment(Qt::AlignCenter);
    previewSelectButton = barButton(tr("选择"), QStringLiteral("previewSelectButton"), page);
    top->addWidget(previewBackButton);
    top->addWidget(previewIndexLabel, 1);
    top->addWidget(previewSelectButton);
    column->addLayout(top);

    previewImage = new QLabel(page);
    previewImage->setObjectName(QStringLiteral("previewImage"));
    previewImage->setAlignment(Qt::AlignCenter);
    // Left alone, the label would ask for the size of its picture, and a large photo would stretch
    // the page. With its size hint ignored the layout alone decides the size, which
    // showPreviewPage() then takes as the bounds for decoding.
    previewImage->setMinimumSize(1, 1);
    previewImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    column->addWidget(previewImage, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 4);
    previewPrevButton = barButton(tr("上一张"), QStringLiteral("previewPrevButton"), page);
    previewNextButton = barButton(tr("下一张"), QStringLiteral("previewNextButton"), page);
    previewDoneButton = barButton(tr("完成"), QStringLiteral("previewDoneButton"), page);
    bottom->addWidget(previewPrevButton);
    bottom->addWidget(previewNextButton);
    bottom->addStretch(1);
    bottom->addWidget(previewDoneButton);
    column->addLayout(bottom);

    connect(previewBackButton, &QPushButton::clicked, this, &PhotoPicker::closePreview);
    connect(previewSelectButton, &QPushButton::clicked, this, [this] {
        if (previewRow() >= 0) {
            toggleSelection(previewRow());
        }
    });
    // Neither step needs a check at the ends: showPreviewPage() ignores a position outside the
    // list.
    connect(previewPrevButton, &QPushButton::clicked, this,
            [this] { showPreviewPage(previewPosition_ - 1); });
    connect(previewNextButton, &QPushButton::clicked, this,
            [this] { showPreviewPage(previewPosition_ + 1); });
    connect(previewDoneButton, &QPushButton::clicked, this, &PhotoPicker::done);
    pages_->addWidget(page);
}

void PhotoPicker::setMaxImagesCount(int count) {
    maxImagesCount_ = qMax(1, count);
    QStringList kept = model_->selection();
    if (kept.size() > maxImagesCount_) {
        // The selection is in the order of choosing, so the latest choices go first: with five
        // chosen and a new limit of 3, numbers 4 and 5 are dropped.
        kept = kept.mid(0, maxImagesCount_);
        model_->setSelection(kept);
        Q_EMIT selectionChanged();
    }
    updateControls();
}

void PhotoPicker::setSelectedAssets(const QStringList& paths) {
    // Cut to the limit here, because the model knows none; the model itself leaves out duplicates
    // and paths that are not in the album.
    model_->setSelection(paths.mid(0, maxImagesCount_));
    Q_EMIT selectionChanged();
    updateControls();
}

QStringList PhotoPicker::selectedAssets() const {
    return model_->selection();
}

int PhotoPicker::assetCount() const {
    return model_->rowCount();
}

QString PhotoPicker::assetAt(int row) const {
    return model_->pathAt(row);
}

void PhotoPicker::reload() {
    // Read before load(), which clears it. Setting it again afterwards drops the photos whose
    // files are gone.
    const QStringList selection = model_->selection();
    // previewRows_ holds row numbers of the old list, which may mean other photos after the
    // reload.
    closePreview();
    if (Permissions::isRefused(Permissions::photoLibrary())) {
        model_->clear();
        showNotice(deniedText());
    } else {
        model_->load(albumDirectory());
        model_->setSelection(selection);
        showNotice(model_->rowCount() == 0 ? emptyText() : QString());
    }
    updateControls();
}

// Removing a photo moves the later ones up: with A, B, C chosen, tapping A leaves B as 1 and C as
// 2. A row outside the album has an empty path and is ignored.
void PhotoPicker::toggleSelection(int row) {
    const QString path = model_->pathAt(row);
    if (path.isEmpty() || finishing_) {
        return;
    }
    QStringList selection = model_->selection();
    // Tested before the limit, so a chosen photo can still be taken out when the selection is
    // full.
    if (selection.contains(path)) {
        selection.removeAll(path);
    } else if (selection.size() >= maxImagesCount_) {
        showNotice(limitText(maxImagesCount_));
        Q_EMIT selectionLimitReached(maxImagesCount_);
        return;
    } else {
        selection.append(path);
    }
    model_->setSelection(selection);
    // Only the limit's notice is out of date after a change; any other one stays.
    if (noticeLabel->text() == limitText(maxImagesCount_)) {
        showNotice(QString());
    }
    Q_EMIT selectionChanged();
    updateControls();
}

// The rows are copied once, in the order of choosing. A photo unselected in the preview therefore
// stays in the walk and can be chosen again there.
void PhotoPicker::previewSelection() {
    previewRows_.clear();
    for (const QString& path : model_->selection()) {
        previewRows_.append(model_->rowOf(path));
    }
    if (!previewRows_.isEmpty()) {
        // The page is switched first: previewRow() gives -1 while the album is shown, and
        // updateControls() would then skip the preview's label and buttons.
        pages_->setCurrentIndex(1);
        showPreviewPage(0);
    }
}

void PhotoPicker::previewFrom(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    // Here each position equals its album row, which is why row can be passed on as the position.
    previewRows_.clear();
    for (int i = 0; i < model_->rowCount(); ++i) {
        previewRows_.append(i);
    }
    pages_->setCurrentIndex(1);
    showPreviewPage(row);
}

void PhotoPicker::showPreviewPage(int position) {
    if (position < 0 || position >= previewRows_.size()) {
        return;
    }
    previewPosition_ = position;
    QImageReader reader(model_->pathAt(previewRows_.at(position)));
    reader.setAutoTransform(true);
    QSize bounds = previewImage->size();
    // Before the page has been laid out the label has no useful size, so a fixed box stands in for
    // it.
    if (bounds.width() < 50 || bounds.height() < 50) {
        bounds = QSize(375, 560);
    }
    const QSize size = reader.size();
    // Photos are only made smaller, never enlarged. In the 375x560 box a 4000x3000 photo is read
    // at 375x281, while a 200x100 one keeps its size.
    if (size.isValid() && (size.width() > bounds.width() || size.height() > bounds.height())) {
        reader.setScaledSize(size.scaled(bounds, Qt::KeepAspectRatio));
    }
    const QImage image = reader.read();
    // A photo that cannot be read shows as an empty page, and the position still moves, so the
    // person can go on past it.
    previewImage->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    // The number is that of the album, the same one the grid's cell is read out with, not the
    // position within the preview.
    previewImage->setAccessibleName(tr("照片 %1").arg(previewRows_.at(position) + 1));
    updateControls();
}

// Does no harm when no preview is open, and reload() relies on that. Clearing the label also lets
// go of the decoded picture.
void PhotoPicker::closePreview() {
    previewRows_.clear();
    previewPosition_ = -1;
    previewImage->clear();
    pages_->setCurrentIndex(0);
    updateControls();
}

bool PhotoPicker::isPreviewing() const {
    return pages_->currentIndex() == 1;
}

// A row is given only while the preview page is the one on show, so callers need no test of their
// own for the page.
int PhotoPicker::previewRow() const {
    return isPreviewing() && previewPosition_ >= 0 ? previewRows_.value(previewPosition_, -1) : -1;
}

// Decodes the chosen photos off the GUI thread, each straight at the photo box's size; a second
// tap meanwhile does nothing. A photo that cannot be read is left out, and the person is told.
void PhotoPicker::done() {
    const QStringList selection = model_->selection();
    if (finishing_ || selection.isEmpty()) {
        return;
    }
    // Set before the decoding starts and cleared first thing in the callback; updateControls()
    // follows each change to grey the buttons out and bring them back.
    finishing_ = true;
    updateControls();
    PhotoScale::readAll(selection, photoBox_, this, [this, selection](const QList<QImage>& images) {
        finishing_ = false;
        updateControls();
        QList<QImage> photos;
        // Both lists grow together, so the same index means the same photo in each. If the second
        // of three cannot be read, photos has the first and third, and assets their two paths.
        QStringList assets;
        for (int i = 0; i < images.size() && i < selection.size(); ++i) {
            if (!images.at(i).isNull()) {
                photos.append(images.at(i));
                assets.append(selection.at(i));
            }
        }
        if (photos.size() < selection.size() && Window::keyWindow()) {
            AlertView::showAlert(QStringLiteral("提示"), PhotoScale::unreadableText(),
                                 {QStringLiteral("确定")});
        }
        // Sent even when nothing could be read, with both lists empty, so receivers must not count
        // on a first photo.
        Q_EMIT didFinishPicking(photos, assets);
    });
}

// done() passes the box on as it starts, so it has to be set before that.
void PhotoPicker::setPhotoBox(const QSize& box) {
    photoBox_ = box;
}

// While photos are being decoded this does nothing; that run ends with didFinishPicking() instead.
void PhotoPicker::cancel() {
    if (!finishing_) {
        Q_EMIT didCancel();
    }
}

void PhotoPicker::showNotice(const QString& text) {
    noticeLabel->setText(text);
    noticeLabel->setVisible(!text.isEmpty());
}

// Works everything out afresh from the selection, finishing_ and the preview position, so it can
// be called at any time and must be called after a change to one of them.
void PhotoPicker::updateControls() {
    const int count = int(model_->selection().size());
    const QString doneTitle = count > 0 ? tr("完成(%1)").arg(count) : tr("完成");
    for (QPushButton* button : {doneButton, previewDoneButton}) {
        button->setText(doneTitle);
        button->setAccessibleName(doneTitle);
        button->setEnabled(count > 0 && !finishing_);
    }
    previewButton->setEnabled(count > 0 && !finishing_);
    cancelButton->setEnabled(!finishing_);

    const int row = previewRow();
    // Off the preview there is no row, and its label and buttons are left as they were;
    // showPreviewPage() renews them on the next opening. For the first of three photos the label
    // reads "1/3", with the previous button disabled and the next one enabled.
    if (row >= 0) {
        previewIndexLabel->setText(
            QStringLiteral("%1/%2").arg(previewPosition_ + 1).arg(previewRows_.size()));
        const int order = model_->selectionOrder(row);
        const QString selectTitle = order > 0 ? tr("已选(%1)").arg(order) : tr("选择");
        previewSelectButton->setText(selectTitle);
        previewSelectButton->setAccessibleName(selectTitle);
        previewPrevButton->setEnabled(previewPosition_ > 0);
        previewNextButton->setEnabled(previewPosition_ + 1 < previewRows_.size());
    }
}

}  // namespace platform
