#pragma once

#include <QString>

namespace platform {

// Qt's own texts (a field's edit menu, the file chooser, standard buttons) in Simplified Chinese,
// as the phone's system shows its own in the application's language. They come from Qt's
// translation of its base module in Qt's translations folder, or in BROKER_QT_TRANSLATIONS's
// folder; without that file they stay Qt's English and nothing else changes. GUI thread only.
class QtTexts {
public:
    // Loads the translation and puts it in use, once per folder: true when Qt's texts are
    // Chinese. A folder without the file takes back one loaded earlier.
    static bool install();
    static QString folder();
};

}  // namespace platform
