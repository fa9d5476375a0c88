#pragma once
// Message box and input box services. Every box the libraries show goes
// through the service installed here, so tests and hosts can answer or
// restyle them without a person at the screen.

#include "common/meldungsstil.h"

#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace Dialoge {

// Answers and style numbers (common/meldungsstil.h).
using Tervani::Antwort;
using Tervani::Stil;
using enum Tervani::Antwort;
using enum Tervani::Stil;

// Opens the help file at a context number; called while a box stays open.
using HilfeOeffner = std::function<void(const QString &hilfeDatei, qint32 hilfeNr)>;

struct MeldungsAnfrage {
    QString text;
    int stil = 0;
    QString titel;          // empty: the application's name stands in the title bar
    QString hilfeDatei;
    qint32 hilfeNr = 0;
    HilfeOeffner hilfe;     // used by the Help button (style 16384)
    // Captions of the buttons by answer (Antwort); a missing one: the box's own.
    QMap<int, QString> beschriftungen;
};

struct EingabeAnfrage {
    QString prompt;
    QString titel;
    QString vorschlag;      // text proposed in the edit field
    double xTwips = 0;      // upper left corner of the box, in twips from the screen's corner
    double yTwips = 0;
    QString hilfeDatei;
    qint32 hilfeNr = 0;
    HilfeOeffner hilfe;
    // Captions of the OK and Cancel buttons by answer; a missing one: the box's own.
    QMap<int, QString> beschriftungen;
};

class MeldungsDienst
{
public:
    virtual ~MeldungsDienst() = default;
    // Shows a modal message box and returns only with the user's answer (1..7).
    virtual int zeigeMeldung(const MeldungsAnfrage &anfrage) = 0;
    // Shows a modal input box; the entered text on OK, std::nullopt on Cancel.
    virtual std::optional<QString> zeigeEingabe(const EingabeAnfrage &anfrage) = 0;
};

// The service in use inside a library; never null. Without an installed one
// the Qt boxes serve. A host installs its own with lexaro_setze_meldungsdienst.
MeldungsDienst *meldungsDienst();
// Installs a service (not owned); nullptr goes back to the Qt boxes.
void setzeMeldungsDienst(MeldungsDienst *dienst);

} // namespace Dialoge
