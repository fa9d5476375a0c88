// Database files: open, create, recordsets and statements.

#include "platform/datenbank/datenbank_p.h"
#include "platform/datenbank/naht.h"
#include "platform/datenbank/pruefvermerk_p.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Datenbank {

// ---------------------------------------------------------------- database file

namespace {

QString einzelText(Verbindung &v, const QString &sql)
{
    const auto zeilen = v.zeilen(sql);
    return zeilen.isEmpty() || zeilen.first().isEmpty() ? QString() : zeilen.first().first().toString();
}

enum class Art { Schreiben, NurLesen, Anlegen };

// Checks, without ever blocking, that `pfad` names a regular file (a link is
// followed) that begins with SQLite's header. SQLite takes a file shorter than
// its header for an empty database and would write its own header into it;
// a FIFO would block the first read and a device read without end. Throws
// when the file is missing, unreadable, not regular or no database.
void pruefeDateiKopf(const QString &pfad)
{
    const QByteArray name = QFile::encodeName(pfad);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int fehler = errno;
        throw Fehler(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2")
                         .arg(pfad, QString::fromLocal8Bit(std::strerror(fehler))),
                     SQLITE_CANTOPEN);
    }
    struct stat info {};
    const bool regulaer = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char kopf[16] = {};
    ssize_t gelesen = 0;
    if (regulaer) {
        ssize_t n;
        while (gelesen < ssize_t(sizeof kopf)
               && ((n = ::read(fd, kopf + gelesen, sizeof kopf - size_t(gelesen))) > 0
                   || (n < 0 && errno == EINTR)))
            gelesen += n > 0 ? n : 0;
    }
    ::close(fd);
    if (!regulaer)
        throw Fehler(QStringLiteral("\"%1\" ist keine gewöhnliche Datei.").arg(pfad), SQLITE_CANTOPEN);
    if (gelesen != ssize_t(sizeof kopf) || std::memcmp(kopf, "SQLite format 3", 16) != 0)
        throw Fehler(QStringLiteral("Die Datei \"%1\" ist keine Datenbank.").arg(pfad), SQLITE_NOTADB);
}

// The file as an SQLite URI that reads it as unchanging (immutable=1).
QByteArray unveraenderlichUri(const QString &pfad)
{
    const QByteArray roh = QFile::encodeName(QFileInfo(pfad).absoluteFilePath());
    return "file:" + roh.toPercentEncoding("/") + "?immutable=1";
}

// Opens the engine's connection with SQLite's defensive settings. Throws on failure.
// A connection belongs to one thread (see datenbank.h), so it runs without
// the engine's lock around each call.
std::shared_ptr<Verbindung> roheVerbindung(const QString &pfad, const QByteArray &name, int flags,
                                           bool nurLesen)
{
    sqlite3 *db = nullptr;
    const int rc = Naht::aufrufe().oeffne(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    auto v = std::make_shared<Verbindung>(db, pfad, nurLesen);
    if (rc != SQLITE_OK || !db) {
        Fehler f = db ? v->fehler(rc) : Fehler(QString::fromUtf8(sqlite3_errstr(rc)), rc);
        throw Fehler(QStringLiteral("%1: %2").arg(pfad, f.beschreibung()), f.motorCode());
    }
    sqlite3_extended_result_codes(db, 1);
    v->setzeWartezeit(Wartezeit);
    // Bounds set before the first statement, so that no value the file's
    // schema computes (a default, a check, an index expression) grows past
    // Wertgrenze, no statement of its schema past SchemaTextGrenze, and no
    // other file is attached to it.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, Wertgrenze);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, SchemaTextGrenze);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    // The file is distrusted: no writes to its schema by plain statements, no
    // functions with side effects called from its schema, no triggers, no views.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    return v;
}

// Whether the statement text `sql` holds the keyword `wort` (upper case
// ASCII) as a word of its own: outside string literals, quoted names and
// comments, letter case ignored.
bool hatSchluesselwort(const QString &sql, QLatin1StringView wort)
{
    const qsizetype n = sql.size();
    const auto wortzeichen = [](QChar c) {
        // SQLite takes every character beyond ASCII as part of a name.
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A doubled quote stands for itself inside.
            for (++i; i < n; ++i) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            }
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype ende = sql.indexOf(QLatin1Char(']'), i + 1);
            i = ende < 0 ? n : ende + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype ende = sql.indexOf(QLatin1Char('\n'), i + 2);
            i = ende < 0 ? n : ende + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype ende = sql.indexOf(QLatin1String("*/"), i + 2);
            i = ende < 0 ? n : ende + 2;
        } else if (wortzeichen(c)) {
            const qsizetype anfang = i;
            while (i < n && wortzeichen(sql[i]))
                ++i;
            if (QStringView(sql).mid(anfang, i - anfang).compare(wort, Qt::CaseInsensitive) == 0)
                return true;
        } else {
            ++i;
        }
    }
    return false;
}

