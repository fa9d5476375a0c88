#pragma once
// The seam between the engine layer and SQLite. Every open, prepare and step
// the layer makes goes through these pointers, so a test can make a chosen
// call fail (and so exercise the error paths) and put the real call back.

#include <sqlite3.h>

namespace Datenbank::Naht {

struct Aufrufe {
    int (*oeffne)(const char *datei, sqlite3 **db, int flags, const char *vfs) = sqlite3_open_v2;
    int (*bereite)(sqlite3 *db, const char *sql, int laenge, unsigned int flags,
                   sqlite3_stmt **anweisung, const char **rest) = sqlite3_prepare_v3;
    int (*schritt)(sqlite3_stmt *anweisung) = sqlite3_step;
};

// The calls in use. Not thread-safe: change them only while no other thread
// uses the layer.
Aufrufe &aufrufe();

// Puts the real SQLite calls back.
void setzeZurueck();

} // namespace Datenbank::Naht
