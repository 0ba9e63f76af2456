#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include "platform/AttributedLabel.h"

class QPushButton;

namespace platform {
class PlainLabel;
class RemoteImageView;
}  // namespace platform

namespace ui {

class LogoPlaceholder;

// A product's header band as the product's pages show it (94 points high, white): the logo over
// its placeholder (the kit's initial letter until the logo has loaded), the name, the category
// badge, the lending institution and the rate on its round badge with the unit small.
// Views are named as the pages name them (titlebg, productfobg, logo, productName, productFlag,
// cp, cpBg, type).
class ProductHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 94;

    explicit ProductHeader(QWidget* parent = nullptr);

    // Fills every view from a product record ("title", "logo", "catbigname", "cpname",
    // "product_cp"); a record filled again replaces all of them.
    void setProduct(const QJsonObject& product);

    platform::RemoteImageView* logo() const { return m_logo; }
    LogoPlaceholder* placeholder() const { return m_placeholder; }
    platform::PlainLabel* productName() const { return m_name; }
    QPushButton* productFlag() const { return m_flag; }
    platform::AttributedLabel* cp() const { return m_cp; }
    QWidget* cpBg() const { return m_cpBg; }
    platform::PlainLabel* type() const { return m_type; }

    // A rate text ("1.2%") as runs: all but the last character in bigSize, the last (the
    // unit) in smallSize.
    static QList<platform::AttributedLabel::Run> rateRuns(const QString& rate, qreal bigSize,
                                                          qreal smallSize, quint32 color);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QWidget* m_logoBox = nullptr;
    platform::RemoteImageView* m_logo = nullptr;
    LogoPlaceholder* m_placeholder = nullptr;
    platform::PlainLabel* m_name = nullptr;
    QPushButton* m_flag = nullptr;
    QString m_category;  // the flag's whole text
    QWidget* m_cpBg = nullptr;
    platform::AttributedLabel* m_cp = nullptr;
    platform::PlainLabel* m_type = nullptr;
};

}  // namespace ui
