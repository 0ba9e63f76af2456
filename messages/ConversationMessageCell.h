#pragma once

#include <QLabel>

#include "kits/im/views/RCMessageCell.h"

namespace messages {

// A rich message row (registered by no screen): a bubble with a text and a detail line, and an
// image. Addresses and telephone numbers in the texts show in blue; a tap opens only https
// addresses and valid tel: numbers. Everything else in the text stays plain text.
class ConversationMessageCell : public kits::im::RCMessageCell {
    Q_OBJECT
public:
    explicit ConversationMessageCell(const QString& reuseIdentifier = QString(),
                                     QWidget* parent = nullptr);

    void setTexts(const QString& text, const QString& detail);
    // The text as shown: escaped, with links only around https addresses and phone numbers.
    static QString linkedHtml(const QString& text);
    // What a tap on a link does: only https and a valid tel: number are opened.
    static bool openLink(const QString& link);
    // The image "<name>.png" of a folder in the application's resources.
    static QPixmap imageNamed(const QString& name, const QString& bundle);

    QLabel* bubbleBackgroundView = nullptr;
    QLabel* textLabel = nullptr;
    QLabel* detailLabel = nullptr;
    QLabel* contentImageView = nullptr;
};

}  // namespace messages
