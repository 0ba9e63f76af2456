#pragma once

#include <QAbstractHttpServer>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTcpSocket>
#include <functional>

#include "sandbox/lib/Server.h"

namespace sandbox {

// The QHttpServer layer of the sandbox (a preview API in Qt 6.4, so nothing else sees it):
// turns every request, whatever its path or method, into a RecordedRequest, asks the dispatcher
// for the Response and writes it back. A stalled reply leaves the connection open unanswered;
// the connection goes away with the client or with this object.
class HttpBackend : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Dispatcher = std::function<Response(const RecordedRequest&)>;

    explicit HttpBackend(Dispatcher dispatcher, QObject* parent = nullptr);

    static RecordedRequest record(const QHttpServerRequest& request);
    // The paths of the requests answered with a stall whose connection is still open.
    QStringList stalledPaths();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Dispatcher dispatcher_;
    QList<QPair<QString, QPointer<QTcpSocket>>> stalled_;
    quint64 connections_ = 0;  // connections that carried a request so far
};

}  // namespace sandbox
