#pragma once

#include <QByteArray>
#include <QJsonObject>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

// The home page's side of the demo service:
// - "/index2/index": the page data of the city in the "citycode" header (banners of several
//   route types with images served here, ticker lines, the accumulated amount, the counts and
//   recommended products: the product catalogue's own records, so a card names the bank and
//   rate the product's detail shows); the city "510100" has no banners, ticker lines or
//   products;
// - "/app/checkversion": "versionstatus" "0", or "1" with a download address while the demo's
//   update switch is on (GET "/demo/home/update?on=1", "on=0" turns it off);
// - "/index/orderrank": the declaration ranking, with the signed-in caller's own entry
//   ("isself" "1", fifth) and count; none signed out;
// - "/demo/home/banner1.png".."banner5.png": the banner pictures.
class DemoHome : public DemoModule {
public:
    static constexpr int kBannerImages = 5;
    static inline const QString kEmptyCity = QStringLiteral("510100");
    static inline const QString kDownloadUrl =
        QStringLiteral("https://www.example.com/brokerapp/download");

    QString name() const override { return QStringLiteral("home"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override { service_ = &service; }

    void setUpdateRequired(bool required) { updateRequired_ = required; }
    bool updateRequired() const { return updateRequired_; }

    // The page data of a city ("" and unknown codes: the default city's).
    QJsonObject pageData(const QString& cityCode) const;
    // A product of the demo catalogue by its position (0 is "1001"), as a recommendation: its
    // "productnum", "title", "cpname", "product_cp" and "applytotal" as the catalogue has them.
    static QJsonObject recommended(int index);
    // A PNG of w x h in one colour with a lighter band, made without an image library.
    static QByteArray bannerPng(int w, int h, quint32 rgb);

private:
    Response orderRank(const RecordedRequest& request) const;

    DemoService* service_ = nullptr;
    bool updateRequired_ = false;
};

}  // namespace sandbox
