/*
 * Shows one valuation request as a grouped table: a card on top, a timeline of steps below it, and
 * a second section with the offline steps. The caller sets the three JSON values before the view
 * loads, because viewDidLoad measures the card and decides on the booking button once. After that
 * the table asks for counts, heights and cells, which are worked out from the two arrays by
 * section and row. Row heights and cell layouts are computed in separate methods, so both must use
 * the same numbers.
 */
#include "valuation/evaluationInfoViewController.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QtMath>

#include "core/Global.h"
#include "core/JsonText.h"
#include "platform/AttributedLabel.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "valuation/ValuationSupportChat.h"
#include "valuation/evaluationInfoHeaderView.h"

namespace valuation {

namespace {

constexpr int kFirstStepHeight = 40;
// Rows after the first: a 40 high strip for title and time, then 50 for the remarks or the result
// items.
constexpr int kStepHeight = 90;
constexpr int kInfoButtonHeight = 44;
constexpr int kTitleLines = 2;  // a step's title beside the timeline

// The label belongs to parent. Plain text format makes markup in a server text appear as typed,
// and the returned pointer lets callers cap the number of lines.
platform::PlainLabel* infoText(QWidget* parent, const QString& name, const QString& text, int size,
                               const QColor& colour, Qt::Alignment align, const QRect& frame) {
    auto* label = new platform::PlainLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(ui::theme::font(size));
    label->setAlignment(align);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    label->setGeometry(frame);
    return label;
}

// Measures at font size 12, the size the remarks and content labels use; change them together. The
// width is half a unit less than the labels' w - 64, so a label is not narrower than what was
// measured, and the height is rounded up so that no fraction of a line is lost.
int contentHeight(const QString& content, int bound) {
    const int w = platform::Device::screenSize().width();
    return qCeil(
        core::Global::heightForContent(content, ui::theme::font(12), QSizeF(w - 64.5, bound))
            .height());
}

}  // namespace

evaluationInfoViewController::evaluationInfoViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("evaluationInfoViewController"));
}

// The table is a child widget, so it is destroyed only after this class's own part is gone.
// Clearing both pointers first keeps it from calling back into an object that is half destroyed. A
// screen whose view was not loaded has no table.
evaluationInfoViewController::~evaluationInfoViewController() {
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

// The orderid key must be there and hold an empty string. A missing key, null or a number fails
// isString and hides the button, so an unclear order state does not offer a booking.
bool evaluationInfoViewController::showsConnect() const {
    const QJsonValue orderid = m_dataDict.value(QStringLiteral("orderid"));
    return orderid.isString() && orderid.toString().isEmpty() &&
           core::jsonText(m_dataDict, "status") == QLatin1String("6");
}

void evaluationInfoViewController::viewDidLoad() {
    setTitle(QStringLiteral("评估详情"));
    setHidesBottomBarWhenPushed(true);
    ui::form::fillBackground(this);
    // A throwaway card, filled with the same data as the real one, gives the height. The table
    // asks for that height apart from the header widget, so it has to be known before the delegate
    // is set.
    evaluationInfoHeaderView measure;
    measure.setInfoDict(m_dataDict);
    m_headerHeight = measure.headerHeight();
    m_tableView = new platform::TableView(this, platform::TableView::Style::Grouped);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(ui::theme::hex(ui::theme::kBackground));
    m_tableView->setAllowsSelection(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    if (showsConnect()) {
        m_connectButton =
            ui::form::button(this, QStringLiteral("connectButton"), QStringLiteral("立即预约"),
                             ui::theme::kAccent, kInfoButtonHeight / 2);
        m_connectButton->setFont(ui::theme::font(12));
        connect(m_connectButton, &QPushButton::clicked, this,
                &evaluationInfoViewController::startConnectButtonAction);
    }
}

void evaluationInfoViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the table.
    if (!m_tableView) {
        return;
    }
    const int w = width();
    if (m_connectButton) {
        // The button takes 44 plus a margin of 10 above and below. At a height of 800 the table
        // ends at 736 and the button covers 746 to 790.
        m_tableView->setGeometry(0, 0, w, height() - kInfoButtonHeight - 20);
        m_connectButton->setGeometry(30, height() - kInfoButtonHeight - 10, w - 60,
                                     kInfoButtonHeight);
    } else {
        m_tableView->setGeometry(rect());
    }
}

// The card is the header of section 0, so without any steps there is neither a card nor an offline
// section, even when offline steps were set.
int evaluationInfoViewController::numberOfSectionsInTableView(platform::TableView*) {
    if (m_proccess.isEmpty()) {
        return 0;
    }
    return m_offlineProccess.isEmpty() ? 1 : 2;
}

int evaluationInfoViewController::numberOfRowsInSection(platform::TableView*, int section) {
    return int(section == 0 ? m_proccess.size() : m_offlineProccess.size());
}

// The 30 matches the height of the title label made in viewForHeaderInSection.
int evaluationInfoViewController::heightForHeaderInSection(platform::TableView*, int section) {
    return section == 0 ? m_headerHeight : 30;
}

QWidget* evaluationInfoViewController::viewForHeaderInSection(platform::TableView*, int section) {
    if (section == 0) {
        auto* header = new evaluationInfoHeaderView;
        header->setInfoDict(m_dataDict);
        return header;
    }
    auto* header = new QWidget;
    infoText(header, QStringLiteral("offlineTitle"), kOfflineTitle, 12,
             ui::theme::hex(ui::theme::kSecondaryText), Qt::AlignLeft | Qt::AlignVCenter,
             QRect(15, 0, platform::Device::screenSize().width() - 30, 30));
    return header;
}

// The offline height repeats the formula in offlineCell; if the two differ, the text is cut off or
// the hairline leaves the row's bottom edge.
int evaluationInfoViewController::heightForRowAtIndexPath(platform::TableView*,
                                                          const platform::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        return indexPath.row == 0 ? kFirstStepHeight : kStepHeight;
    }
    return contentHeight(core::jsonText(m_offlineProccess.at(indexPath.row).toObject(), "content"),
                         150) +
           40;
}

