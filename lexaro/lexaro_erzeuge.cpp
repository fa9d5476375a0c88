/*
 * Creates a new object of a public class chosen by its C-string name, or returns null for a null
 * or unknown name.
 */
#include "lexaro_erzeuge.h"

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
