/*
 * Finds the products that fit an amount and a category, and names the photo groups a declaration
 * asks for. It reads the catalogue that the DemoProducts constructor fills, filters it in
 * catalogue order and extends the usual list row with the fields a declaration needs.
 */
#include "sandbox/lib/DemoProducts.h"

namespace sandbox {

namespace {

// Numbers are written without exponent or trailing zeros; a missing field gives an empty string.
QString searchText(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? QString::number(v.toDouble(), 'f', -1) : v.toString();
}

QJsonObject searchGroup(const char* key, const char* title, int limit) {
    return QJsonObject{{QStringLiteral("key"), QString::fromLatin1(key)},
                       {QStringLiteral("title"), QString::fromUtf8(title)},
                       {QStringLiteral("limit"), QString::number(limit)}};
}

}  // namespace

QJsonArray DemoProducts::photoGroups() {
    return QJsonArray{searchGroup("img_idnum", "身份证", 2), searchGroup("img_house", "房产证", 1),
                      searchGroup("img_bank", "银行流水", 5)};
}

Response DemoProducts::productSearch(const RecordedRequest& request) const {
    bool ok = false;
    // The amount is in 1/100 yuan like the stored bounds, so 50,000 yuan arrive as 5000000.
    // Missing, unreadable, zero and negative amounts are all refused.
    const double money = request.queryValue(QStringLiteral("i_money")).toDouble(&ok);
    if (!ok || money <= 0) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("请输入正确的贷款金额"));
    }
    const QString big = request.queryValue(QStringLiteral("catbigk"));
    const QString small = request.queryValue(QStringLiteral("catsmallk"));
    QJsonArray list;
    for (const QJsonObject& p : products_) {
        // The main category must match, while an empty sub-category accepts all of them.
        if (searchText(p, "catbigk") != big ||
            (!small.isEmpty() && searchText(p, "catsmallk") != small)) {
            continue;
        }
        const double low = searchText(p, "minrange").toDouble();
        const double high = searchText(p, "maxrange").toDouble();
        // Both ends are included, and an upper bound of 0 means none.
        if (money < low || (high > 0 && money > high)) {
            continue;
        }
        QJsonObject row = listEntry(p);
        // The application sends each product's rates, so every row names them.
        row.insert(QStringLiteral("iscp"), p.value(QStringLiteral("iscp")));
        row.insert(QStringLiteral("isservice"), p.value(QStringLiteral("isservice")));
        row.insert(QStringLiteral("loantype"), p.value(QStringLiteral("loantype")));
        // The declaration's summary shows the category on the product's badge.
        row.insert(QStringLiteral("catbigname"), p.value(QStringLiteral("catbigname")));
        list.append(row);
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), list},
                                             {QStringLiteral("imgverify"), photoGroups()}});
}

}  // namespace sandbox
