#pragma once
// Shared parts of the exchange: the file formats and the stored state.

#include "austausch.h"

#include "tools/sprachdatei/uebersetzt_p.h"

#include "common/fehler.h"

#include <QByteArray>
#include <QHash>

namespace Tervani::Austausch {

using SprachdateiIntern::uebersetzt;

// One message as an exchange file carries it.
struct Nachricht {
    QString schluessel;
    QString quelle;        // the German text the file was made from (LF line ends)
    QString uebersetzung;  // LF line ends as in the file
    bool fertig = true;    // false: fuzzy (.po) or unfinished (.ts)
    QString ort;           // where the message is, for messages ("line 12", a key)
};

// What a reader made of a file: its language code ("fr", empty when the
// file names none), its messages, and the errors that stop an import.
struct Gelesen {
    QString sprache;
    QList<Nachricht> nachrichten;
    QStringList fehler;
};

// The writers: the whole file, UTF-8, LF line ends in texts. `titel` names
// the language file in the header.
QByteArray schreibeTs(const QList<Eintrag> &eintraege, int sprache);
QByteArray schreibePo(const QList<Eintrag> &eintraege, int sprache, const QString &titel);

// The readers, of bytes read once by SprachdateiBefehle::liesEingabe.
// leseTs parses with QXmlStreamReader; lesePo with libgettextpo, from a
// private temporary copy of the bytes (the file must be UTF-8).
Gelesen leseTs(const QByteArray &daten);
Gelesen lesePo(const QByteArray &daten);

// Line ends: LF for the exchange file, and back to the German text's kind.
QString mitLf(QString text);
QString wieDeutsch(const QString &uebersetzung, const QString &deutsch);

// The state stored for one translation.
struct GespeicherterStand {
    QString quelle;
    bool quelleBekannt = false;
    bool fertig = false;
};

// The language file at `ort`: a file path, or a database server's connection
// string (see tools/sprachdatei/kopie.h). Throws as Datei::Oeffne and
// Server::Verbinde do.
std::unique_ptr<Datenbank::Datei> oeffneSprachdatei(const QString &ort,
                                                    Datenbank::Datei::Zugriff zugriff = Datenbank::Datei::Zugriff::Schreiben);
// How an exchange file's header names the language file: a file's name, or a
// server database's name.
QString titelVon(const QString &ort);

// A cursor on the state table, on its unique key, for the merkeStand below;
// one cursor serves many rows. Throws when the table is missing.
std::unique_ptr<Datenbank::TabellenCursor> standCursor(Datenbank::Datei &db);
// merkeStand (austausch.h) through that cursor.
void merkeStand(Datenbank::TabellenCursor &rs, const QString &tabelle, const QString &gruppe, const QString &id,
                const QString &feld, int sprache, const QVariant &deutsch, bool fertig);

// The German a new file holds in field family `feld` ("Text", "Caption",
// "Tooltip") of a row of the library's own, or an empty text for a row the
// seed does not write.
QString saatDeutsch(const QString &tabelle, const QString &gruppe, const QString &id, const QString &feld);

// One German text a new file holds in a row of the library's own.
struct SaatText {
    QString tabelle, gruppe, id, feld, deutsch;
};
// Every non-empty German text the seed writes, of every row of the library
// (calendar, language names, start messages, dialogs, Vindrel, translator).
QList<SaatText> saatTexte();

QString asciiKlein(const QString &text);
// The key of a row, letter case of ASCII letters ignored in group and ID.
QString zeilenKey(const QString &tabelle, const QString &gruppe, const QString &id, const QString &feld);
bool hatTabelle(Datenbank::Datei &db, const QString &tabelle);
QHash<QString, GespeicherterStand> leseStaende(Datenbank::Datei &db, int sprache);
Stand standVon(const QString &deutsch, const QString &uebersetzung, int update, const GespeicherterStand *st,
               QString *vorher);

} // namespace Tervani::Austausch
