/*
 * Builds the detail screen of one activity from the JSON record in m_findInfo and answers the taps
 * on it. The record has to be set before viewDidLoad(), which creates the widgets, fills the
 * header and then calls updateView(). Heights are worked out from the top down: the description
 * places informationView, whose bottom edge sizes buttonView and then the scrolled m_content.
 * Whatever changes the description or the participant rows must therefore carry the new height
 * through that whole chain. The button bar stands outside the scrolled content and takes its room
 * from the scroll area instead.
 */
#include "activities/NewInfoViewController.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTransform>

#include "activities/AcPeopleViewController.h"
#include "activities/ActivityHeader.h"
#include "activities/ActivityRecord.h"
#include "activities/PersonRow.h"
#include "core/JsonText.h"
#include "platform/Animation.h"
#include "platform/AttributedLabel.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "platform/TapRecognizer.h"
#include "ui/ChatOpener.h"
#include "ui/Form.h"
#include "ui/LoginGate.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/ViewTag.h"
#include "ui/Views.h"
#include "ui/share/ShareSheet.h"

namespace activities {

namespace {

constexpr int kHeadRowHeight = 26;
constexpr int kExpandMs = 250;
constexpr qreal kDescriptionLineSpacing = 5;  // the description's paragraph line spacing

}  // namespace

NewInfoViewController::NewInfoViewController(QWidget* parent)
    : platform::ViewController(parent), m_action(this), m_refetch(this) {
    setObjectName(QStringLiteral("NewInfoViewController"));
}

NewInfoViewController::~NewInfoViewController() = default;

void NewInfoViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    m_isOpen = false;

    // The share sheet and its data; the icon is fetched now so a share can carry it.
    const QJsonObject share = m_findInfo.value(QLatin1String("share")).toObject();
    m_share = new ui::ShareSheet(this);
    m_share->setShare(share);
    m_share->closesAfterChat = true;

    m_shareButton =
        new platform::BarButtonItem(QIcon(platform::imageNamed(QStringLiteral("qx_zd_icon_share"))),
                                    QStringLiteral("分享"), this);
    m_shareButton->setObjectName(QStringLiteral("shareButton"));
    m_shareButton->setProperty("tag", kShareTag);
    connect(m_shareButton, &platform::BarButtonItem::triggered, this, [this] { shareClick(); });
    m_editButton =
        new platform::BarButtonItem(QIcon(platform::imageNamed(QStringLiteral("qx_zd_icon_edit"))),
                                    QStringLiteral("编辑"), this);
    m_editButton->setObjectName(QStringLiteral("editButton"));
    m_editButton->setProperty("tag", kEditTag);
    connect(m_editButton, &platform::BarButtonItem::triggered, this, [this] { editClick(); });

    // The widgets have to exist before the next lines: setRecord() is called on the m_header
    // created here, and updateView() and the observer come later for the same reason.
    buildContent(w);
    m_header->setRecord(m_findInfo);
    // A first value taken from the registered count, 0 if the text isn't a number.
    // createPeopleItema() replaces it with the number of rows it really built.
    m_peoplenum = core::jsonText(m_findInfo, "pnum").toInt();

    platform::NotificationCenter::defaultCenter().addObserver(
        this, kChangeNotification, [this](const platform::Notification&) { setBtnStatus(); });
    updateView();
}

