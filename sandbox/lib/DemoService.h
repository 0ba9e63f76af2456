#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoData.h"
#include "sandbox/lib/DemoModule.h"
#include "sandbox/lib/Server.h"

namespace sandbox {

// The demo mode of the sandbox: answers the API paths the screens use, from demo data files
// (DemoData) and, for paths with state, from its modules (DemoModule: DemoAccounts first, then
// one per subsystem) and its own handlers (photo upload and the stored files, the IM token).
// Code handlers win over data for the same path. Unknown paths answer the envelope
// {"code":1,"msg":"未知接口"}.
//
// Order: addModule(...), loadData(), install().
class DemoService : public QObject {
    Q_OBJECT
public:
    // Uploads are kept in memory; the oldest are dropped beyond this many.
    static constexpr int kMaxStoredFiles = 200;

    explicit DemoService(Server* server, QObject* parent = nullptr);
    ~DemoService() override;  // takes its handlers off a server that is still alive

    static QString builtInDataDir();  // the demo data compiled into the library
    // Takes a subsystem's module; before loadData() and install(). Returns it.
    DemoModule* addModule(std::unique_ptr<DemoModule> module);
    // DemoAccounts, then the added modules, in order.
    QList<DemoModule*> modules() const;
    // The first module of type M, or null.
    template <typename M>
    M* module() const {
        for (const auto& m : modules_) {
            if (auto* found = dynamic_cast<M*>(m.get())) {
                return found;
            }
        }
        return nullptr;
    }
    // Adds the replies of every *.json in dir and hands each module its data files from dir;
    // call before install().
    bool loadData(const QString& dir = builtInDataDir());
    QString errorString() const { return data_.errorString(); }
    const DemoData& data() const { return data_; }

    void install();
    int storedFileCount() const { return int(fileOrder_.size()); }
    // Where the service answers (addresses of the files it serves are made from it).
    QUrl baseUrl() const { return server_ ? server_->baseUrl() : QUrl(); }
    // The address is one this service handed out for an upload it still keeps.
    bool isStoredFile(const QString& address) const;
    // The server the service answers on (its base URL is where the demo pages are).
    Server* server() const { return server_; }
    // The sign-in side: accounts, codes and tokens (tests read codes and script users here).
    DemoAccounts& accounts() { return *accounts_; }

private:
    struct StoredFile {
        QByteArray contentType;
        QByteArray bytes;
    };

    void installHandler(const QString& path,
                        Response (DemoService::*method)(const RecordedRequest&));
    void installHandler(const QString& path,
                        std::function<Response(const RecordedRequest&)> handler);
    Response fromData(const RecordedRequest& request);
    Response unknownPath(const RecordedRequest& request);
    Response upload(const RecordedRequest& request);
    Response storedFile(const RecordedRequest& request);
    Response imToken(const RecordedRequest& request);

    QPointer<Server> server_;
    DemoData data_;
    std::vector<std::unique_ptr<DemoModule>> modules_;
    DemoAccounts* accounts_ = nullptr;  // modules_'s first
    QStringList installed_;
    QHash<QString, StoredFile> files_;  // by path "/files/<id>.jpg"
    QStringList fileOrder_;             // upload ids, oldest first
};

}  // namespace sandbox
