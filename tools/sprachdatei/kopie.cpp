// Copies a language file between files and database servers through the engine layer.

#include "kopie.h"
#include "uebersetzt_p.h"

#include "common/fehler.h"
#include "lexaro/store/schema.h"
#include "platform/datenbank/datenbank.h"
#include "platform/datenbank/server.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>
#include <QTextStream>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Tervani::SprachdateiKopie {

using SprachdateiIntern::uebersetzt;

namespace {

// A server connection string connects to the server; anything else opens a file, with the same
// access either way.
std::unique_ptr<Datenbank::Datei> oeffne(const QString &ort, Datenbank::Datei::Zugriff zugriff)
{
    if (istServer(ort))
        return Datenbank::Server::Verbinde(ort, QString(), zugriff);
    return Datenbank::Datei::Oeffne(ort, zugriff);
}

// A table counts as present when a recordset on it opens. Only Datenbank::Fehler means absent;
// other exceptions pass on.
bool hatTabelle(Datenbank::Datei &db, const QString &tabelle)
{
    try {
        db.OpenRecordset(tabelle)->Close();
        return true;
    } catch (const Datenbank::Fehler &) {
        return false;
    }
}

// Copies the rows of `tabelle` from `quelle` into `ziel`; the number copied.
// With `leeren` the target's rows go first, else a target with rows is refused.
int kopiereTabelle(Datenbank::Datei &quelle, Datenbank::Datei &ziel, const QString &tabelle, bool leeren)
{
    // The target is checked before the source. A target with rows is therefore refused even when
    // the source lacks the table.
    if (leeren)
        ziel.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(tabelle));
    else if (ziel.OpenSnapshot(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(tabelle))->RecordCount() > 0)
        throw Fehler(Datenbankfehler, uebersetzt("Das Ziel hat schon Zeilen in %1 (--ersetzen ersetzt sie).",
                                                 "The target already has rows in %1 (--ersetzen replaces them).")
                                          .arg(tabelle));
    // A table the source lacks copies zero rows, after the target's rows have already been deleted
    // under `leeren`.
    if (!hatTabelle(quelle, tabelle))
        return 0;
    auto zeilen = quelle.OpenSnapshot(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tabelle));
    auto rs = ziel.OpenRecordset(tabelle);
    const QStringList zielFelder = rs->FeldNamen();
    // Only columns present on both sides, names compared without case, are copied. Source columns
    // the target lacks are dropped.
    QStringList felder;
    for (const QString &f : zeilen->FeldNamen())
        if (zielFelder.contains(f, Qt::CaseInsensitive))
            felder << f;
    int n = 0;
    // Rows go in rowid order, one AddNew and Update each, and n counts them.
    for (; !zeilen->Eof(); zeilen->MoveNext()) {
        rs->AddNew();
        for (const QString &f : felder)
            rs->Fields(f).SetzeWert(zeilen->Fields(f).Wert());
        rs->Update();
        ++n;
    }
    return n;
}

// Copies the rows of every table of `quelle` into `ziel`, and of each
// additional table the source has, inside the caller's transaction.
QList<std::pair<QString, int>> kopiereZeilen(Datenbank::Datei &quelle, Datenbank::Datei &ziel, bool leeren,
                                             const QList<Zusatztabelle> &zusatz)
{
    // The result holds one pair for each schema table, in schema order, then one for each
    // additional table the source has.
    QList<std::pair<QString, int>> anzahl;
    for (const QString &tabelle : Lexaro::Schema::tabellen())
        anzahl.append({tabelle, kopiereTabelle(quelle, ziel, tabelle, leeren)});
    for (const Zusatztabelle &z : zusatz) {
        if (!hatTabelle(quelle, z.name)) {
            // A replaced target keeps nothing the source does not have.
            if (leeren && hatTabelle(ziel, z.name))
                ziel.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(z.name));
            continue;
        }
        z.legeAn(ziel);
        anzahl.append({z.name, kopiereTabelle(quelle, ziel, z.name, leeren)});
    }
    return anzahl;
}

// Runs `schritte` in one transaction of `db`; rolls back when they throw.
template<typename F>
auto inTransaktion(Datenbank::Datei &db, F &&schritte)
{
    // All steps commit together. On any exception a rollback is tried, and a failing rollback is
    // swallowed so that the first error is the one rethrown.
    db.Execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        auto ergebnis = schritte();
        db.Execute(QStringLiteral("COMMIT"));
        return ergebnis;
    } catch (...) {
        try {
            db.Execute(QStringLiteral("ROLLBACK"));
        } catch (const Tervani::Fehler &) {
        }
        throw;
    }
}

