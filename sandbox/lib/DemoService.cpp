/*
 * Puts the demo's answers on a server: replies from data files, a few handlers of its own and the
 * paths of its modules. install() registers them in that order, so a later handler replaces an
 * earlier one for the same path, and a fallback takes what is left. Uploaded photos live in files_
 * under their own paths and get handlers at run time. installed_ and fileOrder_ record what was
 * registered, so that the destructor can take it off again. Modules have to be added and data
 * loaded before install(), which reads both.
 */
#include "sandbox/lib/DemoService.h"

#include <QDir>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUuid>

#include "sandbox/lib/DemoFeedback.h"
#include "sandbox/lib/DemoPages.h"

namespace sandbox {

namespace {

Q_LOGGING_CATEGORY(lcDemo, "sandbox.demo")

const char kUnknownPath[] = "未知接口";

QString filePath(const QString& id) {
    return QStringLiteral("/files/%1.jpg").arg(id);
}
QString thumbPath(const QString& id) {
    return QStringLiteral("/files/%1_thumb.jpg").arg(id);
}

}  // namespace

// The raw pointer stays valid after the move, because modules_ owns the object on the heap and
// growing the vector moves only the unique_ptr. Accounts go in first, so they are also first to
// load data and to claim paths.
DemoService::DemoService(Server* server, QObject* parent) : QObject(parent), server_(server) {
    auto accounts = std::make_unique<DemoAccounts>();
    accounts_ = accounts.get();
    addModule(std::move(accounts));
    addModule(std::make_unique<DemoFeedback>());
}

DemoService::~DemoService() {
    // server_ is a QPointer and turns null when the server is destroyed first; there is nothing to
    // unregister then.
    if (!server_) {
        return;
    }
    for (const QString& path : std::as_const(installed_)) {
        server_->removeHandler(path);
    }
    for (const QString& id : std::as_const(fileOrder_)) {
        server_->removeHandler(filePath(id));
        server_->removeHandler(thumbPath(id));
    }
    server_->setFallback({});
}

QString DemoService::builtInDataDir() {
    return QStringLiteral(":/sandbox/data");
}

DemoModule* DemoService::addModule(std::unique_ptr<DemoModule> module) {
    if (!module) {
        return nullptr;
    }
    // attach() runs before the module joins modules_, so a module that looks itself up through the
    // service at this point will not be found.
    module->attach(*this);
    modules_.push_back(std::move(module));
    return modules_.back().get();
}

QList<DemoModule*> DemoService::modules() const {
    QList<DemoModule*> out;
    for (const auto& m : modules_) {
        out.append(m.get());
    }
    return out;
}

bool DemoService::loadData(const QString& dir) {
    if (!data_.load(dir)) {
        return false;
    }
    for (const auto& m : modules_) {
        for (const QString& file : m->dataFiles()) {
            QJsonObject content;
            QString error;
            // The || chain stops at the first failure, so error holds the text of the step that
            // failed. Replies and modules loaded before it stay loaded.
            if (!DemoData::readObject(QDir(dir).filePath(file), &content, &error) ||
                !m->loadData(file, content, &error)) {
                data_.setErrorString(QStringLiteral("%1 module: %2").arg(m->name(), error));
                return false;
            }
        }
    }
    return true;
}

void DemoService::installHandler(const QString& path,
                                 Response (DemoService::*method)(const RecordedRequest&)) {
    QPointer<DemoService> self(this);
    installHandler(path, [self, method](const RecordedRequest& request) {
        // self is not tested here because the overload below, which wraps this lambda, calls it
        // only while the service is alive.
        return (self.data()->*method)(request);
    });
}

// The handler runs only while this service lives: a server that outlives it answers 404.
void DemoService::installHandler(const QString& path,
                                 std::function<Response(const RecordedRequest&)> handler) {
    QPointer<DemoService> self(this);
    server_->setHandler(path, [self, handler](const RecordedRequest& request) {
        return self ? handler(request) : Response::raw("Not Found", "text/plain", 404);
    });
    // A path can be registered twice, first from data and then by code; it is listed once.
    if (!installed_.contains(path)) {
        installed_.append(path);
    }
}

void DemoService::install() {
    if (!server_) {
        return;
    }
    // Data paths go first so that the handlers below can replace them.
    for (const QString& path : data_.paths()) {
        installHandler(path, &DemoService::fromData);
    }
    installHandler(QStringLiteral("/upload/static"), &DemoService::upload);
    installHandler(QStringLiteral("/userbase/getrongyuntoken"), &DemoService::imToken);
    for (const QString& path : DemoPages::install(*server_)) {  // the "h5/..." web pages
        if (!installed_.contains(path)) {
            installed_.append(path);
        }
    }
    // Holds module paths only. A module may therefore override a data path or one of the service's
    // own, while between two modules the one added first keeps the path and the other gets a
    // warning.
    QStringList taken;
    for (const auto& m : modules_) {
        DemoModule* module = m.get();
        for (const QString& path : module->paths()) {
            if (taken.contains(path)) {
                qCWarning(lcDemo) << "path" << path << "of the" << module->name()
                                  << "module is already answered by another module";
                continue;
            }
            taken.append(path);
            installHandler(
                path, [module](const RecordedRequest& request) { return module->handle(request); });
        }
    }

    QPointer<DemoService> self(this);
    server_->setFallback([self](const RecordedRequest& request) {
        return self ? self->unknownPath(request)
                    : Response::envelope(1, QJsonValue(), QString::fromUtf8(kUnknownPath));
    });
}

Response DemoService::fromData(const RecordedRequest& request) {
    const QJsonValue entry = data_.entry(request);
    // A null entry means the data has nothing for this request although its path is known, so the
    // reply is the same as for an unknown path.
    if (entry.isNull()) {
        return unknownPath(request);
    }
    return DemoData::toResponse(entry);
}

Response DemoService::unknownPath(const RecordedRequest& request) {
    if (request.path.startsWith(QLatin1String("/files/"))) {
        return Response::raw("Not Found", "text/plain",
                             404);  // an upload that is not (or no longer) here
    }
    return Response::envelope(1, QJsonValue(), QString::fromUtf8(kUnknownPath));
}

// POST multipart with the photo in the part "upfile". The reply gives the address of the file
// and of its thumbnail (the same bytes here: the sandbox does not scale pictures).
Response DemoService::upload(const RecordedRequest& request) {
    // Points into request.parts, so it is good only during this call; what is kept is copied into
    // StoredFile.
    const MultipartPart* file = nullptr;
    for (const MultipartPart& part : request.parts) {
        if (part.name == "upfile") {
            file = &part;
            break;
        }
    }
    if (request.method != "POST" || !file || file->data.isEmpty()) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("上传失败"));
    }

    // Id128 gives 32 hex digits without braces or dashes, which fits a file name and a URL path as
    // it is.
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    const StoredFile stored{
        file->contentType.isEmpty() ? QByteArray("image/jpeg") : file->contentType, file->data};
    files_.insert(filePath(id), stored);
    files_.insert(thumbPath(id), stored);
    fileOrder_.append(id);
    installHandler(filePath(id), &DemoService::storedFile);
    installHandler(thumbPath(id), &DemoService::storedFile);
    // The 201st upload pushes out the first: its photo and thumbnail lose their bytes, their place
    // in installed_ and their handlers together. A later request for them reaches the fallback,
    // which answers 404 for "/files/".
    while (fileOrder_.size() > kMaxStoredFiles) {
        const QString old = fileOrder_.takeFirst();
        for (const QString& path : {filePath(old), thumbPath(old)}) {
            files_.remove(path);
            installed_.removeAll(path);
            server_->removeHandler(path);
        }
    }

    // The file paths start with a slash, so resolved() keeps the scheme, host and port of the base
    // URL and replaces its path.
    const QUrl base = server_->baseUrl();
    return Response::envelope(
        0,
        QJsonObject{{QStringLiteral("fileurl"), base.resolved(QUrl(filePath(id))).toString()},
                    {QStringLiteral("thumburl"), base.resolved(QUrl(thumbPath(id))).toString()}});
}

