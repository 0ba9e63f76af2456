#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "platform/Color.h"

// The application's colours and fonts, in one place: every screen takes them from here.
class QWidget;

namespace ui::theme {

inline constexpr quint32 kAccent = platform::kTintColor;  // 0x7B1AD9: buttons, selected tabs
inline constexpr quint32 kDisabled = 0xCCCCCC;            // a button that cannot be pressed yet
inline constexpr quint32 kBorder = 0xCCCCCC;              // hairline borders (the logo placeholder)
inline constexpr quint32 kText = 0x1F2124;                // body text, the empty-state line
inline constexpr quint32 kSecondaryText = 0x999999;
inline constexpr quint32 kBackground = 0xF2F2F2;  // grey 0.95 behind forms and lists
inline constexpr quint32 kBadge = 0xEB6100;       // product badges
inline constexpr quint32 kFocusMark = platform::kFocusMarkColor;  // the keyboard focus's ring

inline constexpr quint32 kWhite = 0xFFFFFF;
inline constexpr quint32 kBlack = 0x000000;

// The accent's family: the purple gradients and bands.
inline constexpr quint32 kAccentDeep = 0x1C0132;     // the dark end of the purple gradients
inline constexpr quint32 kAccentMid = 0x4C1F85;      // the sign-up panel's light end
inline constexpr quint32 kAccentBand = 0x320A62;     // the declaration product band's dark end
inline constexpr quint32 kAccentControl = 0x5F0CB1;  // the product list's segmented control
inline constexpr quint32 kAccentLink = 0x7536C9;     // the home page's "more" links
inline constexpr quint32 kAccentPale = 0xD9C6F2;     // captions on the accent
inline constexpr quint32 kAccentViolet = 0x6600D4;   // insurance premiums
inline constexpr quint32 kIntroBlue = 0x9CA9FF;      // the guide's gradient end

// Greys, darkest first.
inline constexpr quint32 kTitleText = 0x1B1B1B;          // row titles and values
inline constexpr quint32 kDarkText = 0x212121;           // a form's choice text
inline constexpr quint32 kDarkGrey = 0x333333;           // headings, the selected tab title
inline constexpr quint32 kPanelText = 0x4B4B4B;          // the home panels' and the ranking's text
inline constexpr quint32 kRowTitle = 0x666666;           // a detail row's title
inline constexpr quint32 kCaption = 0x808080;            // summaries and column texts
inline constexpr quint32 kSubtitle = 0x828488;           // the my tab's subtitles
inline constexpr quint32 kIconGrey = 0x8A8A8A;           // the password pop-up's lines and close
inline constexpr quint32 kTipsGrey = 0x9B9B9B;           // a form's tips
inline constexpr quint32 kMutedGrey = 0xA4A4A4;          // a used or expired coupon
inline constexpr quint32 kCancelledGrey = 0xA6A6A6;      // a cancelled order's band
inline constexpr quint32 kPlaceholderGrey = 0xAAAAAA;    // off tabs, answered cards, separators
inline constexpr quint32 kFieldBorder = 0xAFAFAF;        // the password boxes
inline constexpr quint32 kBubbleBorder = 0xB4B3B3;       // system message bubbles
inline constexpr quint32 kRingGrey = 0xC7C7C7;           // the ring around avatars
inline constexpr quint32 kLightGrey = 0xD3D3D3;          // "lightgrey": a white button's border
inline constexpr quint32 kPressedGrey = 0xD9D9D9;        // a row pressed
inline constexpr quint32 kTopLine = 0xDDDDDD;            // the line under a detail's bar
inline constexpr quint32 kHairline = 0xE5E5E5;           // row dividers
inline constexpr quint32 kTextViewBorder = 0xE6E6E6;     // a multi-line field's border
inline constexpr quint32 kLineGrey = 0xEEEEEE;           // order rows' and menus' lines
inline constexpr quint32 kGroupedBackground = 0xEFEFF4;  // behind grouped tables
inline constexpr quint32 kPeopleGrey = 0xF0F0F0;         // 0.94: the participants' list
inline constexpr quint32 kPanelGrey = 0xF1F1F1;          // strips, dividers, the my tab's rings

// Reds: warnings, counts that call for action, pending states.
inline constexpr quint32 kWarningRed = 0xFE0000;  // counts, pending states, expenses
inline constexpr quint32 kAlertRed = 0xFF0000;    // the unread dot, reviews in progress
inline constexpr quint32 kStatusRed = 0xE40003;   // "审核中", the company band's start
inline constexpr quint32 kRefuseRed = 0xFF6044;   // refusing a number exchange
inline constexpr quint32 kCouponRed = 0xD2372C;   // cash coupons
inline constexpr quint32 kDeepRed = 0xCC0000;     // sport activities

// Greens and blues.
inline constexpr quint32 kStatusGreen = 0x00BC00;  // done states, incomes
inline constexpr quint32 kBadgeGreen = 0x33CC33;   // an insurance badge
inline constexpr quint32 kInsuredGreen = 0x009145;
inline constexpr quint32 kWeChatGreen = 0x1AAD19;  // the WeChat sign-in button
inline constexpr quint32 kLeafGreen = 0x339933;    // outings
inline constexpr quint32 kMintGreen = 0x66CC99;
inline constexpr quint32 kTeal = 0x66CCCC;
inline constexpr quint32 kLinkBlue = 0x0A60FF;  // links in chat texts
inline constexpr quint32 kPureBlue = 0x0000FF;  // a highlighted bank row
inline constexpr quint32 kSkyBlue = 0x4A90E2;   // the find page's third button
inline constexpr quint32 kFreeBlue = 0x7ECEF4;  // free activities' badge
inline constexpr quint32 kPeriwinkle = 0x6666FF;
inline constexpr quint32 kIndigo = 0x6633CC;
inline constexpr quint32 kPlum = 0x663399;  // KTV activities

// Oranges, golds and browns.
inline constexpr quint32 kNumberOrange = 0xFF6600;  // activity numbers, parties
inline constexpr quint32 kAmber = 0xFF9900;         // a failed review, the tools' gradient
inline constexpr quint32 kYellow = 0xFFCC00;
inline constexpr quint32 kTransferOrange = 0xF5A623;  // the find page's transfer button
inline constexpr quint32 kSplitBillOrange = 0xFBA401;
inline constexpr quint32 kOrganiserOrange = 0xF29859;  // the organiser's badge
inline constexpr quint32 kRankGold = 0xFFD202;         // first place, one's own ranking row
inline constexpr quint32 kRankSilver = 0xC1BFBF;
inline constexpr quint32 kRankBronze = 0xAD8560;
inline constexpr quint32 kCountGold = 0xEDB200;    // the ranking's counts
inline constexpr quint32 kMoneyGold = 0xD2A579;    // amounts and commissions
inline constexpr quint32 kAheadGold = 0xCC9966;    // steps already taken
inline constexpr quint32 kStepGold = 0xBF8855;     // an order's steps already taken
inline constexpr quint32 kButtonGold = 0xC79566;   // the sign-in forms' gold buttons
inline constexpr quint32 kViewsBrown = 0xA3782C;   // a product's views
inline constexpr quint32 kCouponBrown = 0x613B1B;  // discount coupons
inline constexpr quint32 kEarthBrown = 0x6A3906;   // other activities

// Greys the phone gives as fractions of white, kept as fractions (tests compare them).
inline QColor subtitleGrey() {  // red 0.51, green 0.52, blue 0.55: my tab, a customer's values
    return QColor::fromRgbF(0.51f, 0.52f, 0.55f);
}
inline QColor headerGrey() {  // 0.51: the chooser's section header
    return QColor::fromRgbF(0.51f, 0.51f, 0.51f);
}
inline QColor counterGrey() {  // 0.53: the home page's counters and ticker
    return QColor::fromRgbF(0.53, 0.53, 0.53);
}
inline QColor customLineGrey() {  // 0.72: a customer's row lines
    return QColor::fromRgbF(0.72f, 0.72f, 0.72f);
}
inline QColor sheetGrey() {  // 0.94: behind the transfer detail, the chooser, a customer
    return QColor::fromRgbF(0.94f, 0.94f, 0.94f);
}
inline QColor listGrey() {  // 0.96: behind the order lists
    return QColor::fromRgbF(0.96f, 0.96f, 0.96f);
}

// The phone's named colours (orange 1/0.5/0, yellow, brown 0.6/0.4/0.2): the insurance row.
inline constexpr quint32 kSystemOrange = 0xFF7F00;
inline constexpr quint32 kSystemYellow = 0xFFFF00;
inline constexpr quint32 kSystemBrown = 0x996633;

// Qt's own greys where the phone used the system's.
inline constexpr Qt::GlobalColor kSystemGrey = Qt::gray;            // 0xA0A0A4
inline constexpr Qt::GlobalColor kSystemLightGrey = Qt::lightGray;  // 0xC0C0C0
// The placeholder tab's plain colours (the second tab is a stand-in page).
inline constexpr Qt::GlobalColor kStandInBackground = Qt::cyan;
inline constexpr Qt::GlobalColor kStandInBox = Qt::green;

// A colour for a style sheet: "#rrggbb"; "rgba(r,g,b,a)" with alpha from 0 to 255 (int) or
// from 0 to 1 (double), written as given so the style sheet reads it as before.
QString css(quint32 rgb);
QString css(quint32 rgb, int alpha);
QString css(quint32 rgb, double alpha);

// 0xRRGGBB with an alpha from 0 to 1 (platform::colorFromHex, the one hex-colour helper).
QColor hex(quint32 rgb, double alpha = 1.0);

// Fonts. Sizes are points, which are this application's pixels; every family named here is
// installed (the phone's Helvetica is not: its names stand for platform::PlainLabel::fontFamily).
// The light text font, the phone's default for labels.
inline const QString kFontName = QStringLiteral("Helvetica-light");
QFont font(qreal size);
// The same family at its regular weight (the phone's "Helvetica").
QFont regularFont(qreal size);
// The system font (platform::PlainLabel::systemFontOfSize), regular and bold.
QFont systemFont(qreal size);
QFont boldSystemFont(qreal size);
// The application's default font at a size, for controls that keep the desktop's family
// (buttons and fields whose size alone the phone sets).
QFont plainFont(qreal size, bool bold = false);
// The application's default family at a size in the desktop's points (the transfer amounts).
QFont pointFont(int points);

// An installed family for text whose width decides whether it fits (the phone's Helvetica is
// not installed here, and a fallback chosen for it draws wider than it was measured).
inline const QString kInstalledFamily = QStringLiteral("Noto Sans CJK SC");
// kInstalledFamily at size points (the application's pixels).
QFont installedFont(qreal size);

// A plain view filled with colour (bands, lines), named for tests.
QWidget* filledView(QWidget* parent, const QString& objectName, const QColor& colour);

}  // namespace ui::theme
