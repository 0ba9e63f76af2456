#pragma once

#include <QPointer>
#include <QWidget>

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

    int currentIndex() const { return m_index; }
    void showPhoto(int index);
    void deleteCurrent();
    void dismiss();
    // The slot's photos changed: shows what is now at the current place.
    void reload();

    QLabel* indexLabel() const { return m_indexLabel; }

private:
    PhotoBrowser(PhotoSlot* slot, int index);

    QPointer<PhotoSlot> m_slot;
    int m_index = 0;
    ImgScrollView* m_viewer = nullptr;
    QLabel* m_indexLabel = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    bool m_closing = false;
};

}  // namespace ui
