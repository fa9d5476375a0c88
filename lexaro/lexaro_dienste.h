#pragma once
// Lets a host show the library's message boxes, input boxes and help in its
// own look: it implements the service interfaces and installs them here.
//
//     class MeineBoxen : public Lexaro::MeldungsDienst { ... };
//     static MeineBoxen boxen;
//     Lexaro::setzeMeldungsDienst(&boxen);
//
// A host that loads the library at run time resolves the two C functions at
// the end by name, like lexaro_erzeuge. The services are not owned and must
// outlive their use; nullptr goes back to the library's Qt boxes and Qt Help
// viewer.
//
// The requests are classes with accessors only, so that later versions can
// hand more without breaking a host built against this one. Style and answer
// numbers are those of <lexaro/meldungsstil.h>.

#include "lexaro_export.h"

#include <QString>

#include <memory>
#include <optional>

namespace Lexaro {

class MeldungsAnfragePrivate;
class HilfeAnfragePrivate;

// One message box or input box to show.
class LEXARO_EXPORT MeldungsAnfrage
{
public:
    ~MeldungsAnfrage();
    MeldungsAnfrage(const MeldungsAnfrage &andere);
    MeldungsAnfrage &operator=(const MeldungsAnfrage &andere);

    // True for an input box (zeigeEingabe), false for a message box.
    bool istEingabe() const;
    // The message, or the prompt of an input box; lines end in CR LF.
    QString text() const;
    // Message boxes: the style, a sum of the numbers of meldungsstil.h.
    int stil() const;
    // The title; empty: the application's name.
    QString titel() const;
    // Input boxes: the text proposed in the edit field, and the position of
    // the box's upper left corner in twips (1/1440 inch) from the screen's.
    QString vorschlag() const;
    double xTwips() const;
    double yTwips() const;
    // The help file and the context number the Help button opens (the
    // button is shown when the number is above 0).
    QString hilfeDatei() const;
    qint32 hilfeNr() const;
    // Opens the help while the box stays open, as the library's own boxes
    // do; errors of the help viewer are absorbed.
    void zeigeHilfe() const;
    // The caption of the button for an answer (Tervani::Antwort) in the
    // current language, or an empty text when the box shows its own.
    QString schaltflaechenText(int antwort) const;

private:
    friend class MeldungsAnfragePrivate;
    explicit MeldungsAnfrage(std::unique_ptr<MeldungsAnfragePrivate> d);
    std::unique_ptr<MeldungsAnfragePrivate> d;
};

// One help request: a help command with a context number or a keyword.
class LEXARO_EXPORT HilfeAnfrage
{
public:
    ~HilfeAnfrage();
    HilfeAnfrage(const HilfeAnfrage &andere);
    HilfeAnfrage &operator=(const HilfeAnfrage &andere);

    QString datei() const;
    // 1 topic, 2 close, 3 contents, 4 help on help, 5 set contents,
    // 8 pop-up, 9 show the file, 257 keyword, 258 viewer command, 261 keyword list.
    int befehl() const;
    std::optional<qint32> kontext() const;
    std::optional<QString> stichwort() const;
    // The caption a viewer shows on its control `name` in the caller's language
    // ("Command_Inhalt", "Command_Zurueck", "Command_Vor", "Command_Suchen",
    // "Label_Stichwort", "Command_Anzeigen"; "HilfeFenster" is the word for help in
    // the window title). An empty text for another name.
    QString beschriftung(const QString &name) const;

private:
    friend class HilfeAnfragePrivate;
    explicit HilfeAnfrage(std::unique_ptr<HilfeAnfragePrivate> d);
    std::unique_ptr<HilfeAnfragePrivate> d;
};

class LEXARO_EXPORT MeldungsDienst
{
public:
    virtual ~MeldungsDienst();
    // Shows a modal message box and returns only with the user's answer (1..7).
    virtual int zeigeMeldung(const MeldungsAnfrage &anfrage) = 0;
    // Shows a modal input box; the entered text on OK, std::nullopt on Cancel.
    virtual std::optional<QString> zeigeEingabe(const MeldungsAnfrage &anfrage) = 0;
};

class LEXARO_EXPORT HilfeDienst
{
public:
    virtual ~HilfeDienst();
    // Carries out the request without waiting for the viewer to close.
    // Throws Tervani::Fehler (<lexaro/fehler.h>) when the help cannot be shown.
    virtual void zeigeHilfe(const HilfeAnfrage &anfrage) = 0;
};

// Installs the host's services (not owned); nullptr goes back to the library's own.
LEXARO_EXPORT void setzeMeldungsDienst(MeldungsDienst *dienst);
LEXARO_EXPORT void setzeHilfeDienst(HilfeDienst *dienst);

} // namespace Lexaro

extern "C" {
LEXARO_EXPORT void lexaro_setze_meldungsdienst(Lexaro::MeldungsDienst *dienst);
LEXARO_EXPORT void lexaro_setze_hilfedienst(Lexaro::HilfeDienst *dienst);
}
