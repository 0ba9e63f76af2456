/*
 * Lays out the level page with fixed positions, then fills it from one request whose reply stays
 * in m_data. The reply handler writes the growth value and what is missing, moves the carousel to
 * the user's card and calls showLevel. Later page changes of the carousel call showLevel too,
 * which reads the shown card's entry out of m_data and hands it to setTotalValue and setItem
 * without asking the server again. Levels in the reply count from 1, while cards and "list"
 * entries count from 0, so level 3 is card 2.
 */
#include "account/UserLevelViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>

#include "core/JsonText.h"
#include "kits/analytics/Analytics.h"
#include "platform/AttributedLabel.h"
#include "platform/Carousel.h"
#include "platform/Device.h"
#include "platform/GradientView.h"
#include "platform/ImageNamed.h"
#include "platform/PageControl.h"
#include "platform/PagingScrollView.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "ui/Form.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/web/WebModuleLoader.h"

namespace account {

namespace {

constexpr int kHeaderHeight = 206;
constexpr int kCarouselHeight = 210;
// Must equal the number of images in imageArray: the clamp of "starnum" and the text for the
// highest level both rest on it.
constexpr int kLevels = 5;
// Taken off the title's width: 100 - 8 = 92, so a title starting at 54 ends at 146 and the content
// begins at 154.
constexpr int kColumnGap = 8;
constexpr quint32 kGradientBottom = ui::theme::kAccentDeep;
constexpr quint32 kCarouselTint = ui::theme::kWarningRed;

QFont textFont() {
    return ui::theme::font(13);
}

// Differs from accent() in colour alone, so a value stands out from the words around it within one
// label.
platform::AttributedLabel::Run plain(const QString& text) {
    return platform::AttributedLabel::run(text, textFont(), ui::theme::kText);
}

platform::AttributedLabel::Run accent(const QString& text) {
    return platform::AttributedLabel::run(text, textFont(), ui::theme::kAccent);
}

// A strip one pixel high; the pixmap is stretched to the given width. The parent owns it, so it
// goes away with its row.
QWidget* line(QWidget* parent, const QString& image, int x, int y, int width) {
    auto* view = new QLabel(parent);
    view->setObjectName(image);
    view->setPixmap(platform::imageNamed(image));
    view->setScaledContents(true);
    view->setGeometry(x, y, width, 1);
    return view;
}

}  // namespace

UserLevelViewController::UserLevelViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("UserLevelViewController"));
}

