#pragma once

#include "platform/ViewController.h"

class QGraphicsOpacityEffect;
class QPushButton;

namespace platform {
class GradientView;
class PageControl;
class PagingScrollView;
}  // namespace platform

namespace app {

// The first scene: on the first launch four guide pages with "跳过" and, on the last page,
// "立即体验"; on every later launch it hands over at once. Either way the scene "mainPage" becomes
// the window's root and the guide goes. The guide is marked as shown before its pages appear,
// so a launch that ends during the guide does not show it again.
class IntroductionViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kShownKey = QStringLiteral("firstLaunchGuideLayerShow");
    static inline const QString kMainScene = QStringLiteral("mainPage");
    static constexpr int kPageCount = 4;
    static constexpr int kFadeMs = 300;

    explicit IntroductionViewController(QWidget* parent = nullptr);

    // Created on first access.
    platform::PagingScrollView* backGroundScrollView();
    QPushButton* jumpButton();
    platform::PageControl* pageControl();
    platform::GradientView* gradientLayer() const { return m_gradientLayer; }
    // "立即体验" on the last page, once the pages are built.
    QPushButton* joinButton() const { return m_joinButton; }
    bool hasGuide() const { return m_backGroundScrollView != nullptr; }

    void layoutScrollViewSubViews();
    void scrollViewDidEndDecelerating(int page);
    // Leaves the guide: "跳过", "立即体验", and every launch after the first.
    void joinMainControllerAction();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* guidePage(int index);

    platform::GradientView* m_gradientLayer = nullptr;
    platform::PagingScrollView* m_backGroundScrollView = nullptr;
    QPushButton* m_jumpButton = nullptr;
    QGraphicsOpacityEffect* m_jumpOpacity = nullptr;
    platform::PageControl* m_pageControl = nullptr;
    QPushButton* m_joinButton = nullptr;
    int m_fadeRun = 0;
    bool m_handedOver = false;
};

}  // namespace app
