#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

namespace platform {
class Timer;
}

namespace ui {

// The busy indicator: a dark rounded square with a ring turning round a pulsing logo. Each step
// turns the ring by 120 degrees and moves the logo's alpha by 0.15 in 0.25 s (platform clock);
// steps chain on the platform clock until stopAnimating(), after which the last step takes the
// overlay off its host and resets it.
class EaseLoadingView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSquareSize = 120;
    static constexpr int kStepMs = 250;

    explicit EaseLoadingView(const QRect& frame, QWidget* parent = nullptr);

    // Applies the frame and centres the ring and the logo again (the square stays where it was
    // centred at creation).
    void setFrame(const QRect& frame);

    void startAnimating();
    void stopAnimating();

    bool isLoading() const { return m_isLoading; }
    // Whether the overlay is on its host (taken off by the step that ends after a stop).
    bool isAttached() const { return m_attached; }
    void setAttached(bool attached) { m_attached = attached; }

    double loopAngle() const { return m_loopAngle; }
    double monkeyAlpha() const { return m_monkeyAlpha; }
    double angleStep() const { return m_angleStep; }
    double alphaStep() const { return m_alphaStep; }
    QRect loadBGRect() const { return m_loadBG; }
    QRect loopRect() const { return m_loopRect; }
    QRect logoRect() const { return m_logoRect; }
    // The ring's drawn rotation and the logo's drawn alpha, between step ends.
    double shownAngle() const { return m_shownAngle; }
    double shownAlpha() const { return m_shownAlpha; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loadingAnimation();
    void stepEnded();
    void centreImages();
    void reset();

    QPixmap m_loop;
    QPixmap m_logo;
    platform::Timer* m_stepTimer;
    QRect m_loadBG;
    QRect m_loopRect;
    QRect m_logoRect;
    bool m_isLoading = false;
    bool m_attached = true;
    bool m_stepRunning = false;
    double m_loopAngle = 0;
    double m_monkeyAlpha = 1;
    double m_angleStep = 120;
    double m_alphaStep = 0.15;
    double m_shownAngle = 0;
    double m_shownAlpha = 1;
};

}  // namespace ui
