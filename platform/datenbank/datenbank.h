#pragma once
// Engine layer of the language file on SQLite: workspaces, database files,
// table cursors with index seek, read-only snapshots of SELECT statements and
// the fields of their current row, reached by name.
//
// Every failing call throws Datenbank::Fehler (a Tervani::Fehler with number
// Tervani::Datenbankfehler) carrying the engine's message; the layer's own
// checks (no current row, unknown field, a text too long for its field) throw
// the same type. Outside values reach SQL only as bound parameters, and every
// identifier the layer writes into a statement is quoted.
//
// Workspaces and security files. An SQLite file carries no accounts, so the
// check of a user happens when a workspace is created: a security file is a
// profile file whose section [Benutzer] lists the permitted users, one
// "name=password" line each (names without regard to letter case, the
// password compared exactly, an empty value for no password). A security
// file that is named but missing or unreadable, a user it does not list and a
// wrong password all make CreateWorkspace fail. The default workspace checks
// nothing. A database opened in a workspace behaves the same in either.
//
// Distrust. A database file may come from anyone, so every connection runs
// with SQLite's defensive settings: defensive mode on (no writes to the
// schema or to shadow tables by plain statements), an untrusted schema (no
// functions with side effects from the file's own schema), triggers ignored
// and views refused. A file whose schema has a computed (generated) column is
// refused when opened, before anything reads a row of it (so before the
// integrity check, which would compute every such value); a table cursor
// refuses such a table as well. No value the engine builds or reads (a text,
// raw bytes, a row) may pass Wertgrenze bytes, no statement (the file's own
// schema included) SchemaTextGrenze bytes; both bounds hold from before the
// first statement on the connection. No statement runs longer than Laufzeit milliseconds: one that
// does is interrupted and its call fails. Every value read is held to its
// column: a text of a declared width to that many characters, any other text
// or raw bytes to Lesegrenze characters or bytes. Only a regular file is
// opened (a link is followed to its target); a FIFO, a device or a folder is
// refused before anything reads from it.
//
// Texts. A text with a lone surrogate (invalid UTF-16) is bound, stored and
// compared with each lone surrogate replaced by U+FFFD (see Gereinigt), so
// it reads back exactly as a caller that cleans it the same way compares it.
//
// Journal and concurrency. Files are switched to write-ahead logging (WAL)
// when opened for writing, with synchronous=NORMAL (a file that another
// process holds locked at that moment opens at once in its journal mode,
// readable and writable, and is switched before the first write transaction
// that finds no other process's lock on it): readers never wait for a writer, a
// process killed at any moment leaves the last committed state, and every
// Update of a table cursor is one transaction (BEGIN IMMEDIATE ... COMMIT)
// unless the caller has opened one on the connection. Writers of several
// processes take turns; a connection waits up to Wartezeit milliseconds for
// the write lock before a call fails with "database is locked". Cursors and
// snapshots read their rows at once and never keep a read transaction open
// between calls.
//
// Remembered seeks. A table cursor remembers what each Seek found (the whole
// row, or that there was none) under its key values, compared as the index
// compares them: texts of NOCASE columns without regard to the case of ASCII
// letters, all else exactly. A find belongs to the engine's data version of
// the file (SQLITE_FCNTL_DATA_VERSION), which changes with every commit of
// any connection, this one included. Before a remembered find is used, that
// version is brought up to date: for a file in WAL mode whose WAL index the
// engine keeps in shared memory, by comparing the index header (which every
// commit of any process changes) with the one seen at the last read of the
// version, without a system call while it is unchanged; for a file in another
// journal mode, by one read of the file change counter in its header;
// otherwise (a file read as unchanging without shared memory, a header being
// written at that moment, a counter that changed) by one read transaction
// (PRAGMA data_version). When the version
// differs, every find of the cursor is dropped and the file is read. So the
// next Seek after another process or connection committed a change sees it,
// except while a unit of work holds the state it began with (Datei::HalteStand):
// then only the first remembered seek of the unit brings the version up to
// date, and the rest of the unit answers from the finds without checking
// (a commit of another connection during the unit is seen by its seeks of
// keys not remembered, and by every seek after it; its own changes count at
// once). An Update
// of the cursor itself keeps the other finds: its row's finds
// take the stored values, and the finds of no row are dropped. Inside a
// transaction opened by the caller nothing is remembered or used. Seeks by
// values other than texts, integers and truth values, and on indexes with
// collations other than BINARY and NOCASE, always read the file. Each cursor
// holds per index at most SuchspeicherZeilen finds and about SuchspeicherBytes
// bytes; the find that would pass either bound empties it. When it fills up
// having answered fewer seeks than an eighth of the finds it held, the seeks
// go through more keys than it holds and remembering rows would only cost
// time: it then rests, reading every seek from the file and noting just a hash
// of each key (at most SuchspeicherZeilen), until SuchspeicherZeilen / 8 of
// those keys have been sought again.
//
// Where rows lay. A seek that reads the file on a unique index of text
// columns (BINARY or NOCASE) of a file in UTF-8 first reads the row where
// the row of the same key lay at an earlier seek of the cursor, by its rowid,
// and takes it when its key columns hold the sought texts byte for byte
// (NOCASE: with only the letters A to Z folded); else, and when it is gone,
// it seeks the index. In a unique index no other row can hold that key, so
// the answer is the index's own, read in one transaction as every seek is.
// A cursor notes per index the rowids of at most 131,072 keys, in a table of
// at most 4 MiB; the note that would pass the bound empties them.
//
// State tokens. A table cursor tells the state of its file (TabellenCursor::
// Stand), so that a caller may keep what it derived from the file's rows
// and use it while the state is the same. The state is brought up to date
// exactly as before a remembered seek (so the same check, without a system
// call while the WAL index header is unchanged or a unit of work holds the
// state): two equal known states mean the same connection, the same data
// version of the file and no row changed through that connection in
// between. A commit of another connection or process therefore changes the
// state the next time it is asked, except while a hold lasts, where it
// counts from the next check, as for remembered seeks; every change made
// through the connection changes it at once. Inside a transaction opened by
// the caller, on a closed cursor, and where the version cannot be read, the
// state is unknown: nothing may be kept then.
//
// Page cache. A connection keeps up to SeitenspeicherKiB of file pages in
// memory (the engine's default is 2 MB), so that a language file of usual size
// is read from the file once; in WAL mode the cache is kept between
// transactions until another connection commits. Files are read with plain
// reads, not mapped into memory: a mapped file turns a failing read into a
// signal instead of an error, and it made seeks no faster than the larger cache.
//
// All objects belong to one thread.
//
// A second engine. TabellenCursor, Schnappschuss and Datei are also realised
// on a database server (platform/datenbank/server.h): its objects derive from
// these classes and override their members, with the promises stated there.

