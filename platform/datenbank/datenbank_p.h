#pragma once
// Inner parts of the engine layer shared by its source files.

#include "platform/datenbank/datenbank.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <array>
#include <atomic>
#include <sqlite3.h>
#include <unordered_map>

namespace Datenbank {

// Owns one prepared statement and finalizes it.
class Anweisung
{
public:
    Anweisung() = default;
    explicit Anweisung(sqlite3_stmt *s) : m_s(s) {}
    ~Anweisung() { sqlite3_finalize(m_s); }
    Anweisung(Anweisung &&andere) noexcept : m_s(andere.m_s) { andere.m_s = nullptr; }
    Anweisung &operator=(Anweisung &&andere) noexcept
    {
        if (this != &andere) {
            sqlite3_finalize(m_s);
            m_s = andere.m_s;
            andere.m_s = nullptr;
        }
        return *this;
    }
    Anweisung(const Anweisung &) = delete;
    Anweisung &operator=(const Anweisung &) = delete;

    sqlite3_stmt *get() const { return m_s; }
    explicit operator bool() const { return m_s != nullptr; }

private:
    sqlite3_stmt *m_s = nullptr;
};

// Resets a statement and drops its bindings when the scope ends, so that no
// statement keeps a read transaction open between calls. A statement bound
// with numbers only may keep them (`bindungenLoesen` false): they point to no
// memory of the caller.
class Zuruecksetzer
{
public:
    explicit Zuruecksetzer(sqlite3_stmt *s, bool bindungenLoesen = true) : m_s(s), m_loesen(bindungenLoesen) {}
    ~Zuruecksetzer()
    {
        sqlite3_reset(m_s);
        if (m_loesen)
            sqlite3_clear_bindings(m_s);
    }
    Zuruecksetzer(const Zuruecksetzer &) = delete;
    Zuruecksetzer &operator=(const Zuruecksetzer &) = delete;

private:
    sqlite3_stmt *m_s;
    bool m_loesen;
};

// Name, type and width of a column.
struct Spalte {
    QString name;
    int typ = LangText;
    int groesse = 0;
    bool ganz64 = false;    // an integer column without the 32-bit limit
};

// The column described by a declared type such as "VARCHAR(50)" or "SMALLINT".
Spalte spalteAus(const QString &name, const char *deklariert);

// The value of column i of the statement's current row, as a field of that type gives it.
QVariant liesWert(sqlite3_stmt *s, int i, const Spalte &spalte);
// The same from the column's value (sqlite3_column_value), read on the
// statement's thread before the statement moves on.
QVariant liesWert(sqlite3_value *wert, const Spalte &spalte);

// True when the text holds a lone surrogate, which Gereinigt replaces.
bool hatEinzelnesSurrogat(QStringView text);

// The text in UTF-8 into `puffer` (its memory reused); a text with a lone
// surrogate is cleaned first (Gereinigt), so it converts exactly.
void alsUtf8(QStringView text, QByteArray &puffer);

// The value of a text the engine gives in UTF-8 (`bytes` bytes), as a field
// of that column gives it (liesWert of a text). The bytes of it that matter
// are the first textBytesNoetig(spalte, bytes).
QVariant textWert(const char *daten, int bytes, const Spalte &spalte);
int textBytesNoetig(const Spalte &spalte, int bytes);

// The value converted for a field of that column; throws Fehler when it does not convert or fit.
QVariant wandleFuer(const Spalte &spalte, const QVariant &wert);

// Quotes an identifier for SQL ("Update" -> "\"Update\"").
QString bezeichner(const QString &name);

// One connection to a database file, shared by the file and its recordsets.
class Verbindung
{
public:
    Verbindung(sqlite3 *db, const QString &pfad, bool nurLesen = false);
    ~Verbindung() { schliesse(); }
    Verbindung(const Verbindung &) = delete;
    Verbindung &operator=(const Verbindung &) = delete;

    sqlite3 *db() const { return m_db; }
    // The connection's number, unique within the process and never 0.
    quint64 nummer() const noexcept { return m_nummer; }
    const QString &pfad() const { return m_pfad; }
    bool offen() const { return m_db != nullptr; }
    bool nurLesen() const { return m_nurLesen; }
    // Throws when the connection has been closed.
    void pruefeOffen() const;

