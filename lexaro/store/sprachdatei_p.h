#pragma once
// The store's module state: one connection per process, shared by every Spr object.

#include "platform/datenbank/datenbank.h"

#include <memory>

namespace Lexaro {

struct SprachdateiZustand {
    std::unique_ptr<Datenbank::Arbeitsbereich> wsSprache;
    std::unique_ptr<Datenbank::Datei> dbSprache;
    std::unique_ptr<Datenbank::TabellenCursor> rsBildschirm;
    std::unique_ptr<Datenbank::TabellenCursor> rsMeldung;
    std::unique_ptr<Datenbank::TabellenCursor> rsTexte;
    std::unique_ptr<Datenbank::TabellenCursor> rsTip;
    QString datei;                  // the file open, as found (empty on a server)
    bool nurLesendOhneLernen = false; // opened read-only only because learning was off
};

SprachdateiZustand &sprachdateiZustand();

// Opens the four cursors of the store on z.dbSprache with their seek
// indexes; a table or index the database lacks leaves its cursor absent.
// Never throws.
void OeffneCursoren(SprachdateiZustand &z);

// A number as the platform's number-to-text conversion writes it: a leading
// blank before a number that is not negative (" 12", "-3").
QString ZahlAlsText(const QVariant &zahl);

} // namespace Lexaro
