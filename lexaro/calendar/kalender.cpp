// sKalender: the calendar dialog of a Spr object, one at a time.

#include "context/spr_p.h"

#include "kalenderdialog_p.h"

#include <QPointer>

QVariant Spr::sKalender(qint64 V_Hwnd, const QVariant &V_Datum, const QVariant &V_MinDatum,
                        const QVariant &V_MaxDatum, bool V_nurMonat, bool V_mitZeit, QString *V_Zeit,
                        const QVariant &V_DefaultDatum)
{
    QVariant ergebnis;
    if (d->kalenderOffen)
        return ergebnis;
    d->kalenderOffen = true;
    // The host may end this object from an event while the dialog is open.
    const QPointer<Spr> selbst(this);
    try {
        ergebnis = Lexaro::Calendar::Anzeigen(this, V_Hwnd, V_Datum, V_MinDatum, V_MaxDatum, 0, V_nurMonat,
                                              V_mitZeit, V_Zeit, V_DefaultDatum);
    } catch (...) {
        // Every failure is absorbed; the result stays what it was.
    }
    if (selbst)
        d->kalenderOffen = false;
    return ergebnis;
}
