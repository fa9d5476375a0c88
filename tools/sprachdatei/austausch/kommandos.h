#pragma once
// The exchange commands of the `sprachdatei` program: export-sprache,
// import-sprache, pruefen, ergaenzen (see hilfeText()).

#include "austausch.h"

#include <QStringList>

class QTextStream;

namespace Tervani::Austausch {

// The help lines of the exchange commands, in the user's language.
QString hilfeText();

// Runs `befehl` when it is an exchange command: returns the exit code (0
// done, 1 failed or checks found errors, 2 wrong command line), or -1 for
// another command. Results go to `aus`, messages to `fehler`.
int fuehreBefehlAus(const QString &befehl, const QStringList &argumente, const QStringList &optionen,
                    QTextStream &aus, QTextStream &fehler);

// Reports what saeen() did.
void zeigeSaat(const SaatErgebnis &ergebnis, QTextStream &fehler);

} // namespace Tervani::Austausch