#include "common/fehler.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

struct sqlite3;

namespace Datenbank {

// How long a connection waits for a lock held by another process, unless
// the file is given another wait (Datei::SetzeWartezeit).
inline constexpr int Wartezeit = 10000;

// The longest a single statement may run, in milliseconds.
inline constexpr int Laufzeit = 2000;

// The most characters of a text without declared width, and the most bytes of
// raw bytes, that a read gives.
inline constexpr int Lesegrenze = 64 * 1024;

// The longest text, raw bytes or row the engine builds or reads on a
// connection: a longer one fails its statement with "string or blob too big".
inline constexpr int Wertgrenze = 16 * 1024 * 1024;

// The longest statement, the file's own schema statements included.
inline constexpr int SchemaTextGrenze = 1024 * 1024;

// The most bytes of a security file.
inline constexpr qint64 SicherheitsdateiGrenze = 1024 * 1024;

// The text with every lone surrogate (a high one without a low one after it,
// or a low one without a high one before it) replaced by U+FFFD; the text
// itself when it has none.
QString Gereinigt(const QString &text);

// The most memory the page cache of a connection takes, in KiB (see the header comment).
inline constexpr int SeitenspeicherKiB = 32 * 1024;

// Bounds of the finds a table cursor remembers per index (see the header comment).
inline constexpr int SuchspeicherZeilen = 16384;
inline constexpr qsizetype SuchspeicherBytes = 16 * 1024 * 1024;

// Field types, numbered as the callers expect them.
enum FeldTyp : int {
    Wahrheitswert = 1,  // BOOLEAN
    Byte = 2,           // TINYINT
    Ganzzahl16 = 3,     // SMALLINT
    Ganzzahl32 = 4,     // INTEGER
    Waehrung = 5,       // CURRENCY
    Einfach = 6,        // SINGLE
    Doppelt = 7,        // REAL, DOUBLE, FLOAT
    Datum = 8,          // DATE, DATETIME (stored as ISO 8601 text)
    Text = 10,          // VARCHAR(n): text of at most n characters
    Binaer = 11,        // BLOB
    LangText = 12,      // TEXT: text without a declared width
};

// An error of the engine or of the layer's own checks.
class Fehler : public Tervani::Fehler
{
public:
    Fehler(const QString &beschreibung, int motorCode);

    // SQLite's extended result code (SQLITE_MISUSE, SQLITE_NOTFOUND, SQLITE_TOOBIG
    // or SQLITE_MISMATCH for the layer's own checks).
    int motorCode() const noexcept { return m_motorCode; }

    // True when a new or changed row collided with a unique index or primary key.
    bool schluesselDoppelt() const noexcept;

    // True when the call failed because another connection held a lock that
    // did not come free within the wait (SQLITE_BUSY or SQLITE_LOCKED).
    bool besetzt() const noexcept;