// Refuses, from the schema alone, a file whose schema computes more per row
// than the plain values of its columns: a computed (generated) column, a
// CHECK constraint, an index on an expression or with a WHERE clause. No
// row is read, so none of these expressions is evaluated. None of them is
// ever part of a language file, and the integrity check or the next write
// of a row would evaluate them for every row. Throws SQLITE_NOTADB.
void pruefeKeineBerechnungen(Verbindung &v)
{
    const auto keineSprachdatei = [&](const QString &grund) {
        return Fehler(QStringLiteral("Die Datei \"%1\" ist keine Sprachdatei: %2").arg(v.pfad(), grund), SQLITE_NOTADB);
    };
    auto zeilen = v.zeilen(QStringLiteral(
        "SELECT s.name FROM sqlite_schema AS s, pragma_table_xinfo(s.name) AS x "
        "WHERE s.type = 'table' AND s.sql NOT LIKE 'CREATE VIRTUAL%' AND x.hidden IN (2, 3) LIMIT 1"));
    if (!zeilen.isEmpty())
        throw keineSprachdatei(QStringLiteral("die Tabelle \"%1\" hat berechnete Spalten.")
                                   .arg(zeilen.first().value(0).toString()));
    for (const QVariantList &tabelle : v.zeilen(QStringLiteral(
             "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL%'")))
        if (hatSchluesselwort(tabelle.value(1).toString(), QLatin1StringView("CHECK")))
            throw keineSprachdatei(QStringLiteral("die Tabelle \"%1\" hat berechnete Prüfungen (CHECK).")
                                       .arg(tabelle.value(0).toString()));
    // Column -2 of an index is an expression.
    zeilen = v.zeilen(QStringLiteral(
        "SELECT i.name FROM sqlite_schema AS s, pragma_index_list(s.name) AS i "
        "WHERE s.type = 'table' AND s.sql NOT LIKE 'CREATE VIRTUAL%' AND (i.partial = 1 OR EXISTS "
        "(SELECT 1 FROM pragma_index_xinfo(i.name) AS x WHERE x.cid = -2)) LIMIT 1"));
    if (!zeilen.isEmpty())
        throw keineSprachdatei(QStringLiteral("der Index \"%1\" berechnet Ausdrücke.")
                                   .arg(zeilen.first().value(0).toString()));
}

std::shared_ptr<Verbindung> verbinde(const QString &pfad, Art art)
{
    if (pfad.isEmpty())
        throw Fehler(QStringLiteral("Kein Dateiname angegeben."), SQLITE_CANTOPEN);
    const bool anlegen = art == Art::Anlegen;
    const bool nurLesen = art == Art::NurLesen;
    if (anlegen && (QFileInfo::exists(pfad) || QFileInfo(pfad).isSymLink())) {
        // An empty regular file made for it (a unique temporary file) counts as new.
        struct stat info {};
        if (::lstat(QFile::encodeName(pfad).constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0)
            throw Fehler(QStringLiteral("Die Datei \"%1\" gibt es schon.").arg(pfad), SQLITE_CANTOPEN);
    }
    if (!anlegen)
        pruefeDateiKopf(pfad);
    const QByteArray name = QFile::encodeName(pfad);
    const int flags = nurLesen ? SQLITE_OPEN_READONLY
                               : SQLITE_OPEN_READWRITE | (anlegen ? SQLITE_OPEN_CREATE : 0);
    auto v = roheVerbindung(pfad, name, flags, nurLesen);
    if (!nurLesen && sqlite3_db_readonly(v->db(), "main") == 1)
        throw Fehler(QStringLiteral("Die Datei \"%1\" kann nicht beschrieben werden.").arg(pfad),
                     SQLITE_READONLY);
    if (nurLesen) {
        // The first read opens the shared memory of a file in WAL mode; where
        // it cannot be made (a folder the user may not write) and no writer
        // has left a log beside the file, the file is read as unchanging.
        try {
            einzelText(*v, QStringLiteral("PRAGMA schema_version"));
        } catch (const Fehler &f) {
            const int grund = f.motorCode() & 0xff;
            if ((grund != SQLITE_CANTOPEN && grund != SQLITE_READONLY)
                || QFileInfo::exists(pfad + QStringLiteral("-wal")))
                throw;
            v = roheVerbindung(pfad, unveraenderlichUri(pfad), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                               true);
        }
    } else {
        // The first statement reads the file's header: a file that is no
        // database fails here. A file another process holds locked at this
        // moment opens in its own journal mode and is switched before the
        // first write that finds it free.
        v->wechsleZuWal();
    }
    // The integrity check reads the whole file, so it runs only on a file
    // whose state it has not found sound before (see pruefvermerk_p.h), and
    // before the page cache is raised: with the small cache it reads the
    // file in far less time. The state is taken before the check, so a
    // change made meanwhile is checked at the next open.
    if (!anlegen) {
        pruefeKeineBerechnungen(*v);
        const QByteArray stand = Pruefvermerk::stand(pfad);
        if (!Pruefvermerk::geprueft(stand)) {
            const QString befund = einzelText(*v, QStringLiteral("PRAGMA quick_check(1)"));
            if (befund != QLatin1String("ok"))
                throw Fehler(QStringLiteral("Die Datei \"%1\" ist beschädigt: %2").arg(pfad, befund),
                             SQLITE_CORRUPT);
            Pruefvermerk::merke(stand);
        }
    }
    // A page cache that holds a whole language file of usual size, so that
    // repeated seeks read no page from the file twice. It grows only with the
    // pages read. A connection that refuses it keeps the default cache.
    try {
        v->fuehreAus(v->bereite(QStringLiteral("PRAGMA cache_size = -%1").arg(SeitenspeicherKiB)).get());
    } catch (const Fehler &) {
    }
    v->pruefeWalIndex();
    return v;
}

} // namespace

