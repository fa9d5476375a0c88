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

// What the engine did last, so that an undo right after it can restore the typed text.
struct LetzteKorrektur {
    qsizetype anfang = 0;
    QString ersatz;     // what now stands at anfang (the blank included)
    QString getippt;    // what the user typed there (the word, and the blank when one ended it)
    QString textDanach; // the box's text right after the correction
    quint64 nummer = 0; // counts the corrections of the Spr object
};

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
    LetzteKorrektur letzte;
};

// Feeds the key presses of a Qt text box to sErsetzeAutoKorrText of a Spr
// object, keeps a corrected blank from reaching the box a second time, takes
// caret moves by keys without a character and by the mouse as the end of the
// word, and turns the undo key right after a correction into the restoring of
// what was typed (one undo step per correction). A child of the box; does
// nothing once the Spr object has ended.
class Anbindung : public QObject
{
    Q_OBJECT
public:
    Anbindung(Spr *spr, Zustand *zustand, QObject *feld);

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    bool nimmTaste(QKeyEvent *taste);
    bool macheRueckgaengig();
    bool stelleWiederHer();
    void beendeWort();
    bool korrigiere(int taste);

    QPointer<Spr> m_spr;
    QPointer<Zustand> m_zustand;
    QObject *m_feld;
    LetzteKorrektur m_letzte;
    bool m_gemerkt = false;
};

} // namespace Lexaro::AutoKorrektur
