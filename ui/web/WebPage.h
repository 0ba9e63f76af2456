#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <functional>

namespace ui {

// A page of the application's web profile whose navigations are all put to one handler:
// those of its frames, and those that would open a new window (target=_blank, window.open),
// which never get a window of their own.
class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    struct Navigation {
        QUrl url;
        NavigationType type = NavigationTypeOther;
        bool isMainFrame = true;
        QUrl pageUrl;            // the page the navigation starts from
        bool newWindow = false;  // asked to open in a new window
    };
    // Returns whether the navigation goes ahead in this page.
    using Handler = std::function<bool(const Navigation&)>;

    explicit WebPage(QObject* parent = nullptr);
    ~WebPage() override;

    void setNavigationHandler(Handler handler) { handler_ = std::move(handler); }
    // Puts a navigation to the handler as if this page had started it; loads it here when the
    // handler lets it go ahead.
    void handleNewWindowNavigation(const QUrl& url, NavigationType type);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    Handler handler_;
};

}  // namespace ui