void NewInfoViewController::buildContent(int w) {
    scrollView = new QScrollArea(this);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area must not resize its content: m_content gets its height from
    // setContentHeight() and buttomViewControl(), and a resizable widget would lose it to the
    // viewport's size.
    scrollView->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("pageContent"));
    m_content->resize(w, height());
    // The scroll area takes ownership of m_content, which was created without a parent.
    scrollView->setWidget(m_content);

    m_header = new ActivityHeader(m_content);
    m_header->setGeometry(0, 0, w, ActivityHeader::kHeight);

    headView = ui::views::panel(m_content, QStringLiteral("headView"));
    headView->setGeometry(0, ActivityHeader::kHeight, w, kHeadRowHeight);
    headView->setAccessibleName(QStringLiteral("展开内容"));
    ui::theme::filledView(headView, QStringLiteral("headLine"), ui::theme::hex(ui::theme::kBorder))
        ->setGeometry(15, 0, w - 30, 1);
    headView_btn = ui::views::label(headView, QStringLiteral("headView_btn"), QString(), 12,
                                    ui::theme::hex(ui::theme::kAccent));
    headView_btn->setText(QStringLiteral("展开内容"));
    headView_btn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headView_btn->setGeometry(w - 115, 0, 80, kHeadRowHeight);
    headView_down = new QLabel(headView);
    headView_down->setObjectName(QStringLiteral("headView_down"));
    headView_down->setPixmap(platform::imageNamed(QStringLiteral("right")).scaled(8, 4));
    headView_down->setAlignment(Qt::AlignCenter);
    headView_down->setGeometry(w - 30, 0, 14, kHeadRowHeight);
    // The recogniser stays attached for the life of the row, so m_headTappable decides at each tap
    // whether there is anything to expand. layOutDescription() sets it again for every
    // description.
    connect(platform::TapRecognizer::attachControl(headView), &platform::TapRecognizer::tapped,
            this, [this] {
                if (m_headTappable) {
                    buttomViewControl();
                }
            });

    buttonView = new QWidget(m_content);
    buttonView->setObjectName(QStringLiteral("buttonView"));
    detailView = ui::views::panel(buttonView, QStringLiteral("detailView"));
    detailLabel = ui::views::label(detailView, QStringLiteral("detailLabel"), QString(), 14,
                                   ui::theme::hex(ui::theme::kText));
    ellipsisLabel = ui::views::label(detailView, QStringLiteral("ellipsisLabel"), QString(), 14,
                                     ui::theme::hex(ui::theme::kText));
    // Both labels share wrapping, spacing and font, because layOutDescription() compares their
    // heights to find out whether text is cut off. A difference in style would make that
    // comparison meaningless.
    for (platform::PlainLabel* l : {detailLabel, ellipsisLabel}) {
        l->setWordWrap(true);
        l->setLineSpacing(kDescriptionLineSpacing);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // Only detailLabel is limited. Despite its name, ellipsisLabel carries the full text and is
    // the one shown when the description is expanded.
    detailLabel->setNumberOfLines(2);
    buildInformation(w);

    buttonBar = ui::views::panel(this, QStringLiteral("buttonBar"));
    ui::theme::filledView(buttonBar, QStringLiteral("buttonBarLine"),
                          ui::theme::hex(ui::theme::kBorder))
        ->setGeometry(0, 0, w, 1);
    conformBtn = ui::form::button(buttonBar, QStringLiteral("conformBtn"), QString(),
                                  ui::theme::kAccent, 22);
    conformBtn->setGeometry(30, 18, w - 60, 45);
    connect(conformBtn, &QPushButton::clicked, this, [this] { confirm(); });
}

void NewInfoViewController::buildInformation(int w) {
    informationView = ui::views::panel(buttonView, QStringLiteral("informationView"));
    // The time and the place of the head, shown in rows of their own.
    auto* timeCaption = ui::views::label(informationView, QStringLiteral("timeCaption"), QString(),
                                         13, ui::theme::hex(ui::theme::kSecondaryText));
    timeCaption->setText(QStringLiteral("时间"));
    timeCaption->setGeometry(15, 14, 40, 20);
    // The header's own label is moved rather than copied: informationView becomes its parent and
    // places it, while m_header keeps its pointer to it. The place label below is treated the same
    // way, so m_header must be created before this method runs.
    m_header->timeLabel->setParent(informationView);
    m_header->timeLabel->setGeometry(60, 14, w - 180, 20);
    auto* placeCaption = ui::views::label(informationView, QStringLiteral("placeCaption"),
                                          QString(), 13, ui::theme::hex(ui::theme::kSecondaryText));
    placeCaption->setText(QStringLiteral("地点"));
    placeCaption->setGeometry(15, 44, 40, 20);
    m_header->infoPlaceLabel->setParent(informationView);
    m_header->infoPlaceLabel->setGeometry(60, 44, w - 75, 20);
    m_header->infoPlaceLabel->setTextColor(ui::theme::kText);
    m_header->timeLabel->setTextColor(ui::theme::kText);

    statusLabel = ui::views::label(informationView, QStringLiteral("statusLabel"), QString(), 15,
                                   ui::theme::hex(ui::theme::kSecondaryText));
    statusLabel->setProperty("tag", kStatusTag);
    statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusLabel->setGeometry(w - 115, 14, 100, 20);
    statusLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    noteLabel = ui::views::label(informationView, QStringLiteral("noteLabel"), QString(), 12,
                                 ui::theme::hex(ui::theme::kSecondaryText));
    noteLabel->setProperty("tag", kNoteTag);
    noteLabel->setGeometry(15, 72, w - 30, 20);
    noteLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    countView = new QWidget(informationView);
    countView->setObjectName(QStringLiteral("countView"));
    countView->setProperty("tag", kCountViewTag);
    // Fills the lower part of the fixed information block: it starts at 100 and is 158 - 100 = 58
    // high, so it ends where the participant rows begin.
    countView->setGeometry(0, kReviewInfoHeight, w, kInfoHeight - kReviewInfoHeight);
    ui::theme::filledView(countView, QStringLiteral("countLine"),
                          ui::theme::hex(ui::theme::kBorder))
        ->setGeometry(15, 0, w - 30, 1);
    pnumStatus = new platform::AttributedLabel(countView);
    pnumStatus->setObjectName(QStringLiteral("pnumStatus"));
    pnumStatus->setGeometry(15, 16, 200, 26);
    lookAllBtn = new QPushButton(QStringLiteral("查看全部"), countView);
    lookAllBtn->setObjectName(QStringLiteral("lookAllBtn"));
    lookAllBtn->setAccessibleName(QStringLiteral("查看全部"));
    lookAllBtn->setFont(ui::theme::font(13));
    lookAllBtn->setFlat(true);
    lookAllBtn->setStyleSheet(QStringLiteral("QPushButton { border: 0; color: %1; }")
                                  .arg(ui::theme::hex(ui::theme::kSecondaryText).name()));
    lookAllBtn->setGeometry(w - 95, 14, 80, 30);
    connect(lookAllBtn, &QPushButton::clicked, this, [this] { lookAll(); });
}

void NewInfoViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad() has built anything, and setScrollHeight() uses
    // scrollView and buttonBar without a check. Passing m_buttonShown back in keeps the bar shown
    // or hidden as it was.
    if (scrollView) {
        setScrollHeight(m_buttonShown);
    }
}

void NewInfoViewController::setScrollHeight(bool buttonBarShown) {
    m_buttonShown = buttonBarShown;
    const int w = width();
    const int bar = buttonBarShown ? kButtonBarHeight : 0;
    // With a height of 800 and the bar shown, the scroll area gets 800 - 81 = 719 and the bar
    // starts at 719. Without the bar it gets all 800. qMax keeps the height from going negative in
    // a window lower than the bar.
    scrollView->setGeometry(0, 0, w, qMax(0, height() - bar));
    buttonBar->setGeometry(0, height() - kButtonBarHeight, w, kButtonBarHeight);
    buttonBar->setVisible(buttonBarShown);
}

QWidget* NewInfoViewController::peopleRow(int index) const {
    if (index < 0 || index >= m_peoplenum) {
        return nullptr;
    }
    // value() returns a null entry for an index past the list, which matters while m_peoplenum
    // still holds the registered count and may exceed the rows built. A row deleted since also
    // reads as null, through its QPointer.
    return m_peopleRows.value(index);
}

void NewInfoViewController::layOutDescription(int w) {
    const QString content = core::jsonText(m_findInfo, "content");
    detailLabel->setText(content);
    ellipsisLabel->setText(content);
    // Both heights come from the labels' own line rule, so the collapsed text is a whole
    // number of drawn lines.
    const int textWidth = w - 30;
    const int fullHeight = content.isEmpty() ? 0 : ellipsisLabel->heightForWidth(textWidth);
    const int twoLines = content.isEmpty() ? 0 : detailLabel->heightForWidth(textWidth);
    detailLabel->setGeometry(15, 20, textWidth, twoLines);
    ellipsisLabel->setGeometry(15, 20, textWidth, fullHeight);
    // Two lines of text show whole; a longer description gets the expand control.
    detailLabel->setMaximumHeight(twoLines);
    // ellipsisLabel measures the whole text and detailLabel at most two lines of it, so the
    // heights differ only if something is cut. One line of text gives equal heights and no expand
    // control, and so does an empty description with 0 and 0.
    const bool longer = fullHeight > twoLines;
    headView_btn->setText(QStringLiteral("展开内容"));
    headView_btn->setVisible(longer);
    headView_down->setVisible(longer);
    headView_down->setPixmap(platform::imageNamed(QStringLiteral("right")).scaled(8, 4));
    headView->setVisible(longer);
    m_headTappable = longer;
    // The two tops tell whether the expand row exists, not whether the text is open. They differ
    // by 103 - 77 = 26, the height of that row, so buttonView moves up into its place when it is
    // hidden.
    m_buttonViewY = longer ? kExpandedTop : kCollapsedTop;
    // Laying out again always falls back to the collapsed text, even if the reader had opened it.
    m_isOpen = false;
    ellipsisLabel->hide();
    detailLabel->show();

    // QRect::bottom() is y + height - 1, hence the + 1 here and in the other sums. An empty
    // description gives a label at 20 with height 0, so detailView is 40 high, informationView
    // starts at 48 and buttonView is 48 + 158 = 206 high.
    detailView->setGeometry(0, 0, w, detailLabel->geometry().bottom() + 1 + 20);
    informationView->setGeometry(0, detailView->height() + 8, w, kInfoHeight);
    buttonView->setGeometry(0, m_buttonViewY, w, informationView->geometry().bottom() + 1);
}

