#pragma once
// The edge between the engine and a host's control: the control is reached
// through the host control interface (its type name, Text and SelStart); for
// the text boxes of Qt the rewrite goes through the box itself, so its own
// undo history takes a correction as one step.

#include "autocorrect/ersetzung_p.h"
#include "platform/steuerelement/steuerelement.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace Lexaro::AutoKorrektur {

// A control whose type name is "TEXTBOX". Errors of its properties reach the
// caller (Steuerelement::Fehlt).
class TextFeld
{
public:
    TextFeld(Steuerelement::Zeiger steuerelement, QObject *objekt);

    bool istLeer() const;
    QString text() const;
    // The caret (the start of a selection), counted from 0.
    qsizetype selStart() const;
    // False when the box would not take the step as the user's own typing:
    // a Qt box that is read-only, disabled, masked or a password box, or a line
    // that the result (or the typed blank before it) would make longer than
    // its limit or its validator refuses. A host control takes every step.
    bool nimmtAuf(const Schritt &schritt) const;
    // Gives the box the text and caret of the step. A Qt box takes it through
    // its own editing, so that its undo history holds the blank as typed and
    // the correction as one step of its own: undo gives back what was typed,
    // redo the correction, and what came before stays as it was.
    void schreibe(const Schritt &schritt);

private:
    Steuerelement::Zeiger m_steuerelement;
    QPointer<QObject> m_objekt;
};

// The text box behind a Qt object or a host control; nullptr for no control
// and for a control of another type.
std::unique_ptr<TextFeld> TextFeldFuer(QObject *objekt);
std::unique_ptr<TextFeld> TextFeldFuer(const Steuerelement::Zeiger &steuerelement);

// One keystroke into a text box: the word buffer takes the key and, when it
// ends a word, the box is rewritten. The step tells what was done.
Schritt Korrigiere(TextFeld &feld, Wortpuffer &puffer, int taste, const Optionen &optionen,
                   Nachschlag &liste);

} // namespace Lexaro::AutoKorrektur
