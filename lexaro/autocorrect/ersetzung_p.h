#pragma once
// The auto-correction engine without widgets: it follows the word typed into
// a text box keystroke by keystroke and, when the word ends, gives the text and
// caret the box must show.

#include <QString>

namespace Lexaro::AutoKorrektur {

struct Optionen {
    bool zweiGross = false;  // two capitals at the start of a word: the second is lowered
    bool gross = false;      // a capital at the start of a sentence
    bool capsLock = false;   // a word typed with caps lock on is repaired
};

// A word looked up in the replacement list: its replacement, trimmed, or an
// empty text when the list has none (or an empty one).
class Nachschlag
{
public:
    virtual ~Nachschlag() = default;
    virtual QString ersatz(const QString &wort) = 0;
};

// What one keystroke did to the text box.
struct Schritt {
    bool ersetzt = false;   // true: the box takes text and caret below (and, for a blank, not the key)
    QString text;           // the new text of the box
    qsizetype caret = 0;    // the new caret, counted from 0
    qsizetype anfang = 0;   // where the replaced word began in the old text, from 0
    qsizetype laenge = 0;   // how many characters of the old text were replaced
    QString ersatz;         // what stands in their place (the blank included)
    bool leertaste = false; // a blank ended the word: it is typed first, then the word and blank are replaced
    bool gleich = false;    // the word stays as typed: only the blank (if any) goes in
};

// Key code that finishes the word without a key.
inline constexpr int WortBeenden = -1;
inline constexpr int Leertaste = 32;

// The word typed so far, one per Spr object, fed by every text box.
class Wortpuffer
{
public:
    // One keystroke `taste` (a character code, before the box takes it; -1
    // finishes the word) into a box that holds `text` with the caret at
    // `caret`. A printable key is added to the word, a control key (below 32,
    // or negative other than -1) and an empty box empty it; a blank or -1
    // finishes the word: its replacement from the list, or, for a word not
    // in the list, the caps-lock and two-capitals repairs; then the capital
    // at a sentence start. A character code above 0xFFFF adds its surrogate pair.
    // Never fails; a word that is not what the text holds right before the
    // caret (longer than that text, or other characters) is dropped unchanged.
    Schritt taste(const QString &text, qsizetype caret, int taste, const Optionen &optionen,
                  Nachschlag &liste);

    // The two halves of taste() for a caller that reads the box's text only
    // when a word ends: nimm() takes the key (textLeer: the box is empty) and
    // returns true when it finishes a non-empty word; beende() then corrects it.
    bool nimm(bool textLeer, int taste)
    {
        // The common key, a character of the word, without a call.
        if (!textLeer && taste > Leertaste && taste <= 0xFFFF) {
            m_wort.append(QChar(char16_t(taste)));
            return false;
        }
        return nimmSonst(textLeer, taste);
    }
    Schritt beende(const QString &text, qsizetype caret, int taste, const Optionen &optionen,
                   Nachschlag &liste);

    const QString &wort() const { return m_wort; }
    void leere();

private:
    bool nimmSonst(bool textLeer, int taste);
    QString m_wort;
};

// The word after the caps-lock and two-capitals repairs (words of two or more
// characters). A character is what the reader sees as one (a grapheme: a letter
// with its combining accents, a pair of surrogates); its case is that of its
// first code point, changed by the one-to-one mapping of Unicode (so ß stays ß
// and the Turkish dotted İ lowers to i, whatever the locale).
QString repariereGrossschreibung(const QString &wort, const Optionen &optionen);

// The text with its first character's first code point upper-cased when
// lower-casing leaves that code point as it is (a lower-case letter; a digit or
// a sign is left alike); else the text unchanged.
QString grossAmAnfang(QString text);

// True when the word that begins at `anfang` (from 0) of `text` starts a
// sentence: at the start of the text, or after a full stop and any number of blanks.
bool istSatzanfang(const QString &text, qsizetype anfang);

} // namespace Lexaro::AutoKorrektur
