#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "ui/WindowLoading.h"

class QPushButton;

namespace platform {
class NavigationController;
}

namespace ui {
class PhotoSlotUpload;
}

namespace valuation {

class haveRoomCerView;

// A valuation from one to four photos of the property certificate: the "有房本" tab of the
// valuation home. "开始评估" uploads every photo at once, then sends "/assess/add" with their
// addresses in thumbnail order and "atype" "2". A lost answer is told and read again as on the
// address form.
class haveRoomCerViewController : public platform::ViewController,
                                  public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kSuccessTag = 2002;
    static inline const QString kMissingPhotos = QStringLiteral("请补全房本的照片信息。");

    explicit haveRoomCerViewController(QWidget* parent = nullptr);

    QPointer<platform::NavigationController> parentnavigationController;

    haveRoomCerView* form() const { return haveView; }
    QPushButton* startButton() const { return startEvaButton; }
    ui::PhotoSlotUpload* upload() const { return m_upload; }

    void clickStart();
    void cancelEditModeAction();
    // A new, empty form in place of the one shown.
    void createHaveRoomView();
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addRequirement(const QVariantMap& photos);
    void layout();

    haveRoomCerView* haveView = nullptr;
    QPushButton* startEvaButton = nullptr;
    ui::WindowLoading m_loading;
    ui::PhotoSlotUpload* m_upload = nullptr;
    ui::FormRequest m_request;
};

}  // namespace valuation
