#pragma once

#include <QPushButton>

#include "kits/DelegateRef.h"
#include "kits/im/views/RCMessageCell.h"
#include "messages/phonMessageCellDelegate.h"

namespace messages {

// The request card: the fixed question and the agree / refuse buttons.
class phonMessageCell : public kits::im::RCMessageCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("RBK:PhoneMsg");

    explicit phonMessageCell(const QString& reuseIdentifier = kIdentifier,
                             QWidget* parent = nullptr);

    // status 1: the request was answered; both buttons grey and off.
    void setDataModel(const kits::im::RCMessage& model, int buttonstatus);
    using kits::im::RCMessageCell::setDataModel;
    void setDelegateuser(phonMessageCellDelegate* delegate) { delegateuser = delegate; }
    QSize contentSize(int width) const override;
    void prepareForReuse() override;

    QWidget* messageBG = nullptr;
    QPushButton* agree = nullptr;
    QPushButton* reject = nullptr;
    kits::DelegateRef<phonMessageCellDelegate> delegateuser;

    static void setAnswered(QPushButton* agree, QPushButton* reject);

protected:
    void layoutCell() override;

private:
    void agreePhone();
    void rejectPhone();
    void setButtonsReady();
};

}  // namespace messages