// Call this after informationView has been moved or resized, since it reads that geometry. Its
// bottom is relative to buttonView, so m_buttonViewY is added to get the height within m_content,
// plus a margin of 20: a bottom of 206 under a top of 77 gives 303.
void NewInfoViewController::setContentHeight() {
    const int infoBottom = informationView->geometry().bottom() + 1;
    buttonView->resize(buttonView->width(), infoBottom);
    m_content->resize(m_content->width(), infoBottom + m_buttonViewY + 20);
}

void NewInfoViewController::removeRows() {
    // The rows' container and the review line carry the same tag.
    while (QWidget* rows =
               ui::ViewTag::find(informationView, kRowsTag, Qt::FindDirectChildrenOnly)) {
        // The delete has to be immediate. With deleteLater() the widget would remain a child, the
        // next search would find it again and the loop would never end. Entries of m_peopleRows
        // that lived in the container turn null by themselves.
        delete rows;
    }
}

// Adds a new rows container without deleting an earlier one, so removeRows() has to come first
// when the list is drawn again. Each row is a child of that container and goes with it.
void NewInfoViewController::createPeopleItema() {
    const int w = width() > 0 ? width() : platform::Device::screenSize().width();
    m_peopleRows.clear();
    const QJsonArray list = m_findInfo.value(QLatin1String("list")).toArray();
    auto* rows = new QWidget(informationView);
    rows->setObjectName(QStringLiteral("peopleRows"));
    rows->setProperty("tag", kRowsTag);
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject entry = list.at(i).toObject();
        auto* row = new PersonRow(rows);
        row->setObjectName(QStringLiteral("peopleRow"));
        row->setProperty("tag", kRowTag + i);
        m_peopleRows.append(row);
        // Rows are placed by index within the container: the third one, index 2, starts at 82 * 2
        // = 164.
        row->setGeometry(0, kRowHeight * i, w, kRowHeight);
        row->setAccessibleName(QStringLiteral("与%1聊天").arg(core::jsonText(entry, "nickname")));
        row->setPerson(entry, i == 0);
        row->setLineInset(i == list.size() - 1 ? 0 : 15);
        // The tap handler captures the tag and not the entry, so chatWithpeople() looks the person
        // up in the record that is current at the time of the tap.
        const int tag = kRowTag + i;
        connect(platform::TapRecognizer::attachControl(row), &platform::TapRecognizer::tapped, this,
                [this, tag] { chatWithpeople(tag); });
        row->show();
    }
    m_peoplenum = int(list.size());
    // last() must not be called on an empty list, so a record without participants leaves the tab
    // order alone.
    if (conformBtn && !m_peopleRows.isEmpty()) {
        QWidget::setTabOrder(m_peopleRows.last(), conformBtn);  // drawn below the rows
    }
    rows->setGeometry(0, kInfoHeight, w, kRowHeight * m_peoplenum);
    rows->show();
    // This attribute also shuts out a widget's children, so it has to be off here or no tap would
    // reach the rows.
    informationView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Three rows give 158 + 82 * 3 = 404. The new height must be set before setContentHeight()
    // reads it, otherwise the last rows would lie outside the scrollable content.
    informationView->resize(informationView->width(), kInfoHeight + kRowHeight * m_peoplenum);
    setContentHeight();
}

