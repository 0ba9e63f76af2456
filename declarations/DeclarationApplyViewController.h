#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/AttributedLabel.h"
#include "platform/ViewController.h"

class QPushButton;
class QScrollArea;

namespace ui {
class PhotoFormSubmit;
class PhotoSection;
class ProductHeader;
}  // namespace ui

namespace declarations {

// The declaration's last step ("上传材料"): the chosen products and the loan summed up, the
// photos of the customer's documents the service asks for, and "/quick2/createorder" with the
// products' "orderinfo". On success the consultant lands on the order lists; with the answer
// lost the declaration may have been made, and the alert sends the consultant to "我的订单".
class DeclarationApplyViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("DeclarationApplyView");
    static inline const QString kPath = QStringLiteral("/quick2/createorder");
    static inline const QString kLostText = QStringLiteral(
        "未能收到报单结果，这笔报单可能已经提交。请先到我的订单查看，"
        "确认没有这笔订单后再重新提交。");
    static constexpr int kOneProductHeight = 150;
    static constexpr int kRowHeight = 50;
    static constexpr int kButtonHeight = 50;

    explicit DeclarationApplyViewController(QWidget* parent = nullptr);
    ~DeclarationApplyViewController() override;

    // Set by the product choice before the push.
    void setProductList(const QList<QJsonObject>& products) { m_productList = products; }
    // Amount in 万 as shown, term as shown ("12月"), "loantype", "catbigk", "catsmallk", rate.
    void setDaikuanInfo(const QStringList& info) { m_daikuanInfo = info; }
    void setImgverify(const QJsonArray& groups) { m_imgverify = groups; }
    void setCptype(const QString& cptype) { m_cptype = cptype; }
    const QList<QJsonObject>& productList() const { return m_productList; }

    // "num,rate,0" ("cp"), "num,0,rate" ("scp") or "num,0,0" per product, each closed by ";",
    // the last chosen first.
    static QString orderInfoFor(const QList<QJsonObject>& products, const QString& cptype,
                                const QString& rate);
    // The fixed parameters of the request.
    QVariantMap fixedParams() const;
    QString orderinfo() const { return m_orderinfo; }

    // "贷款金额  %@ 万" / "贷款期限  %@" with the value in the accent colour.
    static QList<platform::AttributedLabel::Run> amountRuns(const QString& amount);
    static QList<platform::AttributedLabel::Run> termRuns(const QString& term);
    // A product's right-hand text in a row: "cpname product_cp", or "cpname scp%" for a product
    // priced by a service fee ("isservice" "2"); the name and its blank small.
    static QList<platform::AttributedLabel::Run> rateRuns(const QJsonObject& product);

    // The submit button's action.
    void startApply();

    ui::PhotoSection* photoSection() const { return m_section; }
    QWidget* content() const { return m_content; }
    QWidget* oneProductView() const { return oneProduct; }
    int groupsTop() const { return m_groupsTop; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString info(int i) const { return m_daikuanInfo.value(i); }
    int buildOneProduct(int w);
    int buildRows(int w);
    void layOut();

    QList<QJsonObject> m_productList;
    QStringList m_daikuanInfo;
    QJsonArray m_imgverify;
    QString m_cptype;
    QString m_orderinfo;
    int m_groupsTop = 0;

    QScrollArea* scrollView = nullptr;
    QWidget* m_content = nullptr;
    QWidget* oneProduct = nullptr;
    ui::ProductHeader* m_header = nullptr;
    platform::AttributedLabel* oneMoney = nullptr;
    platform::AttributedLabel* oneMouth = nullptr;
    QPushButton* startBtn = nullptr;
    ui::PhotoSection* m_section = nullptr;
    ui::PhotoFormSubmit* m_submit = nullptr;
};

}  // namespace declarations
