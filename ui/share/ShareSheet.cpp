/*
 * Builds the two overlay views of a share panel on demand, fades and moves them together, and
 * hands text, link and picture to the share kit. setShare fills the data first and may start a
 * picture load; the picture is asked for again only at the moment of sharing, so a late load still
 * counts. Opening and closing both pass through showMask, which builds what is missing and then
 * lets animateTo run from the current look to the target. The views are held in QPointers and the
 * running animation is identified by generation_, so a callback that comes late finds out that it
 * no longer applies.
 */
#include "ui/share/ShareSheet.h"

#include <QGraphicsOpacityEffect>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include "core/JsonText.h"
#include "kits/share/ShareKit.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "platform/Window.h"
#include "ui/SheetMask.h"

namespace ui {

namespace {

// Opacity lives in a graphics effect that is made on the first call and reused afterwards;
// setGraphicsEffect hands it to the view and would delete an effect of another kind. A null view
// is accepted because the animation may outlast the mask or the panel.
void setAlpha(QWidget* view, qreal alpha) {
    if (!view) {
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

// A view without the effect is drawn fully opaque, hence 1.0, which is also the answer for null.
qreal alphaOf(QWidget* view) {
    auto* effect = view ? qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}

QLabel* iconView(const QPixmap& image, const QRect& frame, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setGeometry(frame);
    icon->setPixmap(image);
    icon->setScaledContents(true);
    // Clicks fall through the picture to whatever lies beneath it, so the icon can't swallow a
    // press.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icon;
}

QLabel* caption(const QString& text, const QRect& frame, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(platform::PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 12));
    return label;
}

// A bare button over an icon: no title or image of its own.
QPushButton* touchArea(const QString& name, const QString& accessibleName, const QRect& frame,
                       QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // The button has no text, so the accessible name is all a screen reader has to announce.
    button->setAccessibleName(accessibleName);
    button->setGeometry(frame);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

}  // namespace

ShareSheet::ShareSheet(QWidget* host) : QObject(host), host_(host) {}

void ShareSheet::setShare(const QString& url, const QString& content, const QString& icon) {
    shareUrl = url;
    shareContent = content;
    // Runs once per host: later calls reuse the view and leave chatImage and momentsImage alone,
    // so a function the screen assigns after the first setShare stays in force.
    if (!image_ && host_) {
        image_ = new platform::RemoteImageView(host_);
        image_->setObjectName(QStringLiteral("shareImg"));
        image_->hide();
        QPointer<platform::RemoteImageView> view(image_);
        // Evaluated when a share starts, not here. The QPointer covers a view destroyed with the
        // host, and a picture still loading or replaced by the placeholder counts as none.
        chatImage = [view] {
            return view && !view->isLoading() && !view->isShowingPlaceholder() ? view->image()
                                                                               : QImage();
        };
        momentsImage = chatImage;
    }
    const QUrl address(icon);
    const QString scheme = address.scheme().toLower();
    // Validity alone is not enough: a relative path such as "img/a.png" is a valid QUrl with an
    // empty scheme, and it must not start a load.
    if (image_ && address.isValid() &&
        (scheme == QLatin1String("https") || scheme == QLatin1String("http"))) {
        image_->setImageURL(address);
    }
}

void ShareSheet::setShare(const QJsonObject& share) {
    setShare(core::jsonText(share, "url"), core::jsonText(share, "content"),
             core::jsonText(share, "icon"));
}

ShareSheet::~ShareSheet() {
    // The views belong to the window while they are on it; they go with the host.
    if (platform::Window* window = platform::Window::keyWindow()) {
        window->removeOverlay(panel_);
        window->removeOverlay(mask_);
    }
}

void ShareSheet::build() {
    const QSize screen = platform::Device::screenSize();
    const int w = screen.width();
    const int h = screen.height();
    // Mask and panel are tested separately, so if just one was deleted, that one is rebuilt and
    // the other keeps its position and opacity.
    if (!mask_) {
        // The mask is not a child of this object and may still exist after it, so its callback
        // holds a QPointer instead of a bare this.
        auto* mask = new SheetMask(QStringLiteral("关闭分享"), [self = QPointer<ShareSheet>(this)] {
            if (self) {
                self->closePick();
            }
        });
        mask->setGeometry(0, 0, w, h);
        setAlpha(mask, 0);
        mask_ = mask;
    }
    if (!panel_) {
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("sharePanel"));
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, Qt::white);
        panel->setPalette(palette);
        // Starts directly below the screen and, two lines on, fully transparent. animateTo reads
        // both values as its starting point, so the first opening slides in from the edge.
        panel->setGeometry(0, h, w, kPanelHeight);
        setAlpha(panel, 0);

        // The two 50-wide icons mirror each other about the centre: on a 375-wide screen w / 2 is
        // 187, giving x = 92 and x = 232. The captions below repeat these x values and must move
        // with them.
        const QRect wxFrame(w / 2 - 95, 35, 50, 50);
        const QRect pyqFrame(w / 2 + 45, 35, 50, 50);
        iconView(platform::imageNamed(QStringLiteral("qx_ui_wx")), wxFrame, panel);
        iconView(platform::imageNamed(QStringLiteral("qx_ui_pyq")), pyqFrame, panel);
        caption(QStringLiteral("微信"), QRect(w / 2 - 95, 95, 50, 21), panel);
        caption(QStringLiteral("朋友圈"), QRect(w / 2 + 45, 95, 50, 21), panel);
        // The buttons are created after the icons and captions, so as later siblings they stack
        // above them and receive the press.
        QPushButton* wx =
            touchArea(QStringLiteral("wxButton"), QStringLiteral("微信"), wxFrame, panel);
        QPushButton* pyq =
            touchArea(QStringLiteral("pyqButton"), QStringLiteral("朋友圈"), pyqFrame, panel);
        auto* line = new QLabel(panel);
        line->setGeometry(0, 149, w, 1);
        line->setPixmap(QPixmap(QStringLiteral(":/images/qx_app_line_down.png")));
        line->setScaledContents(true);
        auto* cancel = new QPushButton(QStringLiteral("取消"), panel);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        // The line at 149 and this row from 150 to 200 fill the panel exactly to kPanelHeight; a
        // change to one needs the others adjusted.
        cancel->setGeometry(0, 150, w, 50);
        cancel->setFlat(true);
        cancel->setFont(platform::PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 14));
        cancel->setStyleSheet(
            QStringLiteral("QPushButton { border: none; background: transparent; color: black; }"));

