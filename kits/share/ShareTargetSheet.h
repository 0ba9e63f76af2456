#pragma once

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "kits/share/ShareKit.h"

namespace kits::share {

// The share kit's own sheet: a dimmed window with a white panel at the bottom holding one
// button per share target, in the order given, and "取消". Built by
// ShareKit::presentSnsIconSheetView.
class ShareTargetSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    ShareTargetSheet(const QString& text, const QImage& image, const QStringList& targets,
                     const QObject* context, ShareKit::Completion completion);

    // The target names shown, in order.
    QStringList targets() const { return m_targets; }
    static QString titleOf(const QString& target);

    void choose(const QString& target);
    void cancel();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void close();

    QString m_text;
    QImage m_image;
    QStringList m_targets;
    QPointer<const QObject> m_context;
    bool m_hasContext = false;
    ShareKit::Completion m_completion;
    QWidget* m_panel = nullptr;
};

}  // namespace kits::share