bool DemoService::isStoredFile(const QString& address) const {
    if (!server_) {
        return false;
    }
    const QUrl url(address);
    const QUrl base = server_->baseUrl();
    // Scheme, host and port must all equal the server's own, and the path must be a key of files_.
    // Thumbnails are in files_ too, hence the separate suffix test that turns them away.
    return url.isValid() && url.scheme() == base.scheme() && url.host() == base.host() &&
           url.port() == base.port() && !url.hasQuery() && !url.hasFragment() &&
           files_.contains(url.path()) && !url.path().endsWith(QLatin1String("_thumb.jpg"));
}

Response DemoService::storedFile(const RecordedRequest& request) {
    // Photo and thumbnail have separate keys, so the request path alone finds the entry.
    const auto it = files_.constFind(request.path);
    if (it == files_.cend() || (request.method != "GET" && request.method != "HEAD")) {
        return Response::raw("Not Found", "text/plain", 404);
    }
    return Response::raw(it->bytes, it->contentType);
}

// The IM token of the signed-in user, named after the user id the request carries.
Response DemoService::imToken(const RecordedRequest& request) {
    const QByteArray userId = request.header("appuserid");
    if (userId.isEmpty()) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("请先登录"));
    }
    // The token depends on nothing but the header: user id "42" gets "demo-token-42" each time.
    const QString token = QStringLiteral("demo-token-") + QString::fromUtf8(userId);
    return Response::envelope(
        0, QJsonObject{{QStringLiteral("rongyun"), QJsonObject{{QStringLiteral("token"), token}}}});
}

}  // namespace sandbox
