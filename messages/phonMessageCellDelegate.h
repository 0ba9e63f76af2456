#pragma once

class QPushButton;

namespace messages {

// What a request card asks of its screen; both operations are optional.
class phonMessageCellDelegate {
public:
    virtual ~phonMessageCellDelegate() = default;
    virtual bool answersAgreePhoneBack() const { return false; }
    virtual bool answersRejectPhoneBack() const { return false; }
    virtual void agreePhoneBack(QPushButton* agree, QPushButton* reject) {
        Q_UNUSED(agree);
        Q_UNUSED(reject);
    }
    virtual void rejectPhoneBack(QPushButton* agree, QPushButton* reject) {
        Q_UNUSED(agree);
        Q_UNUSED(reject);
    }
};

}  // namespace messages
