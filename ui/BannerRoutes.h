#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "ui/FormRequest.h"

namespace platform {
class ViewController;
}

namespace ui {

// Where a banner leads, in one place for every carousel (the home page's, the activity list's):
// by its "type" a web page, a loan product, the message centre, the transfer market, the
// wallet, the partner programme or an activity. "message", "zhuandan" and "partner" need a
// signed-in user; the three that fetch their item first ("product", "qianbao", "activity") do
// it under the loading overlay and alert a failure. Any other type opens nothing.
class BannerRoutes : public QObject {
    Q_OBJECT
public:
    // host: the screen the targets are pushed from; the routes live as long as it.
    explicit BannerRoutes(platform::ViewController* host);
    ~BannerRoutes() override;

    // Acts on a banner {"type", "url", "title"}.
    void open(const QJsonObject& banner);
    // A load of a banner's item is in flight.
    bool isLoading() const { return m_load.isBusy(); }

    // A banner page's address may open: https, or http on the service's own host.
    static bool mayOpen(const QUrl& url);

private:
    void push(platform::ViewController* screen, const QString& title);

    QPointer<platform::ViewController> m_host;
    FormRequest m_load;
};

}  // namespace ui
