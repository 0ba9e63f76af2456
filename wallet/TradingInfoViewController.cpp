/*
 * Lays out one movement from the JSON object stored by setTradingInfo. The whole layout is made
 * once, in viewDidLoad: the headline, then the column of rows, then the bottom block, whose place
 * depends on the rows, and last the content height, which depends on both. Later resizes change
 * only the scroll area's viewport. Appearing and disappearing open and close a page view in the
 * analytics.
 */
#include "wallet/TradingInfoViewController.h"

#include <QJsonArray>
#include <QScrollArea>

#include "core/JsonText.h"
#include "kits/analytics/Analytics.h"
#include "platform/AttributedLabel.h"
#include "platform/Device.h"
#include "platform/PlainLabel.h"
#include "ui/Form.h"
#include "ui/Theme.h"
#include "wallet/ItemTrading.h"

namespace wallet {

namespace {

constexpr int kTopHeight = 100;
constexpr qreal kBottomLineSpacing = 5;

QWidget* whiteBlock(QWidget* parent, const QString& name) {
    return ui::theme::filledView(parent, name, Qt::white);
}

// A missing key and a value of another type both give an empty object, so callers can read from
// the result without checking it first.
QJsonObject objectAt(const QJsonObject& info, const char* key) {
    const QJsonValue value = info.value(QLatin1String(key));
    return value.isObject() ? value.toObject() : QJsonObject();
}

}  // namespace

TradingInfoViewController::TradingInfoViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("TradingInfoViewController"));
}

TradingInfoViewController::~TradingInfoViewController() = default;

void TradingInfoViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    // Widths come from the screen, not from this view, whose own size may not be final while it
    // loads. The texts leave 15 points on either side, hence w - 30.
    const int w = platform::Device::screenSize().width();
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("tradingScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size given to it at the end of this method, and the scroll range
    // follows from that size.
    m_scroll->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("tradingContent"));
    m_content->setBackgroundRole(QPalette::Window);  // not the scroll area's white
    ui::form::fillBackground(m_content);

    // The headline: its key small and grey, its value large.
    const QJsonObject top = objectAt(m_tradingInfo, "top");
    topBlock = whiteBlock(m_content, QStringLiteral("topBlock"));
    topBlock->setGeometry(0, 0, w, kTopHeight);
    topKey = new platform::PlainLabel(core::jsonText(top, "key"), topBlock);
    topKey->setObjectName(QStringLiteral("topKey"));
    topKey->setFont(ui::theme::font(14));
    topKey->setTextColor(ui::theme::kSecondaryText);
    topKey->setAlignment(Qt::AlignCenter);
    topKey->setGeometry(15, 18, w - 30, 21);
    topValue = new platform::PlainLabel(core::jsonText(top, "value"), topBlock);
    topValue->setObjectName(QStringLiteral("topValue"));
    topValue->setFont(ui::theme::font(30));
    topValue->setTextColor(ui::theme::kText);
    topValue->setAlignment(Qt::AlignCenter);
    topValue->setGeometry(15, 45, w - 30, 40);

    // The rows, 50 points apart and 51 high, so neighbours share a line.
    rowColumn = new QWidget(m_content);
    rowColumn->setObjectName(QStringLiteral("rowColumn"));
    // Anything but an array counts as no rows, and an entry that is not an object still takes up a
    // row.
    const QJsonValue contentValue = m_tradingInfo.value(QLatin1String("content"));
    const QJsonArray content = contentValue.isArray() ? contentValue.toArray() : QJsonArray();
    const int count = int(content.size());
    for (int i = 0; i < count; ++i) {
        const QJsonObject entry =
            content.at(i).isObject() ? content.at(i).toObject() : QJsonObject();
        QString flag;
        // The end is tested before the start, so a single row is flagged as the end. Of three
        // rows, the first gets kStart, the middle one an empty flag and the last kEnd.
        if (i == count - 1) {
            flag = ItemTrading::kEnd;
        } else if (i == 0) {
            flag = ItemTrading::kStart;
        }
        auto* row = new ItemTrading(QRect(0, kRowPitch * i, w, kRowHeight), flag,
                                    core::jsonText(entry, "key"), core::jsonText(entry, "value"),
                                    rowColumn);
        m_rows.append(row);
    }
    // The column is at least 100 high; it also holds every row (a widget shows nothing past its
    // own edges).
    rowColumn->setGeometry(0, kRowsTop, w,
                           qMax(100, count > 0 ? kRowPitch * (count - 1) + kRowHeight : 0));

    bottomBlock = whiteBlock(m_content, QStringLiteral("bottomBlock"));
    bottomKey = new platform::PlainLabel(bottomBlock);
    bottomKey->setObjectName(QStringLiteral("bottomKey"));
    bottomKey->setFont(ui::theme::font(14));
    bottomKey->setTextColor(ui::theme::kSecondaryText);
    bottomKey->setGeometry(15, 25, w - 30, 21);
    bottomLine = ui::theme::filledView(bottomBlock, QStringLiteral("bottomLine"),
                                       ui::theme::hex(ui::theme::kHairline));
    bottomLine->setGeometry(0, 0, w, 1);
    // Needs the rows and the column's position, so it runs only after both are set.
    fillBottom(w);

    // QRect::bottom() is the last line inside the rectangle, hence the + 1: a column at 110 that
    // is 151 high ends at 261.
    int contentHeight = rowColumn->geometry().bottom() + 1;
    // The content is not on screen yet, so isVisible() would be false in either case; isHidden()
    // tells whether fillBottom hid the block.
    if (!bottomBlock->isHidden()) {
        contentHeight = qMax(contentHeight, bottomBlock->geometry().bottom() + 1);
    }
    m_content->resize(w, contentHeight + 20);
    // The scroll area takes ownership of the content, which was created without a parent.
    m_scroll->setWidget(m_content);
    m_scroll->setGeometry(rect());
}