    // The error for result code rc, with the engine's message.
    Fehler fehler(int rc) const;

    // Prepares a statement (through the seam); throws on failure.
    Anweisung bereite(const QString &sql, bool dauerhaft = false) const;
    // A prepared read-only statement from the connection's cache.
    sqlite3_stmt *abfrage(const QString &sql);
    // Binds the parameters ?1, ?2 ...; throws on failure.
    void binde(sqlite3_stmt *s, const QVariantList &parameter) const;
    void binde(sqlite3_stmt *s, int nummer, const QVariant &wert) const;
    // One step through the seam, interrupted when it runs longer than Laufzeit.
    int schritt(sqlite3_stmt *s) const;
    // Runs a statement to its end, discarding rows; throws on failure.
    void fuehreAus(sqlite3_stmt *s) const;
    // Every row of a statement as plain values; throws on failure.
    QList<QVariantList> zeilen(const QString &sql, const QVariantList &parameter = {}) const;

    // The write transaction around a single change: begin (waiting for the
    // lock), commit, and a rollback that never throws. A file still waiting
    // for its switch to WAL (see wechsleZuWal) is switched first when no
    // other process holds a lock on it at that moment.
    void beginne();

    // Switches a writable connection's file to WAL mode (synchronous=NORMAL)
    // without waiting for another process: when one holds a lock on the file
    // the file stays in its journal mode, the switch is noted as due and is
    // tried again before each write transaction. Throws on other failures.
    void wechsleZuWal();
    bool walAusstehend() const noexcept { return m_walAusstehend; }
    // The wait for another process's lock, in ms (sqlite3_busy_timeout).
    void setzeWartezeit(int millisekunden) noexcept;
    void bestaetige();
    void verwerfe() noexcept;

    // The engine's data version of the file (SQLITE_FCNTL_DATA_VERSION): it
    // changes with every commit, of this connection or any other, once a
    // transaction of this connection has begun after it. The value belongs to
    // the state the last transaction read; -1 when the engine cannot tell it.
    qint64 version() const;
    // The data version of the file as it is now, so that commits of other
    // connections and processes count; throws on failure. When the file is in
    // WAL mode and the engine's WAL index is mapped, and the index header is
    // the one seen before the last read of the version, no connection has
    // committed since: that version is answered without a system call. In
    // the other journal modes the file change counter of the file's header
    // (one read of 12 bytes) tells the same. Otherwise, or when they changed,
    // a read transaction of its own (PRAGMA data_version) reads it.
    // While the state is held (halteStand, nesting), the version once
    // brought up to date stands until this connection changes a row.
    qint64 aktuelleVersion();
    void halteStand() noexcept { ++m_halteTiefe; }
    void gibStandFrei() noexcept
    {
        if (m_halteTiefe > 0 && --m_halteTiefe == 0)
            m_standGeprueft = false;
    }
    // Prepares the statement aktuelleVersion runs; throws on failure.
    void bereiteVersion();
    // Decides whether aktuelleVersion may compare the WAL index header: only
    // when the connection is in WAL mode and its index is mapped in shared
    // memory. Called once the file is open; never throws.
    void pruefeWalIndex() noexcept;
    // Rows changed through this connection so far, by any statement.
    qint64 eigeneAenderungen() const { return m_db ? sqlite3_total_changes64(m_db) : -1; }

    // Finalizes the connection's statements and closes the file. Never throws.
    void schliesse() noexcept;

private:
    // The progress handler: true (interrupt) once the step's time is up.
    static int fristAbgelaufen(void *verbindung);

    // Own commits need no new integrity check at the next open (see
    // pruefvermerk_p.h; bench_suchetext, rows "start ..."). The commit hook
    // takes the file's state while the write lock is held; after the step,
    // when the state before the commit had been found sound and no other
    // connection committed since, the state after it is noted. In WAL mode
    // the WAL index header tells that: its change counter, read in the hook
    // and again after the state was taken, grew by our commit alone (and by
    // the restart of the log our commit made, which gives it new salts).
    // Otherwise the data version of a new read transaction must be the one
    // the commit left, which needs every transaction of the connection ended.
    // The close notes the state its checkpoint leaves in the same way.
    static int vorBestaetigung(void *verbindung) noexcept;
    void nachBestaetigung() noexcept;
    QByteArray standVorSchliessen() const noexcept;
    void nachSchliessen(const QByteArray &vorher) const noexcept;

