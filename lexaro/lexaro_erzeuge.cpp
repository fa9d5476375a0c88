#include "lexaro_erzeuge.h"
#include "lexaro_dienste.h"

#include "spr.h"
#include "uebersetzer/sprachdateiuebersetzer.h"

#include <cstring>

QObject *lexaro_erzeuge(const char *klasse)
{
    if (klasse && std::strcmp(klasse, "Spr") == 0)
        return new Spr;
    if (klasse && std::strcmp(klasse, "SprachdateiUebersetzer") == 0)
        return new Lexaro::SprachdateiUebersetzer;
    return nullptr;
}

void lexaro_setze_meldungsdienst(Dialoge::MeldungsDienst *dienst)
{
    Dialoge::setzeMeldungsDienst(dienst);
}

void lexaro_setze_hilfedienst(Dialoge::HilfeDienst *dienst)
{
    Dialoge::setzeHilfeDienst(dienst);
}