void TradingInfoViewController::fillBottom(int w) {
    // A missing bottom is not an empty key: the block shows, with empty texts.
    const QJsonObject bottom = objectAt(m_tradingInfo, "bottom");
    const QString key = core::jsonText(bottom, "key");
    // On this path bottomValue stays null and the block keeps no geometry of its own, so the
    // content height must leave it out.
    if (bottom.contains(QLatin1String("key")) && key.isEmpty()) {
        bottomBlock->hide();
        return;
    }
    bottomKey->setText(key);
    bottomValue = new platform::AttributedLabel(bottomBlock);
    bottomValue->setObjectName(QStringLiteral("bottomValue"));
    bottomValue->setNumberOfLines(0);
    bottomValue->setLineSpacing(kBottomLineSpacing);
    bottomValue->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bottomValue->setRuns({platform::AttributedLabel::run(
        core::jsonText(bottom, "value"), ui::theme::systemFont(14), ui::theme::kText)});
    // The height depends on the text, its font and the line spacing, so it is measured after all
    // of them are set.
    const int labelHeight = bottomValue->heightForWidth(w - 30);
    bottomValue->setGeometry(15, 65, w - 30, labelHeight);
    const int count = int(m_rows.size());
    // With three rows the block starts at 110 + 150 + 8 = 268. A label 40 high makes the block 124
    // high and puts the line at 123, its last row of pixels.
    bottomBlock->setGeometry(0, rowColumn->y() + kRowPitch * count + 8, w, labelHeight + 54 + 30);
    bottomLine->setGeometry(bottomLine->x(), labelHeight + 83, bottomLine->width(), 1);
}

void TradingInfoViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has created the scroll area.
    if (m_scroll) {
        m_scroll->setGeometry(rect());
    }
}

void TradingInfoViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void TradingInfoViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

}  // namespace wallet
