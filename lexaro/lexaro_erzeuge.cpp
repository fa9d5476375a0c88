#include "lexaro_erzeuge.h"
#include "lexaro_dienste.h"

#include "spr.h"

#include <cstring>

QObject *lexaro_erzeuge(const char *klasse)
{
    if (klasse && std::strcmp(klasse, "Spr") == 0)
        return new Spr;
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
