// Errors of the engine layer and the connection to one database file.

#include "platform/datenbank/datenbank_p.h"
#include "platform/datenbank/naht.h"
#include "platform/datenbank/pruefvermerk_p.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iterator>
#include <time.h>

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

// A steady clock in nanoseconds. Read before every step, so the coarse clock
// where there is one: it costs no system call and is exact to a few
// milliseconds, which is plenty against Laufzeit.
qint64 jetzt()
{
#ifdef CLOCK_MONOTONIC_COARSE
    timespec t{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) == 0)
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
#endif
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
    if (m_db && !m_nurLesen)
        sqlite3_commit_hook(m_db, &Verbindung::vorBestaetigung, this);
}

int Verbindung::vorBestaetigung(void *verbindung) noexcept
{
    auto *v = static_cast<Verbindung *>(verbindung);
    v->m_bestaetigt = Pruefvermerk::geprueft(Pruefvermerk::stand(v->m_pfad));
    v->m_kopfVorBestaetigung = v->m_bestaetigt && v->liesWalKopf(v->m_kopfVor);
    return 0;   // the commit goes on
}

namespace {

// Fields of the WAL index header (native byte order): the change counter
// and the first salt of the log.
quint32 kopfWort(const std::array<unsigned char, 48> &kopf, size_t stelle)
{
    quint32 wert;
    std::memcpy(&wert, kopf.data() + stelle, sizeof wert);
    return wert;
}
constexpr size_t KopfAenderung = 8;
constexpr size_t KopfSalz = 32;

} // namespace

void Verbindung::nachBestaetigung() noexcept
{
    m_bestaetigt = false;
    if (!m_db || !sqlite3_get_autocommit(m_db))
        return;     // the commit failed and left the transaction open
    if (m_kopfVorBestaetigung) {
        WalKopf nach, danach;
        if (!liesWalKopf(nach))
            return;
        const quint32 schritte = kopfWort(nach, KopfAenderung) - kopfWort(m_kopfVor, KopfAenderung);
        const bool neuBegonnen = kopfWort(nach, KopfSalz) == kopfWort(m_kopfVor, KopfSalz) + 1;
        if (!(schritte == 1 || (schritte == 2 && neuBegonnen)))
            return;
        const QByteArray stand = Pruefvermerk::stand(m_pfad);
        if (!stand.isEmpty() && liesWalKopf(danach) && danach == nach)
            Pruefvermerk::merke(stand, false);
        return;
    }
    // A read still open would answer its old data version below.
    if (sqlite3_txn_state(m_db, "main") != SQLITE_TXN_NONE)
        return;
    const qint64 vorher = version();
    const QByteArray stand = Pruefvermerk::stand(m_pfad);
    sqlite3_stmt *s = nullptr;
    if (vorher < 0 || stand.isEmpty()
        || sqlite3_prepare_v3(m_db, "PRAGMA data_version", -1, 0, &s, nullptr) != SQLITE_OK || !s)
        return;
    const bool gelesen = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    if (gelesen && version() == vorher)
        Pruefvermerk::merke(stand, false);
}

QByteArray Verbindung::standVorSchliessen() const noexcept
{
    // A connection that only reads closes the log as well when it is the last.
    if (!m_db)
        return {};
    QByteArray stand = Pruefvermerk::stand(m_pfad);
    return Pruefvermerk::geprueft(stand) ? stand : QByteArray();
}

void Verbindung::nachSchliessen(const QByteArray &vorher) const noexcept
{
    // The close of the last connection copies the log into the file and
    // removes it. A log left with frames means others are still connected:
    // then the close changed nothing, and any change is theirs.
    if (!vorher.isEmpty()) {
        const QByteArray nachher = Pruefvermerk::stand(m_pfad);
        if (!nachher.isEmpty() && nachher != vorher && !nachher.contains(" w"))
            Pruefvermerk::merke(nachher, false);
    }
    Pruefvermerk::sichere();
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
    if (m_bestaetigt)
        const_cast<Verbindung *>(this)->nachBestaetigung();   // no Verbindung is made const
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

void Verbindung::setzeWartezeit(int millisekunden) noexcept
{
    m_wartezeit = qMax(0, millisekunden);
    if (m_db)
        sqlite3_busy_timeout(m_db, m_wartezeit);
}

void Verbindung::wechsleZuWal()
{
    pruefeOffen();
    QString modus;
    // No wait: the open and a write must not stand still behind another
    // process's transaction only to change the journal mode.
    sqlite3_busy_timeout(m_db, 0);
    try {
        const auto ergebnis = zeilen(QStringLiteral("PRAGMA journal_mode = WAL"));
        modus = ergebnis.isEmpty() || ergebnis.first().isEmpty() ? QString() : ergebnis.first().first().toString();
    } catch (const Fehler &f) {
        sqlite3_busy_timeout(m_db, m_wartezeit);
        if (!f.besetzt())
            throw;
        m_walAusstehend = true;
        return;
    }
    sqlite3_busy_timeout(m_db, m_wartezeit);
    m_walAusstehend = false;
    if (modus.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        fuehreAus(bereite(QStringLiteral("PRAGMA synchronous = NORMAL")).get());
}

void Verbindung::beginne()
{
    if (m_walAusstehend && !m_nurLesen && m_db && sqlite3_get_autocommit(m_db)) {
        try {
            wechsleZuWal();
            if (!m_walAusstehend)
                pruefeWalIndex();
        } catch (const Fehler &) {
            // The write goes on in the file's journal mode.
        }
    }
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

namespace {

// The size of a region of the WAL index in shared memory; the header lies at
// the start of the first region.
constexpr int WalIndexBereich = 32768;

// The journal of the connection as the engine reports it: in WAL mode the WAL
// file, else the rollback journal. Null when the engine cannot tell it.
sqlite3_file *journalDatei(sqlite3 *db)
{
    sqlite3_file *datei = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &datei) != SQLITE_OK)
        return nullptr;
    return datei;
}

} // namespace

void Verbindung::pruefeWalIndex() noexcept
{
    m_walDatei = nullptr;
    m_walJournal = nullptr;
    m_zaehlerDatei = nullptr;
    m_walKopfGueltig = false;
    if (!m_db)
        return;
    sqlite3_file *datei = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &datei) != SQLITE_OK || !datei
        || !datei->pMethods)
        return;
    // The mode as the engine runs it now: a read-only connection may have
    // left another journal mode in place, and a file read as unchanging has
    // no shared memory at all. A read transaction first, so that the engine
    // has mapped its index: asked for an index it has not made, the file
    // would make one beside the engine's back.
    bool wal = false;
    try {
        fuehreAus(bereite(QStringLiteral("PRAGMA schema_version")).get());
        Anweisung modus = bereite(QStringLiteral("PRAGMA journal_mode"));
        Zuruecksetzer zurueck(modus.get());
        if (schritt(modus.get()) != SQLITE_ROW)
            return;
        wal = qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(modus.get(), 0)), "wal") == 0;
    } catch (const Fehler &) {
        return;
    }
    if (!wal) {
        m_zaehlerDatei = datei;
        return;
    }
    m_walDatei = datei;
    m_walJournal = journalDatei(m_db);
    WalKopf kopf;
    if (!m_walJournal || !liesWalKopf(kopf)) {
        m_walDatei = nullptr;
        m_walJournal = nullptr;
    }
}

