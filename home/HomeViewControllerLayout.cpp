// The home page's content, built from the stored page data.
#include <QJsonObject>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <functional>

#include "core/Global.h"
#include "core/JsonText.h"
#include "home/HomeTicker.h"
#include "home/HomeViewController.h"
#include "platform/AccessibleRole.h"
#include "platform/Carousel.h"
#include "platform/Device.h"
#include "platform/FocusMark.h"
#include "platform/GradientView.h"
#include "platform/ImageNamed.h"
#include "platform/PageControl.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "ui/Theme.h"
#include "ui/ViewTag.h"
#include "ui/Views.h"

namespace home {

namespace {

// Builds the home page's scroll content from the stored page data and puts it in place of the
// previous one. initUI() runs the show: it creates the banner carousel, then calls the panel
// builders from top to bottom, moving a running y past each panel, and finally hands the finished
// widget to the scroll area. Positions are fixed pixels computed from the screen size, with no
// layouts, so the heights used in initUI() and inside the builders have to agree. The location
// button and the scroll position are carried over from one build to the next. Taps lead to the
// entry methods of the controller.
constexpr quint32 kPanelText = ui::theme::kPanelText;
constexpr quint32 kDividerColour = ui::theme::kPanelGrey;
constexpr quint32 kMoneyColour = ui::theme::kMoneyGold;
const QColor kCounterGrey = ui::theme::counterGrey();

// Makes a borderless, transparent button that serves as the tappable area for the icons and labels
// placed on it. It has no text of its own, hence the separate accessible name.
QPushButton* plainButton(QWidget* parent, const QString& name, const QString& accessibleName,
                         const QRect& frame) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    button->setGeometry(frame);
    return button;
}

// Four equal columns of an icon over a label, with a divider at each column's left edge; a
// fifth item starts a second row below.
struct Column {
    QString name;
    // Zero means no tag: columns() then leaves the button's "tag" property unset.
    int tag;
    QString image;
    QString title;
};

// Lays the items out row by row, where h is the height of one row. With w = 375 a column is 375 /
// 4 = 93 wide; item 3 sits at x = 279 in the first row, item 4 at x = 0, top = h. The 3 pixels
// lost in the division stay free at the right edge.
void columns(QWidget* owner, QWidget* panelView, const QList<Column>& items, int w, int h,
             const std::function<void(int index)>& tapped) {
    const int columnWidth = w / 4;
    for (int i = 0; i < items.size(); ++i) {
        const Column& item = items.at(i);
        const int x = (i % 4) * columnWidth;
        const int top = (i / 4) * h;
        QPushButton* button =
            plainButton(panelView, item.name, item.title, QRect(x, top, columnWidth, h));
        if (item.tag) {
            button->setProperty("tag", item.tag);
        }
        // Icon and label are placed around the cell's middle: for a 93 pixel cell the icon takes
        // 16 to 51 and the label 56 to 76.
        ui::views::picture(button, QStringLiteral("icon"), item.image,
                           QRect((columnWidth - 35) / 2, h / 2 - 30, 35, 35));
        ui::views::label(button, QStringLiteral("columnTitle"), item.title, 12,
                         ui::theme::hex(ui::theme::kText), Qt::AlignCenter)
            ->setGeometry(0, h / 2 + 10, columnWidth, 20);
        ui::views::divider(panelView, QStringLiteral("divider"), QRect(x, top, 1, h),
                           ui::theme::hex(kDividerColour));
        // The callback and index are captured by value, because the parameter and the loop
        // variable are gone by the time of a click. The owner is the context, so the connection
        // ends with it.
        QObject::connect(button, &QPushButton::clicked, owner, [tapped, i] { tapped(i); });
    }
}

}  // namespace

