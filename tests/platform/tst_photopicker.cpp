#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <memory>

#include "platform/Camera.h"
#include "platform/Color.h"
#include "platform/OverlayKind.h"
#include "platform/Permissions.h"
#include "platform/PhotoAlbumModel.h"
#include "platform/PhotoPicker.h"
#include "platform/PhotoScale.h"
#include "platform/Window.h"
#include "support/Drawn.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"

using platform::Camera;
using platform::Permissions;
using platform::PhotoPicker;

namespace {

// Photo i is (100 + i) x 80, filled with a grey of 10 * i, and i seconds older than photo 0, so
// the album lists photo 0 first and a decoded photo tells which file it came from.
QString writePhoto(const QDir& dir, int i) {
    QImage image(100 + i, 80, QImage::Format_RGB32);
    image.fill(QColor(10 * i, 10 * i, 10 * i));
    const QString path =
        dir.filePath(QStringLiteral("photo%1.png").arg(i, 3, 10, QLatin1Char('0')));
    image.save(path);
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-1000 - i),
                     QFileDevice::FileModificationTime);
    return QFileInfo(path).absoluteFilePath();
}

// A photo's file as a camera writes it: large, and busy enough that its data fills it.
QByteArray largePhoto(const char* format) {
    QImage image(1500, 1000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
        }
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return data;
}

int photoNumber(const QImage& image) {
    return image.width() - 100;
}

}  // namespace

class TestPhotoPicker : public QObject {
    Q_OBJECT

private:
    testsupport::ScreenFixture m_screen;
    std::unique_ptr<QTemporaryDir> m_album;
    QStringList m_photos;  // by photo number

    template <typename T>
    static T* child(QWidget* parent, const char* name) {
        T* widget = parent->findChild<T*>(QString::fromLatin1(name));
        if (!widget) {
            qFatal("no child %s", name);
        }
        return widget;
    }

