#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/ViewController.h"

class QScrollArea;

namespace ui {
class PlainWebView;
class ProductHeader;
}  // namespace ui

namespace declarations {

// One proposed product while the consultant chooses ("产品详情"): the product's header and its
// description page from the service. No actions of its own; the back button returns.
class DeclarationProductInfoViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("DeclarationProductInfoView");

    explicit DeclarationProductInfoViewController(QWidget* parent = nullptr);

    // The data of "/product2/detail".
    void setProductInfo(const QJsonObject& productInfo) { m_productInfo = productInfo; }
    const QJsonObject& productInfo() const { return m_productInfo; }

    ui::ProductHeader* header() const { return m_header; }
    ui::PlainWebView* web() const { return m_web; }
    QWidget* content() const { return m_content; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QJsonObject m_productInfo;
    ui::ProductHeader* m_header = nullptr;
    QScrollArea* scrollView = nullptr;
    QWidget* m_content = nullptr;
    ui::PlainWebView* m_web = nullptr;
};

}  // namespace declarations
