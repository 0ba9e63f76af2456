#pragma once

#include <QWidget>

namespace ui {

// The thin load-progress bar under a web page's navigation bar (3 points, green 0x00BC00).
class WebProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 3;

    explicit WebProgressBar(QWidget* parent = nullptr);

    double progress() const { return progress_; }
    void setProgress(double fraction);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double progress_ = 0;
};

}  // namespace ui