        connect(wx, &QPushButton::clicked, this, &ShareSheet::openWX);
        connect(pyq, &QPushButton::clicked, this, &ShareSheet::openPYQ);
        connect(cancel, &QPushButton::clicked, this, &ShareSheet::closePick);
        panel_ = panel;
    }
}

void ShareSheet::showMask(bool show) {
    platform::Window* window = platform::Window::keyWindow();
    if (show) {
        // Must come before addOverlay, since both pointers are null until the first opening and
        // again after the views are deleted.
        build();
        window->addOverlay(mask_, platform::OverlayKind::Mask);
        window->addOverlay(panel_, platform::OverlayKind::Sheet);
    } else if (!mask_ && !panel_) {
        // With neither view left there is nothing to fade, so just the flag is reset.
        open_ = false;
        return;
    }
    animateTo(show);
}

void ShareSheet::animateTo(bool open) {
    open_ = open;
    // Each call takes a new number, and the callbacks below compare their copy with the current
    // one. An opening that interrupts a closing thereby also stops that closing from removing the
    // views.
    const int generation = ++generation_;
    const QSize screen = platform::Device::screenSize();
    // Starting from the present opacity and position avoids a jump when the direction changes
    // halfway.
    const qreal fromAlpha = alphaOf(panel_ ? panel_.data() : mask_.data());
    const int fromTop = panel_ ? panel_->y() : screen.height();
    // Open: the panel rests on the bottom edge; closed: it has sunk by half its height.
    const int toTop = open ? screen.height() - kPanelHeight : screen.height() - kPanelHeight / 2;
    const qreal toAlpha = open ? 1.0 : 0.0;
    QPointer<ShareSheet> self(this);
    platform::Animation::run(
        kAnimationMs, this,
        [self, generation, fromAlpha, toAlpha, fromTop, toTop](qreal progress) {
            if (!self || generation != self->generation_) {
                return;
            }
            const qreal alpha = fromAlpha + (toAlpha - fromAlpha) * progress;
            setAlpha(self->mask_, alpha);
            setAlpha(self->panel_, alpha);
            if (self->panel_) {
                // On a 667-high screen the first opening goes from 667 to 467 and stands at 567
                // when progress is 0.5; closing then sinks from 467 to 567 while fading out.
                self->panel_->move(0, fromTop + qRound((toTop - fromTop) * progress));
            }
        },
        [self, generation, open] {
            if (!self || generation != self->generation_ || open) {
                return;  // cut short by a newer animation, or an opening
            }
            // The overlays leave the window only after the fade has finished; removing them in
            // showMask would cut the animation off.
            if (platform::Window* window = platform::Window::keyWindow()) {
                window->removeOverlay(self->panel_);
                window->removeOverlay(self->mask_);
            }
        });
}

void ShareSheet::closePick() {
    showMask(false);
}

void ShareSheet::openWX() {
    share(false);
}

void ShareSheet::openPYQ() {
    share(true);
}

void ShareSheet::share(bool moments) {
    const auto platform = moments ? kits::share::SharePlatform::WechatTimeline
                                  : kits::share::SharePlatform::WechatSession;
    // Calling an empty std::function throws, so an unset one is replaced by a null image. This is
    // the case when setShare was never called and the screen assigned nothing.
    const QImage image =
        moments ? (momentsImage ? momentsImage() : QImage()) : (chatImage ? chatImage() : QImage());
    // The result callback captures nothing, so the alert does not depend on the sheet's state.
    kits::share::ShareKit::shared().share(
        platform, shareContent, image, shareUrl, this, [](int responseCode) {
            if (responseCode == kSuccessCode) {
                platform::AlertView::showAlert(QStringLiteral("成功"), QStringLiteral("分享成功"),
                                               {QStringLiteral("好")});
            } else {
                platform::AlertView::showAlert(QStringLiteral("抱歉"), QStringLiteral("分享失败"),
                                               {QStringLiteral("好")});
            }
        });
    // Closing is decided by the target alone and does not look at the response code, so a failed
    // Moments share closes the sheet as well.
    if (moments || closesAfterChat) {
        showMask(false);
    }
}

}  // namespace ui
