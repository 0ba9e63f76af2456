#pragma once

#include "platform/PatternTextField.h"

namespace wallet {

// The six-cell payment password field: six digits at most, one dot per typed digit, the cells
// drawn over a field whose characters and caret are never shown. The pop-up's kind has hairline
// cell lines and a grey border; the forms' kind one-point lines and a border that turns purple
// while it edits.
class YLPasswordTextFiled : public platform::PatternTextField {
    Q_OBJECT
public:
    static constexpr int kLength = 6;
    enum class Kind { PopUp, Form };

    explicit YLPasswordTextFiled(Kind kind, QWidget* parent = nullptr);

    int visibleDots() const;
    // Empties the field (after a success, when its screen goes).
    void wipe();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCells();
    void showDots();
    void setBorder(quint32 colour);

    Kind m_kind;
    QWidget* m_cover;  // hides the typed text and the caret under the cells
    QList<QWidget*> m_separators;
    QList<QWidget*> m_dots;
};

}  // namespace wallet
