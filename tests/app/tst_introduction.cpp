#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <tuple>

#include "app/FirstScene.h"
#include "app/IntroductionViewController.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/GradientView.h"
#include "platform/PageControl.h"
#include "platform/PagingScrollView.h"
#include "platform/SceneRegistry.h"
#include "platform/TabBarController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/Drawn.h"
#include "support/Gestures.h"
#include "support/StandInMainPage.h"
#include "support/TestEnvironment.h"

using app::IntroductionViewController;
using platform::Clock;
using testsupport::swipe;
namespace drawn = testsupport::drawn;

namespace {

// The flag under this key outlives a window, so it carries "already shown" from one launch to the
// next within a test; init() removes it so that no test inherits it from the one before.
const QString kKey = QStringLiteral("firstLaunchGuideLayerShow");

// A widget without an opacity effect counts as fully opaque, so a check for 1.0 holds whether the
// effect was taken off or set back to 1.
qreal opacity(QWidget* widget) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// Of the picture's pixels, the one that differs most from the colour.
QColor farthestFrom(const QImage& image, const QColor& colour) {
    QColor farthest;
    // Below any real distance, so the first pixel is taken even when it equals the colour; only an
    // image without pixels gives back an invalid colour.
    int most = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The distance is the sum of the three channel differences: white against the
            // gradient's top colour (123, 26, 217) gives 132 + 229 + 38 = 399.
            const int d = qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green()) +
                          qAbs(pixel.blue() - colour.blue());
            if (d > most) {
                most = d;
                farthest = pixel;
            }
        }
    }
    return farthest;
}

}  // namespace

class TestIntroduction : public QObject {
    Q_OBJECT

    std::unique_ptr<platform::Window> m_window;
    // Becomes null by itself when the guide is deleted, which is how tests see that a hand-over
    // released it. After a settle() that may hand over, check it before use.
    QPointer<IntroductionViewController> m_guide;