// Takes any position, negative ones included, since qAbs() comes before the remainders. Position 7
// gives 7 % 10 % 5 = 2, the mint to teal pair; position 13 gives 3, teal to periwinkle.
QPair<quint32, quint32> HomeViewController::cardColors(int position) {
    static const QPair<quint32, quint32> kPalette[] = {
        {ui::theme::kAmber, ui::theme::kYellow},      {ui::theme::kYellow, ui::theme::kMintGreen},
        {ui::theme::kMintGreen, ui::theme::kTeal},    {ui::theme::kTeal, ui::theme::kPeriwinkle},
        {ui::theme::kPeriwinkle, ui::theme::kIndigo},
    };
    // Ten gradients, the second five repeating the first; past ten they start again.
    return kPalette[qAbs(position) % 10 % 5];
}

QWidget* HomeViewController::viewWithTag(int tag) const {
    // The search starts at the current content, so a lookup follows each rebuild and pointers from
    // an earlier call should not be kept across initUI().
    return ui::ViewTag::find(m_content, tag);
}

// Rebuilds the whole page from the members that hold the last page data; nothing is patched in
// place. Child pointers taken before the call are stale after it, which is why m_carousel and
// m_ticker are reset and assigned anew. scrollView has to exist already, as it is used without a
// check.
void HomeViewController::initUI() {
    const QSize screen = platform::Device::screenSize();
    const int w = screen.width();
    const int h = screen.height();
    if (m_ticker) {
        // The old ticker stays alive until its content is deleted further down, so it is paused
        // before the rebuild starts.
        m_ticker->pause();
    }
    // The old content goes as a whole; its replies and timers with it.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("scrollContent"));
    m_carousel = nullptr;
    m_ticker = nullptr;

    // Banners.
    const int bannerHeight = int(w * 0.47);
    // The banner is the full width and 0.47 of it high, cut to whole pixels: 375 gives 176.25, so
    // 176.
    m_carousel = new platform::Carousel(m_content);
    m_carousel->setObjectName(QStringLiteral("banner"));
    m_carousel->setGeometry(0, 0, w, bannerHeight);
    QList<QWidget*> pages;
    // Loaded once before the loop and shared by the pages.
    const QImage placeholder = platform::imageNamed(QStringLiteral("placeholder")).toImage();
    // Pages are appended in imageArray's order, and the position of a tapped page is what
    // cycleScrollView() uses to look up imageInfoArray. The two arrays must therefore keep the
    // same order.
    for (const QString& address : imageArray) {
        auto* page = new platform::RemoteImageView;
        page->setObjectName(QStringLiteral("bannerImage"));
        page->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFill);
        page->setImageURL(QUrl(address), placeholder);
        pages.append(page);
    }
    m_carousel->setPages(pages);
    m_carousel->pageControl()->setHidesForSinglePage(true);
    // One banner does not turn; several turn every 4 seconds.
    m_carousel->setAutoScrollInterval(pages.size() > 1 ? platform::Carousel::DefaultIntervalMs : 0);
    // The connection belongs to this carousel and disappears with it, so repeated builds do not
    // make one tap fire twice.
    connect(m_carousel, &platform::Carousel::tapped, this, &HomeViewController::cycleScrollView);
    // The button outlives the content. It has to move to the new carousel before setWidget()
    // below, which deletes the previous content together with whatever children it still has.
    if (locationbutton) {
        m_carousel->addOverlay(locationbutton);  // it sits on the banner
    }

    // From here y is the top of the next panel. On a 375 by 667 screen without the valuation
    // strip: counters at 176, tools at 307, money at 410, products at 540, more services at 716,
    // and a total height of 948.
    int y = bannerHeight;
    const bool assess = showsAssessment();
    m_builtAssess = assess;
    // A sixth of the screen height plus 10, and 50 more for the valuation strip: 667 gives 121, or
    // 171 with the strip.
    const int countersHeight = h / 6 + 10 + (assess ? 50 : 0);
    buildCounters(m_content, y, w, countersHeight);
    y += countersHeight + 10;
    buildTools(m_content, y, w);
    y += w / 4 + 10;
    buildMoney(m_content, y, w);
    y += 120;
    // Without recommended products both the panel and its 10 pixel gap are left out, so the
    // services panel moves up to 540 in the example above.
    if (!m_productHot.isEmpty()) {
        y += 10;
        buildProducts(m_content, y, w, h / 4);
        y += h / 4;
    }
    y += 10;
    // This panel works out its own height from its number of rows, so the height is read back from
    // the widget instead of being repeated here.
    y += buildMoreServices(m_content, y, w)->height() + 10;
    // The content has no layout to give it a size, so the height reached by y is set explicitly;
    // the scroll range follows from it.
    m_content->resize(w, y);
    // Every appearance builds the page anew; the person stays where they had scrolled to.
    const int kept =
        m_scrollToKeep >= 0 ? m_scrollToKeep : scrollView->verticalScrollBar()->value();
    // QScrollArea takes ownership of the new content, deletes the old one and moves its scroll
    // bars back to zero. The offset to keep must therefore be read before this call and set after
    // it.
    scrollView->setWidget(m_content);
    m_content->show();
    // The scroll bar limits the value to its new range, so a page that became shorter ends up at
    // its bottom.
    scrollView->verticalScrollBar()->setValue(kept);
    if (locationbutton) {
        locationbutton->raise();
    }
}

