#pragma once
// Lets a host show the library's message boxes, input boxes and help in its
// own look: it implements the service interfaces and installs them here.
//
//     class MeineBoxen : public Dialoge::MeldungsDienst { ... };
//     static MeineBoxen boxen;
//     lexaro_setze_meldungsdienst(&boxen);
//
// A host that loads the library at run time resolves the two functions by
// name like lexaro_erzeuge. The services are not owned and must outlive their
// use; nullptr goes back to the library's Qt boxes and Qt Help viewer.

#include "lexaro_export.h"

#include "dialoge/hilfedienst.h"
#include "dialoge/meldungsdienst.h"

extern "C" {
LEXARO_EXPORT void lexaro_setze_meldungsdienst(Dialoge::MeldungsDienst *dienst);
LEXARO_EXPORT void lexaro_setze_hilfedienst(Dialoge::HilfeDienst *dienst);
}