// Builds a file copy in a temporary file beside `ziel`, then moves it into place. Without
// `ersetzen`, a target that already exists is refused.
QList<std::pair<QString, int>> inDatei(Datenbank::Datei &quelle, const QString &ziel, bool ersetzen,
                                       const QList<Zusatztabelle> &zusatz)
{
    if (QFileInfo::exists(ziel) && !ersetzen)
        throw Fehler(Datenbankfehler, uebersetzt("%1 gibt es schon (nicht ersetzt)", "%1 already exists (not replaced)")
                                          .arg(ziel));
    // The temporary file is created beside `ziel`, so the rename or link below stays in one
    // directory.
    QTemporaryFile temp(ziel + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw Fehler(Datenbankfehler, uebersetzt("Neben %1 kann keine temporäre Datei angelegt werden: %2",
                                                 "Cannot create a temporary file beside %1: %2")
                                          .arg(ziel, temp.errorString()));
    // Closed at once, since only its unique name is needed. The QTemporaryFile still deletes the
    // file on any throw until setAutoRemove(false).
    temp.close();
    QList<std::pair<QString, int>> anzahl;
    {
        auto db = Datenbank::Datei::Anlegen(temp.fileName());
        QString grund;
        if (!Lexaro::Schema::legeAn(*db, &grund))
            throw Fehler(Datenbankfehler, grund);
        // With a fresh file there are no rows to delete, so leeren is false.
        anzahl = inTransaktion(*db, [&] { return kopiereZeilen(quelle, *db, false, zusatz); });
        // Back to a single file, so that the rename moves all of it.
        db->Execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        db->Close();
    }
    // The new file keeps the old target's permissions, or else gets read-write for the owner and
    // read-only for everyone else.
    QFile::setPermissions(temp.fileName(), QFileInfo::exists(ziel)
                                               ? QFile::permissions(ziel)
                                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                     | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray von = QFile::encodeName(temp.fileName());
    const QByteArray nach = QFile::encodeName(ziel);
    // link(2) refuses a target made meanwhile; rename(2) replaces one in one step.
    if (ersetzen ? ::rename(von.constData(), nach.constData()) != 0 : ::link(von.constData(), nach.constData()) != 0)
        throw Fehler(Datenbankfehler, uebersetzt("%1 nicht speicherbar: %2", "Cannot save %1: %2")
                                          .arg(ziel, QString::fromLocal8Bit(std::strerror(errno))));
    // After link, the temporary name and `ziel` name one file; unlink drops only the temporary
    // name.
    if (!ersetzen)
        ::unlink(von.constData());
    temp.setAutoRemove(false);
    return anzahl;
}

} // namespace

bool istServer(const QString &ort)
{
    static const QRegularExpression form(QStringLiteral("^(postgres(ql)?://|\\s*[A-Za-z_]+\\s*=)"));
    return !QFileInfo::exists(ort) && form.match(ort).hasMatch();
}

QList<std::pair<QString, int>> kopiere(const QString &quelle, const QString &ziel, bool ersetzen,
                                       const QList<Zusatztabelle> &zusatz)
{
    // The source is only read, whether it is a file or a server.
    auto von = oeffne(quelle, Datenbank::Datei::Zugriff::NurLesen);
    if (!istServer(ziel))
        return inDatei(*von, ziel, ersetzen, zusatz);
    // For a server target the schema is created, then the rows are copied in one transaction.
    // `ersetzen` becomes leeren, which deletes old rows instead of refusing them.
    auto nach = Datenbank::Server::Verbinde(ziel);
    QString grund;
    if (!Lexaro::Schema::legeAn(*nach, &grund))
        throw Fehler(Datenbankfehler, grund);
    return inTransaktion(*nach, [&] { return kopiereZeilen(*von, *nach, ersetzen, zusatz); });
}

// Returns 2 for an unknown option or a wrong number of arguments, 1 when the copy fails and 0 on
// success. Error messages and the per-table counts all go to `fehler`.
int befehl(const QStringList &argumente, const QStringList &optionen, QTextStream &fehler,
           const QList<Zusatztabelle> &zusatz)
{
    for (const QString &o : optionen) {
        if (o != QLatin1String("--ersetzen")) {
            fehler << "sprachdatei: " << uebersetzt("Option %1 passt nicht zu „kopieren“.",
                                                    "Option %1 does not fit \"kopieren\".").arg(o) << '\n';
            return 2;
        }
    }
    if (argumente.size() != 2) {
        fehler << "sprachdatei: " << uebersetzt("Falsche Zahl von Argumenten für „kopieren“.",
                                                "Wrong number of arguments for \"kopieren\".") << '\n';
        return 2;
    }
    try {
        // Example: "a.db b.db --ersetzen" calls kopiere("a.db", "b.db", true) and prints one "rows
        // copied" line per table it returns.
        for (const auto &[tabelle, n] : kopiere(argumente.at(0), argumente.at(1), optionen.contains(QLatin1String("--ersetzen")), zusatz))
            fehler << uebersetzt("%1: %2 Zeilen kopiert.", "%1: %2 rows copied.").arg(tabelle).arg(n) << '\n';
    } catch (const Tervani::Fehler &f) {
        fehler << "sprachdatei: " << f.beschreibung() << '\n';
        return 1;
    }
    return 0;
}

// The text names `--ersetzen` as the only option; befehl refuses any other.
QString hilfeText()
{
    return uebersetzt(
        "  kopieren QUELLE ZIEL [--ersetzen]\n"
        "      Kopiert eine Sprachdatei auf einen Datenbankserver oder zurück (oder\n"
        "      zwischen zwei Dateien oder Servern). Ein Server wird mit seiner\n"
        "      Verbindungsangabe genannt (\"host=... dbname=...\" oder postgresql://...);\n"
        "      das Passwort kommt aus ~/.pgpass oder PGPASSWORD. Ein Ziel mit Zeilen\n"
        "      wird nur mit --ersetzen ersetzt.\n",
        "  kopieren SOURCE TARGET [--ersetzen]\n"
        "      Copies a language file to a database server or back (or between two\n"
        "      files or servers). A server is named by its connection string\n"
        "      (\"host=... dbname=...\" or postgresql://...); the password comes from\n"
        "      ~/.pgpass or PGPASSWORD. A target with rows is replaced only with\n"
        "      --ersetzen.\n");
}

} // namespace Tervani::SprachdateiKopie
