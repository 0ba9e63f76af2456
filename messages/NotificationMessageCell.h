#pragma once

#include <QLabel>

#include "kits/im/views/RCMessageCell.h"

namespace messages {

// A one-line notice in a grey pill, centred on the screen, without sender or status marks.
class NotificationMessageCell : public kits::im::RCMessageCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("RBK:Notification");

    explicit NotificationMessageCell(const QString& reuseIdentifier = kIdentifier,
                                     QWidget* parent = nullptr);
    void setDataModel(const kits::im::RCMessage& model, const QString& title);
    using kits::im::RCMessageCell::setDataModel;
    QSize contentSize(int width) const override;

    QWidget* messageBG = nullptr;
    QLabel* title = nullptr;

protected:
    void layoutCell() override;
};

}  // namespace messages
