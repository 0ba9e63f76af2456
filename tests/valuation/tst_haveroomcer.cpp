/*
 * Drives the room-certificate photo form through its real widgets and checks what a sandbox server
 * then receives. A test pushes a fresh form with open(), fills its photo slot from a scripted
 * camera or a temporary album, presses the start button, and reads the recorded upload and add
 * requests. Uploads come first: the addresses they return become the "imgs" of the single add
 * request. Replies can be held, canned or spoiled on the server, and that has to be set up before
 * the press it is meant to affect.
 */
#include <QAccessible>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

#include "core/PhotoUpload.h"
#include "platform/Camera.h"
#include "platform/Permissions.h"
#include "platform/PhotoPicker.h"
#include "platform/TextField.h"
#include "support/LayoutCheck.h"
#include "support/SandboxFixture.h"
#include "ui/LoginGate.h"
#include "ui/PhotoBrowser.h"
#include "ui/PhotoSlot.h"
#include "ui/PhotoSlotUpload.h"
#include "ui/PhotoSource.h"
#include "ui/Routes.h"
#include "ui/TapImageView.h"
#include "valuation/RemarksTextView.h"
#include "valuation/ValuationNotifications.h"
#include "valuation/ValuationTestSupport.h"
#include "valuation/haveRoomCerView.h"
#include "valuation/haveRoomCerViewController.h"
#include "valuation/noneRoomCerViewController.h"

using platform::Permissions;
using valuation::haveRoomCerViewController;
using namespace valuationtest;

// One fixture and one album directory serve the whole run. Qt Test calls initTestCase() once, then
// init() and cleanup() around each test function and each data row, so whatever a test changes on
// the camera or the server has to be undone there.
class HaveRoomCerTest : public QObject {
    Q_OBJECT
    Fixture f;
    // Guarded, so it reads null once the form is deleted; the tests themselves never delete it.
    QPointer<haveRoomCerViewController> screen;
    QTemporaryDir m_album;
    // Bare names in numeric order, which is also the name order QDir lists them in, so cleanup()
    // can compare the two lists directly. That holds for single digits only: a photo10.jpg would
    // sort ahead of photo2.jpg.
    QStringList m_albumFiles;  // photo1.jpg ... photo5.jpg

    // Looked up through the form on each call, because a successful submission rebuilds the form
    // and a slot pointer kept from before would no longer be the one on show.
    ui::PhotoSlot* slot() const { return screen->form()->photoSlot(); }

    // Fixture first, then the sign-in, then the form. Passing false skips only the sign-in, for
    // the case where the press has to ask for it.
    void open(bool signIn = true) {
        f.setUpValuation();
        if (signIn) {
            f.signIn();
        }
        screen = new haveRoomCerViewController;
        screen->setTitle(QStringLiteral("有房本"));
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(screen->isVisible());
    }

    // The thumbnails on show: 'P' a photo, '+' the add button, '.' hidden.
    QString shown() const {
        // One character per thumbnail up to the slot's limit, so a limit of four with one photo
        // gives "P+..". Visibility is taken relative to the slot, so the answer does not depend on
        // whether the screen itself is showing.
        QString out;
        for (int j = 0; j < slot()->limit(); ++j) {
            const ui::TapImageView* t = slot()->thumbnail(j);
            out += !t->isVisibleTo(slot()) ? QChar('.')
                   : slot()->isImg(j)      ? QChar('P')
                                           : QChar('+');
        }
        return out;
    }

    // Opens the source sheet from the add button and taps one entry: 0 for the camera, 1 for the
    // album. The slot must not be full, since a full one has no add button.
    void chooseSource(int button) {
        // Photos fill the thumbnails from index 0, so the index equal to the count is the add
        // button: with two photos it is thumbnail 2.
        f.tapView(slot()->thumbnail(slot()->count()));
        platform::ActionSheet* sheet = Fixture::photoSheet();
        QVERIFY(sheet);
        // Both captions are checked before the tap, so that a reordered sheet fails here and not
        // later with the wrong source open.
        QCOMPARE(sheet->buttonAt(0)->text(), QStringLiteral("拍照"));
        QCOMPARE(sheet->buttonAt(1)->text(), QStringLiteral("从手机相册中选择"));
        f.tap(sheet->buttonAt(button));
    }