platform::TableViewCell* evaluationInfoViewController::cellForRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath) {
    return indexPath.section == 0 ? stepCell(indexPath.row) : offlineCell(indexPath.row);
}

QStringList evaluationInfoViewController::extraTexts(const QJsonObject& step) {
    QStringList texts;
    const QJsonArray extra = step.value(QStringLiteral("extra")).toArray();
    // Each looked-at item adds one entry, blank when a key is lacking, so an index in the result
    // is also the index in "extra". Without "extra" the list is empty.
    for (int i = 0; i < 2 && i < extra.size(); ++i) {
        const QJsonObject item = extra.at(i).toObject();
        const bool whole = item.contains(QStringLiteral("title")) &&
                           item.contains(QStringLiteral("value")) &&
                           item.contains(QStringLiteral("unit"));
        // The three-text form of arg fills all places in one pass, so a "%1" inside a server text
        // is not replaced again. Title "A", value "30" and unit "B" give "A 30B".
        texts.append(whole ? QStringLiteral("%1 %2%3").arg(core::jsonText(item, "title"),
                                                           core::jsonText(item, "value"),
                                                           core::jsonText(item, "unit"))
                           : QString());
    }
    return texts;
}

// Builds a new cell on each call. Row 0 holds only title, time and a hairline; later rows add a
// lower part chosen by the request's status.
platform::TableViewCell* evaluationInfoViewController::stepCell(int row) {
    const int w = platform::Device::screenSize().width();
    const QJsonObject step = m_proccess.at(row).toObject();
    auto* cell = new platform::TableViewCell(QString());
    cell->setObjectName(QStringLiteral("step%1").arg(row));
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::white);
    QWidget* content = cell->contentView();
    const int height = row == 0 ? kFirstStepHeight : kStepHeight;
    // The line runs the full row height, so the lines of neighbouring rows join into one. The icon
    // is created after it and therefore lies on top.
    ui::theme::filledView(content, QStringLiteral("timeline"),
                          ui::theme::hex(ui::theme::kBackground))
        ->setGeometry(23, 0, 1, height);
    auto* icon = new QLabel(content);
    icon->setObjectName(QStringLiteral("icon"));
    // The newest look goes to the last step by position, so a request with a single step shows it
    // on row 0.
    const bool last = row == m_proccess.size() - 1;
    const QString iconName = last ? QStringLiteral("pinggu_icon") : QStringLiteral("tijiao_icon");
    icon->setProperty("imageName", iconName);
    icon->setPixmap(platform::imageNamed(iconName));
    icon->setScaledContents(true);
    icon->setGeometry(15, 11, 18, 18);
    const QColor grey = ui::theme::hex(ui::theme::kSecondaryText);
    infoText(content, QStringLiteral("title"), core::jsonText(step, "title"), 12,
             row == 0 ? QColor(Qt::black) : ui::theme::hex(ui::theme::kAlertRed),
             Qt::AlignLeft | Qt::AlignVCenter, QRect(44, 0, 120, 40))
        ->setNumberOfLines(kTitleLines);
    infoText(content, QStringLiteral("time"), core::jsonText(step, "time"), 10, grey,
             Qt::AlignRight | Qt::AlignVCenter, QRect(w - 120, 0, 100, 40));
    // The first row is only 40 high and has no room below the title; its hairline sits on the last
    // pixel row, 39.
    if (row == 0) {
        ui::theme::filledView(content, QStringLiteral("hairline"),
                              ui::theme::hex(ui::theme::kBackground))
            ->setGeometry(44, 39, w - 44, 1);
        return cell;
    }
    // The status is the whole request's, not the step's, so all later rows take the same branch.
    // With a status outside these four a row keeps just its title and time.
    const QString status = core::jsonText(m_dataDict, "status");
    if (status == QLatin1String("1") || status == QLatin1String("2") ||
        status == QLatin1String("4")) {
        const QString remarks = core::jsonText(step, "remarks");
        // Under the title, within the row: a longer text ends in "…".
        const int room = kStepHeight - 40;
        infoText(content, QStringLiteral("remarks"), remarks, 12, grey,
                 Qt::AlignLeft | Qt::AlignTop,
                 QRect(44, 40, w - 64, qMin(room, contentHeight(remarks, room))))
            ->setNumberOfLines(room / QFontMetrics(ui::theme::font(12)).lineSpacing());
    } else if (status == QLatin1String("6")) {
        // Each item: its title and a blank in grey, its value and unit in red.
        const QJsonArray extra = step.value(QStringLiteral("extra")).toArray();
        // Used here only to tell which items are complete. The drawn text is put together again
        // from the same index of "extra", since its two parts need different colours.
        const QStringList items = extraTexts(step);
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].isEmpty()) {
                continue;
            }
            const QJsonObject item = extra.at(i).toObject();
            auto* label = new platform::AttributedLabel(content);
            label->setObjectName(QStringLiteral("extra%1").arg(i));
            label->setRuns(
                {platform::AttributedLabel::run(core::jsonText(item, "title") + QStringLiteral(" "),
                                                ui::theme::font(12), ui::theme::kSecondaryText),
                 platform::AttributedLabel::run(
                     core::jsonText(item, "value") + core::jsonText(item, "unit"),
                     ui::theme::font(12), ui::theme::kAlertRed)});
            label->setAlignment((i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            // The first item starts under the title; the second ends 20 before the right edge. At
            // a width of 375 they cover 44 to 174 and 225 to 355.
            label->setGeometry(i == 0 ? QRect(44, 40, 130, 20) : QRect(w - 150, 40, 130, 20));
        }
    }
    return cell;
}