Datei::Datei(std::shared_ptr<Verbindung> verbindung)
    : m_verbindung(std::move(verbindung))
{
}

Datei::~Datei()
{
    Close();
}

std::unique_ptr<Datei> Datei::Oeffne(const QString &pfad, Zugriff zugriff)
{
    return std::unique_ptr<Datei>(
        new Datei(verbinde(pfad, zugriff == Zugriff::NurLesen ? Art::NurLesen : Art::Schreiben)));
}

std::unique_ptr<Datei> Datei::Anlegen(const QString &pfad)
{
    return std::unique_ptr<Datei>(new Datei(verbinde(pfad, Art::Anlegen)));
}

void Datei::Execute(const QString &sql, const QVariantList &parameter)
{
    m_verbindung->pruefeOffen();
    Anweisung a = m_verbindung->bereite(sql);
    m_verbindung->binde(a.get(), parameter);
    m_verbindung->fuehreAus(a.get());
}

void Datei::BeginTrans()
{
    m_verbindung->pruefeOffen();
    if (InTransaktion())
        throw Fehler(QStringLiteral("Es ist schon eine Transaktion offen."), SQLITE_MISUSE);
    if (m_verbindung->nurLesen())
        m_verbindung->fuehreAus(m_verbindung->bereite(QStringLiteral("BEGIN")).get());
    else
        m_verbindung->beginne();
}

void Datei::CommitTrans()
{
    m_verbindung->pruefeOffen();
    if (!InTransaktion())
        throw Fehler(QStringLiteral("CommitTrans ohne BeginTrans."), SQLITE_MISUSE);
    m_verbindung->bestaetige();
}

void Datei::Rollback() noexcept
{
    if (m_verbindung)
        m_verbindung->verwerfe();
}

void Datei::HalteStand() noexcept
{
    if (m_verbindung)
        m_verbindung->halteStand();
}

void Datei::GibStandFrei() noexcept
{
    if (m_verbindung)
        m_verbindung->gibStandFrei();
}

bool Datei::InTransaktion() const
{
    return IstOffen() && sqlite3_get_autocommit(m_verbindung->db()) == 0;
}

QStringList Datei::Tabellen()
{
    m_verbindung->pruefeOffen();
    QStringList namen;
    const auto zeilen = m_verbindung->zeilen(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    for (const QVariantList &zeile : zeilen)
        namen << zeile.value(0).toString();
    return namen;
}

void Datei::Close()
{
    if (m_verbindung)
        m_verbindung->schliesse();
}

bool Datei::IstOffen() const
{
    return m_verbindung && m_verbindung->offen();
}

QString Datei::Pfad() const
{
    return m_verbindung ? m_verbindung->pfad() : QString();
}

bool Datei::NurLesen() const
{
    return m_verbindung && m_verbindung->nurLesen();
}

void Datei::SetzeWartezeit(int millisekunden)
{
    if (m_verbindung && m_verbindung->offen())
        m_verbindung->setzeWartezeit(millisekunden);
}

sqlite3 *Datei::handle() const
{
    return m_verbindung ? m_verbindung->db() : nullptr;
}

std::weak_ptr<Verbindung> VerbindungDer(const Datei &datei) noexcept
{
    return datei.m_verbindung;
}

} // namespace Datenbank