QWidget* HomeViewController::buildCounters(QWidget* content, int y, int w, int h) {
    QWidget* view = ui::views::panel(content, QStringLiteral("countersPanel"), QRect(0, y, w, h));
    view->show();
    const bool assess = showsAssessment();
    // The height passed in already includes the strip's 50 pixels, so they come off again here:
    // 171 leaves 121 for the two halves. This relies on showsAssessment() giving the same answer
    // as in initUI().
    const int halfHeight = assess ? h - 50 : h;
    const int half = w / 2;
    struct Half {
        QString name, image, word, line;
        int tag;
    };
    // The stored counts are put in as text: "18" reads "已有18款产品", and an empty count leaves just
    // the words around it. The order matters, since the loop below picks the click handler by
    // index.
    const Half halves[] = {
        {QStringLiteral("productButton"), QStringLiteral("qx_2icon_90x90_dk"),
         QStringLiteral("贷款"), QStringLiteral("已有%1款产品").arg(_productCount),
         kProductCountTag},
        {QStringLiteral("jiedanButton"), QStringLiteral("qx_2icon_90x90_jd"),
         QStringLiteral("接单"), QStringLiteral("%1单转单等你").arg(_jcount), kJcountTag},
    };
    for (int i = 0; i < 2; ++i) {
        const Half& item = halves[i];
        QPushButton* button =
            plainButton(view, item.name, item.word, QRect(i * half, 0, half, halfHeight));
        platform::accessible::describeByShown(button);  // its figure, "已有18款产品"
        // The icon is centred vertically, at (121 - 45) / 2 = 38 in a 121 pixel half; the word and
        // the count line to its right sit just above and below the middle.
        ui::views::picture(button, QStringLiteral("icon"), item.image,
                           QRect(18, (halfHeight - 45) / 2, 45, 45));
        ui::views::label(button, QStringLiteral("counterWord"), item.word, 16,
                         ui::theme::hex(kPanelText), Qt::AlignLeft | Qt::AlignVCenter)
            ->setGeometry(72, halfHeight / 2 - 24, half - 76, 22);
        platform::PlainLabel* line =
            ui::views::label(button, QStringLiteral("counterLine"), item.line, 12, kCounterGrey,
                             Qt::AlignLeft | Qt::AlignVCenter);
        line->setGeometry(72, halfHeight / 2 + 2, half - 76, 20);
        // The tag goes on the count line and not on the button, so viewWithTag(3001) and
        // viewWithTag(3005) lead to the label that carries the figure.
        line->setProperty("tag", item.tag);
        connect(button, &QPushButton::clicked, this,
                i == 0 ? &HomeViewController::allProduct : &HomeViewController::jiedanFind);
    }
    ui::views::divider(view, QStringLiteral("divider"), QRect(half, 10, 1, halfHeight - 20),
                       ui::theme::hex(kDividerColour));
    if (assess) {
        auto* strip = new QWidget(view);
        strip->setObjectName(QStringLiteral("evaluationStrip"));
        strip->setAutoFillBackground(true);
        QPalette palette = strip->palette();
        palette.setColor(QPalette::Window, ui::theme::hex(ui::theme::kGroupedBackground));
        strip->setPalette(palette);
        // The strip fills the 50 pixels that were kept out of halfHeight; its button takes 40 of
        // them, with 5 above and below.
        strip->setGeometry(0, halfHeight, w, 50);
        auto* button = new QPushButton(QStringLiteral("房产评估"), strip);
        button->setObjectName(QStringLiteral("evaluationButton"));
        button->setAccessibleName(QStringLiteral("房产评估"));
        button->setFont(ui::theme::font(16));
        // Must match the border-radius in the style sheet so that the focus mark follows the
        // button's outline. 20 is half the button's height of 40, which makes its ends round.
        button->setProperty(platform::FocusMark::kCornerRadius, 20);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: white; background: %1; border: none; "
                           "border-radius: 20px; }")
                .arg(ui::theme::css(ui::theme::kAccent)));
        button->setGeometry(40, 5, w - 80, 40);
        connect(button, &QPushButton::clicked, this, &HomeViewController::evaluationButtonAction);
    }
    return view;
}

