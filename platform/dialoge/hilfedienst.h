#pragma once
// Help service: shows a help file (Qt Help, .qch) at a topic given by context
// number or keyword. Replaceable in tests and by hosts.

#include <QMap>
#include <QString>
#include <optional>

namespace Dialoge {

// Help commands, numbered as the platform's help interface numbers them.
enum HilfeBefehl : int {
    Kontext = 1,            // topic of the context number
    Beenden = 2,            // close the viewer of this file
    Inhalt = 3,             // contents topic
    HilfeZurHilfe = 4,      // help on using help
    SetzeInhalt = 5,        // make the context number the contents topic
    KontextPopup = 8,       // topic of the context number in a small pop-up window
    Erzwinge = 9,           // make sure the right file is shown
    Stichwort = 257,        // topic of the keyword
    Befehl = 258,           // a viewer command
    TeilStichwort = 261,    // topic of the keyword, or the keyword list when it is not exact
};

struct HilfeAnfrage {
    QString datei;
    int befehl = Kontext;
    std::optional<qint32> kontext;
    std::optional<QString> stichwort;
    // Captions of the viewer window in the caller's language, by the
    // objectName of the control ("Command_Inhalt", "Command_Zurueck",
    // "Command_Vor", "Command_Suchen", "Label_Stichwort", "Command_Anzeigen"),
    // and under "HilfeFenster" the word for help in the window title. A
    // control without an entry keeps its caption. Applied to every open
    // viewer at every request, so a change of language shows at the next.
    QMap<QString, QString> beschriftungen = {};
};

class HilfeDienst
{
public:
    virtual ~HilfeDienst() = default;
    // Carries out the request without waiting for the viewer to close.
    // Throws Tervani::Fehler when the file cannot be shown (missing, not a
    // help file, no file named) or the command is unknown.
    virtual void zeigeHilfe(const HilfeAnfrage &anfrage) = 0;
};

// The service in use inside a library; never null. Without an installed one
// the Qt Help viewer serves. A host installs its own with lexaro_setze_hilfedienst.
HilfeDienst *hilfeDienst();
// Installs a service (not owned); nullptr goes back to the Qt Help viewer.
void setzeHilfeDienst(HilfeDienst *dienst);

} // namespace Dialoge
