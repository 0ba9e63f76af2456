#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "ui/FormRequest.h"
#include "ui/WindowLoading.h"

namespace platform {
class ViewController;
}

namespace ui {

class PhotoSection;
class PhotoSlotUpload;

// The submit of a form whose photos make an order (the product application, the declaration's
// last step): the event "submit_order" on every tap; nothing while photos or the request are
// on their way; "请补全%@的照片信息。" for the first group without a photo; every photo uploaded
// at once; then the form's request with its fixed parameters and, over them, one parameter per
// group (the addresses in slot order). On success "提示" / kSuccessText / "确定" and the order
// lists ("我的订单", flag "backtop": its back button skips the finished form) pushed over the
// form. A failure leaves everything in place for another attempt, which uploads every photo
// again. The request goes out once: when its answer is lost the order may have been made, so
// the alert is the form's lost text (pointing to "我的订单"; nothing on this form can show the
// orders), and the next press asks whether to send it again before any photo goes up.
class PhotoFormSubmit : public QObject {
    Q_OBJECT
public:
    static inline const QString kEvent = QStringLiteral("submit_order");
    static inline const QString kSuccessText =
        QStringLiteral("恭喜你提交成功，请耐心等待审核结果。");
    static inline const QString kOrdersTitle = QStringLiteral("我的订单");

    // screen: the form (owner and opener of the order lists); path: the form's request;
    // lostText: the alert when the request went out and no readable answer came.
    PhotoFormSubmit(platform::ViewController* screen, PhotoSection* section, QString path,
                    QString lostText);
    ~PhotoFormSubmit() override;

    // The submit button's action, with the form's fixed parameters.
    void submit(const QVariantMap& fixed);
    // Photos or the request are on their way.
    bool isBusy() const;

    PhotoSlotUpload* upload() const { return m_upload; }

private:
    void addRequirement(const QVariantMap& params);

    QPointer<platform::ViewController> m_screen;
    PhotoSection* m_section;
    QString m_path;
    QString m_lostText;
    WindowLoading m_loading;
    FormRequest m_request;
    PhotoSlotUpload* m_upload = nullptr;
};

}  // namespace ui
