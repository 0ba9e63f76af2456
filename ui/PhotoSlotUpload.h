#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace ui {

class PhotoSlot;
class WindowLoading;

// Sends the photos added on a form's slots before the form itself: all at once, each through
// PhotoUploadFlow::uploadImgKey, and then hands on the form's photo parameters: each slot's
// key with its addresses in thumbnail order, whatever order the uploads finished in (addresses
// the service already had stay where they are), joined by "," without a blank. A key met again
// in a later slot has that slot's addresses joined on; a slot without photos gives no parameter.
//
// A failed upload (transfer, a non-zero "code", no "fileurl", the time-out) fails the attempt:
// the upload alert shows once, the loading view goes, the form is not sent, and results still
// on their way are ignored. The photos stay in their slots; the next attempt uploads them all
// again. While an attempt runs, start() sends nothing.
class PhotoSlotUpload : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QVariantMap& photoParameters)>;

    // screen: the owner, whose end drops every result; loading: the screen's loading view,
    // which a failure takes down (the screen begins it when it wants it up).
    explicit PhotoSlotUpload(QObject* screen, WindowLoading* loading = nullptr);

    // Starts an attempt over the slots; done runs once every photo has its address, at once when
    // there is nothing to upload. False, and nothing sent, while an attempt runs.
    bool start(const QList<PhotoSlot*>& photoSlots, Done done);
    bool isRunning() const { return m_running; }
    // Photos of the running attempt still waiting for their address.
    int pending() const { return m_running ? m_pending : 0; }
    // Gives the running attempt up: its results are ignored.
    void abandon();

    // The parameters for keys and their addresses, in this order.
    static QVariantMap parameters(const QList<QPair<QString, QStringList>>& addresses);

Q_SIGNALS:
    void failed();

private:
    void finish();

    WindowLoading* m_loading;
    int m_attempt = 0;
    bool m_running = false;
    int m_pending = 0;
    QList<QPair<QString, QStringList>> m_addresses;
    Done m_done;
};

}  // namespace ui
