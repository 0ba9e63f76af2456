#pragma once

#include <QString>
#include <QWidget>

namespace platform {
class PlainLabel;
}

class QLabel;

namespace wallet {

// One key / value row of a trade's detail, with a line above and below; the lines run the full
// width at the ends of the column ("start" on top, "end" at the bottom) and are indented by 15
// points between rows.
class ItemTrading : public QWidget {
    Q_OBJECT
public:
    static inline const QString kStart = QStringLiteral("start");
    static inline const QString kEnd = QStringLiteral("end");
    static constexpr int kIndent = 15;

    ItemTrading(const QRect& frame, const QString& flag, const QString& title,
                const QString& content, QWidget* parent = nullptr);

    QString flag() const { return m_flag; }
    QString title() const { return m_title; }
    QString content() const { return m_content; }

    QLabel* lineUp = nullptr;
    QLabel* lineDown = nullptr;
    platform::PlainLabel* titleLabel = nullptr;
    platform::PlainLabel* contentLabel = nullptr;

private:
    QString m_flag;
    QString m_title;
    QString m_content;
};

}  // namespace wallet
