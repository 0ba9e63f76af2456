#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace platform {
class ViewController;
}
namespace sandbox {
class DemoService;
}

namespace tour {

// A screen that shows a record, with sample arguments from the demo service.
struct Sample {
    QString id;       // the route's registry identifier
    QString variant;  // which of the route's openers the arguments stand for ("" the only one)
    bool signedInOnly = true;
    QString title;  // as the opener titles it ("" the route's own)
    // The screen, or null when the service has no such record for whoever is signed in.
    std::function<platform::ViewController*()> make;
};

// Every route that takes arguments, with arguments as its openers pass them: records are asked
// for when make() runs, as whoever is signed in then. hostile: the chat the tour writes itself
// holds the sandbox's hostile texts too, both ways.
QList<Sample> recordSamples(sandbox::DemoService& demo, bool hostile = false);
// Screens their openers make and push themselves (no route), made the same way.
QList<Sample> innerSamples();

}  // namespace tour
