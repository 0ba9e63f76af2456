/*
 * Shows the details of one valuation request as a white card whose height follows its content. The
 * constructor makes the parts that stay, including a full set of hidden thumbnails; setInfoDict
 * fills them and lays the card out from top to bottom, with y as the next free position. A request
 * with photos shows the thumbnails, any other shows the address and four fields, and both go on to
 * the community name and the remarks. The photo list kept from the layout is what a tap opens in
 * the browser.
 */
#include "valuation/evaluationInfoHeaderView.h"

#include <QJsonArray>
#include <QLabel>
#include <QtMath>

#include "core/Global.h"
#include "core/JsonText.h"
#include "platform/Device.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "platform/TapRecognizer.h"
#include "ui/PhotoBrowser.h"
#include "ui/Theme.h"
#include "ui/VKTLabel.h"

namespace valuation {

namespace {

// Rounds the measured height up to whole points, so a fraction does not cut the last line.
int measured(const QString& content, int fontSize, int width, int bound) {
    return qCeil(
        core::Global::heightForContent(content, ui::theme::font(fontSize), QSizeF(width, bound))
            .height());
}

}  // namespace

evaluationInfoHeaderView::evaluationInfoHeaderView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("evaluationInfoHeaderView"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::theme::hex(ui::theme::kBackground));
    setPalette(pal);
    m_card = ui::theme::filledView(this, QStringLiteral("contentBGView"), Qt::white);
    numberLabel = new ui::VKTLabel(m_card);
    numberLabel->setObjectName(QStringLiteral("numberLabel"));
    numberLabel->setTag(0);
    numberLabel->setFont(ui::theme::font(12));
    numberLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(ui::theme::hex(ui::theme::kSecondaryText).name()));
    photoView = ui::theme::filledView(m_card, QStringLiteral("photoView"), Qt::white);
    for (int i = 0; i < kMaxPhotos; ++i) {
        auto* thumbnail = new platform::RemoteImageView(photoView);
        thumbnail->setObjectName(QStringLiteral("thumbnail%1").arg(kFirstTag + i));
        thumbnail->setAccessibleName(QStringLiteral("房本照片%1").arg(i + 1));
        thumbnail->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFill);
        // Each thumbnail is 55 wide with a gap of 10, so they start at x 15, 80, 145 and so on.
        thumbnail->setGeometry(15 + 65 * i, 10, 55, 55);
        thumbnail->hide();
        // The index is captured by value, so each tap keeps its own; it matches the position in
        // m_photos.
        connect(platform::TapRecognizer::attachControl(thumbnail), &platform::TapRecognizer::tapped,
                this, [this, i] { clickImage(i); });
        thumbnails.append(thumbnail);
    }
    infoView = ui::theme::filledView(m_card, QStringLiteral("infoView"), Qt::white);
}

QLabel* evaluationInfoHeaderView::text(QWidget* parent, const QString& name, int size,
                                       quint32 colour) {
    auto* label = new platform::PlainLabel(parent);
    label->setObjectName(name);
    // Texts from the service are shown literally; without this a label could take tags in them for
    // formatting.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(ui::theme::font(size));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ui::theme::hex(colour).name()));
    return label;
}