    // The header of the WAL index (its first copy, 48 bytes), read as the
    // engine reads it: both copies, equal and initialised. False when the
    // index is not mapped or a writer is changing the header at this moment.
    using WalKopf = std::array<unsigned char, 48>;
    bool liesWalKopf(WalKopf &kopf) const noexcept;
    // Bytes 16 to 27 of the file's header (the file change counter among
    // them) into the start of `kopf`, read without a lock. False when they
    // cannot be read or the file is in WAL mode now.
    bool liesZaehler(WalKopf &kopf) const noexcept;

    static quint64 neueNummer() noexcept
    {
        static std::atomic<quint64> zaehler{0};
        return ++zaehler;
    }

    sqlite3 *m_db;
    const quint64 m_nummer = neueNummer();
    QString m_pfad;
    bool m_nurLesen = false;
    bool m_walAusstehend = false;   // the switch to WAL found the file locked
    int m_wartezeit = 0;            // the wait for another process's lock, ms
    mutable qint64 m_frist = 0;     // end of the running step, steady clock in ns
    bool m_bestaetigt = false;      // the step under way committed on a state found sound
    bool m_kopfVorBestaetigung = false;  // ... and m_kopfVor holds the WAL index header before it
    std::array<unsigned char, 48> m_kopfVor{};
    std::unordered_map<QString, Anweisung> m_abfragen;
    Anweisung m_beginne;
    Anweisung m_bestaetige;
    Anweisung m_verwerfe;
    Anweisung m_datenVersion;
    sqlite3_file *m_walDatei = nullptr;  // the file whose WAL index is read; null: none
    sqlite3_file *m_walJournal = nullptr; // the WAL file the engine reported then
    sqlite3_file *m_zaehlerDatei = nullptr; // outside WAL mode: the file whose change counter is read
    WalKopf m_walKopf{};                 // the header seen before the last version read
    bool m_walKopfGueltig = false;
    qint64 m_walVersion = -1;            // the version read after m_walKopf was seen
    int m_halteTiefe = 0;                // holds of the state alive
    bool m_standGeprueft = false;        // the held state's version was brought up to date
    qint64 m_standAenderungen = -1;      // own changes when it was
};

// The common part of table cursors and snapshots.
// The connection of a file on this engine, held weakly: it expires with the
// file, and is closed once the file is. Empty for a file of another engine.
std::weak_ptr<Verbindung> VerbindungDer(const Datei &datei) noexcept;

class DatensatzgruppePrivate
{
public:
    explicit DatensatzgruppePrivate(std::shared_ptr<Verbindung> v) : verbindung(std::move(v)) {}
    virtual ~DatensatzgruppePrivate() = default;

    // Throws when the recordset or its file was closed.
    virtual void pruefe() const;
    // The column of that name, or -1.
    int finde(const QString &name) const;
    void setzeSpalten(QList<Spalte> neue);

    // The value of the column in the current row; throws without one.
    virtual const QVariant &wert(int spalte) const = 0;
    // Writes into the pending row; throws without one.
    virtual void setzeWert(int spalte, const QVariant &wert);
    virtual void schliesse();

    std::shared_ptr<Verbindung> verbindung;
    QList<Spalte> spalten;
    QHash<QString, int> namen;
    // The last names found, each held (so its text cannot change or go):
    // a caller that asks with the same string again is answered without hashing.
    struct Zuletzt {
        QString name;
        int spalte = -1;
    };
    mutable std::array<Zuletzt, 4> zuletzt;
    mutable unsigned naechstes = 0;
    bool geschlossen = false;
};

// Thrown by a field read without a current row.
[[noreturn]] void keinAktuellerDatensatz();
// Thrown by any call on a closed file, cursor or snapshot.
[[noreturn]] void geschlossenesObjekt();
// Thrown by Update or CancelUpdate without a pending AddNew or Edit.
[[noreturn]] void ohneBearbeitung();

} // namespace Datenbank
