#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace ui {

class ImgScrollView;
class PhotoSlot;

// A slot's photos at full size, on the window's overlay: black, "返回", "%1/%2" and "删除" above
// the photo (zoomable), "上一张" / "下一张" below. "删除" takes the photo out of its slot, which
// closes up; the browser then shows the photo that took its place, and closes after the last.
class PhotoBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 64;

    // Opens on the photo at index of slot, over slot's window.
    static PhotoBrowser* open(PhotoSlot* slot, int index);
    // Photos the service has, by address, over view's window, at index: only to look at (no
    // "删除"). Each is loaded through the image cache.
    static PhotoBrowser* open(QWidget* view, const QStringList& urls, int index);
    // The addresses shown (empty for a slot's browser).
    QStringList addresses() const { return m_urls; }

    int currentIndex() const { return m_index; }
    void showPhoto(int index);
    void deleteCurrent();
    void dismiss();
    // The slot's photos changed: shows what is now at the current place.
    void reload();

    QLabel* indexLabel() const { return m_indexLabel; }

protected:
    // A pop-up: the window's focus goes to 返回; Return presses the focused button, Escape is
    // 返回, the arrows go along the buttons.
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PhotoBrowser(PhotoSlot* slot, int index);
    QList<QAbstractButton*> buttons() const;
    static void place(PhotoBrowser* browser, QWidget* over, int index);
    int count() const;

    QPointer<PhotoSlot> m_slot;
    QStringList m_urls;
    QPushButton* m_back = nullptr;
    QPushButton* m_remove = nullptr;
    int m_index = 0;
    ImgScrollView* m_viewer = nullptr;
    QLabel* m_indexLabel = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    bool m_closing = false;
};

}  // namespace ui
