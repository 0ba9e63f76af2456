/*
 * Shows the partner programme: an earnings header, a strip of two titles and a pager with a child
 * page for each title. While the session's isFirstOpenCompany is set, viewDidLoad puts a web
 * introduction first and the tap handled by colorself builds the programme; otherwise
 * creatCompanyUI builds it at once. creatCompanyUI ends by requesting a summary, which
 * summaryArrived hands to the header and to both pages. Strip and pager drive each other by a
 * shared index, so titles and pages must stay in the same order. The programme's view pointers are
 * null until creatCompanyUI has run, hence the null checks in methods that can be called earlier.
 */
#include "account/MyCompanyViewController.h"

#include <QGraphicsOpacityEffect>
#include <QIcon>
#include <QJsonObject>
#include <QPushButton>

#include "account/InvitationViewController.h"
#include "account/MemberViewController.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "platform/Animation.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/GradientView.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationItem.h"
#include "platform/PagingScrollView.h"
#include "platform/PlainLabel.h"
#include "platform/UserDefaults.h"
#include "ui/Form.h"
#include "ui/Routes.h"
#include "ui/SCNavTabBar.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/web/PlainWebView.h"

namespace account {

namespace {
const QString kOpenedKey = QStringLiteral("isOpenCompany");

}  // namespace

MyCompanyViewController::MyCompanyViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("MyCompanyViewController"));
    setHidesBottomBarWhenPushed(true);
}

MyCompanyViewController::~MyCompanyViewController() = default;

void MyCompanyViewController::viewDidLoad() {
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    core::Session& session = core::Session::shared();
    // The session flag decides within a run; the stored key is only written here, not read.
    if (!session.isFirstOpenCompany) {
        creatCompanyUI();
        return;
    }
    // Stored at once: after a restart the introduction does not come back.
    platform::UserDefaults::standard().setBool(true, kOpenedKey);
    const QSize screen = platform::Device::screenSize();
    m_introduction = ui::PlainWebView::create(this);
    // The session flag stays set on this path, so another visit in the same run tries the
    // introduction again.
    if (!m_introduction) {  // without the web module there is no introduction to show
        creatCompanyUI();
        return;
    }
    m_introduction->setObjectName(QStringLiteral("introduction"));
    m_introduction->setAccessibleName(QStringLiteral("合伙人计划介绍"));
    m_introduction->setGeometry(rect());
    m_introduction->loadUrl(
        QUrl(session.apiBaseURL.toString() + QStringLiteral("h5/sPartnerIndex.html")));
    // On a 375 x 667 screen the button's top lands at 667 - 137 - 64 = 466 and its width is 375 -
    // 60 = 315.
    startBtn = ui::form::button(this, QStringLiteral("startBtn"), QStringLiteral("开始赚钱"),
                                kStartColor, 25);
    // 137 above the screen's bottom, bars included; the view starts under the bars here.
    startBtn->setGeometry(30, screen.height() - 137 - 64, screen.width() - 60, 50);
    connect(startBtn, &QPushButton::clicked, this, &MyCompanyViewController::colorself);
}

// Only the introduction follows the view's size; the programme's views take their geometry once
// from the screen size. After the fade the QPointer is null and nothing is left to do here.
void MyCompanyViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    if (m_introduction) {
        m_introduction->setGeometry(rect());
    }
}

// Builds the programme underneath, then fades the introduction and its button out above it and
// deletes both.
void MyCompanyViewController::colorself() {
    core::Session::shared().isFirstOpenCompany = false;
    QPointer<ui::PlainWebView> intro = m_introduction;
    QPointer<QPushButton> button = startBtn;
    // This must come before the raise below: the views it creates are stacked on top of older
    // siblings and would cover the introduction during the fade.
    creatCompanyUI();
    QList<QGraphicsOpacityEffect*> effects;
    for (QWidget* view :
         {static_cast<QWidget*>(intro.data()), static_cast<QWidget*>(button.data())}) {
        if (view) {
            // The web view is raised first and the button second, so the button stays in front.
            view->raise();
            // The widget owns its effect once it is set and deletes it with itself, which is why
            // the animation holds the effects through QPointer.
            auto* effect = new QGraphicsOpacityEffect(view);
            view->setGraphicsEffect(effect);
            effects.append(effect);
        }
    }
    if (button) {
        // A second tap during the fade would run creatCompanyUI again and stack a second set of
        // views.
        button->setEnabled(false);
    }
    // Opacity is 1 - t, so at t = 0.25 both views stand at 0.75.
    platform::Animation::run(
        kFadeMs, this,
        [effects =
             QList<QPointer<QGraphicsOpacityEffect>>(effects.begin(), effects.end())](qreal t) {
            for (const auto& effect : effects) {
                if (effect) {
                    effect->setOpacity(1.0 - t);
                }
            }
        },
        [intro, button] {
            if (intro) {
                intro->deleteLater();
            }
            if (button) {
                button->deleteLater();
            }
        });
}

