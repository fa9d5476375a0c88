// Opening the help file of the current language.

#include "context/spr_p.h"

#include "platform/dialoge/hilfedienst.h"

QVariant Spr::sHilfeAufrufen(const QVariant &V_HilfeNr, int V_HilfeAufrufArt)
{
    Dialoge::HilfeAnfrage anfrage;
    anfrage.datei = d->hilfe;
    anfrage.befehl = V_HilfeAufrufArt;
    double zahl = 0;
    if (Lexaro::LiesAlsZahl(V_HilfeNr, &zahl)) {
        // Context numbers are 32-bit; larger values are cut to the range.
        anfrage.kontext = static_cast<qint32>(qBound<double>(INT32_MIN, zahl, INT32_MAX));
    } else if (V_HilfeNr.typeId() == QMetaType::QString) {
        anfrage.stichwort = V_HilfeNr.toString();
    }
    Dialoge::hilfeDienst()->zeigeHilfe(anfrage);
    return QVariant();
}