QWidget* HomeViewController::buildTools(QWidget* content, int y, int w) {
    // Same value as the w / 4 that initUI() adds to y for this panel; change both together.
    const int h = w / 4;
    QWidget* view = ui::views::panel(content, QStringLiteral("toolsPanel"), QRect(0, y, w, h));
    view->show();
    // The list order has to match the tags: a tap reports only the index, and kToolTag + index
    // selects the case in open(). Index 2 becomes 1002, the activity hall.
    columns(this, view,
            {{QStringLiteral("tool1000"), kToolTag, QStringLiteral("qx_2icon_70x70_box"),
              QStringLiteral("贷款工具箱")},
             {QStringLiteral("tool1001"), kToolTag + 1, QStringLiteral("qx_2icon_70x70_cup"),
              QStringLiteral("培训大厅")},
             {QStringLiteral("tool1002"), kToolTag + 2, QStringLiteral("qx_2icon_70x70_frag"),
              QStringLiteral("活动大厅")},
             {QStringLiteral("tool1003"), kToolTag + 3, QStringLiteral("qx_2icon_70x70_servise"),
              QStringLiteral("在线客服")}},
            w, h, [this](int index) { open(kToolTag + index); });
    return view;
}

QWidget* HomeViewController::buildMoney(QWidget* content, int y, int w) {
    // The height of 120 is repeated in initUI(), which moves y by the same amount.
    QWidget* view = ui::views::panel(content, QStringLiteral("moneyPanel"), QRect(0, y, w, 120));
    view->show();
    ui::views::label(
        view, QStringLiteral("moneyTitle"),
        QStringLiteral("%1%2").arg(QStringLiteral("累计放款金额"), QStringLiteral("(元)")), 14,
        ui::theme::hex(kPanelText), Qt::AlignCenter)
        ->setGeometry(0, 12, w, 22);
    platform::PlainLabel* money = ui::views::label(
        view, QStringLiteral("moneyLabel"), core::Global::countNumAndChangeformat(totalMoney), 30,
        ui::theme::hex(kMoneyColour), Qt::AlignCenter);
    money->setGeometry(0, 36, w, 42);
    // Lets viewWithTag(3000) find the amount label.
    money->setProperty("tag", kMoneyTag);
    auto* ticker = new HomeTicker(view);
    ticker->setGeometry(30, 82, w - 60, 30);
    // The view owns the ticker; the member is a QPointer, so it turns null when the content is
    // deleted.
    m_ticker = ticker;
    ticker->setLines(scrollText);
    // The running state lives on the page and outlasts the single ticker, so a ticker built while
    // the state is off is stopped right after it gets its lines.
    if (!m_tickerRunning) {
        ticker->stop();
    }
    return view;
}

