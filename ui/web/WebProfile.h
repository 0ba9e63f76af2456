#pragma once

class QWebEngineProfile;

namespace ui {

// The one web engine profile of the application's web pages, created when the first page
// opens: creating it starts the web engine (its threads and helper processes), which start-up
// must not pay for. It keeps nothing on disk and has no HTTP cache, so every page loads from
// the service (each page adds its own header fields: WebRequestInterceptor).
// GUI thread only.
class WebProfile {
public:
    static QWebEngineProfile* shared();
    // Whether shared() has created the profile in this process.
    static bool exists();
};

}  // namespace ui
