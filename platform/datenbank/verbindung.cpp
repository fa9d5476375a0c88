// Errors of the engine layer and the connection to one database file.

#include "platform/datenbank/datenbank_p.h"
#include "platform/datenbank/naht.h"

#include <chrono>

namespace Datenbank {

// ---------------------------------------------------------------- errors

Fehler::Fehler(const QString &beschreibung, int motorCode)
    : Tervani::Fehler(Tervani::Datenbankfehler, beschreibung)
    , m_motorCode(motorCode)
{
}

bool Fehler::schluesselDoppelt() const noexcept
{
    return m_motorCode == SQLITE_CONSTRAINT_UNIQUE || m_motorCode == SQLITE_CONSTRAINT_PRIMARYKEY;
}

bool Fehler::besetzt() const noexcept
{
    return (m_motorCode & 0xff) == SQLITE_BUSY || (m_motorCode & 0xff) == SQLITE_LOCKED;
}

bool Fehler::keineDatenbank() const noexcept
{
    return (m_motorCode & 0xff) == SQLITE_NOTADB;
}

void keinAktuellerDatensatz()
{
    throw Fehler(QStringLiteral("Kein aktueller Datensatz."), SQLITE_MISUSE);
}

void geschlossenesObjekt()
{
    throw Fehler(QStringLiteral("Das Objekt ist geschlossen."), SQLITE_MISUSE);
}

void ohneBearbeitung()
{
    throw Fehler(QStringLiteral("Update oder CancelUpdate ohne AddNew oder Edit."), SQLITE_MISUSE);
}

// ---------------------------------------------------------------- connection

namespace {

qint64 jetzt()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

Verbindung::Verbindung(sqlite3 *db, const QString &pfad, bool nurLesen)
    : m_db(db)
    , m_pfad(pfad)
    , m_nurLesen(nurLesen)
{
    // Checked every thousand steps of the engine's machine: a clock read is
    // cheap against that, and a runaway statement stops within the bound.
    if (m_db)
        sqlite3_progress_handler(m_db, 1000, &Verbindung::fristAbgelaufen, this);
}

int Verbindung::fristAbgelaufen(void *verbindung)
{
    const auto *v = static_cast<const Verbindung *>(verbindung);
    return v->m_frist != 0 && jetzt() > v->m_frist ? 1 : 0;
}

void Verbindung::pruefeOffen() const
{
    if (!m_db)
        geschlossenesObjekt();
}

Fehler Verbindung::fehler(int rc) const
{
    if (rc == SQLITE_INTERRUPT)
        return Fehler(QStringLiteral("Die Anweisung lief länger als %1 ms und wurde abgebrochen.")
                          .arg(Laufzeit),
                      rc);
    // A failure made by the seam leaves the connection's own code untouched;
    // then the generic text of the code is the message.
    if (m_db && sqlite3_extended_errcode(m_db) == rc)
        return Fehler(QString::fromUtf8(sqlite3_errmsg(m_db)), rc);
    return Fehler(QString::fromUtf8(sqlite3_errstr(rc)), rc);
}

Anweisung Verbindung::bereite(const QString &sql, bool dauerhaft) const
{
    pruefeOffen();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *s = nullptr;
    const int rc = Naht::aufrufe().bereite(m_db, text.constData(), int(text.size()),
                                           dauerhaft ? SQLITE_PREPARE_PERSISTENT : 0, &s, nullptr);
    Anweisung anweisung(s);
    if (rc != SQLITE_OK)
        throw fehler(rc);
    if (!s)
        throw Fehler(QStringLiteral("Die Anweisung ist leer."), SQLITE_MISUSE);
    return anweisung;
}

sqlite3_stmt *Verbindung::abfrage(const QString &sql)
{
    if (auto it = m_abfragen.find(sql); it != m_abfragen.end())
        return it->second.get();
    Anweisung neu = bereite(sql, true);
    if (!sqlite3_stmt_readonly(neu.get()) || sqlite3_column_count(neu.get()) == 0)
        throw Fehler(QStringLiteral("Nur eine Abfrage, die nichts ändert, ergibt einen Schnappschuss."),
                     SQLITE_MISUSE);
    if (m_abfragen.size() >= 64)
        m_abfragen.clear();
    sqlite3_stmt *s = neu.get();
    m_abfragen.emplace(sql, std::move(neu));
    return s;
}

int Verbindung::schritt(sqlite3_stmt *s) const
{
    m_frist = jetzt() + qint64(Laufzeit) * 1000000;
    const int rc = Naht::aufrufe().schritt(s);
    m_frist = 0;
    return rc;
}

void Verbindung::fuehreAus(sqlite3_stmt *s) const
{
    Zuruecksetzer zurueck(s);
    int rc;
    while ((rc = schritt(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw fehler(rc);
}

QList<QVariantList> Verbindung::zeilen(const QString &sql, const QVariantList &parameter) const
{
    Anweisung a = bereite(sql);
    binde(a.get(), parameter);
    QList<QVariantList> ergebnis;
    const int spalten = sqlite3_column_count(a.get());
    int rc;
    while ((rc = schritt(a.get())) == SQLITE_ROW) {
        QVariantList zeile;
        for (int i = 0; i < spalten; ++i)
            zeile << liesWert(a.get(), i, spalteAus(QString(), sqlite3_column_decltype(a.get(), i)));
        ergebnis << zeile;
    }
    if (rc != SQLITE_DONE)
        throw fehler(rc);
    return ergebnis;
}

void Verbindung::beginne()
{
    if (!m_beginne)
        m_beginne = bereite(QStringLiteral("BEGIN IMMEDIATE"), true);
    fuehreAus(m_beginne.get());
}

void Verbindung::bestaetige()
{
    if (!m_bestaetige)
        m_bestaetige = bereite(QStringLiteral("COMMIT"), true);
    fuehreAus(m_bestaetige.get());
}

qint64 Verbindung::version() const
{
    unsigned int version = 0;
    if (!m_db || sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return -1;
    return version;
}

void Verbindung::bereiteVersion()
{
    if (!m_datenVersion)
        m_datenVersion = bereite(QStringLiteral("PRAGMA data_version"), true);
}

qint64 Verbindung::aktuelleVersion()
{
    bereiteVersion();
    fuehreAus(m_datenVersion.get());
    return version();
}

void Verbindung::verwerfe() noexcept
{
    if (!m_db || sqlite3_get_autocommit(m_db))
        return;
    try {
        if (!m_verwerfe)
            m_verwerfe = bereite(QStringLiteral("ROLLBACK"), true);
        fuehreAus(m_verwerfe.get());
    } catch (const Fehler &) {
    }
    // The rollback itself must not be lost to a failing seam or statement.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Verbindung::schliesse() noexcept
{
    m_abfragen.clear();
    m_beginne = Anweisung();
    m_bestaetige = Anweisung();
    m_verwerfe = Anweisung();
    m_datenVersion = Anweisung();
    if (m_db) {
        verwerfe();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

} // namespace Datenbank
