#pragma once
// Thin RAII wrappers around the SQLite C API for the language-file tool.
// Values reach SQL only as bound parameters. Every failure throws
// Tervani::Fehler(Datenbankfehler) with the engine's message.

#include "common/fehler.h"
#include "uebersetzt_p.h"

#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace Tervani::SprachdateiIntern {

// An open database connection, closed by the destructor.
class Verbindung
{
public:
    enum class Modus { NurLesen, Schreiben, Anlegen };

    // Opens `pfad`; NurLesen and Schreiben never create a file. Throws when
    // the engine refuses the file (it does not yet check that it is a database).
    Verbindung(const QString &pfad, Modus modus);
    ~Verbindung();
    Verbindung(const Verbindung &) = delete;
    Verbindung &operator=(const Verbindung &) = delete;

    sqlite3 *db() const { return m_db; }

    // Runs statements without parameters; throws with `wozu` and the engine's message.
    void ausfuehren(const char *sql, const QString &wozu);

    // Throws a clear error when the file is no SQLite database or unreadable.
    void pruefeDatenbank();

    // True when the file has a table of that name (letter case ignored).
    bool hatTabelle(const QString &name);

    // The column names of a table, in declaration order.
    QStringList spalten(const QString &tabelle);

    // The engine's last message.
    QString letzterFehler() const;

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int aenderungen() const;

    // Closes now; throws when the engine refuses (e.g. an unfinished statement).
    void schliessen();

private:
    sqlite3 *m_db = nullptr;
    QString m_pfad;
};

// A prepared statement, finalized by the destructor.
class Anweisung
{
public:
    Anweisung(Verbindung &verbindung, const QString &sql);
    ~Anweisung();
    Anweisung(const Anweisung &) = delete;
    Anweisung &operator=(const Anweisung &) = delete;

    // Parameters are numbered from 1. An absent optional binds NULL; an
    // engaged empty text binds the empty text (not NULL).
    void bindeText(int nr, const std::optional<QString> &wert);
    void bindeZahl(int nr, const std::optional<qint64> &wert);

    // One step: true while a row is available, false when done. Throws on error.
    bool schritt();
    // Resets for the next run and clears the bindings.
    void zuruecksetzen();

    int spaltenAnzahl() const;
    QString spaltenName(int i) const;
    bool istNull(int i) const;
    // Column i as text; a NULL gives an empty optional.
    std::optional<QString> text(int i) const;
    qint64 zahl(int i) const;
    // Column i as a QVariant of its stored type (invalid for NULL).
    QVariant wert(int i) const;

private:
    Verbindung &m_verbindung;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};

} // namespace Tervani::SprachdateiIntern
