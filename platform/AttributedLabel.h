#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

class QTextLayout;

namespace platform {

// A label of runs, each with its own font and colour ("￥" small beside a large amount, a red
// count inside grey text). The runs are always plain text: nothing in them is read as markup,
// so service values can be shown as they come.
class AttributedLabel : public QWidget {
    Q_OBJECT
public:
    struct Run {
        QString text;
        QFont font;
        QColor color;
    };

    explicit AttributedLabel(QWidget* parent = nullptr);

    void setRuns(const QList<Run>& runs);
    const QList<Run>& runs() const { return m_runs; }
    // The runs' texts joined: what a person reads.
    QString text() const;

    // Qt::AlignLeft (default), Qt::AlignHCenter or Qt::AlignRight, with a vertical alignment.
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return m_alignment; }
    // 1 (default): one line, cut with "…"; 0: as many lines as the text needs, wrapped; n: at
    // most n wrapped lines, the last cut with "…" when text is left over.
    void setNumberOfLines(int lines);
    int numberOfLines() const { return m_lines; }
    // Extra points between wrapped lines (0 by default).
    void setLineSpacing(qreal spacing);
    qreal lineSpacing() const { return m_lineSpacing; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_lines != 1; }
    int heightForWidth(int width) const override;

    // One run in a font of size points and a 0xRRGGBB colour.
    static Run run(const QString& text, const QFont& font, quint32 rgbHex);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the runs out within width (0: unbounded); returns the text's size.
    QSizeF layOut(QTextLayout& layout, qreal width) const;
    static QSizeF layOutRuns(QTextLayout& layout, const QList<Run>& runs, int lines, qreal width,
                             const QColor& fallback, qreal spacing = 0);
    // The runs' text from position from on, on one line of width: cut with "…" at its end,
    // each run keeping its look up to the cut.
    static QList<Run> cutRuns(const QList<Run>& runs, qsizetype from, qreal width);

    QList<Run> m_runs;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_lines = 1;
    qreal m_lineSpacing = 0;
};

}  // namespace platform
