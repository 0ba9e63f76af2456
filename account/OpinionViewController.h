#pragma once

#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class PlainLabel;
class TextView;
}  // namespace platform

namespace account {

// "意见反馈": free text sent to the service as "content" of "/app/feedback"; the service's
// thanks closes the screen, its refusal shows why, a failed request that the feedback may
// have arrived; the text stays.
class OpinionViewController : public platform::ViewController {
    Q_OBJECT
public:
    static constexpr const char* kAnalyticsPage = "OpinionView";
    // The feedback went out, or may have, and no answer came: it may have been received.
    static inline const QString kLostText = QStringLiteral(
        "未能收到反馈结果，这条意见可能已经发送。内容已为您保留，需要时可稍后再次提交。");

    explicit OpinionViewController(QWidget* parent = nullptr);
    ~OpinionViewController() override;

    void textViewDidChange();
    void tapOnce();
    void comfirData();
    void postData(const QString& path, const QVariantMap& params);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void thank();

    QPushButton* comfirBtn = nullptr;
    platform::TextView* myUITextView = nullptr;
    platform::PlainLabel* l = nullptr;
    ui::FormRequest m_send;
};

}  // namespace account