    // True when the file is not a database of this engine (Datei::Oeffne of
    // a text file, say), as against a database that is damaged or locked.
    bool keineDatenbank() const noexcept;

private:
    int m_motorCode;
};

// The state of a file as a table cursor tells it (see the header comment).
struct DateiStand {
    quint64 verbindung = 0;         // the connection, numbered within the process; 0: unknown
    qint64 version = -1;            // the engine's data version of the file
    qint64 eigeneAenderungen = -1;  // rows changed through the connection so far

    bool bekannt() const noexcept { return verbindung != 0; }
    friend bool operator==(const DateiStand &, const DateiStand &) noexcept = default;
};

class Datensatzgruppe;
class DatensatzgruppePrivate;

// A column of a recordset, reading and writing the value of its current row.
// Valid while its recordset lives.
class Feld
{
public:
    QString Name() const;
    int Type() const;           // a FeldTyp
    int Size() const;           // declared width of a Text field; the byte size of numbers; 0 else

    // False when the field holds no value (NULL). Throws without a current row.
    bool HatWert() const;
    // The value: bool, int (qlonglong beyond 32 bits), double, QString, QByteArray,
    // QDate or QDateTime; an invalid QVariant when the field holds no value.
    // Throws without a current row.
    QVariant Wert() const;
    // Writes into the row that AddNew or Edit opened; an invalid QVariant writes
    // no value. The value is converted to the field's type; throws when it does
    // not convert, does not fit, or is a text longer than the field's width.
    void SetzeWert(const QVariant &wert) const;

private:
    friend class Datensatzgruppe;
    Feld(DatensatzgruppePrivate *gruppe, int spalte) : m_gruppe(gruppe), m_spalte(spalte) {}
    DatensatzgruppePrivate *m_gruppe;
    int m_spalte;
};

// What table cursors and snapshots share: their fields by name.
class Datensatzgruppe
{
public:
    virtual ~Datensatzgruppe();
    Datensatzgruppe(const Datensatzgruppe &) = delete;
    Datensatzgruppe &operator=(const Datensatzgruppe &) = delete;

    // The field of that name (without regard to letter case; the first of
    // several of the same name). Throws for a name the recordset lacks.
    Feld Fields(const QString &name) const;
    QStringList FeldNamen() const;
    // Releases the statements; any later call throws.
    void Close();

protected:
    explicit Datensatzgruppe(std::unique_ptr<DatensatzgruppePrivate> d);
    std::unique_ptr<DatensatzgruppePrivate> d;
};

// A cursor on one table, positioned by seeking on an index.
class TabellenCursor : public Datensatzgruppe
{
public:
    ~TabellenCursor() override;

    // Chooses the index for Seek: "PrimaryKey" is the table's primary key, any
    // other name the index "<Tabelle>_<name>" (or the index of that very name)
    // of this table. Throws when the table has no such index.
    virtual void Index(const QString &name);
    virtual QString Index() const;

    // Positions on the first row whose index columns equal the values (in
    // index order, compared with the index's collation). Only "=" is offered.
    // A pending AddNew or Edit is dropped. Throws on an engine error.
    virtual void Seek(const QString &vergleich, const QVariantList &werte);
    // True when the last Seek found no row; the cursor has no current row then.
    virtual bool NoMatch() const;

    // Starts a new row, every field without value.
    virtual void AddNew();
    // Starts changing the current row; throws without one.
    virtual void Edit();
    // Stores the new or changed row in one transaction and stands on it
    // afterwards. Throws on failure (duplicate key, lock time-out, a row that
    // another process deleted, ...): nothing is stored then and the pending
    // row stays open for another Update or CancelUpdate.
    virtual void Update();
    // Drops a pending AddNew or Edit.
    virtual void CancelUpdate();

    // The state of the file now (see the header comment); unknown inside a
    // transaction of the caller, after Close, when the engine cannot tell
    // it or the check fails, and on an engine that does not offer it. Never throws.
    virtual DateiStand Stand() noexcept;

protected:
    friend class Datei;
    using Datensatzgruppe::Datensatzgruppe;
};

// The rows of a SELECT statement as they were when it was opened.
class Schnappschuss : public Datensatzgruppe
{
public:
    ~Schnappschuss() override;

    // True after the last row (and at once for an empty result). (EOF is a macro.)
    virtual bool Eof() const;
    // Throw on an empty result ("no current record").
    virtual void MoveFirst();
    virtual void MoveLast();
    // Moves past the current row; throws when already after the last.
    virtual void MoveNext();
    // The number of rows, exact from the start.
    virtual int RecordCount() const;

protected:
    friend class Datei;
    using Datensatzgruppe::Datensatzgruppe;
};

class Verbindung;

// An open database file.
class Datei
{
public:
    virtual ~Datei();
    Datei(const Datei &) = delete;
    Datei &operator=(const Datei &) = delete;

