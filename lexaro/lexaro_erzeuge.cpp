#include "lexaro_erzeuge.h"

#include "spr.h"

#include <cstring>

QObject *lexaro_erzeuge(const char *klasse)
{
    if (klasse && std::strcmp(klasse, "Spr") == 0)
        return new Spr;
    return nullptr;
}
