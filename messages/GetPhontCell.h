#pragma once

#include <QLabel>
#include <QPushButton>

#include "kits/DelegateRef.h"
#include "kits/im/views/RCMessageCell.h"
#include "messages/GetPhontCellDelegate.h"

namespace messages {

// The number card: "对方手机号: <number>" with a phone icon; a tap anywhere offers the actions.
class GetPhontCell : public kits::im::RCMessageCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("RBK:getPhone");

    explicit GetPhontCell(const QString& reuseIdentifier = kIdentifier, QWidget* parent = nullptr);
    void setDataModel(const kits::im::RCMessage& model, const QString& number);
    using kits::im::RCMessageCell::setDataModel;
    void setDelegateuser(GetPhontCellDelegate* delegate) { delegateuser = delegate; }
    QSize contentSize(int width) const override;
    void btnclick();

    QWidget* messageBG = nullptr;
    QLabel* title = nullptr;
    QPushButton* v2_btn = nullptr;
    kits::DelegateRef<GetPhontCellDelegate> delegateuser;

protected:
    void layoutCell() override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace messages