    // Returns without running pending events, so a guide that has nothing to show is still the
    // root here and can be asked hasGuide(); its hand-over comes with the next settle().
    void launch() {
        m_guide = new IntroductionViewController;
        m_window->setRootViewController(m_guide);
        m_window->makeKeyAndVisible();
    }
    // The order matters: deletions asked for while the first two steps run are carried out by the
    // third. processEvents() alone does not deliver deleteLater() requests made outside a running
    // event loop, so the old guide would otherwise stay alive.
    void settle() {
        Clock::advance(0);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Empty when the window has no root controller, so a comparison fails with a readable value
    // instead of a crash.
    QString rootName() const {
        return m_window->rootViewController() ? m_window->rootViewController()->objectName()
                                              : QString();
    }

private Q_SLOTS:
    void init() {
        // Animations have to take clock time here; were they instant, the half-faded skip button
        // could not be observed.
        platform::Animation::setInstant(false);
        platform::SceneRegistry::registerScene(QStringLiteral("mainPage"),
                                               [] { return new testsupport::StandInMainPage; });
        platform::UserDefaults::standard().removeObjectForKey(kKey);
        m_window = std::make_unique<platform::Window>();
    }
    void cleanup() {
        // The window goes first and its deferred deletions run while the main scene is still
        // registered; only then is the scene taken out.
        m_window.reset();
        settle();
        platform::SceneRegistry::unregisterScene(QStringLiteral("mainPage"));
    }

    void firstLaunchShowsFourPages() {
        launch();
        QVERIFY(m_guide->hasGuide());
        // Marked as shown before the pages appear: a launch killed now does not show it again.
        QVERIFY(platform::UserDefaults::standard().boolForKey(kKey));
        platform::PagingScrollView* pages = m_guide->backGroundScrollView();
        QCOMPARE(pages->pageCount(), 4);
        QCOMPARE(pages->geometry(), QRect(0, 0, 375, 667));
        const QStringList titles{"2.0 更简单", "2.0 更快速", "2.0 更贴心"};
        const QStringList subtitles{"全新首页  分类更清晰", "一键报单  操作更便捷",
                                    "个人中心  体验更舒适"};
        // Only the first three pages carry a title and subtitle; the fourth holds the join button
        // instead.
        for (int p = 0; p < 3; ++p) {
            auto* title = pages->page(p)->findChild<QLabel*>(QStringLiteral("titleLabel"));
            auto* subtitle = pages->page(p)->findChild<QLabel*>(QStringLiteral("subtitleLabel"));
            QCOMPARE(title->text(), titles.at(p));
            // Integer division: 375 / 2 is 187, so the title starts at x = 87 and, by the same
            // rule, the subtitle at x = 37.
            QCOMPARE(title->geometry(), QRect(375 / 2 - 100, 55, 200, 30));
            QCOMPARE(subtitle->text(), subtitles.at(p));
            QCOMPARE(subtitle->geometry(), QRect(375 / 2 - 150, 85, 300, 30));
        }
        auto* picture = pages->page(0)->findChild<QLabel*>(QStringLiteral("qx_750x1334_ydy_bg01"));
        QVERIFY(picture && !picture->pixmap().isNull());
        // Multiplied before it is divided: 285 * 16 / 9 is 4560 / 9, cut to 506. With 16 / 9 in
        // brackets it would be 285 * 1.
        QCOMPARE(picture->geometry(), QRect(50, 120, 285, 285 * 16 / 9));
        QCOMPARE(m_guide->joinButton()->parentWidget(), pages->page(3));
        QCOMPARE(m_guide->joinButton()->geometry(), QRect(375 / 2 - 90, 667 - 115, 180, 40));
        QCOMPARE(m_guide->joinButton()->text(), QStringLiteral("立即体验"));
        QCOMPARE(m_guide->jumpButton()->text(), QStringLiteral("跳过"));
        QCOMPARE(m_guide->jumpButton()->geometry(), QRect(305, 30, 50, 25));
        QVERIFY(m_guide->jumpButton()->isVisible());
        QCOMPARE(m_guide->pageControl()->numberOfPages(), 4);
        QCOMPARE(m_guide->pageControl()->currentPage(), 0);
        QCOMPARE(m_guide->gradientLayer()->colors(),
                 (QList<QColor>{QColor(0x7B, 0x1A, 0xD9), QColor(0x9C, 0xA9, 0xFF)}));
        settle();
        QCOMPARE(rootName(), QStringLiteral("IntroductionViewController"));  // it waits
    }

    // Each page as a person sees it once the turn has ended: the white texts and buttons stand
    // on the purple gradient (drawn beside them), not on white.
    void pagesStandOnTheGradient() {
        launch();
        settle();
        platform::PagingScrollView* pages = m_guide->backGroundScrollView();
        const QColor top(0x7B, 0x1A, 0xD9);
        const QColor bottom(0x9C, 0xA9, 0xFF);
        const auto gradientAt = [&](QWidget* widget) {
            // The share of the guide's height at the widget's top edge, not at the sampled point.
            // A top edge at 55 of 667 gives t of about 0.08 and a colour near (126, 38, 220). A
            // point 20 pixels lower differs by about 4 in green, the channel that changes most,
            // which the tolerance of 25 absorbs.
            const qreal t = qreal(widget->mapTo(m_guide, QPoint(0, 0)).y()) / m_guide->height();
            return QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * t,
                                    top.greenF() + (bottom.greenF() - top.greenF()) * t,
                                    top.blueF() + (bottom.blueF() - top.blueF()) * t);
        };
        // The colour drawn at a point of the widget (in its own coordinates).
        const auto at = [](QWidget* widget, QPoint point) {
            return drawn::picture(widget).pixelColor(point);
        };
        const auto where = [&](QWidget* widget) {
            return QStringLiteral("%1 on page %2")
                .arg(widget->objectName())
                .arg(pages->currentPage());
        };
        // The skip button's 20% white over the gradient.
        const auto washed = [](const QColor& c) {
            // A fifth of the way to white in each channel, in whole numbers: red 123 becomes 123 +
            // 132 / 5 = 149, green 26 becomes 71 and blue 217 becomes 224.
            return QColor(c.red() + (255 - c.red()) / 5, c.green() + (255 - c.green()) / 5,
                          c.blue() + (255 - c.blue()) / 5);
        };
        for (int p = 0; p < 4; ++p) {
            // The first page is on screen from the launch; each later one is reached by one swipe
            // from the page before.
            if (p > 0) {
                swipe(pages, 300, 100);
                Clock::advance(400);  // the turn and the skip button's fade end
                settle();
            }
            QCOMPARE(pages->currentPage(), p);
            // The offset proves that the turn has ended: page 2 must rest at exactly 750, since a
            // page caught on its way would be sampled in the wrong place.
            QCOMPARE(pages->contentOffset(), p * 375);
            QWidget* page = pages->page(p);
            // Each widget: a point beside its white ink and the colour the person sees there.
            QList<std::tuple<QWidget*, QPoint, QColor>> grounds;
            if (p < 3) {
                for (const char* name : {"titleLabel", "subtitleLabel"}) {
                    auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
                    QVERIFY(label);
                    grounds.append({label, QPoint(2, 2), gradientAt(label)});
                }
                // Its rounded corner shows the gradient, its middle the wash over it.
                QPushButton* skip = m_guide->jumpButton();
                grounds.append({skip, QPoint(0, 0), gradientAt(skip)});
                grounds.append({skip, QPoint(25, 2), washed(gradientAt(skip))});
            } else {
                // The skip button has faded out by now, so the last page samples the join button
                // in its place.
                QVERIFY(!m_guide->jumpButton()->isVisible());
                QPushButton* join = m_guide->joinButton();
                // Outside its rounded border and inside it, beside the text.
                grounds.append({join, QPoint(0, 0), gradientAt(join)});
                grounds.append({join, QPoint(10, 20), gradientAt(join)});
                // The border, in white.
                QVERIFY2(drawn::near(at(join, QPoint(90, 0)), Qt::white, 30),
                         qPrintable(at(join, QPoint(90, 0)).name()));
            }
            for (const auto& [widget, point, ground] : grounds) {
                QVERIFY(widget->isVisible());
                const QColor seen = at(widget, point);
                QVERIFY2(drawn::near(seen, ground, 25),
                         qPrintable(QStringLiteral("%1: %2 drawn beside the text, not %3")
                                        .arg(where(widget), seen.name(), ground.name())));
                // Within a bordered button only the text is drawn on the ground.
                const QColor ink =
                    widget == m_guide->joinButton()
                        ? farthestFrom(
                              drawn::picture(widget).copy(widget->rect().adjusted(22, 4, -22, -4)),
                              ground)
                        : drawn::ink(widget);
                // For the join button the crop leaves 136 by 32 of its 180 by 40 pixels. Its
                // border is white as well and would otherwise pass for the text even if no text
                // were drawn.
                QVERIFY2(drawn::near(ink, Qt::white, 30),
                         qPrintable(QStringLiteral("%1: ink %2").arg(where(widget), ink.name())));
            }
        }
    }