    static void tapRow(PhotoPicker& picker, int row) {
        auto* view = child<QListView>(&picker, "albumView");
        view->scrollTo(picker.model()->index(row));
        const QRect rect = view->visualRect(picker.model()->index(row));
        QVERIFY(rect.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    static void tap(PhotoPicker& picker, const char* name) {
        auto* button = child<QPushButton>(&picker, name);
        QVERIFY2(button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The album's rows whose cell shows the focus ring, as drawn on the window: a line of the
    // ring's colour down the cell's left edge (a chosen photo's badge stands at its right).
    static QList<int> ringedRows(PhotoPicker& picker) {
        auto* view = child<QListView>(&picker, "albumView");
        QWidget* window = view->window();
        QList<int> rows;
        for (int row = 0; row < picker.assetCount(); ++row) {
            const QRect cell = view->visualRect(picker.model()->index(row));
            if (!cell.intersects(view->viewport()->rect())) {
                continue;
            }
            const QRect edge(view->viewport()->mapTo(window, cell.topLeft()),
                             QSize(4, cell.height()));
            const QImage image = window->grab(edge).toImage();
            if (testsupport::drawn::pixelsNear(image,
                                               platform::colorFromHex(platform::kFocusMarkColor),
                                               30) >= cell.height() / 2) {
                rows.append(row);
            }
        }
        return rows;
    }

    static QList<int> finishedNumbers(const QSignalSpy& spy) {
        QList<int> numbers;
        for (const QImage& image : spy.last().at(0).value<QList<QImage>>()) {
            numbers.append(photoNumber(image));
        }
        return numbers;
    }

private Q_SLOTS:
    void init() {
        Permissions::reset();
        Camera::reset();
        m_album = std::make_unique<QTemporaryDir>();
        QDir dir(m_album->path());
        m_photos.clear();
        for (int i = 0; i < 6; ++i) {
            m_photos.append(writePhoto(dir, i));
        }
        QFile notes(dir.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a photo");
        PhotoPicker::setAlbumDirectory(m_album->path());
    }

    void cleanup() {
        m_screen.close();
        PhotoPicker::setAlbumDirectory(QString());
    }

    void albumFolder() {
        PhotoPicker::setAlbumDirectory(QString());
        QTemporaryDir other;
        writePhoto(QDir(other.path()), 7);
        qputenv("BROKER_ALBUM_DIR", other.path().toUtf8());
        QCOMPARE(PhotoPicker::albumDirectory(), other.path());
        PhotoPicker fromEnvironment;
        QCOMPARE(fromEnvironment.assetCount(), 1);
        qunsetenv("BROKER_ALBUM_DIR");
        QVERIFY(PhotoPicker::albumDirectory().endsWith("Pictures"));

        PhotoPicker::setAlbumDirectory(m_album->path());
        PhotoPicker picker;
        QCOMPARE(picker.assetCount(), 6);  // the text file is no photo
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(picker.assetAt(i), m_photos.at(i));  // newest first
        }
    }

    void chooseInOrderUpToTheLimit() {
        PhotoPicker picker(3);
        picker.resize(375, 667);
        picker.show();
        QSignalSpy finished(&picker, &PhotoPicker::didFinishPicking);
        QSignalSpy limit(&picker, &PhotoPicker::selectionLimitReached);
        auto* done = child<QPushButton>(&picker, "doneButton");
        QVERIFY(!done->isEnabled());

        for (int row : {4, 1, 5}) {
            tapRow(picker, row);
        }
        QCOMPARE(picker.selectedAssets(), (QStringList{m_photos[4], m_photos[1], m_photos[5]}));
        QCOMPARE(picker.model()->index(1).data().toString(), QString("2"));
        QCOMPARE(done->text(), QString("完成(3)"));

        tapRow(picker, 0);  // a fourth: refused with the notice
        QCOMPARE(limit.count(), 1);
        QCOMPARE(child<QLabel>(&picker, "noticeLabel")->text(), PhotoPicker::limitText(3));
        QCOMPARE(picker.selectedAssets().size(), 3);

        tapRow(picker, 1);  // taking one out renumbers the rest
        QCOMPARE(picker.model()->index(5).data().toString(), QString("2"));
        QVERIFY(child<QLabel>(&picker, "noticeLabel")->isHidden());
        tapRow(picker, 2);

        tap(picker, "doneButton");
        QVERIFY(!done->isEnabled());  // a second tap while decoding does nothing
        picker.done();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finishedNumbers(finished), (QList<int>{4, 5, 2}));
        QCOMPARE(finished.last().at(1).toStringList(),
                 (QStringList{m_photos[4], m_photos[5], m_photos[2]}));
        QCOMPARE(finished.count(), 1);
    }

    // On the window, as the screens open it, the album is used from the keyboard: Tab reaches
    // the grid, whose photos the arrows, Home and End walk with the ring around the one they
    // are on (a click takes the ring away); Space and Return choose or drop it as a tap does;
    // Tab then reaches "完成", and Return finishes.
    void theKeyboardChoosesPhotos() {
        m_screen.open();
        auto* picker = new PhotoPicker(9);
        m_screen.window->addOverlay(picker, platform::OverlayKind::Sheet);
        picker->show();
        QSignalSpy finished(picker, &PhotoPicker::didFinishPicking);
        auto* grid = child<QListView>(picker, "albumView");
        QVERIFY(m_screen.tabTo(grid));
        QCOMPARE(ringedRows(*picker), QList<int>{0});

        m_screen.press(Qt::Key_Right);
        m_screen.press(Qt::Key_Right);
        QCOMPARE(ringedRows(*picker), QList<int>{2});
        m_screen.press(Qt::Key_Space);
        m_screen.press(Qt::Key_Left);
        m_screen.press(Qt::Key_Down);  // four photos a line: under the second, the sixth
        QCOMPARE(ringedRows(*picker), QList<int>{5});
        m_screen.press(Qt::Key_Return);
        m_screen.press(Qt::Key_Home);
        m_screen.press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(picker->selectedAssets(), (QStringList{m_photos[2], m_photos[5], m_photos[0]}));
        m_screen.press(Qt::Key_Space);  // dropped again
        QCOMPARE(picker->selectedAssets(), (QStringList{m_photos[2], m_photos[5]}));
        QCOMPARE(ringedRows(*picker), QList<int>{0});
        m_screen.press(Qt::Key_End);
        QCOMPARE(ringedRows(*picker), QList<int>{5});

        m_screen.click(child<QWidget>(picker, "titleLabel"));
        QCOMPARE(m_screen.focused(), grid);
        QVERIFY(ringedRows(*picker).isEmpty());

        auto* done = child<QPushButton>(picker, "doneButton");
        QVERIFY(m_screen.tabTo(done));
        m_screen.press(Qt::Key_Return);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finishedNumbers(finished), (QList<int>{2, 5}));
    }

    // An empty album (no photos, or none it may read) has nothing to walk: Tab goes round the
    // buttons only, with no ring around nothing. Once it holds photos it is a stop again.
    void anEmptyAlbumIsNoTabStop_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("no photos") << false;
        QTest::newRow("refused") << true;
    }
    void anEmptyAlbumIsNoTabStop() {
        QFETCH(bool, refused);
        QTemporaryDir empty;
        if (refused) {
            Permissions::setPhotoLibrary(Permissions::Status::Denied);
        } else {
            PhotoPicker::setAlbumDirectory(empty.path());
        }
        m_screen.open();
        auto* picker = new PhotoPicker(9);
        m_screen.window->addOverlay(picker, platform::OverlayKind::Sheet);
        picker->show();
        QCOMPARE(picker->assetCount(), 0);
        const QStringList stops = m_screen.tabCycle();
        QVERIFY2(!stops.isEmpty() && !stops.contains("albumView"), qPrintable(stops.join(u' ')));

        Permissions::setPhotoLibrary(Permissions::Status::Authorized);
        PhotoPicker::setAlbumDirectory(m_album->path());
        picker->reload();
        QCOMPARE(picker->assetCount(), 6);
        QVERIFY(m_screen.tabTo(child<QListView>(picker, "albumView")));
    }

    // Put on the window as a pop-up by any screen, the album answers Escape by itself: first
    // it leaves a photo's preview, then it cancels as "取消" does.
    void escapeLeavesThePreviewThenTheAlbum() {
        m_screen.open();
        auto* picker = new PhotoPicker(9);
        m_screen.window->addOverlay(picker, platform::OverlayKind::Sheet);
        picker->show();
        QSignalSpy cancelled(picker, &PhotoPicker::didCancel);
        tapRow(*picker, 1);
        m_screen.click(child<QPushButton>(picker, "previewButton"));
        QVERIFY(picker->isPreviewing());
        m_screen.press(Qt::Key_Escape);
        QVERIFY(!picker->isPreviewing());
        QCOMPARE(cancelled.count(), 0);
        m_screen.press(Qt::Key_Escape);
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(picker->selectedAssets(), QStringList{m_photos[1]});
    }

    void preselection_data() {
        QTest::addColumn<QList<int>>("given");  // -1: a file outside the album
        QTest::addColumn<int>("max");
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("in the given order") << QList<int>{3, 0} << 9 << QList<int>{3, 0};
        QTest::newRow("beyond the limit") << QList<int>{5, 4, 3, 2} << 2 << QList<int>{5, 4};
        QTest::newRow("unknown and repeated") << QList<int>{-1, 2, 2, 1} << 9 << QList<int>{2, 1};
    }

    void preselection() {
        QFETCH(QList<int>, given);
        QFETCH(int, max);
        QFETCH(QList<int>, kept);
        PhotoPicker picker(max);
        QStringList paths;
        for (int i : given) {
            paths << (i < 0 ? QStringLiteral("/etc/passwd") : m_photos.at(i));
        }
        picker.setSelectedAssets(paths);
        QStringList expected;
        for (int i : kept) {
            expected << m_photos.at(i);
        }
        QCOMPARE(picker.selectedAssets(), expected);

        QSignalSpy finished(&picker, &PhotoPicker::didFinishPicking);
        picker.done();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finishedNumbers(finished), kept);
    }

