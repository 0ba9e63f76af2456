/*
 * Builds the header's views once and fills them from a product record. The constructor makes the
 * views with their fonts and colours, setProduct() sets the texts and the logo, and layOut()
 * places everything by hand, without a Qt layout. layOut() runs after construction, after each
 * record and on each resize, because the positions depend on both the width and the category text.
 */
#include "ui/ProductHeader.h"

#include <QFontMetrics>
#include <QPushButton>

#include "core/JsonText.h"
#include "platform/AccessibleRole.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "platform/TextLines.h"
#include "ui/LogoPlaceholder.h"
#include "ui/Theme.h"

namespace ui {

namespace {
constexpr quint32 kNameColour = 0x1B1B1B;  // RGB(27, 27, 27)
constexpr int kLogoSize = 60;
constexpr int kBadgeSize = 64;
constexpr int kFlagHeight = 23;
constexpr qreal kFlagFont = 11;
constexpr int kFlagTextWidth = 100;

QString field(const QJsonObject& o, const char* key) {
    return core::jsonText(o.value(QLatin1String(key)));
}
}  // namespace

ProductHeader::ProductHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("titlebg"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_logoBox = new QWidget(this);
    m_logoBox->setObjectName(QStringLiteral("productfobg"));
    m_logo = new platform::RemoteImageView(m_logoBox);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setAccessibleName(QStringLiteral("产品标志"));
    m_logo->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFit);
    m_logo->setGeometry(0, 0, kLogoSize, kLogoSize);
    m_placeholder = new LogoPlaceholder(m_logo, 30);

    m_name = new platform::PlainLabel(this);
    m_name->setObjectName(QStringLiteral("productName"));
    m_name->setFont(theme::font(17));
    m_name->setTextColor(kNameColour);

    m_flag = new QPushButton(this);
    m_flag->setObjectName(QStringLiteral("productFlag"));
    m_flag->setFocusPolicy(Qt::NoFocus);
    m_flag->setFont(theme::font(kFlagFont));
    // Clicks on the tag pass through to the header beneath it.
    m_flag->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::accessible::setRole(m_flag, QAccessible::StaticText);  // a tag, not a control
    // The radius is half the height in whole pixels, 23 / 2 = 11, which rounds the ends.
    m_flag->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 0;"
                                         " border-radius: %2px; padding: 0; }")
                              .arg(theme::hex(theme::kAccent).name())
                              .arg(kFlagHeight / 2));

    m_type = new platform::PlainLabel(this);
    m_type->setObjectName(QStringLiteral("type"));
    m_type->setFont(theme::font(13));
    m_type->setTextColor(theme::kSecondaryText);

    m_cpBg = new QWidget(this);
    m_cpBg->setObjectName(QStringLiteral("cpBg"));
    // The #cpBg selector keeps the border off the label inside, which would otherwise inherit the
    // rule. Radius 32 on a 64 square makes a circle.
    m_cpBg->setStyleSheet(QStringLiteral("#cpBg { border: 1px solid %1; border-radius: %2px; }")
                              .arg(theme::hex(theme::kAccent).name())
                              .arg(kBadgeSize / 2));
    m_cp = new platform::AttributedLabel(m_cpBg);
    m_cp->setObjectName(QStringLiteral("cp"));
    m_cp->setAlignment(Qt::AlignCenter);
    m_cp->setGeometry(0, 0, kBadgeSize, kBadgeSize);
    layOut();
}

// "1.2%" gives "1.2" in the big font and "%" in the small one. The last character is taken as the
// unit whatever it is, so a rate "5" without one comes out small, after an empty first run.
QList<platform::AttributedLabel::Run> ProductHeader::rateRuns(const QString& rate, qreal bigSize,
                                                              qreal smallSize, quint32 color) {
    if (rate.isEmpty()) {
        return {};
    }
    return {platform::AttributedLabel::run(rate.left(rate.size() - 1), theme::font(bigSize), color),
            platform::AttributedLabel::run(rate.right(1), theme::font(smallSize), color)};
}

void ProductHeader::setProduct(const QJsonObject& product) {
    const QString title = field(product, "title");
    m_name->setText(title);
    m_placeholder->showLogo(title, QUrl(field(product, "logo")));
    // The whole category is kept apart from the button, whose text may be shortened; the
    // accessible name also gets it whole.
    m_category = field(product, "catbigname");
    m_flag->setAccessibleName(m_category);
    // Must come before layOut(), which reads the flag's hidden state to place the type label.
    m_flag->setVisible(!m_category.isEmpty());
    m_type->setText(field(product, "cpname"));
    m_cp->setRuns(rateRuns(field(product, "product_cp"), 21, 9, theme::kAccent));
    m_cp->setAccessibleName(m_cp->text());
    layOut();
}

void ProductHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void ProductHeader::layOut() {
    const int w = width();
    m_logoBox->setGeometry(15, (kHeight - kLogoSize) / 2, kLogoSize, kLogoSize);
    const int textLeft = 15 + kLogoSize + 12;
    // At width 375 the text starts at 87 and is 375 - 87 - 64 - 25 = 199 wide. It ends at 286, 10
    // short of the round badge at 296. A narrow header gives 0, not a negative width.
    const int textWidth = qMax(0, w - textLeft - kBadgeSize - 25);
    m_name->setGeometry(textLeft, 16, textWidth, 26);
    // The badge is as wide as its text (at most 100, cut with "…" beyond) plus 24.
    m_flag->setText(platform::textlines::oneLine(m_category, m_flag->font(), kFlagTextWidth));
    // A text measuring 40 gives a flag 64 wide.
    const int flagW =
        QFontMetrics(m_flag->font())
            .boundingRect(QRect(0, 0, kFlagTextWidth, kFlagHeight), Qt::AlignLeft, m_flag->text())
            .width() +
        24;
    m_flag->setGeometry(textLeft, 50, flagW, kFlagHeight);
    // isHidden() tells only whether the flag itself was hidden. isVisible() would also be false
    // while the header is not yet on screen, and the type would then be laid over the flag. With a
    // flag of 64 the type starts at 87 + 64 + 8 = 159; without one it moves to 87.
    const int typeLeft = !m_flag->isHidden() ? textLeft + flagW + 8 : textLeft;
    m_type->setGeometry(typeLeft, 50, qMax(0, textLeft + textWidth - typeLeft), kFlagHeight);
    m_cpBg->setGeometry(w - 15 - kBadgeSize, (kHeight - kBadgeSize) / 2, kBadgeSize, kBadgeSize);
}

}  // namespace ui
