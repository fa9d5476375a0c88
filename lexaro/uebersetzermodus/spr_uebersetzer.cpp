// The Spr members of the translator's mode.

#include "context/spr_p.h"

#include "lexaro/uebersetzermodus/modus_p.h"

#include <QApplication>

bool Spr::sUebersetzerModus() const
{
    return d->uebersetzerModus != nullptr;
}

void Spr::setSUebersetzerModus(bool an)
{
    if (an == sUebersetzerModus())
        return;
    if (an) {
        // The mode filters the events of a widget application; elsewhere there is nothing to filter.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        d->uebersetzerModus = new Lexaro::Uebersetzermodus(this);
    } else {
        delete d->uebersetzerModus;
        d->uebersetzerModus = nullptr;
    }
}
