#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "sandbox/lib/Server.h"

namespace sandbox {

class DemoService;

// One subsystem's part of the demo service: the API paths it answers with state, its handler,
// and the demo data files it starts from. DemoService holds a list of them; every application
// that runs against the service talks to the same module objects, so one module's state (the
// accounts, later one market, one set of orders) is what every running application sees.
//
// Static replies need no module: a data file with the paths as keys is enough (DemoData). A
// module is for paths whose reply depends on earlier requests.
class DemoModule {
public:
    virtual ~DemoModule() = default;

    // A short name for the log and for errors ("accounts").
    virtual QString name() const = 0;
    // The paths handle() answers. They win over the data files' replies for the same path; a
    // path named by two modules stays with the first.
    virtual QStringList paths() const = 0;
    virtual Response handle(const RecordedRequest& request) = 0;

    // The data files (names in the service's data folder) this module starts from; each is
    // read once by DemoService::loadData and handed to loadData below. A file may also hold
    // static replies for the module's read-only paths (keys starting with "/"), which the
    // service serves like any data file's.
    virtual QStringList dataFiles() const { return {}; }
    // One of dataFiles(), parsed. Returns false with *error set when the file is unusable.
    virtual bool loadData(const QString& file, const QJsonObject& content, QString* error) {
        Q_UNUSED(file);
        Q_UNUSED(content);
        Q_UNUSED(error);
        return true;
    }

    // Called once when the service takes the module, before loadData; a module that needs
    // another (the signed-in user of a request: service.accounts()) keeps the service here.
    virtual void attach(DemoService& service) { Q_UNUSED(service); }
};

}  // namespace sandbox