bool Verbindung::liesZaehler(WalKopf &kopf) const noexcept
{
    if (!m_zaehlerDatei || !m_db || !m_zaehlerDatei->pMethods || !m_zaehlerDatei->pMethods->xRead)
        return false;
    // Bytes 16 to 27 of the header: page size, the format bytes (1 for a
    // rollback journal, 2 for WAL) and the file change counter.
    unsigned char roh[12];
    if (m_zaehlerDatei->pMethods->xRead(m_zaehlerDatei, roh, sizeof roh, 16) != SQLITE_OK)
        return false;
    if (roh[2] != 1 || roh[3] != 1)
        return false;   // switched to WAL meanwhile: commits no longer count here
    kopf.fill(0);
    std::copy(std::begin(roh), std::end(roh), kopf.begin());
    return true;
}

bool Verbindung::liesWalKopf(WalKopf &kopf) const noexcept
{
    if (!m_walDatei || !m_db)
        return false;
    // The WAL index is only reached while the connection still runs in WAL
    // mode: leaving it closes the WAL (and the journal the engine reports
    // changes), and asking for the index then would make a new one.
    if (journalDatei(m_db) != m_walJournal)
        return false;
    const sqlite3_io_methods *methoden = m_walDatei->pMethods;
    if (!methoden || methoden->iVersion < 2 || !methoden->xShmMap)
        return false;
    void volatile *bereich = nullptr;
    const int rc = methoden->xShmMap(m_walDatei, 0, WalIndexBereich, 0, &bereich);
    if ((rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) || !bereich)
        return false;
    // A writer stores the second copy of the header first and the first one
    // last, so two equal copies read in the other order are one whole header.
    const auto *roh = static_cast<const volatile unsigned char *>(bereich);
    WalKopf zweiter;
    for (size_t i = 0; i < kopf.size(); ++i)
        kopf[i] = roh[i];
    std::atomic_thread_fence(std::memory_order_acquire);
    for (size_t i = 0; i < zweiter.size(); ++i)
        zweiter[i] = roh[kopf.size() + i];
    constexpr size_t IstInitialisiert = 12;
    return kopf == zweiter && kopf[IstInitialisiert] != 0;
}

qint64 Verbindung::aktuelleVersion()
{
    // Every commit of any connection changes the WAL index header (its change
    // counter, and the frame count or salts), and in the other journal modes
    // the file change counter in the file's header, so an unchanged header
    // since the last read means an unchanged version. The header is read
    // before the version: a commit in between makes the next check read again.
    if (m_halteTiefe > 0 && m_standGeprueft && m_walVersion >= 0 && eigeneAenderungen() == m_standAenderungen)
        return m_walVersion;
    WalKopf kopf;
    const bool lesbar = m_walDatei ? liesWalKopf(kopf) : liesZaehler(kopf);
    if (!lesbar || !m_walKopfGueltig || !(kopf == m_walKopf)) {
        m_walKopfGueltig = false;
        bereiteVersion();
        fuehreAus(m_datenVersion.get());
        m_walVersion = version();
        m_walKopf = kopf;
        m_walKopfGueltig = lesbar && m_walVersion >= 0;
    }
    if (m_halteTiefe > 0) {
        m_standGeprueft = true;
        m_standAenderungen = eigeneAenderungen();
    }
    return m_walVersion;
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
    m_walDatei = nullptr;
    m_walJournal = nullptr;
    m_zaehlerDatei = nullptr;
    m_walKopfGueltig = false;
    if (m_db) {
        verwerfe();
        const QByteArray vorher = standVorSchliessen();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        nachSchliessen(vorher);
    }
}

} // namespace Datenbank
