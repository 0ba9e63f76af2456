#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/OverlayKind.h"

namespace account {

// A screen's `loading` (and `loadingBG`): a transparent view over the whole key window, on its
// overlay layer, that takes every touch while a request runs; the Loading kind shows a busy box.
// Sign-out may remove it with the other loading views and blockers; the next begin makes a
// new one.
class FlowLoading {
public:
    explicit FlowLoading(platform::OverlayKind kind = platform::OverlayKind::Loading)
        : m_kind(kind) {}
    ~FlowLoading();
    FlowLoading(const FlowLoading&) = delete;
    FlowLoading& operator=(const FlowLoading&) = delete;

    void beginLoading();
    void endLoading();
    bool isLoading() const { return !m_host.isNull(); }
    QWidget* view() const { return m_host; }

private:
    platform::OverlayKind m_kind;
    QPointer<QWidget> m_host;
};

}  // namespace account