platform::TableViewCell* evaluationInfoViewController::offlineCell(int row) {
    const int w = platform::Device::screenSize().width();
    const QJsonObject step = m_offlineProccess.at(row).toObject();
    auto* cell = new platform::TableViewCell(QString());
    cell->setObjectName(QStringLiteral("offline%1").arg(row));
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::white);
    QWidget* content = cell->contentView();
    const QString text = core::jsonText(step, "content");
    // Must equal heightForRowAtIndexPath for this row. A text measuring 30 gives a row of 70: the
    // text covers 35 to 65 and the hairline lies at 69.
    const int height = contentHeight(text, 150) + 40;
    ui::theme::filledView(content, QStringLiteral("timeline"),
                          ui::theme::hex(ui::theme::kBackground))
        ->setGeometry(23, 0, 1, height);
    auto* icon = new QLabel(content);
    icon->setPixmap(platform::imageNamed(QStringLiteral("tijiao_icon")));
    icon->setScaledContents(true);
    icon->setGeometry(15, 11, 18, 18);
    infoText(content, QStringLiteral("title"), core::jsonText(step, "title"), 12, Qt::black,
             Qt::AlignLeft | Qt::AlignVCenter, QRect(44, 0, 120, 40))
        ->setNumberOfLines(kTitleLines);
    infoText(content, QStringLiteral("content"), text, 12,
             ui::theme::hex(ui::theme::kSecondaryText), Qt::AlignLeft | Qt::AlignTop,
             QRect(44, 35, w - 64, height - 40));
    ui::theme::filledView(content, QStringLiteral("hairline"),
                          ui::theme::hex(ui::theme::kBackground))
        ->setGeometry(44, height - 1, w - 44, 1);
    return cell;
}

// Missing "imgs" or "kefu" turn into an empty array or object, and QJsonArray::at gives an
// undefined value when out of range, so a request without photos does not stop the chat from
// opening.
void evaluationInfoViewController::startConnectButtonAction() {
    const QJsonArray imgs = m_dataDict.value(QStringLiteral("imgs")).toArray();
    const QJsonObject kefu = m_dataDict.value(QStringLiteral("kefu")).toObject();
    ui::ScreenPush::push(
        this, new kits::supportchat::SupportChatViewController(valuationChatOptions(
                  core::jsonText(m_dataDict, "acode"), core::jsonText(m_dataDict, "kfurl"),
                  core::jsonText(imgs.at(0)), core::jsonText(kefu, "kf_team_code"))));
}

}  // namespace valuation
