// bench_import: the language-file tool's CSV import through the engine layer
// against the same import written on the raw SQLite C API, in one run on
// the same data.
//
//  1. Building a file of 100,000 texts with SprachdateiBauer (one
//     transaction, bound inserts through the engine layer) against raw
//     prepared inserts in one transaction.
//  2. Importing a CSV file that changes the French text of every one of the
//     100,000 rows: SprachdateiBefehle::importiere (a read-only check pass,
//     then the check again and every write under one write lock, one
//     transaction) against a raw import that looks up each record by its key
//     with a prepared statement and updates the cell by rowid, all in one
//     transaction; both read and parse the CSV file with the same parser. For
//     scale, the raw import with a commit per row is timed on the first 2,000
//     rows (without the parse).
//
// Both imports must leave the same texts; exit code 1 otherwise or when a
// step fails. Absolute times are machine noise; the ratios are the result.

#include "tools/sprachdatei/csv_p.h"
#include "tools/sprachdatei/sprachdateibauer.h"
#include "tools/sprachdatei/sprachdateibefehle.h"

#include "abbruch.h"
#include "common/fehler.h"
#include "kennzahl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

namespace {

constexpr int AnzahlTexte = 100000;
constexpr int TexteProGruppe = 100;
constexpr int ZeilenEinzeln = 2000;

QTextStream aus(stdout);

QString gruppe(int i) { return QStringLiteral("Gruppe%1").arg(i / TexteProGruppe); }
QString id(int i) { return QString::number(i); }
QString deutsch(int i) { return QStringLiteral("Der deutsche Text Nummer %1").arg(i); }
QString franzoesisch(int i) { return QStringLiteral("Le texte français numéro %1").arg(i); }

bool ok(int rc, sqlite3 *db, const char *wozu)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    aus << "raw SQLite failed at " << wozu << ": " << sqlite3_errmsg(db) << Qt::endl;
    return false;
}

void bindeText(sqlite3_stmt *s, int nr, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, nr, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The schema of a language file, made by the builder, filled by raw inserts.
bool rohBauen(const QString &pfad)
{
    Tervani::SprachdateiBauer(pfad).speichern();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    bool gut = ok(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "BEGIN");
    sqlite3_stmt *s = nullptr;
    gut = gut && ok(sqlite3_prepare_v2(db, "INSERT INTO \"Texte\" (\"Gruppe\",\"ID\",\"Text_1\") VALUES (?1,?2,?3)", -1,
                                       &s, nullptr),
                    db, "prepare");
    for (int i = 0; gut && i < AnzahlTexte; ++i) {
        bindeText(s, 1, gruppe(i));
        bindeText(s, 2, id(i));
        bindeText(s, 3, deutsch(i));
        gut = ok(sqlite3_step(s), db, "INSERT");
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    gut = gut && ok(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
    sqlite3_close(db);
    return gut;
}

// The raw import: each record sought by its key, its French cell compared and
// updated by rowid; one transaction, or a commit per row. Returns the number
// of cells written, -1 on failure.
int rohImportieren(const QString &pfad, const Tervani::Csv::Gelesen &gelesen, int saetze, bool jeZeile)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 2000);
    bool gut = ok(sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr),
                  db, "PRAGMA");
    sqlite3_stmt *suche = nullptr;
    sqlite3_stmt *schreibe = nullptr;
    gut = gut && ok(sqlite3_prepare_v2(db, "SELECT rowid, \"Text_1\", \"Text_2\" FROM \"Texte\" WHERE \"Gruppe\" = ?1 AND \"ID\" = ?2",
                                       -1, &suche, nullptr),
                    db, "prepare");
    gut = gut && ok(sqlite3_prepare_v2(db, "UPDATE \"Texte\" SET \"Text_2\" = ?1 WHERE rowid = ?2", -1, &schreibe, nullptr),
                    db, "prepare");
    if (!jeZeile)
        gut = gut && ok(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "BEGIN");
    int zellen = 0;
    for (int n = 1; gut && n <= saetze; ++n) {
        const QStringList &f = gelesen.saetze.at(n).felder;
        bindeText(suche, 1, f.at(1));
        bindeText(suche, 2, f.at(2));
        if (sqlite3_step(suche) != SQLITE_ROW) {
            gut = false;
            break;
        }
        const qint64 rowid = sqlite3_column_int64(suche, 0);
        const QString gespeichert = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(suche, 2)));
        sqlite3_reset(suche);
        if (gespeichert == f.at(5))
            continue;
        if (jeZeile)
            gut = ok(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "BEGIN");
        bindeText(schreibe, 1, f.at(5));
        sqlite3_bind_int64(schreibe, 2, rowid);
        gut = gut && ok(sqlite3_step(schreibe), db, "UPDATE");
        sqlite3_reset(schreibe);
        if (jeZeile)
            gut = gut && ok(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
        ++zellen;
    }
    sqlite3_finalize(suche);
    sqlite3_finalize(schreibe);
    if (!jeZeile)
        gut = gut && ok(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
    sqlite3_close(db);
    return gut ? zellen : -1;
}

// Every French text of the file, in key order, as one text.
QString franzoesischeTexte(const QString &pfad)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT \"Text_2\" FROM \"Texte\" ORDER BY \"Gruppe\", \"ID\"", -1, &s, nullptr);
    QString alle;
    while (sqlite3_step(s) == SQLITE_ROW)
        alle += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))) + QLatin1Char('\n');
    sqlite3_finalize(s);
    sqlite3_close(db);
    return alle;
}