void evaluationInfoHeaderView::setInfoDict(const QJsonObject& info) {
    const int w = platform::Device::screenSize().width();
    numberLabel->setText(QStringLiteral("评估编号 %1").arg(core::jsonText(info, "acode")));
    numberLabel->setGeometry(15, 15, w - 30, 15);
    m_photos.clear();
    for (const QJsonValue& img : info.value(QStringLiteral("imgs")).toArray()) {
        // Blank entries are skipped before they count towards the limit, so the list has no gaps
        // and thumbnail i always belongs to photo i.
        if (m_photos.size() < kMaxPhotos && !core::jsonText(img).isEmpty()) {
            m_photos.append(core::jsonText(img));
        }
    }
    // The number label covers 15 to 30; the next part starts 5 below it.
    int y = 35;
    if (!m_photos.isEmpty()) {
        infoView->hide();
        photoView->show();
        photoView->setGeometry(0, y, w, 75);
        // The loop runs over all thumbnails, not just the photos, so those beyond the list are
        // hidden.
        for (int i = 0; i < kMaxPhotos; ++i) {
            thumbnails[i]->setVisible(i < m_photos.size());
            if (i < m_photos.size()) {
                thumbnails[i]->setImageURL(QUrl(m_photos[i]));
            }
        }
        y += 75;
    } else {
        photoView->hide();
        infoView->show();
        const QString address = core::jsonText(info, "address");
        const int addressHeight = measured(address, 16, w - 30, 150);
        QLabel* addressLabel =
            text(infoView, QStringLiteral("descriptionLabel"), 16, ui::theme::kDarkGrey);
        addressLabel->setText(address);
        addressLabel->setGeometry(15, 0, w - 30, addressHeight);
        // Two columns share the width. The 175 is the left margin 15, two captions of 70, a gap of
        // 5 and the right margin 15. At 375 wide each value gets 100: the columns start at 15 and
        // 190, and the right value ends at 360.
        const int fieldWidth = (w - 175) / 2;
        const QList<std::pair<QString, QString>> fields{
            {QStringLiteral("房产性质"), core::jsonText(info, "nature")},
            {QStringLiteral("建筑面积"),
             QStringLiteral("%1平米").arg(core::jsonText(info, "area"))},
            {QStringLiteral("规划用途"), core::jsonText(info, "purpose")},
            {QStringLiteral("所在楼层"),
             QStringLiteral("%1层").arg(core::jsonText(info, "floor"))}};
        int rowTop = addressHeight + 5;
        for (int i = 0; i < fields.size(); ++i) {
            const int x = i % 2 == 0 ? 15 : 15 + 70 + fieldWidth + 5;
            QLabel* caption = text(infoView, QStringLiteral("tipLabel%1").arg(i + 1), 15,
                                   ui::theme::kSecondaryText);
            caption->setText(fields[i].first);
            caption->setGeometry(x, rowTop, 70, 20);
            QLabel* value =
                text(infoView, QStringLiteral("value%1").arg(i + 1), 15, ui::theme::kBlack);
            value->setWordWrap(false);  // one line: a long value ends in "…"
            value->setText(fields[i].second);
            value->setGeometry(x + 70, rowTop, fieldWidth, 20);
            // A row is finished only after its right-hand field, so the left one must not move
            // rowTop. The four fields make two rows and add 50; an odd number of fields would
            // leave the last row out of the height.
            if (i % 2 == 1) {
                rowTop += 25;
            }
        }
        infoView->setGeometry(0, y, w, rowTop);
        // With an address 20 high, rowTop ends at 75 and the community name starts at 115.
        y += rowTop + 5;
    }
    QLabel* zoneCaption = text(m_card, QStringLiteral("tipLabel5"), 15, ui::theme::kSecondaryText);
    zoneCaption->setText(QStringLiteral("小区名称"));
    zoneCaption->setGeometry(15, y, 70, 20);
    const QString zonename = core::jsonText(info, "zonename");
    // An empty or short name still takes the caption's height of 20, so the line below does not
    // run through the caption. The width leaves 85 on the left and 10 on the right.
    const int zoneHeight = qMax(20, measured(zonename, 15, w - 95, 150));
    QLabel* zone = text(m_card, QStringLiteral("communityNameLabel"), 15, ui::theme::kBlack);
    zone->setText(zonename);
    zone->setGeometry(85, y, w - 95, zoneHeight);
    y += zoneHeight + 10;
    ui::theme::filledView(m_card, QStringLiteral("line"), ui::theme::hex(ui::theme::kBackground))
        ->setGeometry(15, y, w - 15, 1);
    y += 11;
    QLabel* remarksCaption =
        text(m_card, QStringLiteral("tipLabel6"), 15, ui::theme::kSecondaryText);
    remarksCaption->setText(QStringLiteral("备注"));
    remarksCaption->setGeometry(15, y, 30, 18);
    const QString remarks = core::jsonText(info, "remarks");
    // At least as high as its caption, so empty remarks do not shrink the card past it.
    const int remarksHeight = qMax(18, measured(remarks, 16, w - 65, 60));
    QLabel* remarksLabel = text(m_card, QStringLiteral("remarksLabel"), 15, ui::theme::kBlack);
    remarksLabel->setText(remarks);
    remarksLabel->setGeometry(50, y, w - 65, remarksHeight);
    y += remarksHeight + 10;
    // Here y is the height of the card's content, as the parts were placed relative to the card.
    // The header adds 10 above and 10 below, so a card of 200 gives a header of 220.
    m_card->setGeometry(0, 10, w, y);
    m_headerHeight = 10 + y + 10;
    resize(w, m_headerHeight);
}

void evaluationInfoHeaderView::clickImage(int index) {
    // The index comes from a thumbnail, and there can be more thumbnails than photos.
    if (index >= 0 && index < m_photos.size()) {
        ui::PhotoBrowser::open(this, m_photos, index);
    }
}

}  // namespace valuation
