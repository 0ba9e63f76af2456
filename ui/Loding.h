#pragma once

class QWidget;

namespace ui {

class EaseLoadingView;

// The loading overlay of any view: each host keeps one EaseLoadingView, created by the first
// beginLoading() and reused afterwards.

// The host's overlay; null until the first beginLoading().
EaseLoadingView* loadingView(const QWidget* host);
// Puts the overlay on top of the host at the host's bounds and starts it (one chain of steps
// however often it is called).
void beginLoading(QWidget* host);
// Stops the overlay; nothing when the host never showed one.
void endLoading(QWidget* host);
bool isEALoading(const QWidget* host);

}  // namespace ui