// Called only with a non-empty product list. The top 40 pixels hold the title and the "全部" button,
// and the rest is a horizontal strip of cards.
QWidget* HomeViewController::buildProducts(QWidget* content, int y, int w, int h) {
    QWidget* view = ui::views::panel(content, QStringLiteral("productsPanel"), QRect(0, y, w, h));
    view->show();
    ui::views::label(view, QStringLiteral("productsTitle"), QStringLiteral("贷款产品推荐"), 15,
                     ui::theme::hex(kPanelText), Qt::AlignLeft | Qt::AlignVCenter)
        ->setGeometry(15, 8, 200, 28);
    auto* all = new QPushButton(QStringLiteral("全部"), view);
    all->setObjectName(QStringLiteral("allProductButton"));
    all->setAccessibleName(QStringLiteral("全部"));
    all->setFont(ui::theme::font(15));
    all->setIcon(QIcon(platform::imageNamed(QStringLiteral("right-1"))));
    // Mirrors the button's contents so that the arrow icon stands to the right of the text.
    all->setLayoutDirection(Qt::RightToLeft);
    all->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
            .arg(ui::theme::css(ui::theme::kAccentLink)));
    all->setGeometry(w - 80, 8, 70, 28);
    connect(all, &QPushButton::clicked, this, &HomeViewController::allProduct);

    const QSize screen = platform::Device::screenSize();
    // Card sizes follow the screen height, with another formula for screens narrower than 375. At
    // 375 by 667 the base is 103.4, giving cards of 155 by 98; at 320 by 568 it is 92, giving 138
    // by 87.
    const double base =
        screen.width() < 375 ? screen.height() / 4.0 - 50 : screen.height() / 5.0 - 30;
    const int cardWidth = int(base * 1.5);
    const int cardHeight = int(base - 5);
    auto* cards = new QScrollArea(view);
    cards->setObjectName(QStringLiteral("productScroll"));
    cards->setFrameShape(QFrame::NoFrame);
    cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cards->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cards->setGeometry(0, 40, w, h - 40);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("productRow"));
    // Centres the cards in the strip: with h = 166 and cards 98 high, (126 - 98) / 2 = 14. The
    // floor of zero keeps a card from starting above the strip.
    const int top = qMax(0, (h - 40 - cardHeight) / 2);
    for (int i = 0; i < m_productHot.size(); ++i) {
        const QJsonObject product = m_productHot.at(i).toObject();
        QPushButton* card =
            plainButton(row, QStringLiteral("productCard"), core::jsonText(product.value("title")),
                        QRect(10 + i * (cardWidth + 10), top, cardWidth, cardHeight));
        platform::accessible::describeByShown(card);  // its company and rate, its applications
        // The tag carries the card's position, which aa() recovers by subtracting kCardTag.
        card->setProperty("tag", kCardTag + i);
        const auto colours = cardColors(i);
        // Created before the labels so that it lies beneath them; later siblings are stacked on
        // top in Qt.
        auto* fill = new platform::GradientView(card);
        fill->setObjectName(QStringLiteral("cardGradient"));
        fill->setColors({ui::theme::hex(colours.first), ui::theme::hex(colours.second)});
        // The points are fractions of the view, so the colours run from the left edge to the right
        // at mid-height.
        fill->setStartPoint(QPointF(0, 0.5));
        fill->setEndPoint(QPointF(1, 0.5));
        fill->setGeometry(card->rect());
        // The gradient covers the whole card and would otherwise take the presses meant for the
        // button under it.
        fill->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(card->rect()), 5, 5);
        // The mask cuts the gradient view to the card's shape with corners of radius 5.
        fill->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
        // The three texts share the height in thirds: at 98 a third is 32, so the company box
        // starts at 12, the title at 32 and the applications at 60.
        const int third = cardHeight / 3;
        ui::views::label(card, QStringLiteral("cardCompany"),
                         QStringLiteral("%1%2").arg(core::jsonText(product.value("cpname")),
                                                    core::jsonText(product.value("product_cp"))),
                         10, Qt::white, Qt::AlignCenter)
            ->setGeometry(4, third / 2 - 4, cardWidth - 8, third - 4);
        ui::views::label(card, QStringLiteral("cardTitle"), core::jsonText(product.value("title")),
                         14, Qt::white, Qt::AlignCenter)
            ->setGeometry(4, third, cardWidth - 8, third);
        ui::views::label(
            card, QStringLiteral("cardApplies"),
            QStringLiteral("%1人报单").arg(core::jsonText(product.value("applytotal"))), 11,
            Qt::white, Qt::AlignCenter)
            ->setGeometry(4, third * 2 - 4, cardWidth - 8, third - 4);
        const int tag = kCardTag + i;
        // The tag is captured, not the product, so a tap is resolved against the m_productHot of
        // that moment and aa() checks the range again.
        connect(card, &QPushButton::clicked, this, [this, tag] { aa(tag); });
    }
    // One leading gap of 10 plus a card and a gap for each product: three cards of 155 make 10 + 3
    // * 165 = 505. The row has no layout, so this size is what the strip can scroll over.
    row->resize(10 + int(m_productHot.size()) * (cardWidth + 10), h - 40);
    cards->setWidget(row);
    // The strip is part of the white panel: the scroll area fills its row and viewport with
    // the window grey otherwise.
    for (QWidget* back : {static_cast<QWidget*>(row), cards->viewport()}) {
        QPalette white = back->palette();
        white.setColor(QPalette::Window, Qt::white);
        white.setColor(QPalette::Base, Qt::white);
        back->setPalette(white);
        back->setAutoFillBackground(true);
    }
    return view;
}

