#pragma once
// Which store the demo's language INI names, as the host tells its user: the
// language file's path, or the database and host of a server. The answer
// never holds a password or any other part of a connection string.

#include <QString>

struct DemoSpeicher
{
    bool server = false;
    QString datei;       // the language file (also set when a server is named)
    QString datenbank;   // on a server: the database's name, empty when the string names none
    QString ort;         // on a server: host or socket folder, "localhost" when the string names none

    // Reads [Sprache] Pfad and Name and [Daten] Server of `iniDatei`.
    static DemoSpeicher aus(const QString &iniDatei);
};