// The request comes last because its handler writes into the labels and the carousel made above
// it.
void UserLevelViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();

    titleBG = new platform::GradientView(this);
    titleBG->setObjectName(QStringLiteral("titleBG"));
    titleBG->setColors({ui::theme::hex(ui::theme::kAccent), ui::theme::hex(kGradientBottom)});
    titleBG->setGeometry(0, 0, w, kHeaderHeight);

    // The order is the level order: the image at index 0 is the card of level 1, and the same
    // index picks the entry in "list".
    imageArray = {QStringLiteral("qx_puka"), QStringLiteral("qx_yinka"), QStringLiteral("qx_jinka"),
                  QStringLiteral("qx_baijin"), QStringLiteral("qx_heijin")};
    m_carousel = new platform::Carousel(this);
    m_carousel->setObjectName(QStringLiteral("carousel"));
    m_carousel->setGeometry(0, 0, w, kCarouselHeight);
    m_carousel->setAutoScrollInterval(0);
    // The cards stand on the header's gradient.
    m_carousel->scrollView()->setFillsBackground(false);
    m_carousel->pageControl()->setCurrentPageIndicatorTintColor(ui::theme::hex(kCarouselTint));
    QList<QWidget*> cards;
    for (const QString& image : imageArray) {
        auto* card = new QLabel;
        card->setObjectName(image);
        card->setAlignment(Qt::AlignCenter);
        card->setPixmap(platform::imageNamed(image));
        cards.append(card);
    }
    m_carousel->setPages(cards);
    connect(m_carousel, &platform::Carousel::currentIndexChanged, this,
            &UserLevelViewController::showLevel);

    now = new platform::AttributedLabel(this);
    now->setObjectName(QStringLiteral("now"));
    now->setGeometry(15, kCarouselHeight + 8, w - 30, 22);
    // Stands without a number until the reply comes; the handler then passes the same words again
    // together with the value.
    now->setRuns({plain(QStringLiteral("您当前的成长值: "))});
    need = new platform::AttributedLabel(this);
    need->setObjectName(QStringLiteral("need"));
    // Two lines fit above the requirement; a longer text (a long level name) ends in "…".
    need->setNumberOfLines(2);
    need->setGeometry(15, kCarouselHeight + 32, w - 30, 38);
    total = new platform::AttributedLabel(this);
    total->setObjectName(QStringLiteral("total"));
    // Ends at w - 95, which leaves five pixels before the button that starts at w - 90 on the same
    // line.
    total->setGeometry(15, kCarouselHeight + 70, w - 110, 22);
    total->setRuns({plain(QStringLiteral("升级顾问需要的成长值: "))});

    m_openButton = new QPushButton(QStringLiteral("等级说明"), this);
    m_openButton->setObjectName(QStringLiteral("openButton"));
    m_openButton->setFlat(true);
    m_openButton->setFont(ui::theme::font(13));
    m_openButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
            .arg(ui::theme::css(ui::theme::kAccent)));
    m_openButton->setGeometry(w - 90, kCarouselHeight + 66, 80, 30);
    connect(m_openButton, &QPushButton::clicked, this, &UserLevelViewController::open);

    scrollView = new QScrollArea(this);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows widget keeps the size it is given, so its height has to be set by hand: 0 here, and
    // the real height at the end of setItem.
    scrollView->setWidgetResizable(false);
    scrollView->viewport()->setAutoFillBackground(false);
    const int top = kCarouselHeight + 100;
    scrollView->setGeometry(0, top, w, platform::Device::screenSize().height() - 64 - top);
    m_rows = new QWidget;
    m_rows->setObjectName(QStringLiteral("benefits"));
    m_rows->resize(w, 0);
    scrollView->setWidget(m_rows);

    m_load.getData(QStringLiteral("/app/consultantgrade"), {}, [this](const QJsonValue& reply) {
        m_data = reply.toObject();
        now->setRuns({plain(QStringLiteral("您当前的成长值: ")),
                      accent(core::jsonText(m_data.value(QStringLiteral("value"))))});
        // A level outside the ladder shows the nearest card.
        const int level =
            std::clamp(core::jsonText(m_data.value(QStringLiteral("starnum"))).toInt(), 1, kLevels);
        if (level >= kLevels) {
            need->setRuns({plain(QStringLiteral("恭喜您已经成为我们的最高级别顾问。"))});
        } else {
            // The level counts from 1 and the list from 0, so levelEntry(level) is already the
            // next level: at level 2 it reads index 2, the third entry. The highest level has no
            // next entry and is handled by the branch above.
            need->setRuns({plain(QStringLiteral("还差: ")),
                           accent(core::jsonText(m_data.value(QStringLiteral("diffvalue")))),
                           plain(QStringLiteral(" 成长值升级为")),
                           plain(core::jsonText(levelEntry(level).value(QStringLiteral("name")))),
                           plain(QStringLiteral("(1元佣金=1成长值)"))});
        }
        // Keeps the scroll from calling showLevel through the signal. The direct call below then
        // fills the page exactly once, even if the carousel already stands on that card and has no
        // change to report.
        const QSignalBlocker quiet(m_carousel);
        m_carousel->scrollToIndex(level - 1, false);
        showLevel(level - 1);
    });
}

// Begin here and end in viewWillDisappear must name the same page, or the two log calls no longer
// form a pair.
void UserLevelViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QLatin1String(kAnalyticsPage));
}

void UserLevelViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QLatin1String(kAnalyticsPage));
}

// A missing "list", or one that is no array, turns into an empty array, so the range check fails
// for any index and callers get an object without fields instead of a failure.
QJsonObject UserLevelViewController::levelEntry(int index) const {
    const QJsonArray list = m_data.value(QStringLiteral("list")).toArray();
    return index >= 0 && index < list.size() ? list.at(index).toObject() : QJsonObject();
}

// Runs for the carousel's page change and at the end of the load. If the reply has no entry for
// the card, the benefits of the previous card are still removed, since setItem gets an empty
// array.
void UserLevelViewController::showLevel(int index) {
    if (m_data.isEmpty()) {
        return;  // nothing loaded: the layout's texts stay
    }
    const QJsonObject entry = levelEntry(index);
    setTotalValue(core::jsonText(entry.value(QStringLiteral("value"))));
    setItem(entry.value(QStringLiteral("contents")).toArray());
}

void UserLevelViewController::setTotalValue(const QString& value) {
    total->setRuns({plain(QStringLiteral("升级顾问需要的成长值: ")), accent(value)});
}

void UserLevelViewController::setItem(const QJsonArray& contents) {
    // Direct children only: deleting a row also deletes its icon, labels and lines. A recursive
    // search would list those as well, and qDeleteAll would delete them a second time.
    qDeleteAll(m_rows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    const int w = platform::Device::screenSize().width();
    const int count = int(contents.size());
    for (int j = 0; j < count; ++j) {
        const QJsonObject entry = contents.at(j).toObject();
        auto* row = new QWidget(m_rows);
        row->setObjectName(QStringLiteral("benefit%1").arg(j));
        row->setAutoFillBackground(true);
        QPalette palette = row->palette();
        palette.setColor(QPalette::Window, Qt::white);
        row->setPalette(palette);
        row->setGeometry(0, kRowHeight * j, w, kRowHeight + 1);
        auto* icon = new platform::RemoteImageView(row);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setGeometry(15, 13, 24, 24);
        icon->setImageURL(QUrl(core::jsonText(entry.value(QStringLiteral("icon")))));
        auto* title =
            new platform::PlainLabel(core::jsonText(entry.value(QStringLiteral("title"))), row);
        title->setObjectName(QStringLiteral("title"));
        title->setFont(ui::theme::font(12));
        // Both cut with "…", with room between them: a long title never runs into the content.
        title->setGeometry(54, 0, 100 - kColumnGap, kRowHeight);
        auto* content =
            new platform::PlainLabel(core::jsonText(entry.value(QStringLiteral("content"))), row);
        content->setObjectName(QStringLiteral("content"));
        content->setFont(ui::theme::font(12));
        content->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Starts at 154 and ends 30 short of the right edge: with w = 375 it is 191 wide and ends
        // at 345.
        content->setGeometry(154, 0, w - 184, kRowHeight);
        line(row, QStringLiteral("qx_app_line_up"), j == 0 ? 0 : 15, 0, w);
        line(row, QStringLiteral("qx_app_line_down"), j == count - 1 ? 0 : 15, kRowHeight, w);
        // Qt leaves a child hidden when it is added to a parent that is already visible, and rows
        // are built anew while the page is on screen.
        row->show();
    }
    // The scroll range follows from this size: four benefits give 200, none gives 0.
    m_rows->resize(w, kRowHeight * count);
}

void UserLevelViewController::open() {
    // The page is the web module's: it opens off the GUI thread behind the overlay.
    ui::WebModuleLoader::whenOpen(this, [this](ui::WebModule*) {
        // Asked for inside the callback, once the web module is there. Without a page the tap
        // leaves this screen as it is; otherwise the title is set before the push.
        platform::ViewController* page = ui::routes::about();
        if (!page) {
            return;
        }
        page->setTitle(QStringLiteral("顾问等级"));
        ui::ScreenPush::push(this, page);
    });
}

}  // namespace account