    // Follows the skip button's opacity through the fade, and through a fade that is broken off.
    // The page numbers are compared straight after each swipe, without advancing the clock here.
    void skipFadesOnTheLastPage() {
        launch();
        platform::PagingScrollView* pages = m_guide->backGroundScrollView();
        QPushButton* skip = m_guide->jumpButton();
        for (int p = 1; p <= 2; ++p) {
            swipe(pages, 300, 100);
            QCOMPARE(pages->currentPage(), p);
            QCOMPARE(m_guide->pageControl()->currentPage(), p);
            QVERIFY(skip->isVisible());
        }
        swipe(pages, 300, 100);
        QCOMPARE(m_guide->pageControl()->currentPage(), 3);
        // At 150 the fade must be under way, and at 150 + 200 = 350 it must be over, so a changed
        // duration has to stay between these two.
        Clock::advance(150);
        QVERIFY(skip->isVisible());
        QVERIFY(opacity(skip) > 0 && opacity(skip) < 1);
        Clock::advance(200);
        QVERIFY(!skip->isVisible());
        QCOMPARE(opacity(skip), 0.0);

        // Back to page 3: shown again at once.
        swipe(pages, 100, 300);
        QCOMPARE(m_guide->pageControl()->currentPage(), 2);
        QVERIFY(skip->isVisible());
        QCOMPARE(opacity(skip), 1.0);
        // Leaving the last page in the middle of the fade stops it.
        swipe(pages, 300, 100);
        Clock::advance(100);
        swipe(pages, 100, 300);
        // Longer than a whole fade: one that was still running after the swipe back would have
        // hidden the button by now.
        Clock::advance(400);
        QVERIFY(skip->isVisible());
        QCOMPARE(opacity(skip), 1.0);
    }

