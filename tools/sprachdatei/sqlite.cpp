/*
 * Wraps the SQLite C library in two classes: Verbindung owns one connection handle to a language
 * file, and Anweisung owns one prepared statement that keeps a reference to its Verbindung. Every
 * SQLite failure becomes a Tervani::Fehler whose text names the path or the SQL. Each Anweisung
 * must be destroyed before schliessen is called, because sqlite3_close refuses to close a
 * connection that still has statements.
 */
#include "sqlite_p.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

namespace Tervani::SprachdateiIntern {

Verbindung::Verbindung(const QString &pfad, Modus modus)
    : m_pfad(pfad)
{
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (modus) {
    case Modus::NurLesen:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Modus::Schreiben:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Modus::Anlegen:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    // Only the non-creating modes need an existing file. A path that is not a regular file, such
    // as a directory or a missing path, is refused here with DateiNichtGefunden rather than a less
    // specific SQLite error.
    if (modus != Modus::Anlegen && !QFileInfo(pfad).isFile())
        throw Fehler(DateiNichtGefunden,
                     uebersetzt("Datei nicht gefunden: %1", "File not found: %1").arg(pfad));
    const int rc = sqlite3_open_v2(QFile::encodeName(pfad).constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 usually hands back a handle even when it fails, and that handle carries
        // the detailed message. Without a handle only the generic text for rc is left, and
        // sqlite3_close accepts a null handle.
        const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw Fehler(Datenbankfehler,
                     uebersetzt("%1 lässt sich nicht öffnen: %2", "Cannot open %1: %2").arg(pfad, text));
    }
    // Extended result codes are turned on, which is why pruefeDatenbank masks rc with 0xff before
    // comparing it.
    sqlite3_extended_result_codes(m_db, 1);
    // When another process holds the file locked, a statement retries for up to 2000 ms before it
    // fails with SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 2000);
}

Verbindung::~Verbindung()
{
    // The destructor must not throw, so it uses sqlite3_close_v2. That call never reports busy; it
    // defers the close until the remaining statements are finalized.
    if (m_db)
        sqlite3_close_v2(m_db);
}

void Verbindung::schliessen()
{
    if (!m_db)
        return;
    // When a statement is still open, sqlite3_close returns SQLITE_BUSY. m_db then stays set, so
    // the destructor still releases the handle later.
    const int rc = sqlite3_close(m_db);
    if (rc != SQLITE_OK)
        throw Fehler(Datenbankfehler, uebersetzt("%1 lässt sich nicht schließen: %2", "Cannot close %1: %2")
                                          .arg(m_pfad, QString::fromUtf8(sqlite3_errstr(rc))));
    m_db = nullptr;
}

QString Verbindung::letzterFehler() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
}

int Verbindung::aenderungen() const
{
    return sqlite3_changes(m_db);
}

void Verbindung::ausfuehren(const char *sql, const QString &wozu)
{
    char *text = nullptr;
    // sqlite3_exec runs each semicolon-separated statement in turn. When one fails, text holds a
    // message that SQLite allocated, and it is freed with sqlite3_free.
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &text);
    if (rc != SQLITE_OK) {
        const QString grund = QString::fromUtf8(text ? text : sqlite3_errstr(rc));
        sqlite3_free(text);
        throw Fehler(Datenbankfehler, QStringLiteral("%1: %2").arg(wozu, grund));
    }
}

void Verbindung::pruefeDatenbank()
{
    sqlite3_stmt *stmt = nullptr;
    // Opening a file does not read it, so a file that is not a database only shows up on a first
    // read like this one. The primary code SQLITE_NOTADB gets its own message.
    int rc = sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_schema", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_ROW)
        return;
    if ((rc & 0xff) == SQLITE_NOTADB)
        throw Fehler(Datenbankfehler, uebersetzt("%1 ist keine Sprachdatei (keine SQLite-Datenbank)", 
                                              "%1 is not a language file (not an SQLite database)")
                                          .arg(m_pfad));
    throw Fehler(Datenbankfehler, uebersetzt("%1 ist nicht lesbar: %2", "%1 cannot be read: %2")
                                      .arg(m_pfad, letzterFehler()));
}

bool Verbindung::hatTabelle(const QString &name)
{
    // NOCASE compares table names without regard to letter case, the same way the rest of the tool
    // matches names.
    Anweisung a(*this, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    a.bindeText(1, name);
    return a.schritt();
}

QStringList Verbindung::spalten(const QString &tabelle)
{
    Anweisung a(*this, QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
    a.bindeText(1, tabelle);
    QStringList namen;
    while (a.schritt())
        namen << a.text(0).value_or(QString());
    return namen;
}

Anweisung::Anweisung(Verbindung &verbindung, const QString &sql)
    : m_verbindung(verbindung)
    , m_sql(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(verbindung.db(), utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
        throw Fehler(Datenbankfehler, uebersetzt("Abfrage nicht möglich (%1): %2", "Query failed (%1): %2")
                                          .arg(sql, verbindung.letzterFehler()));
}

Anweisung::~Anweisung()
{
    sqlite3_finalize(m_stmt);
}

void Anweisung::bindeText(int nr, const std::optional<QString> &wert)
{
    int rc;
    if (!wert) {
        rc = sqlite3_bind_null(m_stmt, nr);
    } else {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // when this block ends.
        const QByteArray utf8 = wert->toUtf8();
        // An empty QByteArray still has a valid data pointer, so this binds '' rather than NULL.
        rc = sqlite3_bind_text(m_stmt, nr, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        throw Fehler(Datenbankfehler, QStringLiteral("bind %1: %2").arg(nr).arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

void Anweisung::bindeZahl(int nr, const std::optional<qint64> &wert)
{
    const int rc = wert ? sqlite3_bind_int64(m_stmt, nr, *wert) : sqlite3_bind_null(m_stmt, nr);
    if (rc != SQLITE_OK)
        throw Fehler(Datenbankfehler, QStringLiteral("bind %1: %2").arg(nr).arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

bool Anweisung::schritt()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw Fehler(Datenbankfehler, m_verbindung.letzterFehler());
}

void Anweisung::zuruecksetzen()
{
    // After these two calls the statement can run again with fresh parameters; any unbound
    // parameter is NULL. The return code of sqlite3_reset is ignored.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Anweisung::spaltenAnzahl() const
{
    return sqlite3_column_count(m_stmt);
}

QString Anweisung::spaltenName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

bool Anweisung::istNull(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

std::optional<QString> Anweisung::text(int i) const
{
    if (istNull(i))
        return std::nullopt;
    // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count is that of the
    // UTF-8 form. Passing the length keeps any embedded NUL characters.
    const auto *daten = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    const int laenge = sqlite3_column_bytes(m_stmt, i);
    return QString::fromUtf8(daten, laenge);
}

qint64 Anweisung::zahl(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

QVariant Anweisung::wert(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)),
                          sqlite3_column_bytes(m_stmt, i));
    case SQLITE_NULL:
        return {};
    default:
        // Only SQLITE_TEXT reaches this default case, so text(i) cannot be empty here.
        return *text(i);
    }
}

} // namespace Tervani::SprachdateiIntern
