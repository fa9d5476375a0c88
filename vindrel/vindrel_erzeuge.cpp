/*
 * Makes a new Cls_Internet for the exact name "Cls_Internet", otherwise nullptr.
 */
#include "vindrel_erzeuge.h"

#include "cls_internet.h"

#include <cstring>

QObject *vindrel_erzeuge(const char *klasse)
{
    // A null name, like any other name, yields nullptr.
    if (klasse && std::strcmp(klasse, "Cls_Internet") == 0)
        return new Cls_Internet;
    return nullptr;
}
