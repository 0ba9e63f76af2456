#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <memory>

#include "core/Global.h"
#include "core/PhotoUpload.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Permissions.h"
#include "platform/PhotoPicker.h"
#include "platform/PhotoScale.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "sandbox/lib/DemoService.h"
#include "support/Drawn.h"
#include "support/SandboxFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/ImgScrollView.h"
#include "ui/PhotoBrowser.h"
#include "ui/PhotoSection.h"
#include "ui/PhotoSlot.h"
#include "ui/PhotoSlotUpload.h"
#include "ui/WindowLoading.h"

using platform::Clock;
using platform::OverlayKind;
using platform::Permissions;
using ui::PhotoSlot;

namespace {

const QString kUpload = QStringLiteral("/upload/static");
const QString kSend = QStringLiteral("/order2/add");

// A form with a photo section, as a product application builds one: its groups on the scroll
// content from y 10, a submit button that checks the groups, uploads the photos with the
// loading view up and sends "/order2/add" with them.
class PhotoForm : public platform::ViewController {
public:
    QJsonArray groups;
    PhotoSlot::Kind kind = PhotoSlot::Kind::Fresh;
    QWidget* content = nullptr;
    ui::PhotoSection* section = nullptr;
    ui::PhotoSlotUpload* upload = nullptr;
    QPushButton* submitButton = nullptr;
    ui::WindowLoading loading;
    int contentHeight = 0;
    int uploaded = 0;  // attempts whose photos all have their addresses
    int sent = 0;

    PhotoSlot* slotAt(int i) const { return section->photoSlots().value(i); }

    void submit() {
        if (upload->isRunning() || loading.isLoading() || !section->checkComplete()) {
            return;
        }
        loading.beginLoading();
        upload->start(section->photoSlots(), [this](const QVariantMap& photos) {
            ++uploaded;
            QVariantMap params{{QStringLiteral("productnum"), QStringLiteral("P1")}};
            params.insert(photos);
            core::Global::getData(
                kSend, params, this,
                [this](const QJsonValue&) {
                    ++sent;
                    loading.endLoading();
                },
                [this](const QString&) { loading.endLoading(); });
        });
    }

protected:
    void viewDidLoad() override {
        setObjectName(QStringLiteral("PhotoForm"));
        content = new QWidget(this);
        content->setObjectName(QStringLiteral("scrollContent"));
        section = new ui::PhotoSection(content, kind);
        contentHeight = section->build(groups, 10);
        content->resize(platform::Device::screenSize().width(), contentHeight);
        upload = new ui::PhotoSlotUpload(this, &loading);
        submitButton = new QPushButton(QStringLiteral("提交"), this);
        submitButton->setObjectName(QStringLiteral("comfirBtn"));
        submitButton->setGeometry(20, 600, 335, 44);
        connect(submitButton, &QPushButton::clicked, this, &PhotoForm::submit);
    }
};

QJsonObject group(const QString& key, const QString& title, const QJsonValue& limit) {
    return QJsonObject{{"key", key}, {"title", title}, {"limit", limit}};
}

}  // namespace

class TestPhotoSlot : public QObject {
    Q_OBJECT

    testsupport::SandboxFixture m_sandbox;
    std::unique_ptr<sandbox::DemoService> m_demo;
    platform::Window* m_window = nullptr;
    QPointer<PhotoForm> m_form;
    QTemporaryDir m_album;
    QStringList m_albumFiles;  // photo1.jpg ... photo5.jpg

    sandbox::Server& server() { return m_sandbox.server(); }

    // The sandbox's own upload route, and a form request that succeeds.
    void installService() {
        m_demo->install();
        server().replyEnvelope(kSend, 0);
    }

    PhotoForm* openForm(const QJsonArray& groups, PhotoSlot::Kind kind = PhotoSlot::Kind::Fresh) {
        auto* form = new PhotoForm;
        form->groups = groups;
        form->kind = kind;
        m_window->setRootViewController(form);
        m_form = form;
        return form;
    }

    static void tap(QWidget* view) {
        QVERIFY(view);
        QVERIFY2(view->isVisible(), qPrintable(view->objectName()));
        QTest::mouseClick(view, Qt::LeftButton);
    }

    static platform::ActionSheet* visibleSheet(const QString& name) {
        for (platform::ActionSheet* sheet : platform::ActionSheet::visibleSheets()) {
            if (sheet->objectName() == name) {
                return sheet;
            }
        }
        return nullptr;
    }

    // The sheet of the add button: the camera (0) or the album (1).
    static void chooseSource(int button) {
        platform::ActionSheet* sheet = visibleSheet("photoSheet");
        QVERIFY(sheet);
        tap(sheet->buttonAt(button));
    }