    // A tap beside the current dot turns the page as a swipe does, up to the last page, where
    // 跳过 fades; the dots never name a page that is not shown.
    void aTapOnTheDotsTurnsThePage() {
        launch();
        platform::PagingScrollView* pages = m_guide->backGroundScrollView();
        platform::PageControl* dots = m_guide->pageControl();
        // A point 20 pixels in from the right edge at half height, which lies on the forward side
        // whichever dot is current; the same distance from the left edge turns back.
        const QPoint right(dots->width() - 20, dots->height() / 2);
        for (int p = 1; p <= 3; ++p) {
            QTest::mouseClick(dots, Qt::LeftButton, {}, right);
            Clock::advance(400);
            QCOMPARE(dots->currentPage(), p);
            QCOMPARE(pages->currentPage(), p);
            QCOMPARE(pages->contentOffset(), p * 375);
        }
        Clock::advance(400);
        QVERIFY(!m_guide->jumpButton()->isVisible());
        QTest::mouseClick(dots, Qt::LeftButton, {}, QPoint(20, dots->height() / 2));
        Clock::advance(400);
        QCOMPARE(pages->currentPage(), 2);
        QCOMPARE(pages->contentOffset(), 2 * 375);
        QVERIFY(m_guide->jumpButton()->isVisible());
    }

    // By the keys alone: Tab reaches the dots, the arrows turn the pages (no further than the
    // last, Home back to the first), and 立即体验 on the last page is a stop Return presses.
    void theKeysTurnThePagesAndEnter() {
        launch();
        settle();
        platform::PagingScrollView* pages = m_guide->backGroundScrollView();
        platform::PageControl* dots = m_guide->pageControl();
        // Keys go to the native window rather than to a chosen widget, so Qt's own focus handling
        // decides who receives them. The 400 lets a turn end before the next check.
        const auto press = [this](Qt::Key key) {
            QTest::keyClick(m_window->windowHandle(), key);
            Clock::advance(400);
        };
        // Gives up after ten presses, so a widget that Tab cannot reach fails the test instead of
        // looping for ever.
        const auto tabTo = [&](QWidget* target) {
            for (int i = 0; i < 10 && m_window->focusWidget() != target; ++i) {
                press(Qt::Key_Tab);
            }
            return m_window->focusWidget() == target;
        };
        QVERIFY(tabTo(dots));
        // The second 3 is the press on the last page, which must neither move on nor wrap round to
        // the first.
        for (const int p : {1, 2, 3, 3}) {
            press(Qt::Key_Right);
            QCOMPARE(pages->currentPage(), p);
            QCOMPARE(pages->contentOffset(), p * 375);
        }
        // The spoken position counts from one, so index 3 is read as the fourth of four.
        QCOMPARE(dots->accessibleDescription(), QStringLiteral("第4页，共4页"));
        press(Qt::Key_Home);
        QCOMPARE(pages->currentPage(), 0);
        QVERIFY(m_guide->jumpButton()->isVisible());
        press(Qt::Key_End);
        QCOMPARE(pages->currentPage(), 3);
        QVERIFY(tabTo(m_guide->joinButton()));
        press(Qt::Key_Return);
        QCOMPARE(rootName(), QStringLiteral("TestMainPage"));
    }

