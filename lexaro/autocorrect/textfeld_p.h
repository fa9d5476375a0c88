#pragma once
// The edge between the engine and a host's control: its type name, its text
// and caret, and the rewrite of a corrected word.

#include "autocorrect/ersetzung_p.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Lexaro::AutoKorrektur {

// The type name of a control, upper-cased: "TEXTBOX" for a line edit and the
// plain and rich text edits of Qt (the engine works on their plain text),
// "COMBOBOX" for a combo box, otherwise the class name without its "Q".
QString TypName(const QObject *steuerelement);

// A text box as the engine sees it.
class TextFeld
{
public:
    virtual ~TextFeld() = default;
    virtual QString text() const = 0;
    virtual bool istLeer() const { return text().isEmpty(); }
    // The caret, counted from 0.
    virtual qsizetype selStart() const = 0;
    // Gives the box the text and caret of the step. The box's own undo
    // history takes the rewrite as one step where the box allows it.
    virtual void schreibe(const Schritt &schritt) = 0;
};

// The text box behind a control whose type name is "TEXTBOX", else nullptr.
std::unique_ptr<TextFeld> TextFeldFuer(QObject *steuerelement);

} // namespace Lexaro::AutoKorrektur
