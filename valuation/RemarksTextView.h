#pragma once

#include "platform/TextView.h"

namespace valuation {

// The remarks box of the valuation forms. Below the limit it takes any change; at the limit or
// beyond only changes that do not lengthen the text (a paste into 130 characters still goes in).
// Once no composition is in progress, a text past the limit is cut to it. Lengths count UTF-16
// units, as the service counts them.
class RemarksTextView : public platform::TextView {
    Q_OBJECT
public:
    static constexpr int kLimit = 140;
    static inline const QString kPlaceholder = QStringLiteral("可输入平层，Loft，联排，独栋等");

    explicit RemarksTextView(QWidget* parent = nullptr);

    // Whether a change inserting inserted characters over the selection is taken.
    bool acceptsInsertion(int inserted) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void cutToLimit();

    bool m_composing = false;
    bool m_cutting = false;
};

}  // namespace valuation
