#pragma once
// The library's class factory, for hosts that load libvindrel at run time.

#include "vindrel_export.h"

class QObject;

extern "C" {
// A new object of the named public class ("Cls_Internet"), owned by the
// caller, or nullptr for any other name.
VINDREL_EXPORT QObject *vindrel_erzeuge(const char *klasse);
}
