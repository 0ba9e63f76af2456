/*
 * Shows a full-screen help page that explains the closing rate and slides over the current window.
 * The constructor lays out the fixed content from the screen size; slideIn() then hands the sheet
 * to the key window as an overlay and moves it up from the bottom edge. The close button only
 * emits closeRequested, so leaving takes a separate call of slideOut(), which detaches the sheet
 * when its animation is done.
 */
#include "declarations/DeclarationHelpSheet.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "platform/Animation.h"
#include "platform/ChoiceOverlay.h"
#include "platform/Device.h"
#include "platform/FocusMark.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/Window.h"
#include "ui/Theme.h"

namespace declarations {

namespace {
constexpr quint32 kSheetColour = ui::theme::kBackground;
constexpr quint32 kHelpText = ui::theme::kTitleText;
}  // namespace

DeclarationHelpSheet::DeclarationHelpSheet(bool feeRate) {
    setObjectName(QStringLiteral("helpV"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ui::theme::hex(kSheetColour));
    setPalette(palette);
    const QSize screen = platform::Device::screenSize();
    const int w = screen.width();
    const int h = screen.height();
    resize(w, h);

    // The title and text are placed relative to this line. At a screen height of 667 it lies at
    // 259, the title starts at 211 and the text at 277.
    const int lineY = (h - 20) / 2 - 64;
    auto* line = new QLabel(this);
    line->setObjectName(QStringLiteral("helpLine"));
    line->setPixmap(platform::imageNamed(QStringLiteral("qx_app_line_up")));
    line->setScaledContents(true);
    line->setGeometry(30, lineY, w - 60, 1);

    m_title = new platform::PlainLabel(this);
    m_title->setObjectName(QStringLiteral("helpTitle"));
    m_title->setText(feeRate ? QStringLiteral("成单费率") : QStringLiteral("成单利率"));
    m_title->setFont(ui::theme::font(18));
    m_title->setTextColor(kHelpText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setGeometry(0, lineY - 48, w, 21);

    m_text = new platform::PlainLabel(this);
    m_text->setObjectName(QStringLiteral("helpText"));
    m_text->setText(feeRate ? QStringLiteral("您最终与客户成交的服务费率。")
                            : QStringLiteral("您最终与客户的成交利率。"));
    m_text->setFont(ui::theme::font(14));
    m_text->setTextColor(kHelpText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setGeometry(30, lineY + 18, w - 60, 21);

    m_close = new QPushButton(QStringLiteral("我知道啦"), this);
    m_close->setObjectName(QStringLiteral("helpClose"));
    m_close->setFocusPolicy(Qt::TabFocus);
    m_close->setFont(ui::theme::font(15));
    // Half of the button's height of 50, which makes the ends round; it has to match the
    // border-radius in the style sheet below.
    m_close->setProperty(platform::FocusMark::kCornerRadius, 25);
    m_close->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; "
                       "border: 1px solid %2; border-radius: 25px; }")
            .arg(ui::theme::css(ui::theme::kSecondaryText), ui::theme::css(ui::theme::kBorder)));
    m_close->setGeometry((w - 150) / 2, h - 143, 150, 50);
    connect(m_close, &QPushButton::clicked, this, &DeclarationHelpSheet::closeRequested);
}

void DeclarationHelpSheet::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The sheet passes focus on to its only button, so the keyboard can work it at once.
    platform::choiceoverlay::focusButton({m_close}, 0);
}

void DeclarationHelpSheet::keyPressEvent(QKeyEvent* event) {
    if (!platform::choiceoverlay::answerKey(event, {m_close}, 0, 0)) {
        QWidget::keyPressEvent(event);
    }
}

void DeclarationHelpSheet::slideIn() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        // Without a key window there is nothing to show the sheet on, so it deletes itself. The
        // sheet therefore has to be created with new, and the caller must not keep using the
        // pointer.
        deleteLater();
        return;
    }
    window->addOverlay(this, platform::OverlayKind::Sheet);
    // Placed below the visible area before show(), so that it does not appear at its final place
    // first; slideTo() also starts from this y.
    move(0, window->height());
    show();
    raise();
    slideTo(kTop, kInMs, {});
}

void DeclarationHelpSheet::slideOut() {
    // A second call while the sheet is leaving does nothing, so the animation and the removal run
    // once.
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    const int bottom = parentWidget() ? parentWidget()->height() : height();
    slideTo(bottom, kOutMs, [this] {
        // The window is looked up again because it may have changed during the animation. A sheet
        // that is no longer an overlay deletes itself instead.
        if (platform::Window* window = platform::Window::keyWindow();
            window && platform::Window::isOverlay(this)) {
            window->removeOverlay(this);
        } else {
            deleteLater();
        }
    });
}

void DeclarationHelpSheet::slideTo(int y, int ms, std::function<void()> done) {
    const int from = this->y();
    // Each step is computed from the fixed start and not from the last position, so rounding does
    // not add up: from 500 to 100, t 0.5 gives 300 and t 1 gives exactly 100.
    platform::Animation::run(
        ms, this, [this, from, y](qreal t) { move(0, from + qRound((y - from) * t)); },
        std::move(done));
}

}  // namespace declarations