// Must run once per controller: it allocates every view and page anew and removes none. Either
// viewDidLoad or colorself calls it.
void MyCompanyViewController::creatCompanyUI() {
    const QSize screen = platform::Device::screenSize();
    const int w = screen.width();

    auto* message = new platform::BarButtonItem(
        QIcon(platform::imageNamed(QStringLiteral("qx_ui_home_icon_message"))),
        QStringLiteral("消息中心"));
    message->setObjectName(QStringLiteral("messageButton"));
    connect(message, &platform::BarButtonItem::triggered, this,
            &MyCompanyViewController::openmeesage);
    navigationItem()->setRightBarButtonItem(message);
    navigationItem()->setBackBarButtonTitle(QString());

    titleBG = new platform::GradientView(this);
    titleBG->setObjectName(QStringLiteral("titleBG"));
    titleBG->setColors(
        {ui::theme::hex(ui::theme::kAccent), ui::theme::hex(ui::theme::kAccentDeep)});
    titleBG->setGeometry(0, 0, w, kHeaderHeight);
    auto* caption = new platform::PlainLabel(QStringLiteral("合伙人累计收益（元）"), titleBG);
    caption->setObjectName(QStringLiteral("moneyCaption"));
    caption->setFont(ui::theme::font(13));
    caption->setTextColor(ui::theme::kAccentPale);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(0, 14, w, 20);
    auto* amount = new platform::PlainLabel(QStringLiteral("￥0"), titleBG);
    amount->setFont(ui::theme::font(30));
    amount->setTextColor(ui::theme::kWhite);
    amount->setAlignment(Qt::AlignCenter);
    amount->setGeometry(0, 38, w, 40);
    // The member is a plain QLabel, which has no setTextColor, so the label is styled through the
    // local pointer first.
    money = amount;
    money->setObjectName(QStringLiteral("money"));

    page1 = new MemberViewController;
    page1->setTitle(QStringLiteral("我的合伙人"));
    page2 = new InvitationViewController;
    page2->setTitle(QStringLiteral("邀请合伙人"));
    // Handed over before the pages load their views further down, so the navigation controller is
    // already there when they do.
    page1->setNav(navigationController());
    page2->setNav(navigationController());

    navTabBar =
        new ui::SCNavTabBar(QRect(0, kHeaderHeight, w, ui::SCNavTabBar::kHeight), false, this);
    navTabBar->setObjectName(QStringLiteral("navTabBar"));
    navTabBar->setIsShadow(false);
    navTabBar->setDelegate(this);
    navTabBar->setBackgroundColor(Qt::white);
    navTabBar->setLineColor(ui::theme::hex(ui::theme::kAccent));
    // Index 0 is the invitation page and index 1 the partner list, the same order in which the
    // pager gets its pages.
    navTabBar->setItemTitles({page2->title(), page1->title()});
    navTabBar->updateData();

    const int top = kHeaderHeight + ui::SCNavTabBar::kHeight;
    mainView = new platform::PagingScrollView(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setAccessibleName(QStringLiteral("合伙人页面"));
    // The 20 and 44 add up to the 64 taken off for the bars in viewDidLoad; qMax keeps the height
    // from going negative on a very short screen.
    mainView->setGeometry(0, top, w, qMax(0, screen.height() - top - 20 - 44));
    // The handler uses navTabBar without a check, so the strip has to exist before the pager can
    // report an offset.
    connect(mainView, &platform::PagingScrollView::contentOffsetChanged, this,
            &MyCompanyViewController::scrollViewDidScroll);
    connect(mainView, &platform::PagingScrollView::currentPageChanged, this, [this](int index) {
        if (index == 1 && page1) {
            page1->pageShown();
        }
    });
    // The invitation page first, as the titles; placing a page loads it, so the partner list
    // asks for its first page before the summary below.
    for (platform::ViewController* page : {static_cast<platform::ViewController*>(page2),
                                           static_cast<platform::ViewController*>(page1)}) {
        mainView->addPage(page);
        addChildViewController(page);
        page->loadViewIfNeeded();
    }
    // When colorself calls this method the screen is already visible, and Qt keeps children added
    // to a visible parent hidden until they are shown.
    titleBG->show();
    navTabBar->show();
    mainView->show();

    // If the request fails, the header keeps its ￥0 and neither page gets a status from here.
    core::Global::getData(
        QStringLiteral("/partner/my"),
        {{QStringLiteral("cursor"), QString()}, {QStringLiteral("size"), QStringLiteral("0")}},
        this, [this](const QJsonValue& data) { summaryArrived(data); },
        [](const QString& message) { ui::form::alert(message, nullptr); });
}

// Uses money and both pages unchecked, because the request is sent only after they are built. An
// answer that is not an object reads as an empty one.
void MyCompanyViewController::summaryArrived(const QJsonValue& data) {
    const QJsonObject summary = data.toObject();
    money->setText(QStringLiteral("￥%1").arg(core::Global::countNumAndChangeformat(
        core::jsonText(summary.value(QStringLiteral("money"))))));
    const QString status = core::jsonText(summary.value(QStringLiteral("isjoin")));
    const QString shareUrl = core::jsonText(summary.value(QStringLiteral("shareurl")));
    const QString shareContent = core::jsonText(summary.value(QStringLiteral("sharecontent")));
    const QString showUrl = core::jsonText(summary.value(QStringLiteral("showurl")));
    const QString shareImg = core::jsonText(summary.value(QStringLiteral("shareimg")));
    page1->setStatus(status, shareUrl, shareContent, showUrl, shareImg);
    page2->setStatus(status, shareUrl, shareContent, showUrl, shareImg);
}

// Returns both pages in strip order, whichever is scrolled into view. Checking page1 is enough,
// since creatCompanyUI makes the two together.
QList<platform::ViewController*> MyCompanyViewController::visibleChildViewControllers() const {
    if (!page1) {
        return {};
    }
    return {page2, page1};
}

void MyCompanyViewController::openmeesage() {
    platform::ViewController* messages = ui::routes::messages();
    if (!messages) {
        return;
    }
    messages->setTitle(QStringLiteral("消息中心"));
    ui::ScreenPush::push(this, messages);
}

// Only the invitation page is told; before the programme is built the call does nothing.
void MyCompanyViewController::changeStatus() {
    if (page2) {
        page2->changeStatus();
    }
}

void MyCompanyViewController::itemDidSelectedWithIndex(int index) {
    if (mainView && index >= 0 && index < mainView->pageCount()) {
        mainView->scrollToPage(index, false);
    }
}

void MyCompanyViewController::shouldPopNavgationItemMenu(bool pop, int height) {
    // The strip has no arrow here, so it never asks; kept for a strip that has one.
    const int from = navTabBar->height();
    const int to = pop ? height + ui::SCNavTabBar::kHeight : ui::SCNavTabBar::kHeight;
    platform::Animation::run(ui::SCNavTabBar::kMenuMs, navTabBar, [this, from, to](qreal t) {
        navTabBar->resize(navTabBar->width(), int(from + (to - from) * t));
    });
    navTabBar->refresh();
}

// The division drops the fraction: with pages 375 wide, offset 374 still selects title 0 and 375
// selects title 1. An offset below zero ends at title 0.
void MyCompanyViewController::scrollViewDidScroll(int offset) {
    const int pageWidth =
        mainView->width() > 0 ? mainView->width() : platform::Device::screenSize().width();
    // Whole pages scrolled past, kept within the strip's titles.
    const int index = pageWidth > 0 ? offset / pageWidth : 0;
    navTabBar->setCurrentItemIndex(qBound(0, index, int(navTabBar->itemTitles().size()) - 1));
}

}  // namespace account
