#pragma once
// The library's class factory, for hosts that load liblexaro at run time.

#include "lexaro_export.h"

class QObject;

extern "C" {
// A new object of the named public class ("Spr", "SprachdateiUebersetzer"),
// owned by the caller, or
// nullptr for any other name.
LEXARO_EXPORT QObject *lexaro_erzeuge(const char *klasse);
}