QWidget* HomeViewController::buildMoreServices(QWidget* content, int y, int w) {
    const int h = w / 4;
    // The position in this list is the index that the switch below works with, so a new or moved
    // entry needs its case changed too. The tags are 0 because these buttons are not looked up by
    // tag.
    const QList<Column> items{
        {QStringLiteral("rankingButton"), 0, QStringLiteral("qx_2icon_70x70_rank"),
         QStringLiteral("报单排行")},
        {QStringLiteral("baoxianButton"), 0, QStringLiteral("qx_2icon_70x70_baoxian"),
         QStringLiteral("保险产品")},
        {QStringLiteral("quickApplyButton"), 0, QStringLiteral("qx_2icon_70x70_money"),
         QStringLiteral("极速报单")},
        {QStringLiteral("customersButton"), 0, QStringLiteral("qx_2icon_70x70_partner"),
         QStringLiteral("我的客户")},
        {QStringLiteral("allOrdersButton"), 0, QStringLiteral("qx_2icon_70x70_paper"),
         QStringLiteral("全部订单")},
    };
    // Rounds up to whole rows of four: 5 items give 8 / 4 = 2, and a ninth would start a third.
    const int rows = int(items.size() + 3) / 4;
    // The title takes 36 pixels above the grid. With w = 375 that is 2 * 93 + 36 = 222, the height
    // initUI() reads back.
    QWidget* view = ui::views::panel(content, QStringLiteral("moreServicesPanel"),
                                     QRect(0, y, w, rows * h + 36));
    view->show();
    ui::views::label(view, QStringLiteral("moreServicesTitle"), QStringLiteral("更多服务"), 15,
                     ui::theme::hex(kPanelText), Qt::AlignLeft | Qt::AlignVCenter)
        ->setGeometry(15, 6, 200, 26);
    auto* grid = new QWidget(view);
    grid->setObjectName(QStringLiteral("moreServicesGrid"));
    grid->setGeometry(0, 36, w, rows * h);
    // Clicks arrive as list positions. The default case stands for the fifth entry, so a sixth one
    // without its own case would open the orders as well.
    columns(this, grid, items, w, h, [this](int index) {
        switch (index) {
            case 0:
                openRanking();
                break;
            case 1:
                jumpToBaoxianView();
                break;
            case 2:
                openQuickApply();
                break;
            case 3:
                openCustomers();
                break;
            default:
                openAllOrders();
                break;
        }
    });
    return view;
}

}  // namespace home