    platform::PhotoPicker* album() const {
        for (auto* picker : m_window->findChildren<platform::PhotoPicker*>("imagePicker")) {
            if (picker->isVisible()) {
                return picker;
            }
        }
        return nullptr;
    }

    // Picks the album's photos of these numbers (photoN.jpg), in this order.
    void pickFromAlbum(const QList<int>& numbers) {
        platform::PhotoPicker* picker = album();
        QVERIFY(picker);
        QTRY_COMPARE(picker->assetCount(), int(m_albumFiles.size()));
        for (int n : numbers) {
            const QString path = m_album.filePath(QStringLiteral("photo%1.jpg").arg(n));
            for (int row = 0; row < picker->assetCount(); ++row) {
                if (picker->assetAt(row) == path) {
                    picker->toggleSelection(row);
                }
            }
        }
        picker->done();
        QTRY_VERIFY(!album());
    }

    // Adds album photos to slot through its add button.
    void addFromAlbum(PhotoSlot* slot, const QList<int>& numbers) {
        const int before = slot->count();
        tap(slot->thumbnail(slot->count()));
        chooseSource(1);
        pickFromAlbum(numbers);
        QTRY_VERIFY(slot->count() > before);
    }

    static QString topAlertMessage() {
        const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
        return alerts.isEmpty() ? QStringLiteral("<no alert>") : alerts.last()->message();
    }

    static void answerAlert() {
        const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
        QVERIFY(!alerts.isEmpty());
        testsupport::ScreenFixture::tap(alerts.last()->buttonAt(0));
    }

    // The thumbnails on show: 'P' a photo, '+' the add button, '.' hidden.
    static QString shown(const PhotoSlot* slot) {
        QString out;
        for (int j = 0; j < slot->limit(); ++j) {
            out += !slot->thumbnail(j)->isVisibleTo(const_cast<PhotoSlot*>(slot)) ? QChar('.')
                   : slot->isImg(j)                                               ? QChar('P')
                                                                                  : QChar('+');
        }
        return out;
    }

