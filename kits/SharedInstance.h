#pragma once

#include <QCoreApplication>

namespace kits {

// The one shared object of a kit, made on first use as a child of the application object.
// The kit's destructor calls forget(), so a deleted instance is made again on the next use.
// GUI thread only.
template <typename Kit>
class SharedInstance {
public:
    static Kit* get() {
        if (!slot()) {
            slot() = new Kit(QCoreApplication::instance());
        }
        return slot();
    }
    // The instance if it has been made, else null.
    static Kit* existing() { return slot(); }
    static void forget(const Kit* kit) {
        if (slot() == kit) {
            slot() = nullptr;
        }
    }

private:
    static Kit*& slot() {
        static Kit* kit = nullptr;
        return kit;
    }
};

}  // namespace kits
