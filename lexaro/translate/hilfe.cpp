// Opening the help file of the current language.

#include "context/spr_p.h"

#include "common/fehler.h"
#include "common/zahl.h"
#include "lexaro/translate/dialogtexte_p.h"
#include "platform/dialoge/hilfedienst.h"

#include <cmath>
#include <limits>

QVariant Spr::sHilfeAufrufen(const QVariant &V_HilfeNr, int V_HilfeAufrufArt)
{
    Dialoge::HilfeAnfrage anfrage;
    anfrage.datei = d->hilfe;
    anfrage.befehl = V_HilfeAufrufArt;
    anfrage.beschriftungen = Lexaro::HilfeFensterTexte(d->code, false);
    double zahl = 0;
    if (Library::LiesAlsZahl(V_HilfeNr, &zahl)) {
        // Context numbers are 32-bit integers, rounded as the language file
        // rounds its numbers (half to even: 12.7 -> 13, 12.5 -> 12); true is
        // -1. A number beyond the 32-bit range is refused, not cut.
        const double gerundet = std::nearbyint(zahl);
        if (!(gerundet >= std::numeric_limits<qint32>::min() && gerundet <= std::numeric_limits<qint32>::max()))
            throw Tervani::Fehler(Tervani::Ueberlauf,
                                  QStringLiteral("Überlauf: %1 ist keine Hilfenummer.").arg(V_HilfeNr.toString()));
        anfrage.kontext = static_cast<qint32>(gerundet);
    } else if (V_HilfeNr.typeId() == QMetaType::QString) {
        anfrage.stichwort = V_HilfeNr.toString();
    }
    Dialoge::hilfeDienst()->zeigeHilfe(anfrage);
    return QVariant();
}
