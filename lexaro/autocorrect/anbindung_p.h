#pragma once
// The auto-correction state of one Spr object, and the attachment of a Qt
// text box that feeds it without an event filter of the host.

#include "autocorrect/ersatzliste_p.h"
#include "autocorrect/ersetzung_p.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QKeyEvent;
class Spr;

namespace Lexaro::AutoKorrektur {

// The word buffer and the replacement list of one Spr object; a child of it.
class Zustand : public QObject
{
    Q_OBJECT
public:
    explicit Zustand(QObject *parent)
        : QObject(parent)
        , liste(this)
    {
    }
    Wortpuffer puffer;
    ErsatzListe liste;
};

// Feeds what the user types into a Qt text box to sErsetzeAutoKorrText of a
// Spr object. A character counts for the word only once the box shows it
// where it was typed; a key the box refuses (read-only, disabled, full, a
// validator) adds nothing. Every other change of the text (from the program,
// a paste, undo or redo, a drop), a focus change, a mouse click and a key
// that moves the caret end the word. A blank that ends a word is corrected
// only where the box would take the result, and then replaces the key; the
// correction is one step of the box's own undo history (a line undoing it
// leaves the caret after what was typed, not a selection). A child of the box;
// does nothing once the Spr object has ended.
class Anbindung : public QObject
{
    Q_OBJECT
public:
    Anbindung(Spr *spr, Zustand *zustand, QObject *feld);

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    // The character typed last, as the box must show it once it took the key.
    struct Erwartet {
        bool aktiv = false;
        int code = 0;
        QString zeichen;
        qsizetype anfang = 0;        // the caret (start of the selection) before the key
        qsizetype auswahl = 0;       // the selected characters the key replaces
        qsizetype laengeVorher = 0;  // the text's length before the key
    };

    bool nimmTaste(QKeyEvent *taste);
    bool macheKorrekturRueckgaengig();
    bool stelleZeileWiederHer();
    void textGeaendert();
    bool zeigt(const Erwartet &erwartet) const;
    bool bearbeitbar() const;
    void beendeWort();
    bool korrigiere(int taste);

    QPointer<Spr> m_spr;
    QPointer<Zustand> m_zustand;
    QObject *m_feld;
    Erwartet m_erwartet;
    bool m_schreibt = false;
    QString m_nachKorrektur;  // a line's text right after the correction made last
};

} // namespace Lexaro::AutoKorrektur