    // A chosen photo shows its place in the selection (a numbered badge in the tint colour), an
    // unchosen one none; four square cells fill each row from edge to edge.
    void chosenPhotosShowTheirOrder() {
        PhotoPicker picker(9);
        picker.resize(375, 667);
        picker.show();
        auto* view = child<QListView>(&picker, "albumView");
        QTRY_VERIFY(picker.model()->hasThumbnail(0) && picker.model()->hasThumbnail(5));
        const auto cell = [&](int row) { return view->visualRect(picker.model()->index(row)); };
        QCOMPARE(cell(0).top(), cell(3).top());
        QVERIFY(cell(4).top() > cell(0).top());  // the fifth starts the second row
        QCOMPARE(cell(0).width(), cell(0).height());
        // From edge to edge of the window, short of a pixel or two.
        const QPoint first = view->viewport()->mapTo(&picker, cell(0).topLeft());
        const QPoint last = view->viewport()->mapTo(&picker, cell(3).topRight());
        QVERIFY2(first.x() <= 2 && picker.width() - 1 - last.x() <= 2,
                 qPrintable(QStringLiteral("%1 %2").arg(first.x()).arg(last.x())));

        tapRow(picker, 4);
        tapRow(picker, 1);
        const QImage drawn = view->viewport()->grab().toImage();
        const QColor tint = platform::colorFromHex(platform::kTintColor);
        // The badge sits in the cell's top right corner: white digits on the tint.
        const auto badge = [&](int row) {
            const QRect c = cell(row);
            return drawn.copy(QRect(c.right() - 28, c.top() + 5, 24, 24));
        };
        for (int row = 0; row < 6; ++row) {
            const bool chosen = row == 4 || row == 1;
            QCOMPARE(testsupport::drawn::pixelsNear(badge(row), tint, 30) > 100, chosen);
        }
        const int digits4 = testsupport::drawn::pixelsNear(badge(4).copy(6, 6, 12, 12), Qt::white);
        const int digits1 = testsupport::drawn::pixelsNear(badge(1).copy(6, 6, 12, 12), Qt::white);
        QVERIFY(digits4 > 0 && digits1 > 0);
        QVERIFY(badge(4).copy(6, 6, 12, 12) != badge(1).copy(6, 6, 12, 12));  // "1" and "2"
        QCOMPARE(picker.model()->index(1).data().toString(), QStringLiteral("2"));
    }

