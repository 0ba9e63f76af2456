#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

class DemoService;

// The loan product catalogue of the demo service.
//
// - "/product2/list": six (the "size") products at a time, after the row whose "cursor" is given
//   with "history"; filtered by "moneytype" (amount bands "1" 0.3-5万 ... "4" 500万以上),
//   "monthtype" ("5" 1-30天, "1" 1-3个月, "2" 3-12个月, "3" 1-3年, "4" 3年以上), "catbigk",
//   "catsmallk" and "isrecommend" "1". "moneytype" "4" with "monthtype" "5" finds nothing.
// - "/quick2/getproducttype": the loan-type tree (categories with and without sub-types), one
//   reply for every screen that chooses a type.
// - "/product2/detail": the whole product record; kRefusedProduct is refused with a message.
// - "/product2/calcrebate": the commission for "i_money" (1/100 yuan), "i_deadline", "cp" and
//   "scp"; an amount or term outside the product's bounds is refused. Amounts from 100万 raise
//   the lowest rates ("lcp", "lscp") by 0.2.
// - "/quick2/productsearch": the products of "catbigk" (and "catsmallk" when not empty) whose
//   range holds "i_money" (1/100 yuan), as list rows with "cp" and "scp", and the photo groups
//   an application for them asks ("imgverify", the products' own: "img_idnum" 2, "img_house" 1,
//   "img_bank" 5). 1万 of "fangdi" finds none.
// - The products' logos and description pages; kBrokenLogoProduct's logo answers 404.
class DemoProducts : public DemoModule {
public:
    static constexpr int kProductCount = 18;
    static inline const QString kRefusedProduct = QStringLiteral("1018");
    static inline const QString kRefusedMessage = QStringLiteral("该产品已下架");
    static inline const QString kBrokenLogoProduct = QStringLiteral("1005");

    DemoProducts();

    QString name() const override { return QStringLiteral("products"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override;

    // The catalogue as seeded (records without the service's addresses).
    const QList<QJsonObject>& products() const { return products_; }
    // The record "/product2/detail" answers; empty for an unknown number.
    QJsonObject detail(const QString& productnum) const;
    // What "/product2/calcrebate" answers for an amount (1/100 yuan) and rates within the
    // product's bounds: "money" (the commission), "rebatedetail", "lcp" and "lscp"; empty for an
    // unknown product.
    QJsonObject commission(const QString& productnum, double iMoney, double cp, double scp) const;
    // The "list" of "/quick2/getproducttype".
    static QJsonArray productTypes();
    // The photo groups ("imgverify") of every demo product, and of "/quick2/productsearch": a
    // declared order's photos are keyed as its product's groups, so it can be edited.
    static QJsonArray photoGroups();
    // The entries a list request with these filters finds (before paging).
    QList<QJsonObject> filtered(const QString& moneytype, const QString& monthtype,
                                const QString& catbigk, const QString& catsmallk,
                                bool recommendedOnly) const;

private:
    Response list(const RecordedRequest& request) const;
    Response calcrebate(const RecordedRequest& request) const;
    Response productSearch(const RecordedRequest& request) const;
    QJsonObject listEntry(const QJsonObject& product) const;
    QString base() const;
    const QJsonObject* find(const QString& productnum) const;

    DemoService* service_ = nullptr;
    QList<QJsonObject> products_;
};

}  // namespace sandbox
