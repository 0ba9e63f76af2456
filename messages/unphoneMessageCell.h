#pragma once

#include "kits/im/views/RCMessageCell.h"

namespace messages {

// The empty row of a message the chat does not show (product messages, unknown custom types).
class unphoneMessageCell : public kits::im::RCMessageCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("RBK:unPhoneMsg");

    explicit unphoneMessageCell(const QString& reuseIdentifier = kIdentifier,
                                QWidget* parent = nullptr)
        : kits::im::RCMessageCell(reuseIdentifier, parent) {
        setObjectName(QStringLiteral("unphoneMessageCell"));
        allowsLongPressMenu = false;
    }
    void setDataModel(const kits::im::RCMessage& model) override {
        kits::im::RCMessageCell::setDataModel(model);
        replaceStatusViews();
        portraitImageView->hide();
        nicknameLabel->hide();
    }
};

}  // namespace messages