    // The page column is also the number of swipes made before the press, and the button column is
    // the object name by which the button is found.
    void bothButtonsHandOver_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        QTest::newRow("skip on the first page") << "jumpButton" << 0;
        QTest::newRow("skip on the third page") << "jumpButton" << 2;
        QTest::newRow("try it now on the last page") << "joinButton" << 3;
    }

    void bothButtonsHandOver() {
        QFETCH(QString, button);
        QFETCH(int, page);
        launch();
        for (int p = 0; p < page; ++p) {
            swipe(m_guide->backGroundScrollView(), 300, 100);
        }
        auto* target = m_guide->findChild<QPushButton*>(button);
        QVERIFY(target && target->isVisible());
        QTest::mouseClick(target, Qt::LeftButton);
        // The root is compared before settle(): the click itself changes the scene, while the old
        // guide is deleted only when the deferred deletions run.
        QCOMPARE(rootName(), QStringLiteral("TestMainPage"));
        QVERIFY(qobject_cast<platform::TabBarController*>(m_window->rootViewController()));
        settle();
        QVERIFY(!m_guide);  // the guide is released
    }

    void secondLaunchHandsOverAtOnce() {
        // Has to come after init(), which clears the flag, and before launch(), where the guide is
        // created.
        platform::UserDefaults::standard().setBool(true, kKey);
        launch();
        QVERIFY(!m_guide->hasGuide());
        settle();
        QCOMPARE(rootName(), QStringLiteral("TestMainPage"));
        QVERIFY(!m_guide);
    }

    void launchKilledDuringTheGuide() {
        launch();  // the guide shows, then the process ends
        // The window goes without either button being pressed, so only the flag written when the
        // guide appeared can keep the second launch from showing it again.
        m_window.reset();
        settle();
        m_window = std::make_unique<platform::Window>();
        launch();
        QVERIFY(!m_guide->hasGuide());
        settle();
        QCOMPARE(rootName(), QStringLiteral("TestMainPage"));
    }

    void noMainSceneKeepsTheGuide() {
        // Taken out before the launch, so the press on the skip button finds no scene to change to
        // and the guide has to stay as the root.
        platform::SceneRegistry::unregisterScene(QStringLiteral("mainPage"));
        launch();
        QTest::mouseClick(m_guide->jumpButton(), Qt::LeftButton);
        settle();
        QCOMPARE(rootName(), QStringLiteral("IntroductionViewController"));
    }

    // What main() does once the launch has registered the main scene: the guide first, then
    // the main scene; the next start goes straight to it.
    void applicationStartsOnTheGuide() {
        platform::SceneRegistry::registerScene(QStringLiteral("mainPage"),
                                               [] { return new testsupport::StandInMainPage; });
        app::FirstScene::show(*m_window);
        QVERIFY(m_window->isVisible());
        QCOMPARE(platform::Window::keyWindow(), m_window.get());
        // Read from the window because launch() is not used here and m_guide stays null. The plain
        // pointer is not used again after the click below, which replaces the guide as root.
        auto* guide = qobject_cast<IntroductionViewController*>(m_window->rootViewController());
        QVERIFY(guide && guide->hasGuide());
        QTest::mouseClick(guide->jumpButton(), Qt::LeftButton);
        QCOMPARE(rootName(), QStringLiteral("TestMainPage"));

        app::FirstScene::show(*m_window);
        settle();
        QCOMPARE(rootName(), QStringLiteral("TestMainPage"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the generated .moc has to be included after it
// for its meta-object code to be built.
BROKER_TEST_MAIN(TestIntroduction)
#include "tst_introduction.moc"