bool kopiere(const QString &von, const QString &nach)
{
    QFile::remove(nach);
    return QFile::copy(von, nach);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir ordner;
    if (!ordner.isValid())
        return 1;
    // Stopped from outside, the files of 100,000 rows go with it.
    Bench::beiAbbruch([pfad = QFile::encodeName(ordner.path()).toStdString()] { Bench::entferne(pfad); });
    const QString basis = ordner.filePath(QStringLiteral("basis.MDB"));
    const QString roh = ordner.filePath(QStringLiteral("roh.MDB"));
    const QString unser = ordner.filePath(QStringLiteral("unser.MDB"));
    const QString csv = ordner.filePath(QStringLiteral("texte.csv"));

    try {
        aus << "bench_import: " << AnzahlTexte << " rows of table Texte\n\n";

        // 1. Building.
        QElapsedTimer uhr;
        uhr.start();
        {
            Tervani::SprachdateiBauer bauer(basis);
            for (int i = 0; i < AnzahlTexte; ++i)
                bauer.text(gruppe(i), id(i), {deutsch(i)});
            bauer.speichern();
        }
        const double bauerMs = double(uhr.nsecsElapsed()) / 1e6;
        uhr.restart();
        if (!rohBauen(roh))
            return 1;
        const double rohBauenMs = double(uhr.nsecsElapsed()) / 1e6;
        aus << "Building the file" << Qt::endl;
        Bench::kennzahl("SprachdateiBauer against raw SQLite inserts", bauerMs / AnzahlTexte * 1000,
                        rohBauenMs / AnzahlTexte * 1000, "us/row", Bench::Ziel::keins());

        // 2. Importing: the export of the file, every French cell filled.
        Tervani::SprachdateiBefehle::exportiere(basis, csv, false);
        QFile datei(csv);
        if (!datei.open(QIODevice::ReadOnly))
            return 1;
        Tervani::Csv::Gelesen gelesen = Tervani::Csv::lese(datei.readAll(), QLatin1Char(','));
        datei.close();
        if (!gelesen.ok() || gelesen.saetze.size() != AnzahlTexte + 1)
            return 1;
        QByteArray neu = Tervani::Csv::Bom;
        neu += Tervani::Csv::zeile(gelesen.saetze.first().felder, QLatin1Char(',')).toUtf8();
        for (qsizetype n = 1; n < gelesen.saetze.size(); ++n) {
            Tervani::Csv::Satz &satz = gelesen.saetze[n];
            satz.felder[5] = franzoesisch(satz.felder[2].toInt());
            neu += Tervani::Csv::zeile(satz.felder, QLatin1Char(',')).toUtf8();
        }
        if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) || datei.write(neu) != neu.size())
            return 1;
        datei.close();

        if (!kopiere(basis, unser) || !kopiere(basis, roh))
            return 1;
        uhr.restart();
        const auto ergebnis = Tervani::SprachdateiBefehle::importiere(unser, csv, false);
        const double unserMs = double(uhr.nsecsElapsed()) / 1e6;
        uhr.restart();
        // The raw import reads and parses the same file with the same parser.
        if (!datei.open(QIODevice::ReadOnly))
            return 1;
        const Tervani::Csv::Gelesen rohGelesen = Tervani::Csv::lese(datei.readAll(), QLatin1Char(','));
        datei.close();
        const int rohZellen = rohImportieren(roh, rohGelesen, AnzahlTexte, false);
        const double rohMs = double(uhr.nsecsElapsed()) / 1e6;
        if (ergebnis.zellen != AnzahlTexte || rohZellen != AnzahlTexte) {
            aus << "cells written: ours " << ergebnis.zellen << ", raw " << rohZellen << Qt::endl;
            return 1;
        }
        if (franzoesischeTexte(unser) != franzoesischeTexte(roh)) {
            aus << "the two imports left different texts" << Qt::endl;
            return 1;
        }
        if (!kopiere(basis, roh))
            return 1;
        uhr.restart();
        if (rohImportieren(roh, gelesen, ZeilenEinzeln, true) != ZeilenEinzeln)
            return 1;
        const double einzelnMs = double(uhr.nsecsElapsed()) / 1e6;

        aus << "Importing a CSV file that changes every row (ours " << qSetRealNumberPrecision(4) << unserMs / 1000
            << " s in all, raw " << rohMs / 1000 << " s)" << Qt::endl;
        Bench::kennzahl("SprachdateiBefehle::importiere against a raw import, one transaction",
                        unserMs / AnzahlTexte * 1000, rohMs / AnzahlTexte * 1000, "us/row", Bench::Ziel::keins());
        Bench::kennzahl(qPrintable(QStringLiteral("SprachdateiBefehle::importiere against a raw import, a commit per "
                                                  "row (its first %1 rows)")
                                       .arg(ZeilenEinzeln)),
                        unserMs / AnzahlTexte * 1000, einzelnMs / ZeilenEinzeln * 1000, "us/row",
                        Bench::Ziel::keins());
    } catch (const Tervani::Fehler &f) {
        aus << "failed: " << f.beschreibung() << Qt::endl;
        return 1;
    }
    return 0;
}
