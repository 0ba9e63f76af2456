#pragma once

namespace messages {

// What a number card asks of its screen; optional.
class GetPhontCellDelegate {
public:
    virtual ~GetPhontCellDelegate() = default;
    virtual bool answersPhoneBack() const { return false; }
    virtual void PhoneBack() {}
};

}  // namespace messages
