#pragma once

#include <QObject>
#include <QPointer>

namespace kits {

// A delegate held by a kit. When the delegate is also a QObject its destruction is noticed, so
// a kit never calls into a dead object; other delegates must be cleared by their owner.
template <typename T>
class DelegateRef {
public:
    DelegateRef() = default;
    DelegateRef& operator=(T* delegate) {
        raw_ = delegate;
        auto* object = dynamic_cast<QObject*>(delegate);
        guard_ = object;
        guarded_ = object != nullptr;
        return *this;
    }
    T* get() const { return (guarded_ && guard_.isNull()) ? nullptr : raw_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    T* raw_ = nullptr;
    QPointer<QObject> guard_;
    bool guarded_ = false;
};

}  // namespace kits
