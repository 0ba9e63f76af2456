#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QLabel;
class QPushButton;

namespace platform {
class AttributedLabel;
class GradientView;
class PlainLabel;
class TableView;
}  // namespace platform

namespace ui {
class EmptyStateView;
}

namespace declarations {

class DeclarationSteps;

// The declaration's second step ("推荐产品"): the products the service proposed for the
// customer's need, lowest rate first, of which the consultant chooses up to three; a row opens
// the product's sheet, and the next step ("上传材料") takes the choice in the order it was made.
class DeclarationProductViewController : public platform::ViewController,
                                         public platform::TableViewDataSource,
                                         public platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("DeclarationProductView");
    static inline const QString kDetailPath = QStringLiteral("/product2/detail");
    static inline const QString kTooMany = QStringLiteral("最多选择3款产品哦～");
    static inline const QString kEmptyText = QStringLiteral("暂时没有符合您的产品～");
    static constexpr int kMaxChoice = 3;
    static constexpr int kBandHeight = 76;
    static constexpr int kBottomBarHeight = 64;
    static constexpr int kMarkTagBase = 100;
    static constexpr int kEmptyImageTag = 6888;
    static constexpr int kEmptyTextTag = 6999;
    static constexpr int kEmptyDetailTag = 6777;

    explicit DeclarationProductViewController(QWidget* parent = nullptr);
    ~DeclarationProductViewController() override;

    // Set by the declaration form before the screen loads.
    void setDataSource(const QJsonArray& list) { m_dataSource = list; }
    void setDaikuanInfo(const QStringList& info) { m_daikuanInfo = info; }
    void setCptype(const QString& cptype) { m_cptype = cptype; }
    void setImgverify(const QJsonArray& groups) { m_imgverify = groups; }
    const QJsonArray& dataSource() const { return m_dataSource; }
    const QStringList& daikuanInfo() const { return m_daikuanInfo; }
    const QString& cptype() const { return m_cptype; }
    const QJsonArray& imgverify() const { return m_imgverify; }

    // The products by the key's value ("scp" for cptype "scp", else "cp") read as a number
    // (missing or not a number: 0), lowest first; equal values keep the reply's order.
    static QJsonArray sorted(const QJsonArray& products, const QString& cptype);
    // The empty notice's second line, with the configured customer-service number.
    static QString contactText();

    // The choice mark of row `row` was tapped: chooses or unchooses its product.
    void selected(int row);
    // The next step's button.
    void start();

    const QStringList& selectPro() const { return m_selectPro; }
    const QList<QJsonObject>& selectProduct() const { return m_selectProduct; }
    int productTotal() const { return m_productTotal; }
    platform::TableView* table() const { return dataList; }
    ui::EmptyStateView* emptyNotice() const { return m_empty; }

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void tipBack();
    void setResultText(const QString& count);
    void showBand(bool shown);
    void setStartEnabled(bool enabled);

    QJsonArray m_dataSource;
    QStringList m_daikuanInfo;
    QString m_cptype;
    QJsonArray m_imgverify;
    QStringList m_selectPro;
    QList<QJsonObject> m_selectProduct;
    int m_productTotal = 0;

    DeclarationSteps* m_steps = nullptr;
    platform::TableView* dataList = nullptr;
    platform::GradientView* titleBG = nullptr;
    platform::PlainLabel* titleT = nullptr;
    QLabel* selectIcon = nullptr;
    QWidget* m_bottomBar = nullptr;
    platform::AttributedLabel* resultT = nullptr;
    QPushButton* startBtn = nullptr;
    ui::EmptyStateView* m_empty = nullptr;
    ui::FormRequest m_detail;
};

}  // namespace declarations