    void previewTheSelection() {
        PhotoPicker picker(9);
        picker.resize(375, 667);
        picker.show();
        QVERIFY(!child<QPushButton>(&picker, "previewButton")->isEnabled());
        tapRow(picker, 2);
        tapRow(picker, 0);
        tap(picker, "previewButton");
        QVERIFY(picker.isPreviewing());
        QCOMPARE(picker.previewRow(), 2);
        QCOMPARE(child<QLabel>(&picker, "previewIndexLabel")->text(), QString("1/2"));
        QCOMPARE(child<QPushButton>(&picker, "previewSelectButton")->text(), QString("已选(1)"));
        QVERIFY(!child<QLabel>(&picker, "previewImage")->pixmap().isNull());
        QVERIFY(!child<QPushButton>(&picker, "previewPrevButton")->isEnabled());

        tap(picker, "previewNextButton");
        QCOMPARE(picker.previewRow(), 0);
        QCOMPARE(child<QLabel>(&picker, "previewIndexLabel")->text(), QString("2/2"));
        tap(picker, "previewSelectButton");  // deselect from the preview
        QCOMPARE(picker.selectedAssets(), QStringList{m_photos[2]});
        QCOMPARE(child<QPushButton>(&picker, "previewSelectButton")->text(), QString("选择"));
        tap(picker, "previewSelectButton");  // and select again, now last
        QCOMPARE(picker.selectedAssets(), (QStringList{m_photos[2], m_photos[0]}));

        tap(picker, "previewBackButton");
        QVERIFY(!picker.isPreviewing());
        tap(picker, "previewButton");
        QSignalSpy finished(&picker, &PhotoPicker::didFinishPicking);
        tap(picker, "previewDoneButton");
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finishedNumbers(finished), (QList<int>{2, 0}));
    }

    void cancelAndBrokenFiles() {
        QFile broken(QDir(m_album->path()).filePath("broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("\xff\xd8 not really");
        broken.close();
        PhotoPicker picker;
        QCOMPARE(picker.assetCount(), 7);
        const int brokenRow = picker.model()->rowOf(QFileInfo(broken).absoluteFilePath());
        QVERIFY(brokenRow >= 0);
        picker.toggleSelection(picker.model()->rowOf(m_photos[1]));
        picker.toggleSelection(brokenRow);
        picker.toggleSelection(picker.model()->rowOf(m_photos[3]));
        QSignalSpy finished(&picker, &PhotoPicker::didFinishPicking);
        picker.done();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finishedNumbers(finished), (QList<int>{1, 3}));  // the broken one left out

        QSignalSpy cancelled(&picker, &PhotoPicker::didCancel);
        tap(picker, "cancelButton");
        QCOMPARE(cancelled.count(), 1);
    }

    // A photo that decodes with an error is not read: the JPEG decoder would fill what is
    // missing of a file cut short with grey and say nothing. A whole photo, with or without
    // bytes after its end, reads whole, also reduced.
    void aPhotoCutShortIsNotRead_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("cut");  // bytes kept: 0 the whole file, < 0 that many less
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("read");
        QTest::newRow("a whole JPEG") << QByteArray("JPEG") << 0 << QByteArray() << true;
        QTest::newRow("a JPEG with bytes after its end")
            << QByteArray("JPEG") << 0 << QByteArray(100, 'x') << true;
        QTest::newRow("the first 200 KB of a JPEG")
            << QByteArray("JPEG") << 200 * 1024 << QByteArray() << false;
        QTest::newRow("a JPEG without its end marker")
            << QByteArray("JPEG") << -2 << QByteArray() << false;
        QTest::newRow("a whole PNG") << QByteArray("PNG") << 0 << QByteArray() << true;
        QTest::newRow("the first half of a PNG")
            << QByteArray("PNG") << -1 << QByteArray() << false;
    }
    void aPhotoCutShortIsNotRead() {
        QFETCH(QByteArray, format);
        QFETCH(int, cut);
        QFETCH(QByteArray, after);
        QFETCH(bool, read);
        QByteArray data = largePhoto(format.constData());
        if (cut > 0) {
            QVERIFY(data.size() > cut);
            data.truncate(cut);
        } else if (cut == -1) {
            data.truncate(data.size() / 2);
        } else if (cut < 0) {
            data.chop(-cut);
        }
        data.append(after);
        const QString path = QDir(m_album->path()).filePath(QStringLiteral("photo.") + format);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        for (const QSize& box : {QSize(2000, 2000), QSize(375, 375)}) {
            const QImage image = platform::PhotoScale::read(path, box);
            QCOMPARE(!image.isNull(), read);
        }
    }

    // A picker closed while its photos are being decoded off the GUI thread hears nothing of
    // them afterwards.
    void closedWhileDecoding() {
        auto picker = std::make_unique<PhotoPicker>();
        picker->toggleSelection(picker->model()->rowOf(m_photos[1]));
        picker->toggleSelection(picker->model()->rowOf(m_photos[2]));
        QObject listener;
        bool heard = false;
        connect(picker.get(), &PhotoPicker::didFinishPicking, &listener,
                [&heard] { heard = true; });
        picker->done();
        picker.reset();
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        QCoreApplication::processEvents();
        QVERIFY(!heard);
    }

    void refusedPermissionReadsNothing() {
        Permissions::setPhotoLibrary(Permissions::Status::Denied);
        PhotoPicker picker;
        QCOMPARE(picker.assetCount(), 0);
        QCOMPARE(child<QLabel>(&picker, "noticeLabel")->text(), PhotoPicker::deniedText());
        picker.setSelectedAssets({m_photos[0]});
        QVERIFY(picker.selectedAssets().isEmpty());
        QVERIFY(!child<QPushButton>(&picker, "doneButton")->isEnabled());

        Permissions::setPhotoLibrary(Permissions::Status::Authorized);
        picker.reload();
        QCOMPARE(picker.assetCount(), 6);
        QVERIFY(child<QLabel>(&picker, "noticeLabel")->isHidden());

        QTemporaryDir empty;
        PhotoPicker::setAlbumDirectory(empty.path());
        picker.reload();
        QCOMPARE(child<QLabel>(&picker, "noticeLabel")->text(), PhotoPicker::emptyText());
    }

    // Thumbnails are made for the rows on screen, not for the whole album.
    void thumbnailsOnlyForVisibleRows() {
        QDir dir(m_album->path());
        for (int i = 6; i < 150; ++i) {
            writePhoto(dir, i);
        }
        PhotoPicker picker;
        picker.resize(375, 667);
        picker.show();
        QCOMPARE(picker.assetCount(), 150);
        QTRY_VERIFY(picker.model()->hasThumbnail(0));
        QTRY_VERIFY(picker.model()->hasThumbnail(4));
        QCoreApplication::processEvents();
        int decoded = 0;
        for (int row = 0; row < picker.assetCount(); ++row) {
            decoded += picker.model()->hasThumbnail(row) ? 1 : 0;
        }
        QVERIFY2(decoded < 40, qPrintable(QString::number(decoded)));
        QVERIFY(!picker.model()->hasThumbnail(100));
        const QPixmap thumbnail =
            picker.model()->index(0).data(Qt::DecorationRole).value<QPixmap>();
        QVERIFY(thumbnail.width() <= platform::PhotoAlbumModel::kThumbnailSide);
    }

    void camera_data() {
        QTest::addColumn<int>("script");  // 0 none (generated), 1 a picture, 2 cancelled
        QTest::addColumn<bool>("denied");
        QTest::addColumn<int>("expectDone");
        QTest::addColumn<int>("expectCancelled");
        QTest::newRow("generated") << 0 << false << 1 << 0;
        QTest::newRow("scripted picture") << 1 << false << 1 << 0;
        QTest::newRow("cancelled") << 2 << false << 0 << 1;
        QTest::newRow("permission refused") << 1 << true << 0 << 0;
    }

    void camera() {
        QFETCH(int, script);
        QFETCH(bool, denied);
        QFETCH(int, expectDone);
        QFETCH(int, expectCancelled);
        qputenv("BROKER_TEST", "1");
        if (script == 1) {
            Camera::setScript([] { return std::optional(Camera::generatedPhoto(42, {320, 240})); });
        } else if (script == 2) {
            Camera::setScript([] { return std::optional<QImage>(); });
        }
        if (denied) {
            Permissions::setCamera(Permissions::Status::Denied);
        }
        const QStringList albumBefore = QDir(m_album->path()).entryList(QDir::Files);

        QWidget presenter;
        int dones = 0;
        int cancels = 0;
        QImage photo;
        const bool asked = Camera::takePhoto(
            &presenter,
            [&](const QImage& image) {
                ++dones;
                photo = image;
            },
            [&] { ++cancels; });
        QCOMPARE(asked, !denied);
        QCOMPARE(dones + cancels, 0);  // never inside takePhoto()
        QCoreApplication::processEvents();
        QCOMPARE(dones, expectDone);
        QCOMPARE(cancels, expectCancelled);
        QCOMPARE(Camera::shotCount(), denied ? 0 : 1);
        if (dones) {
            QVERIFY(!photo.isNull());
            QCOMPARE(photo.size(), script == 1 ? QSize(320, 240) : QSize(640, 480));
        }
        // The captured photo went to the caller only.
        QCOMPARE(QDir(m_album->path()).entryList(QDir::Files), albumBefore);
    }

    // Without a script, the camera's file chooser stands where the camera's screen would: over
    // the window, at its size, covering it, its buttons inside it. It opens in the album folder
    // (the home folder while there is none) with no file name typed in; a file typed there and
    // opened is the photo, Escape cancels, and the chooser goes.
    void cameraChooser_data() {
        QTest::addColumn<bool>("albumExists");
        QTest::addColumn<bool>("choose");
        QTest::newRow("a photo chosen") << true << true;
        QTest::newRow("cancelled") << true << false;
        QTest::newRow("no album folder yet") << false << false;
    }
    void cameraChooser() {
        QFETCH(bool, albumExists);
        QFETCH(bool, choose);
        qunsetenv("BROKER_TEST");
        const auto restore = qScopeGuard([] { qputenv("BROKER_TEST", "1"); });
        if (!albumExists) {
            PhotoPicker::setAlbumDirectory(QDir(m_album->path()).filePath("Pictures"));
        }
        m_screen.open();
        platform::Window* window = m_screen.window;
        // A screen in a colour of its own, which nothing of the chooser draws.
        const QColor screenColour(255, 0, 255);
        QPalette palette = m_screen.root->palette();
        palette.setColor(QPalette::Window, screenColour);
        m_screen.root->setPalette(palette);
        m_screen.root->setAutoFillBackground(true);
        int dones = 0;
        int cancels = 0;
        QImage photo;
        QVERIFY(Camera::takePhoto(
            m_screen.root,
            [&](const QImage& image) {
                ++dones;
                photo = image;
            },
            [&] { ++cancels; }));
        QCoreApplication::processEvents();

        auto* chooser = window->findChild<QFileDialog*>("cameraFileDialog");
        QVERIFY(chooser);
        QVERIFY(chooser->isVisible());
        QVERIFY(!chooser->isWindow());
        QCOMPARE(chooser->geometry(), window->rect());
        QVERIFY(!chooser->isSizeGripEnabled());  // nothing to drag the window larger by
        QVERIFY(window->popupLayer().contains(chooser));
        // It covers the screen whole: nothing of the screen shows through.
        QCOMPARE(testsupport::drawn::pixelsNear(window->grab().toImage(), screenColour, 10), 0);
        for (const QPushButton* button : chooser->findChildren<QPushButton*>()) {
            if (button->isVisible()) {
                const QRect drawn(button->mapTo(window, QPoint()), button->size());
                QVERIFY2(window->rect().contains(drawn), qPrintable(button->text()));
            }
        }
        const QString start = albumExists ? m_album->path() : QDir::homePath();
        QCOMPARE(chooser->directory().canonicalPath(), QDir(start).canonicalPath());
        auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        QCOMPARE(name->text(), QString());

        if (choose) {
            m_screen.click(name);
            m_screen.typeKeys(QFileInfo(m_photos.at(3)).fileName());
            m_screen.press(Qt::Key_Return);
            QTRY_COMPARE(dones, 1);
            QCOMPARE(photoNumber(photo), 3);
        } else {
            m_screen.press(Qt::Key_Escape);
            QTRY_COMPARE(cancels, 1);
        }
        QCOMPARE(dones + cancels, 1);
        QTRY_VERIFY(!window->findChild<QFileDialog*>());
        QVERIFY(window->popupLayer().isEmpty());
    }

    void cameraPresenterGone() {
        qputenv("BROKER_TEST", "1");
        auto presenter = std::make_unique<QWidget>();
        bool called = false;
        QVERIFY(Camera::takePhoto(
            presenter.get(), [&](const QImage&) { called = true; }, [&] { called = true; }));
        presenter.reset();
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }
};

BROKER_TEST_MAIN(TestPhotoPicker)
#include "tst_photopicker.moc"
