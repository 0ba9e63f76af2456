#pragma once

#include <QJsonObject>
#include <QVariantMap>

#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "ui/WindowLoading.h"

class QPushButton;

namespace ui {
class PhotoSlotUpload;
}

namespace valuation {

class haveRoomCerView;

// Corrects a failed valuation made from certificate photos: the form filled from the record's
// detail, its first four photos kept by address beside new ones. "开始评估" uploads the new
// photos and sends "/assess/edt" with the number, the texts and every address in thumbnail
// order ("imgs" left out when no photo is left). A lost answer is told and read again as the
// address form's correction is (noneRoomCerViewController::editLost).
class EditHaveRoomViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kEditPath = QStringLiteral("/assess/edt");
    static inline const QString kEditedTitle = QStringLiteral("房产信息更改成功");
    static inline const QString kEditedDetail = QStringLiteral("请耐心等待您的评估结果");

    explicit EditHaveRoomViewController(QWidget* parent = nullptr);

    // The "data" of the record's "/assess/detail".
    void setDataDic(const QJsonObject& data) { m_dataDic = data; }
    const QJsonObject& dataDic() const { return m_dataDic; }

    haveRoomCerView* form() const { return m_form; }
    QPushButton* startButton() const { return m_start; }
    ui::PhotoSlotUpload* upload() const { return m_upload; }

    void clickStart();

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void send(const QVariantMap& photos);

    QJsonObject m_dataDic;
    haveRoomCerView* m_form = nullptr;
    QPushButton* m_start = nullptr;
    ui::WindowLoading m_loading;
    ui::PhotoSlotUpload* m_upload = nullptr;
    ui::FormRequest m_request;
};

}  // namespace valuation