    // The script is set before the sheet is opened, as the camera is asked as soon as its entry is
    // tapped. The wait on the count lets callers read the slot straight afterwards.
    void addCameraPhoto(int serial) {
        platform::Camera::setScript([serial] { return platform::Camera::generatedPhoto(serial); });
        const int before = slot()->count();
        chooseSource(0);
        QTRY_COMPARE(slot()->count(), before + 1);
    }

    // Null when no picker is on show, which lets the tests use it both to reach the album and to
    // check that it closed or never opened.
    platform::PhotoPicker* album() const {
        return f.visible<platform::PhotoPicker>(QStringLiteral("imagePicker"));
    }

    // Adds the numbered photos to whatever the picker already has chosen, then confirms and waits
    // for it to close. Rows are found by file path, so the picker's own ordering does not matter.
    void pickFromAlbum(const QList<int>& numbers) {
        platform::PhotoPicker* picker = album();
        QVERIFY(picker);
        QTRY_COMPARE(picker->assetCount(), int(m_albumFiles.size()));
        for (int n : numbers) {
            const QString path = m_album.filePath(QStringLiteral("photo%1.jpg").arg(n));
            for (int row = 0; row < picker->assetCount(); ++row) {
                // Toggling a row that is already chosen would drop it, so preselected photos are
                // passed over: with 2 and 4 chosen, asking for 1 ends with three.
                if (picker->assetAt(row) == path && !picker->selectedAssets().contains(path)) {
                    picker->toggleSelection(row);
                }
            }
        }
        picker->done();
        QTRY_VERIFY(!album());
    }

    void press() { f.tap(screen->startButton()); }

