#pragma once

#include <QJsonObject>

#include "platform/ViewController.h"

class QScrollArea;

namespace platform {
class AttributedLabel;
class PlainLabel;
}  // namespace platform

namespace wallet {

class ItemTrading;

// One movement of the wallet as the service describes it ("/pay/flowdetail"): the headline pair,
// a column of key / value rows, and an explanation below that shows only when its key is not
// empty. It sends nothing itself; its openers fetch the detail.
class TradingInfoViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("TradingInfoView");
    static constexpr int kRowPitch = 50;
    static constexpr int kRowHeight = 51;
    static constexpr int kRowsTop = 110;  // the row column's top, under the headline

    explicit TradingInfoViewController(QWidget* parent = nullptr);
    ~TradingInfoViewController() override;

    // Before the view loads.
    void setTradingInfo(const QJsonObject& info) { m_tradingInfo = info; }
    QJsonObject tradingInfo() const { return m_tradingInfo; }

    QList<ItemTrading*> rows() const { return m_rows; }

    QWidget* topBlock = nullptr;
    platform::PlainLabel* topKey = nullptr;
    platform::PlainLabel* topValue = nullptr;
    QWidget* rowColumn = nullptr;
    QWidget* bottomBlock = nullptr;
    platform::PlainLabel* bottomKey = nullptr;
    platform::AttributedLabel* bottomValue = nullptr;
    QWidget* bottomLine = nullptr;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillBottom(int width);

    QJsonObject m_tradingInfo;
    QList<ItemTrading*> m_rows;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
};

}  // namespace wallet