    // The bytes an address of the sandbox serves.
    QByteArray download(const QString& url) {
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(url))));
        [&] { QTRY_VERIFY(reply->isFinished()); }();
        return reply->readAll();
    }

    // Lets every reply already on its way in arrive: a request sent now is answered after them.
    static void settle() {
        bool answered = false;
        core::Global::getData("/sentinel", {}, nullptr, {},
                              [&answered](const QString&) { answered = true; });
        QTRY_VERIFY(answered);
    }

    bool loadingShown() const { return !m_window->overlays(OverlayKind::Loading).isEmpty(); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_sandbox.start());
        m_demo = std::make_unique<sandbox::DemoService>(&server());
        QVERIFY(m_demo->loadData());
        QVERIFY(m_album.isValid());
        for (int n = 1; n <= 5; ++n) {
            const QString name = QStringLiteral("photo%1.jpg").arg(n);
            QVERIFY(platform::Camera::generatedPhoto(n).save(m_album.filePath(name), "JPEG"));
            m_albumFiles.append(name);
        }
    }

    void init() {
        m_sandbox.resetSession(QStringLiteral("device-photos"));
        installService();
        platform::PhotoPicker::setAlbumDirectory(m_album.path());
        platform::Camera::reset();
        Permissions::reset();
        m_window = testsupport::openTestWindow();
    }

    void cleanup() {
        server().holdReplies(kUpload, false);
        while (server().releaseHeld(kUpload)) {
        }
        for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(-1, false);
        }
        testsupport::closeTestWindow(m_window);
        platform::PhotoPicker::setAlbumDirectory(QString());
        platform::Camera::reset();
        // Nothing was written next to the album's own photos.
        QCOMPARE(QDir(m_album.path()).entryList(QDir::Files), m_albumFiles);
    }

    // Each group is a white box with "title(最多limit张)" and rows of four thumbnails, only the
    // add button showing; the boxes stack 10 points apart from the form's y.
    void titlesAndLayout_data() {
        QTest::addColumn<QJsonValue>("limit");
        QTest::addColumn<int>("thumbnails");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("title");
        QTest::newRow("one") << QJsonValue(1) << 1 << 1 << "身份证(最多1张)";
        QTest::newRow("four, one row") << QJsonValue(4) << 4 << 1 << "身份证(最多4张)";
        QTest::newRow("five, two rows") << QJsonValue(5) << 5 << 2 << "身份证(最多5张)";
        QTest::newRow("as text") << QJsonValue("9") << 9 << 3 << "身份证(最多9张)";
        QTest::newRow("zero: a box, no slot") << QJsonValue(0) << 0 << 1 << "身份证(最多0张)";
        QTest::newRow("not a number") << QJsonValue("多") << 0 << 1 << "身份证(最多0张)";
        QTest::newRow("negative") << QJsonValue(-3) << 0 << 1 << "身份证(最多0张)";
        QTest::newRow("absurd") << QJsonValue(100000) << 100 << 25 << "身份证(最多100张)";
    }

    void titlesAndLayout() {
        QFETCH(QJsonValue, limit);
        QFETCH(int, thumbnails);
        QFETCH(int, rows);
        QFETCH(QString, title);
        PhotoForm* form = openForm({group("img_idnum", "身份证", limit),
                                    group("img_house", "房产证", 2), QJsonValue("not a group")});
        QCOMPARE(form->section->photoSlots().size(), 2);
        PhotoSlot* slot = form->slotAt(0);
        QCOMPARE(slot->titleLabel()->text(), title);
        QCOMPARE(slot->titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(slot->findChildren<ui::TapImageView*>().size(), thumbnails);
        QCOMPARE(shown(slot), thumbnails ? "+" + QString(thumbnails - 1, '.') : QString());

        const int k = (platform::Device::screenSize().width() - 60) / 4;
        QCOMPARE(PhotoSlot::pitch(), k);
        QCOMPARE(slot->geometry(),
                 QRect(0, 10, platform::Device::screenSize().width(), rows * k + 60));
        if (thumbnails > 4) {
            QCOMPARE(slot->thumbnail(4)->geometry(), QRect(35, 50 + k, k - 10, k - 10));
        }
        if (thumbnails > 0) {
            QCOMPARE(slot->thumbnail(0)->property("tag").toInt(), 100);
            QCOMPARE(slot->viewWithTag(100), slot->thumbnail(0));
        }
        PhotoSlot* second = form->slotAt(1);
        QCOMPARE(second->y(), 10 + rows * k + 70);
        QCOMPARE(second->thumbnail(1)->property("tag").toInt(), 201);
        QCOMPARE(second->titleLabel()->text(), QString("房产证(最多2张)"));
        QCOMPARE(form->contentHeight, second->y() + k + 90);

        // The missing-photo check names the first empty group, in order.
        tap(form->submitButton);
        QCOMPARE(topAlertMessage(), QString("请补全身份证的照片信息。"));
        answerAlert();
        QCOMPARE(server().requestCount(kUpload), 0);
        QVERIFY(!loadingShown());
    }

    // The album allows only what the group still takes; picking beyond it is refused with the
    // picker's notice. The add button goes once the group is full.
    void albumStopsAtTheLimit() {
        PhotoForm* form = openForm({group("img_car", "行驶证", 3)});
        PhotoSlot* slot = form->slotAt(0);
        slot->setSourceTitles("拍照", "相册");
        tap(slot->thumbnail(0));
        platform::ActionSheet* sheet = visibleSheet("photoSheet");
        QVERIFY(sheet);
        QCOMPARE(sheet->buttonTitleAtIndex(0), QString("拍照"));
        QCOMPARE(sheet->buttonTitleAtIndex(1), QString("相册"));
        QCOMPARE(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QString("取消"));
        chooseSource(1);
        platform::PhotoPicker* picker = album();
        QVERIFY(picker);
        QCOMPARE(picker->maxImagesCount(), 3);
        QVERIFY(picker->selectedAssets().isEmpty());
        pickFromAlbum({2, 4, 1, 5});  // the fourth is refused
        QCOMPARE(slot->count(), 3);
        QCOMPARE(shown(slot), QString("PPP"));
        QStringList assets;
        for (const PhotoSlot::Image& image : slot->images()) {
            assets.append(QFileInfo(image.photo.asset).fileName());
        }
        QCOMPARE(assets, (QStringList{"photo2.jpg", "photo4.jpg", "photo1.jpg"}));

        // Deleting one in the browser frees its place; the album opens on the two left.
        tap(slot->thumbnail(1));
        ui::PhotoBrowser* browser = slot->browser();
        QVERIFY(browser && browser->isVisible());
        QCOMPARE(browser->indexLabel()->text(), QString("2/3"));
        tap(browser->findChild<QPushButton*>("browserDelete"));
        QCOMPARE(browser->indexLabel()->text(), QString("2/2"));
        tap(browser->findChild<QPushButton*>("browserBack"));
        QTRY_VERIFY(!slot->browser());
        QCOMPARE(shown(slot), QString("PP+"));
        tap(slot->thumbnail(2));
        chooseSource(1);
        QVERIFY(album());
        QCOMPARE(album()->maxImagesCount(), 3);
        QCOMPARE(album()->selectedAssets(),
                 (QStringList{m_album.filePath("photo2.jpg"), m_album.filePath("photo1.jpg")}));
        // Picking one more keeps the two where they were.
        pickFromAlbum({3, 5});
        assets.clear();
        for (const PhotoSlot::Image& image : slot->images()) {
            assets.append(QFileInfo(image.photo.asset).fileName());
        }
        QCOMPARE(assets, (QStringList{"photo2.jpg", "photo1.jpg", "photo3.jpg"}));
        QVERIFY(!album());
    }

    // A camera photo goes straight into the thumbnail tapped, in memory; the album then has
    // room only for what is left beside it, and its choice leaves the camera photo in place.
    void cameraPhotoGoesIntoItsSlot() {
        platform::Camera::setScript([] { return platform::Camera::generatedPhoto(42); });
        PhotoForm* form = openForm({group("img_zx", "征信报告", 2)});
        PhotoSlot* slot = form->slotAt(0);
        tap(slot->thumbnail(0));
        chooseSource(0);
        QTRY_COMPARE(slot->count(), 1);
        QCOMPARE(platform::Camera::shotCount(), 1);
        QVERIFY(slot->images().first().photo.asset.isEmpty());
        QCOMPARE(slot->images().first().photo.image, platform::Camera::generatedPhoto(42));
        QCOMPARE(shown(slot), QString("P+"));

        tap(slot->thumbnail(1));
        chooseSource(1);
        QCOMPARE(album()->maxImagesCount(), 1);
        QVERIFY(album()->selectedAssets().isEmpty());
        pickFromAlbum({3});
        QCOMPARE(slot->count(), 2);
        QVERIFY(slot->images().at(0).photo.asset.isEmpty());
        QCOMPARE(QFileInfo(slot->images().at(1).photo.asset).fileName(), QString("photo3.jpg"));
        QCOMPARE(shown(slot), QString("PP"));
    }

    // The addresses of each group go in thumbnail order, joined by "," without a blank,
    // whatever order the uploads finish in; the form is sent once, after the last.
    void addressesInSlotOrder_data() {
        QTest::addColumn<QList<int>>("finishing");  // by place: group 0's three, group 1's two
        QTest::newRow("in order") << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("reversed") << QList<int>{4, 3, 2, 1, 0};
        QTest::newRow("second, third, first") << QList<int>{1, 2, 0, 4, 3};
    }

    void addressesInSlotOrder() {
        QFETCH(QList<int>, finishing);
        PhotoForm* form =
            openForm({group("img_idnum", "身份证", 4), group("img_house", "房产证", "2")});
        addFromAlbum(form->slotAt(0), {3, 1, 5});
        addFromAlbum(form->slotAt(1), {2});
        platform::Camera::setScript([] { return platform::Camera::generatedPhoto(7); });
        tap(form->slotAt(1)->thumbnail(1));
        chooseSource(0);
        QTRY_COMPARE(form->slotAt(1)->count(), 2);

        // What each place's upload carries.
        QList<QByteArray> jpegs;
        for (PhotoSlot* slot : form->section->photoSlots()) {
            for (const PhotoSlot::Image& image : slot->images()) {
                jpegs.append(core::PhotoUpload::jpegData(image.photo.image));
            }
        }
        QCOMPARE(jpegs.size(), 5);

        server().holdReplies(kUpload);
        tap(form->submitButton);
        QVERIFY(loadingShown());
        QTRY_COMPARE(server().heldCount(kUpload), 5);
        // A second tap while the photos upload sends nothing more.
        QTest::mouseClick(form->submitButton, Qt::LeftButton);
        form->submit();
        QCOMPARE(server().requestCount(kUpload), 5);

        const QList<sandbox::RecordedRequest> arrived = server().requests(kUpload);
        QList<int> heldPlaces;  // the place of each held request, in held order
        for (const sandbox::RecordedRequest& request : arrived) {
            QCOMPARE(request.parts.size(), 1);
            heldPlaces.append(int(jpegs.indexOf(request.parts.first().data)));
        }
        QVERIFY2(!heldPlaces.contains(-1), "an upload carries no photo of the form");
        for (int step = 0; step < finishing.size(); ++step) {
            QVERIFY(server().releaseHeld(kUpload, int(heldPlaces.indexOf(finishing[step]))));
            heldPlaces.removeOne(finishing[step]);
            QTRY_COMPARE(form->upload->pending(), 4 - step);
            if (step < 4) {
                QCOMPARE(form->uploaded, 0);
                QCOMPARE(server().requestCount(kSend), 0);
            }
        }
        QTRY_COMPARE(form->sent, 1);
        QVERIFY(!loadingShown());

        const sandbox::RecordedRequest sent = server().lastRequest(kSend);
        QCOMPARE(sent.queryValue("productnum"), QString("P1"));
        const QStringList idnum = sent.queryValue("img_idnum").split(',');
        const QStringList house = sent.queryValue("img_house").split(',');
        QCOMPARE(idnum.size(), 3);
        QCOMPARE(house.size(), 2);
        const QStringList all = idnum + house;
        for (int place = 0; place < all.size(); ++place) {
            QVERIFY2(!all[place].contains(' '), qPrintable(all[place]));
            QCOMPARE(download(all[place]), jpegs[place]);
        }
    }

    // One failed upload fails the form: one alert with the upload text, the loading view goes,
    // nothing is sent, later replies of that attempt change nothing. The next submit uploads
    // every photo again and sends only its own addresses.
    void failedUploadSendsNothing_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("refused") << "refused";
        QTest::newRow("no fileurl") << "noFileUrl";
        QTest::newRow("empty fileurl") << "emptyFileUrl";
        QTest::newRow("server error") << "http500";
        QTest::newRow("time-out of all") << "stall";
    }

    void failedUploadSendsNothing() {
        QFETCH(QString, failure);
        PhotoForm* form = openForm({group("img_sp", "收入证明", 3)});
        addFromAlbum(form->slotAt(0), {1, 2, 3});
        if (failure == "stall") {
            server().replyNever(kUpload);
        } else {
            server().holdReplies(kUpload);
        }
        tap(form->submitButton);
        QTRY_COMPARE(server().requestCount(kUpload), 3);
        if (failure == "stall") {
            Clock::advance(10000);
        } else {
            QTRY_COMPARE(server().heldCount(kUpload), 3);
            QVERIFY(server().releaseHeld(kUpload));  // one success
            QTRY_COMPARE(form->upload->pending(), 2);
            if (failure == "refused") {
                server().replyEnvelope(kUpload, 1, {}, "上传失败");
            } else if (failure == "noFileUrl") {
                server().replyEnvelope(kUpload, 0, QJsonObject{{"thumburl", "https://x/t.jpg"}});
            } else if (failure == "emptyFileUrl") {
                server().replyEnvelope(kUpload, 0, QJsonObject{{"fileurl", ""}});
            } else {
                server().reply(kUpload, sandbox::Response::raw("down", "text/plain", 500));
            }
            QVERIFY(server().releaseHeld(kUpload));
        }
        QTRY_COMPARE(platform::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(topAlertMessage(), core::PhotoUpload::kFailureText);
        QCOMPARE(platform::AlertView::visibleAlerts().first()->title(), QString("提示"));
        QVERIFY(!loadingShown());
        QVERIFY(!form->upload->isRunning());
        settle();
        Clock::advance(10000);
        settle();
        QCOMPARE(platform::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(form->uploaded, 0);
        QCOMPARE(server().requestCount(kSend), 0);
        answerAlert();
        QCOMPARE(form->slotAt(0)->count(), 3);

        // The next tap uploads every photo again. A success of the failed attempt that comes
        // in meanwhile belongs to no one.
        installService();
        if (failure == "stall") {
            server().holdReplies(kUpload);
        }
        server().clearRequests();
        tap(form->submitButton);
        QTRY_COMPARE(server().requestCount(kUpload), 3);
        QTRY_COMPARE(server().heldCount(kUpload), failure == "stall" ? 3 : 4);
        if (failure != "stall") {
            QVERIFY(server().releaseHeld(kUpload));  // the first attempt's last photo
            settle();
            QCOMPARE(form->upload->pending(), 3);
            QCOMPARE(form->uploaded, 0);
        }
        QList<QByteArray> jpegs;
        for (const PhotoSlot::Image& image : form->slotAt(0)->images()) {
            jpegs.append(core::PhotoUpload::jpegData(image.photo.image));
        }
        while (server().heldCount(kUpload) > 0) {
            QVERIFY(server().releaseHeld(kUpload, server().heldCount(kUpload) - 1));
        }
        QTRY_COMPARE(form->sent, 1);
        QCOMPARE(form->uploaded, 1);
        const QStringList urls = server().lastRequest(kSend).queryValue("img_sp").split(',');
        QCOMPARE(urls.size(), 3);
        for (int place = 0; place < urls.size(); ++place) {
            QCOMPARE(download(urls[place]), jpegs[place]);
        }
    }

    // Album photos are decoded straight at the size the form uploads (twice the screen), off the
    // GUI thread: under an image allocation limit far below a whole 8000 x 6000 photo it still
    // arrives, the slot holds it at that size and its upload carries that size. Photos keep the
    // order they were chosen in; a file that cannot be read, or would be over the limit, is left
    // out with an alert. A form closed while its photos are encoded sends nothing.
    void largePhotosAtUploadSize() {
        QCOMPARE(platform::Device::screenSize(), QSize(375, 667));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QImage big(8000, 6000, QImage::Format_Grayscale8);  // 48 MB whole, grey for speed
        big.fill(90);
        QImageWriter bigWriter(folder.filePath("big.jpg"), "jpeg");
        bigWriter.setQuality(30);
        QVERIFY(bigWriter.write(big));
        big = QImage();
        QVERIFY(platform::Camera::generatedPhoto(2, QSize(300, 500))
                    .save(folder.filePath("small.jpg"), "JPEG"));
        QVERIFY(platform::Camera::generatedPhoto(3, QSize(2400, 1200))
                    .save(folder.filePath("wide.jpg"), "JPEG"));
        QImage huge(3000, 3000, QImage::Format_Grayscale8);  // a PNG is only ever decoded whole
        huge.fill(200);
        QVERIFY(huge.save(folder.filePath("huge.png"), "PNG"));
        QFile broken(folder.filePath("broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("\xff\xd8 not a photo");
        broken.close();

        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(8);  // MB: the whole big photo is six times that
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        platform::PhotoPicker::setAlbumDirectory(folder.path());

        PhotoForm* form = openForm({group("img_house", "房产证", 9)});
        PhotoSlot* slot = form->slotAt(0);
        tap(slot->thumbnail(0));
        chooseSource(1);
        platform::PhotoPicker* picker = album();
        QVERIFY(picker);
        QTRY_COMPARE(picker->assetCount(), 5);
        const QStringList chosen{"big.jpg", "broken.jpg", "small.jpg", "huge.png", "wide.jpg"};
        for (const QString& name : chosen) {
            for (int row = 0; row < picker->assetCount(); ++row) {
                if (QFileInfo(picker->assetAt(row)).fileName() == name) {
                    picker->toggleSelection(row);
                }
            }
        }
        QCOMPARE(picker->selectedAssets().size(), 5);
        picker->done();
        QTRY_VERIFY(!album());

        QCOMPARE(topAlertMessage(), platform::PhotoScale::unreadableText());
        QCOMPARE(platform::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(platform::AlertView::visibleAlerts().first()->title(), QString("提示"));
        answerAlert();
        QCOMPARE(slot->count(), 3);
        QStringList assets;
        QList<QSize> sizes;
        for (const PhotoSlot::Image& image : slot->images()) {
            assets.append(QFileInfo(image.photo.asset).fileName());
            sizes.append(image.photo.image.size());
        }
        QCOMPARE(assets, (QStringList{"big.jpg", "small.jpg", "wide.jpg"}));
        // The upload box is 750 x 1334, turned for a landscape photo.
        const QList<QSize> uploadSizes{QSize(1000, 750), QSize(300, 500), QSize(1334, 667)};
        QCOMPARE(sizes, uploadSizes);

        tap(form->submitButton);
        QTRY_COMPARE(form->sent, 1);
        const QStringList urls = server().lastRequest(kSend).queryValue("img_house").split(',');
        QCOMPARE(urls.size(), 3);
        for (int place = 0; place < urls.size(); ++place) {
            QCOMPARE(QImage::fromData(download(urls[place]), "JPEG").size(), uploadSizes[place]);
        }

        // Closed while its photos are being encoded: nothing is sent, nothing is shown.
        server().clearRequests();
        form->submit();
        m_window->setRootViewController(new platform::ViewController);
        testsupport::flushDeletes();
        QVERIFY(!m_form);
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        settle();
        QCOMPARE(server().requestCount(kUpload), 0);
        QVERIFY(platform::AlertView::visibleAlerts().isEmpty());
    }

    // A one-bit palette picture (a scan, a PNG of two colours), small or large, from the album
    // or the camera: its thumbnail and what is uploaded show its colours, never a black and
    // white pattern. The picture is red on the left, blue on the right.
    void palettePhotosKeepTheirColours_data() {
        QTest::addColumn<bool>("fromAlbum");
        QTest::addColumn<QSize>("size");
        QTest::newRow("album, small") << true << QSize(400, 300);
        QTest::newRow("album, large") << true << QSize(3000, 2000);
        QTest::newRow("camera, small") << false << QSize(400, 300);
        QTest::newRow("camera, large") << false << QSize(3000, 2000);
    }
    void palettePhotosKeepTheirColours() {
        QFETCH(bool, fromAlbum);
        QFETCH(QSize, size);
        QImage twoColours(size, QImage::Format_Mono);
        twoColours.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
        twoColours.fill(0);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = size.width() / 2; x < size.width(); ++x) {
                twoColours.setPixel(x, y, 1);
            }
        }
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("scan.png");
        QVERIFY(twoColours.save(path, "PNG"));
        QCOMPARE(QImageReader(path).imageFormat(), QImage::Format_Mono);  // stored in one bit
        platform::PhotoPicker::setAlbumDirectory(folder.path());
        platform::Camera::setScript([twoColours] { return std::optional(twoColours); });

        PhotoForm* form = openForm({group("img_sfz", "身份证", 2)});
        PhotoSlot* slot = form->slotAt(0);
        tap(slot->thumbnail(0));
        chooseSource(fromAlbum ? 1 : 0);
        if (fromAlbum) {
            platform::PhotoPicker* picker = album();
            QVERIFY(picker);
            QTRY_COMPARE(picker->assetCount(), 1);
            picker->toggleSelection(0);
            picker->done();
            QTRY_VERIFY(!album());
        }
        QTRY_COMPARE(slot->count(), 1);
        QTRY_VERIFY(slot->thumbnail(0)->isVisible());

        const QColor red(255, 0, 0);
        const QColor blue(0, 0, 255);
        // Left and right of the middle, clear of the seam.
        const auto sides = [](const QImage& image) {
            const int y = image.height() / 2;
            return std::pair(QColor(image.pixel(image.width() / 4, y)),
                             QColor(image.pixel(image.width() * 3 / 4, y)));
        };
        const QImage sent = slot->images().first().photo.image;
        const auto [sentLeft, sentRight] = sides(sent);
        QVERIFY2(testsupport::drawn::near(sentLeft, red), qPrintable(sentLeft.name()));
        QVERIFY2(testsupport::drawn::near(sentRight, blue), qPrintable(sentRight.name()));
        const QImage shownPicture = testsupport::drawn::picture(slot->thumbnail(0));
        const auto [left, right] = sides(shownPicture);
        QVERIFY2(testsupport::drawn::near(left, red), qPrintable(left.name()));
        QVERIFY2(testsupport::drawn::near(right, blue), qPrintable(right.name()));
        // Only the two colours and the blend at the seam: no black or white pattern.
        const int area = shownPicture.width() * shownPicture.height();
        const int plain = testsupport::drawn::pixelsNear(shownPicture, red) +
                          testsupport::drawn::pixelsNear(shownPicture, blue);
        QVERIFY2(plain > area * 9 / 10, qPrintable(QString("%1 of %2").arg(plain).arg(area)));
    }

    // Refused access shows the notice of its source and opens nothing; access not yet asked
    // for opens it.
    void permissionAlerts_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString camera = "请在设备的<设置-隐私-相机>中允许访问相机。";
        const QString photos = "请在设备的<设置-隐私-照片>中允许访问照片。";
        QTest::newRow("camera denied") << 0 << int(Permissions::Status::Denied) << camera;
        QTest::newRow("camera restricted") << 0 << int(Permissions::Status::Restricted) << camera;
        QTest::newRow("camera not asked") << 0 << int(Permissions::Status::NotDetermined) << "";
        QTest::newRow("album denied") << 1 << int(Permissions::Status::Denied) << photos;
        QTest::newRow("album restricted") << 1 << int(Permissions::Status::Restricted) << photos;
        QTest::newRow("album not asked") << 1 << int(Permissions::Status::NotDetermined) << "";
    }

    void permissionAlerts() {
        QFETCH(int, button);
        QFETCH(int, status);
        QFETCH(QString, message);
        Permissions::setCamera(Permissions::Status(status));
        Permissions::setPhotoLibrary(Permissions::Status(status));
        platform::Camera::setScript([] { return std::optional<QImage>(); });  // cancelled
        PhotoForm* form = openForm({group("img_idnum", "身份证", 2)});
        tap(form->slotAt(0)->thumbnail(0));
        chooseSource(button);
        if (message.isEmpty()) {
            QVERIFY(platform::AlertView::visibleAlerts().isEmpty());
            if (button == 0) {
                QTRY_COMPARE(platform::Camera::shotCount(), 1);
            } else {
                QVERIFY(album());
                album()->cancel();
                QVERIFY(!album());
            }
        } else {
            QCOMPARE(platform::AlertView::visibleAlerts().size(), 1);
            platform::AlertView* alert = platform::AlertView::visibleAlerts().first();
            QCOMPARE(alert->title(), QString("提示"));
            QCOMPARE(alert->message(), message);
            QCOMPARE(alert->buttonTitleAtIndex(0), QString("确定"));
            QCOMPARE(alert->numberOfButtons(), 1);
            answerAlert();
            QVERIFY(!album());
            QCOMPARE(platform::Camera::shotCount(), 0);
        }
        QCOMPARE(form->slotAt(0)->count(), 0);
        QCOMPARE(shown(form->slotAt(0)), QString("+."));
    }

    // A form over a record's photos: the addresses fill the first thumbnails; a tapped photo
    // offers "删除" and the group closes up; the album adds after what is held. The kept
    // addresses go as they are, new photos in their places; an emptied group sends nothing.
    void editSlotKeepsAddresses() {
        const QString base = server().baseUrl().toString();
        const QStringList record{base + "files/a.jpg", base + "files/b.jpg", base + "files/c.jpg"};
        PhotoForm* form = openForm({group("img_car", "行驶证", 5), group("imgs", "房本照片", 4)},
                                   PhotoSlot::Kind::Edit);
        form->section->setAddresses(QJsonArray{
            QJsonObject{{"key", "img_car"}, {"data", QJsonArray{"ignored.jpg"}}},
            QJsonObject{{"key", "img_car"}, {"data", QJsonArray::fromStringList(record)}},
            QJsonObject{{"key", "imgs"}, {"data", QJsonArray{base + "files/d.jpg"}}},
            QJsonObject{{"key", "other"}, {"data", QJsonArray{base + "files/e.jpg"}}}});
        PhotoSlot* slot = form->slotAt(0);
        QCOMPARE(shown(slot), QString("PPP+."));

        tap(slot->thumbnail(0));
        platform::ActionSheet* sheet = visibleSheet("removeSheet");
        QVERIFY(sheet);
        QCOMPARE(sheet->buttonTitleAtIndex(0), QString("删除"));
        QCOMPARE(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QString("取消"));
        tap(sheet->buttonAt(0));
        QCOMPARE(shown(slot), QString("PP+.."));
        QCOMPARE(slot->images().at(0).url, record[1]);

        tap(slot->thumbnail(2));
        chooseSource(1);
        QCOMPARE(album()->maxImagesCount(), 3);
        QVERIFY(album()->selectedAssets().isEmpty());
        pickFromAlbum({4, 2});
        QCOMPARE(shown(slot), QString("PPPP+"));

        PhotoSlot* other = form->slotAt(1);
        tap(other->thumbnail(0));
        tap(visibleSheet("removeSheet")->buttonAt(0));
        QCOMPARE(shown(other), QString("+..."));

        // The completeness check names the emptied group.
        tap(form->submitButton);
        QCOMPARE(topAlertMessage(), QString("请补全房本照片的照片信息。"));
        answerAlert();
        QVariantMap params;
        form->upload->start({slot, other}, [&params](const QVariantMap& p) { params = p; });
        QTRY_VERIFY(!params.isEmpty());
        QCOMPARE(server().requestCount(kUpload), 2);
        const QStringList urls = params.value("img_car").toString().split(',');
        QCOMPARE(urls.mid(0, 2), record.mid(1));
        QCOMPARE(urls.size(), 4);
        QCOMPARE(download(urls[2]), core::PhotoUpload::jpegData(slot->images().at(2).photo.image));
        QVERIFY(!params.contains("imgs"));
    }

    // A form without photo groups sends at once, without photo parameters.
    void noGroupsSendsAtOnce() {
        PhotoForm* form = openForm({});
        QCOMPARE(form->contentHeight, 30);
        tap(form->submitButton);
        QTRY_COMPARE(form->sent, 1);
        QCOMPARE(server().requestCount(kUpload), 0);
        QCOMPARE(server().lastRequest(kSend).query.queryItems().size(), 1);
    }

    // Keys met in two groups are joined on; the screen closing mid-upload hears nothing.
    void sameKeyJoinsAndClosingDropsResults() {
        QCOMPARE(ui::PhotoSlotUpload::parameters(
                     {{"img", {"a", "b"}}, {"x", {}}, {"img", {"c"}}, {"y", {"d"}}}),
                 (QVariantMap{{"img", "a,b,c"}, {"y", "d"}}));

        PhotoForm* form = openForm({group("img_sp", "收入证明", 1)});
        addFromAlbum(form->slotAt(0), {5});
        server().holdReplies(kUpload);
        tap(form->submitButton);
        QTRY_COMPARE(server().heldCount(kUpload), 1);
        m_window->setRootViewController(new platform::ViewController);
        testsupport::flushDeletes();
        QVERIFY(!m_form);
        QVERIFY(server().releaseHeld(kUpload));
        settle();
        QVERIFY(platform::AlertView::visibleAlerts().isEmpty());
        QCOMPARE(server().requestCount(kSend), 0);
    }
};

BROKER_TEST_MAIN(TestPhotoSlot)
#include "tst_photoslot.moc"