    // The bytes an address of the sandbox serves.
    static QByteArray download(const QString& url) {
        // The manager is declared before the reply so that the reply is destroyed first. A reply
        // is a child of its manager, and the other order would delete it twice.
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(url))));
        // The QTRY macros leave with a bare return, which does not compile in a function returning
        // a value; the lambda gives them a void one. After a timeout the bytes received so far are
        // returned.
        [&] { QTRY_VERIFY(reply->isFinished()); }();
        return reply->readAll();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_album.isValid());
        for (int n = 1; n <= 5; ++n) {
            const QString name = QStringLiteral("photo%1.jpg").arg(n);
            QVERIFY(platform::Camera::generatedPhoto(n).save(m_album.filePath(name), "JPEG"));
            m_albumFiles.append(name);
        }
    }
    void init() {
        platform::PhotoPicker::setAlbumDirectory(m_album.path());
        platform::Camera::reset();
    }
    void cleanup() {
        // cleanup() also runs after a test that failed early, when there may be no server yet.
        if (f.server) {
            // Holding is switched off before the held uploads are let go, so none arriving
            // meanwhile is caught again. The loop ends when releaseHeld() finds nothing left.
            f.server->holdReplies(kUpload, false);
            while (f.server->releaseHeld(kUpload)) {
            }
        }
        f.tearDown();
        platform::Camera::reset();
        // Camera photos never land next to the album's own.
        QCOMPARE(QDir(m_album.path()).entryList(QDir::Files), m_albumFiles);
    }

    // One add button at first; a camera photo makes the next one; four leave none.
    void cameraFillsTheSlot() {
        open();
        QCOMPARE(slot()->titleText(), QStringLiteral("房本照片(最多4张)"));
        QCOMPARE(slot()->key(), valuation::haveRoomCerView::kSlotKey);
        QCOMPARE(slot()->startTag(), 100);
        QCOMPARE(shown(), QStringLiteral("+..."));
        addCameraPhoto(1);
        QCOMPARE(shown(), QStringLiteral("P+.."));
        for (int n = 2; n <= 4; ++n) {
            addCameraPhoto(n);
        }
        QCOMPARE(shown(), QStringLiteral("PPPP"));
    }

    // The album opened from a slot of two album photos has them chosen, at most four; three
    // handed back fill 100 to 102 and leave 103 as the add button.
    void albumPreselectsAndReplaces() {
        open();
        chooseSource(1);
        pickFromAlbum({2, 4});
        QCOMPARE(shown(), QStringLiteral("PP+."));
        chooseSource(1);
        QVERIFY(album());
        // The maximum stays four and not the two places left, because the two preselected photos
        // count towards it.
        QCOMPARE(album()->maxImagesCount(), 4);
        QCOMPARE(album()->selectedAssets(),
                 (QStringList{m_album.filePath("photo2.jpg"), m_album.filePath("photo4.jpg")}));
        pickFromAlbum({1});
        QCOMPARE(slot()->count(), 3);
        QCOMPARE(shown(), QStringLiteral("PPP+"));
        // The new photo goes behind the two kept ones although its number is lower.
        QCOMPARE(slot()->images().at(2).photo.asset, m_album.filePath("photo1.jpg"));
    }

    // Removing the second of three in the browser leaves two and the add button at 102.
    void browserRemoves() {
        open();
        chooseSource(1);
        pickFromAlbum({1, 2, 3});
        f.tapView(slot()->thumbnail(1));
        ui::PhotoBrowser* browser = slot()->browser();
        QVERIFY(browser && browser->isVisible());
        // The label counts from 1, so thumbnail 1 of three reads "2/3". Deleting it moves photo3
        // from index 2 to index 1.
        QCOMPARE(browser->indexLabel()->text(), QStringLiteral("2/3"));
        f.tap(browser->findChild<QPushButton*>("browserDelete"));
        f.tap(browser->findChild<QPushButton*>("browserBack"));
        QTRY_VERIFY(!slot()->browser());
        QCOMPARE(shown(), QStringLiteral("PP+."));
        QCOMPARE(slot()->images().at(1).photo.asset, m_album.filePath("photo3.jpg"));
    }

    // Refused permissions: their notice and nothing opened; a camera that gives nothing: its
    // notice and the slot unchanged.
    void refusedAndFailedSources_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("cameraDenied");
        QTest::addColumn<bool>("albumDenied");
        QTest::addColumn<QString>("notice");
        QTest::newRow("camera refused") << 0 << true << false << ui::PhotoSource::kCameraRefused;
        QTest::newRow("album refused") << 1 << false << true << ui::PhotoSource::kAlbumRefused;
        QTest::newRow("camera gives nothing")
            << 0 << false << false << ui::PhotoSource::kCameraFailed;
    }
    void refusedAndFailedSources() {
        QFETCH(int, button);
        QFETCH(bool, cameraDenied);
        QFETCH(bool, albumDenied);
        QFETCH(QString, notice);
        open();
        if (cameraDenied) {
            Permissions::setCamera(Permissions::Status::Denied);
        }
        if (albumDenied) {
            Permissions::setPhotoLibrary(Permissions::Status::Restricted);
        }
        // A filled optional around a null image: the camera did answer, but with no picture. It is
        // set for the refused rows too, so a refused camera must show its own notice and not this
        // failure's.
        platform::Camera::setScript([] { return std::optional<QImage>(QImage()); });
        chooseSource(button);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), notice);
        QVERIFY(!album());
        QCOMPARE(shown(), QStringLiteral("+..."));
    }

    // No photo: the notice, nothing uploaded or sent, the overlay gone.
    void noPhoto() {
        open();
        press();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), haveRoomCerViewController::kMissingPhotos);
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.server->requestCount(kUpload), 0);
        QCOMPARE(f.server->requestCount(kAdd), 0);
    }

    // Signed out: the sign-in scene and nothing more.
    void signedOutPresentsTheSignIn() {
        open(false);
        // With a photo in place, the missing-photo notice cannot be what stops the press.
        addCameraPhoto(1);
        press();
        QTRY_VERIFY(ui::LoginGate::presented(screen));
        QVERIFY(!f.topAlert());
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kUpload), 0);
        QCOMPARE(f.server->requestCount(kAdd), 0);
        QCOMPARE(slot()->count(), 1);
    }

    // Four uploads finishing 3, 1, 4, 2: "imgs" still in thumbnail order, one request, the
    // success alert; "完成" rebuilds the form and posts the two notifications in order.
    void uploadsOutOfOrderSentInSlotOrder() {
        open();
        for (int n = 1; n <= 4; ++n) {
            // Serials 11 to 14 give each thumbnail its own picture; the matching by bytes below
            // needs them to differ.
            addCameraPhoto(10 + n);
        }
        f.type(screen->form()->inputTextField, QStringLiteral("阳光花园"));
        // Listens from before the press, so that neither notification can be missed.
        Fixture::Posted posted(
            {valuation::notifications::kJumpToSegment, valuation::notifications::kReloadData});
        QList<QByteArray> slotBytes;
        for (const ui::PhotoSlot::Image& image : slot()->images()) {
            // Encoded with the upload's own function, so the bytes can be compared with the
            // request parts exactly.
            slotBytes.append(core::PhotoUpload::jpegData(image.photo.image));
        }
        f.server->holdReplies(kUpload);
        press();
        QTRY_COMPARE(f.server->heldCount(kUpload), 4);
        // A second press meanwhile sends nothing.
        f.tapAgain(screen->startButton());
        QCOMPARE(f.server->requestCount(kUpload), 4);
        // Which held request carries which thumbnail's photo.
        const QList<sandbox::RecordedRequest> arrived = f.server->requests(kUpload);
        // arrival[j] is the position, in order of arrival, of the request that carries thumbnail
        // j. The four uploads run together, so that order need not be the thumbnails'.
        QList<int> arrival;
        for (const QByteArray& bytes : slotBytes) {
            int found = -1;
            for (int i = 0; i < arrived.size(); ++i) {
                if (!arrived[i].parts.isEmpty() && arrived[i].parts[0].data == bytes) {
                    found = i;
                }
            }
            QVERIFY(found >= 0);
            arrival.append(found);
        }
        QList<int> held = {0, 1, 2, 3};  // arrival indexes still held
        for (int slotIndex : {2, 0, 3, 1}) {
            // releaseHeld() takes a position among the requests still held, which shifts after
            // each release. If they arrived in thumbnail order, the positions are 2, 0, 1, 0: once
            // 2 and 0 are gone, {1, 3} remain and thumbnail 3 sits at 1.
            const int at = int(held.indexOf(arrival[slotIndex]));
            QVERIFY(f.server->releaseHeld(kUpload, at));
            held.removeAt(at);
        }
        QTRY_COMPARE(f.server->requestCount(kAdd), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kAdd);
        QCOMPARE(sent.query.queryItems().size(), 4);
        QCOMPARE(sent.queryValue("atype"), QStringLiteral("2"));
        QCOMPARE(sent.queryValue("zonename"), QStringLiteral("阳光花园"));
        // The empty value alone would not tell remarks sent empty from remarks left out.
        QVERIFY(sent.query.hasQueryItem("remarks"));
        QCOMPARE(sent.queryValue("remarks"), QString());
        const QStringList imgs = sent.queryValue("imgs").split(',');
        QCOMPARE(imgs.size(), 4);
        for (int j = 0; j < 4; ++j) {
            // Fetching each address back ties it to its photo, which a check of the count alone
            // would not.
            QCOMPARE(download(imgs[j]), slotBytes[j]);
        }
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.topAlert()->tag(), haveRoomCerViewController::kSuccessTag);
        QCOMPARE(f.answerAlert(QStringLiteral("完成")),
                 valuation::noneRoomCerViewController::kSuccessText);
        QCOMPARE(posted.names, (QStringList{"jumpToSegment", "evaReloadData"}));
        QTRY_COMPARE(slot()->count(), 0);
        QCOMPARE(screen->form()->inputTextField->text(), QString());
        QCOMPARE(shown(), QStringLiteral("+..."));
        QVERIFY(f.overlaysClear());
        // The new form does not start editing (its keyboard bar would cover the records).
        QVERIFY(!f.visible<platform::KeyboardAccessoryBar>());
    }

    // An upload answered without "fileurl" fails the attempt: its alert, nothing sent; the next
    // press uploads every photo again and sends each address once.
    void failedUploadThenAgain() {
        open();
        addCameraPhoto(1);
        addCameraPhoto(2);
        f.server->replyEnvelope(kUpload, 0, QJsonObject{{"thumburl", "x"}});
        press();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QStringLiteral("上传图片失败，请检查您的网络设置，稍后重试"));
        QTRY_VERIFY(f.overlaysClear());
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kAdd), 0);
        QCOMPARE(slot()->count(), 2);
        // The canned answer is taken off and the demo installed again, so the next press gets
        // usable addresses.
        f.server->removeHandler(kUpload);
        f.demo->install();
        const int before = f.server->requestCount(kUpload);
        press();
        QTRY_COMPARE(f.server->requestCount(kAdd), 1);
        // Both photos go up again; nothing from the failed attempt is reused.
        QCOMPARE(f.server->requestCount(kUpload), before + 2);
        const QStringList imgs = f.server->lastRequest(kAdd).queryValue("imgs").split(',');
        QCOMPARE(imgs.size(), 2);
        QCOMPARE(QSet<QString>(imgs.begin(), imgs.end()).size(), 2);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("继续添加")),
                 valuation::noneRoomCerViewController::kSuccessText);
        QCOMPARE(slot()->count(), 0);
    }

    // The request was made and its answer lost (the connection closed): one request, the alert
    // sends the consultant to "评估记录", the photos and the community stay, and the next press
    // asks whether to send it again before any photo goes up.
    void lostAnswerKeepsThePhotos() {
        open();
        addCameraPhoto(1);
        addCameraPhoto(2);
        f.type(screen->form()->inputTextField, QStringLiteral("陆家嘴花园"));
        // Only the add request's reply is spoiled, so the uploads before it succeed and the loss
        // falls on the submission itself.
        testsupport::spoilNextReply(*f.server, kAdd, QStringLiteral("drop"));
        press();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), valuation::noneRoomCerViewController::kLostText);
        f.settleRequests();
        const int uploads = f.server->requestCount(kUpload);
        const QString question = QStringLiteral("这次评估可能已经提交，确定仍要继续吗？");
        f.click(screen->startButton());
        // The second press must not stack another question: the list of alerts below holds exactly
        // one.
        f.tapAgain(screen->startButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{question});
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), question);  // Return: 取消
        f.settleRequests();
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kUpload), uploads);
        QCOMPARE(f.server->requestCount(kAdd), 1);
        QCOMPARE(f.server->requestCount(QStringLiteral("/assess/list")), 0);
        QCOMPARE(slot()->count(), 2);
        QCOMPARE(screen->form()->inputTextField->text(), QStringLiteral("陆家嘴花园"));

        press();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), question);
        QTRY_COMPARE(f.server->requestCount(kAdd), 2);
        QVERIFY(f.server->requestCount(kUpload) > uploads);
        QTRY_VERIFY(f.topAlert());
        f.answerAlert(QStringLiteral("继续添加"));
    }

    // The community name stops at 25; the remarks cut to 140.
    // The remarks box is read by its caption, as 无房本's is, empty or typed into.
    void aReaderHearsTheRemarksByTheirCaption() {
        open();
        valuation::RemarksTextView* remarks = screen->form()->contentTextView;
        QVERIFY(f.tabTo(remarks));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(remarks);
        QCOMPARE(reader->role(), QAccessible::EditableText);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("备注(选填)"));
        f.typeKeys(QStringLiteral("loft"));
        QCOMPARE(remarks->text(), QStringLiteral("loft"));
        // Asked for again once there is text, since the typed "loft" must not take the caption's
        // place as the name.
        QCOMPARE(QAccessible::queryAccessibleInterface(remarks)->text(QAccessible::Name),
                 QStringLiteral("备注(选填)"));
    }

    void textLimits() {
        open();
        platform::TextField* name = screen->form()->inputTextField;
        f.type(name, QString(25, QChar(0x82B1)));
        // A commit from an input method, the way Chinese text is entered, does not pass through
        // key presses, so the limit has to hold on this path as well. The field is already at 25,
        // so the whole commit is turned away.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("园"));
        QCoreApplication::sendEvent(name, &commit);
        QCOMPARE(name->text(), QString(25, QChar(0x82B1)));
        valuation::RemarksTextView* remarks = screen->form()->contentTextView;
        remarks->setFocus();
        remarks->setPlainText(QString(130, QLatin1Char('a')));
        // setPlainText() leaves the cursor at the start; without this move the new text would go
        // in front. 130 and 20 make 150, of which 140 stay.
        remarks->moveCursor(QTextCursor::End);
        remarks->insertPlainText(QString(20, QLatin1Char('b')));
        QCOMPARE(remarks->text().size(), 140);
        // The typed name on its title's line, as drawn.
        remarks->clearFocus();
        name->clearFocus();
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }
};

// Supplies main(). The .moc include after it is needed because a class with Q_OBJECT is defined in
// a source file and not in a header.
QTEST_MAIN(HaveRoomCerTest)
#include "tst_haveroomcer.moc"