void NewInfoViewController::chatWithpeople(int tag) {
    if (!ui::LoginGate::require(this)) {
        return;
    }
    // The rows may have been rebuilt from a shorter list since: only a row of the current list
    // opens a chat.
    const QJsonArray list = m_findInfo.value(QLatin1String("list")).toArray();
    // Undoes the kRowTag offset: tag 55557 is index 2, and a tag below 55555 turns negative and is
    // refused. The index must fit both the current list and m_peoplenum, since the record can be
    // replaced before the rows are rebuilt.
    const int index = tag - kRowTag;
    if (index < 0 || index >= list.size() || index >= m_peoplenum) {
        return;
    }
    const QJsonObject entry = list.at(index).toObject();
    const QString userId = core::jsonText(entry, "userid");
    // Without a user id there is nobody to address, so the tap ends quietly.
    if (userId.isEmpty()) {
        return;
    }
    ui::ChatOpener::open(this, nullptr, userId, core::jsonText(entry, "nickname"),
                         core::jsonText(entry, "avatar"));
}

void NewInfoViewController::lookAll() {
    // The count is compared as text, so only exactly "1" stops here; a missing count or "0" still
    // opens the list.
    if (core::jsonText(m_findInfo, "pnum") == QLatin1String("1")) {
        return;  // the organiser alone
    }
    auto* people = new AcPeopleViewController;
    people->setInfoDictionary(m_findInfo);
    people->setTitle(QStringLiteral("活动参与人"));
    ui::ScreenPush::push(this, people);
}

// Switches between the two labels at once and then slides informationView to its new place. It
// doesn't look at m_headTappable, which only the tap handler checks.
void NewInfoViewController::buttomViewControl() {
    const bool expand = !m_isOpen;
    headView_btn->setText(expand ? QStringLiteral("收起内容") : QStringLiteral("展开内容"));
    QPixmap arrow = platform::imageNamed(QStringLiteral("right")).scaled(8, 4);
    if (expand) {
        arrow = arrow.transformed(QTransform().rotate(180));
    }
    headView_down->setPixmap(arrow);
    detailLabel->setVisible(!expand);
    ellipsisLabel->setVisible(expand);
    QLabel* shown = expand ? static_cast<QLabel*>(ellipsisLabel) : detailLabel;
    // Sized to the label now shown. With a full text 100 high, detailView becomes 20 + 100 + 20 =
    // 140 and informationView is to move to 148.
    detailView->resize(detailView->width(), shown->geometry().bottom() + 1 + 20);
    const QRect target(0, detailView->height() + 8, informationView->width(),
                       informationView->height());
    // The start is captured once, so each step is worked out from fixed ends and not from the
    // position the previous step left. From 88 to 148, a t of 0.5 gives 118.
    const QRect from = informationView->geometry();
    platform::Animation::run(
        kExpandMs, this,
        [this, from, target](qreal t) {
            informationView->move(0, from.y() + int((target.y() - from.y()) * t));
        },
        [this, expand] { m_isOpen = expand; });
    // The content's height follows at once, as the rows below need the room.
    const int infoBottom = target.bottom() + 1;
    // setContentHeight() wouldn't do here: it reads informationView's present geometry, which may
    // still be on its way, so the same sums are made from target.
    buttonView->resize(buttonView->width(), infoBottom);
    m_content->resize(m_content->width(), infoBottom + m_buttonViewY + 20);
}

// This method and the three after it hand over to m_share, which is null until viewDidLoad()
// creates it, so none may be called earlier.
void NewInfoViewController::shareClick() {
    m_share->showMask(true);
}

void NewInfoViewController::closePick() {
    m_share->closePick();
}

void NewInfoViewController::openWX() {
    m_share->openWX();
}

void NewInfoViewController::openPYQ() {
    m_share->openPYQ();
}

// Shows the record's "pnum" as it stands, not m_peoplenum, so the figure can differ from the
// number of rows listed. A count of 12 reads "已报名 12 人", with the number in a font and colour of
// its own.
void NewInfoViewController::drawCount() {
    const QFont system = ui::theme::systemFont(15);
    pnumStatus->setRuns(
        {platform::AttributedLabel::run(QStringLiteral("已报名"), system, ui::theme::kText),
         platform::AttributedLabel::run(
             QStringLiteral(" %1 ").arg(core::jsonText(m_findInfo, "pnum")), ui::theme::font(15),
             record::kNumberColour),
         platform::AttributedLabel::run(QStringLiteral("人"), system, ui::theme::kText)});
}

}  // namespace activities
