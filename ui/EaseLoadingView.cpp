/*
 * Draws and drives a busy overlay as a chain of timed steps. Each step sets new target values for
 * the ring's angle and the logo's alpha, lets an animation move the shown values towards them, and
 * starts a single-shot timer whose end either begins the next step or resets the view. Stopping
 * hides the view at once but leaves the running step to finish, so the reset comes up to one step
 * later.
 */
#include "ui/EaseLoadingView.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/Animation.h"
#include "platform/ImageNamed.h"
#include "platform/Timer.h"

namespace ui {

EaseLoadingView::EaseLoadingView(const QRect& frame, QWidget* parent)
    : QWidget(parent),
      m_loop(platform::imageNamed(QStringLiteral("loading_loop"))),
      m_logo(platform::imageNamed(QStringLiteral("loading_logo"))),
      m_stepTimer(new platform::Timer(this)) {
    m_stepTimer->setSingleShot(true);
    connect(m_stepTimer, &platform::Timer::timeout, this, &EaseLoadingView::stepEnded);
    setObjectName(QStringLiteral("EaseLoadingView"));
    setAccessibleName(tr("加载中"));
    setGeometry(frame);
    // The frame is given in the parent's coordinates; the square is painted in the view's own, so
    // only the frame's size counts here.
    const QPoint centre = QRect(QPoint(0, 0), frame.size()).center();
    m_loadBG = QRect(0, 0, kSquareSize, kSquareSize);
    m_loadBG.moveCenter(centre);
    centreImages();
}

void EaseLoadingView::centreImages() {
    const QPoint centre = rect().center();
    m_loopRect = QRect(QPoint(0, 0), m_loop.size());
    m_loopRect.moveCenter(centre);
    m_logoRect = QRect(QPoint(0, 0), m_logo.size());
    m_logoRect.moveCenter(centre);
}

void EaseLoadingView::setFrame(const QRect& frame) {
    setGeometry(frame);
    centreImages();
    update();
}

void EaseLoadingView::startAnimating() {
    show();
    m_attached = true;
    if (m_isLoading) {
        return;
    }
    m_isLoading = true;
    // A step still ending from the last run carries on as this run's chain: one chain only.
    if (!m_stepRunning) {
        loadingAnimation();
    }
}

void EaseLoadingView::stopAnimating() {
    hide();
    m_isLoading = false;
}

void EaseLoadingView::loadingAnimation() {
    const double fromAngle = m_loopAngle;
    const double fromAlpha = m_monkeyAlpha;
    m_loopAngle += m_angleStep;
    // The direction flips at either end before the step is added: from 1 the alpha goes 0.85, 0.7,
    // 0.55, 0.4, 0.25, 0.1 and then back up. The 1e-9 absorbs rounding from the repeated sums; a
    // value just above 0.1 would otherwise go on to -0.05.
    if (m_monkeyAlpha >= 1 - 1e-9 || m_monkeyAlpha <= 0.1 + 1e-9) {
        m_alphaStep = -m_alphaStep;
    }
    m_monkeyAlpha += m_alphaStep;
    const double toAngle = m_loopAngle;
    const double toAlpha = m_monkeyAlpha;
    m_stepRunning = true;
    // The picture follows the step; the step itself ends on its own timer, so the chain keeps
    // its pace even where animations are instant.
    platform::Animation::run(kStepMs, this,
                             [this, fromAngle, fromAlpha, toAngle, toAlpha](qreal progress) {
                                 m_shownAngle = fromAngle + (toAngle - fromAngle) * progress;
                                 m_shownAlpha = fromAlpha + (toAlpha - fromAlpha) * progress;
                                 update();
                             });
    m_stepTimer->start(kStepMs);
}

void EaseLoadingView::stepEnded() {
    m_stepRunning = false;
    if (m_isLoading && parentWidget()) {
        loadingAnimation();
    } else {
        reset();
    }
}

void EaseLoadingView::reset() {
    hide();
    m_attached = false;
    m_loopAngle = 0;
    m_monkeyAlpha = 1;
    // The next run starts at alpha 1 and flips the sign first, so the step must be positive here.
    // Left negative, it would take the alpha to 1.15.
    m_alphaStep = std::abs(m_alphaStep);
    m_shownAngle = 0;
    m_shownAlpha = 1;
}

void EaseLoadingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(m_loadBG, 5, 5);
    p.fillPath(square, QColor(0, 0, 0, int(255 * 0.7)));
    if (!m_loop.isNull()) {
        p.save();
        // With the origin at the ring's centre the rotation turns the ring in place; restore()
        // then puts the origin back for the logo.
        p.translate(m_loopRect.center());
        p.rotate(m_shownAngle);
        p.drawPixmap(-m_loop.width() / 2, -m_loop.height() / 2, m_loop);
        p.restore();
    }
    // Set after the square and the ring are drawn, so only the logo pulses.
    p.setOpacity(m_shownAlpha);
    p.drawPixmap(m_logoRect.topLeft(), m_logo);
}

}  // namespace ui
