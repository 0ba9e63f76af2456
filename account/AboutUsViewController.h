#pragma once

#include "platform/ViewController.h"

namespace platform {
class GuidePages;
class PlainLabel;
}  // namespace platform

namespace account {

// Three swipeable pages, each a picture and a slogan, over the application's version.
class AboutUsViewController : public platform::ViewController {
    Q_OBJECT
public:
    static constexpr const char* kAnalyticsPage = "AboutUsView";
    static constexpr int kVersionTag = 10;

    explicit AboutUsViewController(QWidget* parent = nullptr);
    ~AboutUsViewController() override;

    platform::GuidePages* guide() const { return intro; }
    // The label the layout tags 10.
    platform::PlainLabel* versionLabel() const { return m_version; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeVersion();

    platform::GuidePages* intro = nullptr;
    platform::PlainLabel* m_version = nullptr;
};

}  // namespace account