    enum class Zugriff {
        Schreiben,  // read and write; the file is switched to WAL
        NurLesen,   // read only; the file's journal mode is left as it is
    };

    // Opens an existing regular file (see the header comment). Throws when
    // the file is missing, is no regular file, is no database or is damaged;
    // for Schreiben also when it cannot be written. A read-only file in WAL
    // mode whose shared-memory file cannot be made beside it (a folder the
    // user may not write) is read as unchanging while no "-wal" file lies
    // beside it.
    static std::unique_ptr<Datei> Oeffne(const QString &pfad, Zugriff zugriff = Zugriff::Schreiben);
    // Creates a new empty database file; throws when it exists or cannot be
    // made. An empty regular file (such as a unique temporary file made for
    // it) counts as not existing.
    static std::unique_ptr<Datei> Anlegen(const QString &pfad);

    // A cursor on the table; throws when the table is missing.
    virtual std::unique_ptr<TabellenCursor> OpenRecordset(const QString &tabelle);
    // A read-only snapshot of the statement with ?1, ?2 ... bound to the
    // parameters; throws when the statement is malformed, writes, or fails.
    virtual std::unique_ptr<Schnappschuss> OpenSnapshot(const QString &select,
                                                const QVariantList &parameter = {});
    // Runs one statement of any kind with bound parameters; throws on failure.
    virtual void Execute(const QString &sql, const QVariantList &parameter = {});

    // Transactions of the caller. BeginTrans opens one on this file: on a
    // file opened for writing it takes the write lock at once (waiting as
    // any write does, see SetzeWartezeit); on a read-only file it is a read
    // transaction. Until CommitTrans, every change made through this file
    // (Execute, Update of its cursors) is stored by no commit of its own, and
    // every snapshot and seek sees one state of the file. CommitTrans stores
    // the changes together, or throws; after a failed CommitTrans (a full
    // disk, ...) InTransaktion tells whether the engine kept the transaction
    // open for another CommitTrans or a Rollback. Rollback drops every
    // change since BeginTrans and never throws; it does nothing when no
    // transaction is open, and Close drops an open one the same way.
    // BeginTrans while one is open and CommitTrans without one throw.
    virtual void BeginTrans();
    virtual void CommitTrans();
    virtual void Rollback() noexcept;
    // True between BeginTrans and CommitTrans or Rollback.
    virtual bool InTransaktion() const;

    // Holds the state of the file for a unit of work that seeks many rows
    // at once (a form walk): until the last hold is released, remembered
    // seeks check for other connections' commits only once, at the first of
    // them (see the header comment). Holds nest; a change made through this
    // file ends the hold's trust in what it checked, so the next remembered
    // seek checks again. An engine that learns of changes without asking
    // ignores holds. Never throws.
    virtual void HalteStand() noexcept;
    virtual void GibStandFrei() noexcept;

    // The names of the file's tables as they were created, in the order of
    // their names; the engine's own tables are left out. Throws on failure.
    virtual QStringList Tabellen();

    // Closes the file; cursors and snapshots of it throw afterwards. Never throws.
    virtual void Close();
    virtual bool IstOffen() const;
    virtual QString Pfad() const;
    // True when the file was opened read-only.
    virtual bool NurLesen() const;
    // How long calls wait for a lock held by another connection, in milliseconds.
    virtual void SetzeWartezeit(int millisekunden);
    // The engine's handle, for creating tables; null after Close.
    sqlite3 *handle() const;

protected:
    Datei() = default;

private:
    friend std::weak_ptr<Verbindung> VerbindungDer(const Datei &datei) noexcept;
    explicit Datei(std::shared_ptr<Verbindung> verbindung);
    std::shared_ptr<Verbindung> m_verbindung;
};

// A session of one user, in which databases are opened.
class Arbeitsbereich
{
public:
    ~Arbeitsbereich();

    // The default workspace: no security file, no check.
    static std::unique_ptr<Arbeitsbereich> Standard();
    // A workspace for the user, checked against the security file (see the
    // header comment). Throws when the file is missing or unreadable, or the
    // user or password does not pass.
    static std::unique_ptr<Arbeitsbereich> CreateWorkspace(const QString &name,
                                                           const QString &benutzer,
                                                           const QString &passwort,
                                                           const QString &systemDB);

    QString Name() const { return m_name; }
    QString Benutzer() const { return m_benutzer; }
    // Opens the file as Datei::Oeffne does.
    std::unique_ptr<Datei> OpenDatabase(const QString &pfad,
                                        Datei::Zugriff zugriff = Datei::Zugriff::Schreiben) const;

private:
    Arbeitsbereich(const QString &name, const QString &benutzer);
    QString m_name;
    QString m_benutzer;
};

} // namespace Datenbank
