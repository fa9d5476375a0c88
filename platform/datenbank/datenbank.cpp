// Database files, table cursors and snapshots on SQLite.

#include "platform/datenbank/datenbank_p.h"
#include "platform/datenbank/naht.h"

#include <QFile>
#include <QFileInfo>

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

void keinAktuellerDatensatz()
{
    throw Fehler(QStringLiteral("Kein aktueller Datensatz."), SQLITE_MISUSE);
}

namespace {

[[noreturn]] void geschlossenesObjekt()
{
    throw Fehler(QStringLiteral("Das Objekt ist geschlossen."), SQLITE_MISUSE);
}

[[noreturn]] void ohneBearbeitung()
{
    throw Fehler(QStringLiteral("Update oder CancelUpdate ohne AddNew oder Edit."), SQLITE_MISUSE);
}

} // namespace

// ---------------------------------------------------------------- connection

void Verbindung::pruefeOffen() const
{
    if (!m_db)
        geschlossenesObjekt();
}

Fehler Verbindung::fehler(int rc) const
{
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
    return Naht::aufrufe().schritt(s);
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

// ---------------------------------------------------------------- fields

void DatensatzgruppePrivate::pruefe() const
{
    if (geschlossen || !verbindung || !verbindung->offen())
        geschlossenesObjekt();
}

int DatensatzgruppePrivate::finde(const QString &name) const
{
    if (auto it = namen.constFind(name); it != namen.constEnd())
        return it.value();
    for (int i = 0; i < spalten.size(); ++i) {
        if (spalten.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DatensatzgruppePrivate::setzeSpalten(QList<Spalte> neue)
{
    spalten = std::move(neue);
    namen.clear();
    for (int i = 0; i < spalten.size(); ++i) {
        if (!namen.contains(spalten.at(i).name))
            namen.insert(spalten.at(i).name, i);
    }
}

void DatensatzgruppePrivate::setzeWert(int, const QVariant &)
{
    throw Fehler(QStringLiteral("Ein Schnappschuss kann nicht geändert werden."), SQLITE_READONLY);
}

void DatensatzgruppePrivate::schliesse()
{
    geschlossen = true;
    verbindung.reset();
}

QString Feld::Name() const
{
    return m_gruppe->spalten.at(m_spalte).name;
}

int Feld::Type() const
{
    return m_gruppe->spalten.at(m_spalte).typ;
}

int Feld::Size() const
{
    return m_gruppe->spalten.at(m_spalte).groesse;
}

bool Feld::HatWert() const
{
    m_gruppe->pruefe();
    return m_gruppe->wert(m_spalte).isValid();
}

QVariant Feld::Wert() const
{
    m_gruppe->pruefe();
    return m_gruppe->wert(m_spalte);
}

void Feld::SetzeWert(const QVariant &wert) const
{
    m_gruppe->pruefe();
    m_gruppe->setzeWert(m_spalte, wert);
}

Datensatzgruppe::Datensatzgruppe(std::unique_ptr<DatensatzgruppePrivate> dd)
    : d(std::move(dd))
{
}

Datensatzgruppe::~Datensatzgruppe() = default;

Feld Datensatzgruppe::Fields(const QString &name) const
{
    d->pruefe();
    const int spalte = d->finde(name);
    if (spalte < 0)
        throw Fehler(QStringLiteral("Das Feld \"%1\" gibt es hier nicht.").arg(name), SQLITE_NOTFOUND);
    return Feld(d.get(), spalte);
}

QStringList Datensatzgruppe::FeldNamen() const
{
    QStringList namen;
    for (const Spalte &s : d->spalten)
        namen << s.name;
    return namen;
}

void Datensatzgruppe::Close()
{
    d->schliesse();
}

// ---------------------------------------------------------------- table cursor

namespace {

enum class Modus { Keiner, Neu, Bearbeiten };

// What a seek found: the row (rowid and every column), or no row.
struct Fund {
    qint64 rowid = 0;
    QVariantList werte;
    bool gefunden = false;
    qsizetype groesse = 0;      // estimated bytes held, key included
};

// Bytes a find holds, estimated: the key, the values and the texts they carry.
qsizetype geschaetzteGroesse(const QByteArray &schluessel, const QVariantList &werte)
{
    qsizetype n = 96 + schluessel.size() + werte.size() * qsizetype(sizeof(QVariant));
    for (const QVariant &w : werte) {
        const int id = w.metaType().id();
        if (id == QMetaType::QString)
            n += 32 + w.toString().size() * qsizetype(sizeof(char16_t));
        else if (id == QMetaType::QByteArray)
            n += 32 + w.toByteArray().size();
    }
    return n;
}

// The finds of the seeks on one index, valid while the file keeps data
// version `version`. Holds at most SuchspeicherZeilen finds and about
// SuchspeicherBytes bytes; a find that would pass either bound empties it
// first. When it fills up having answered fewer seeks than an eighth of the
// finds it held, the seeks at hand go through more keys than it can hold and
// remembering rows only costs: it then rests, noting just a hash of each key
// sought (again at most SuchspeicherZeilen of them, dropped when full), and
// remembers rows again once an eighth as many keys have come back.
class Suchspeicher
{
public:
    qint64 version = -1;

    bool leer() const { return m_funde.isEmpty(); }

    // Whether the seek for `schluessel` may use and fill the memory; false while it rests.
    bool nimmtAuf(const QByteArray &schluessel)
    {
        if (!m_ruht)
            return true;
        const size_t h = qHash(schluessel);
        if (m_geister.contains(h)) {
            if (++m_wiederholt >= SuchspeicherZeilen / 8) {
                m_ruht = false;
                m_geister.clear();
                return true;
            }
        } else {
            if (m_geister.size() >= SuchspeicherZeilen) {
                m_geister.clear();
                m_wiederholt = 0;
            }
            m_geister.insert(h);
        }
        return false;
    }

    const Fund *finde(const QByteArray &schluessel) const
    {
        const auto it = m_funde.constFind(schluessel);
        return it == m_funde.constEnd() ? nullptr : &it.value();
    }

    // Counts a seek answered from it.
    void getroffen() { ++m_treffer; }

    void merke(const QByteArray &schluessel, Fund fund)
    {
        vergiss(schluessel);
        fund.groesse = geschaetzteGroesse(schluessel, fund.werte);
        if (m_funde.size() >= SuchspeicherZeilen || m_groesse + fund.groesse > SuchspeicherBytes) {
            const bool vergeblich = m_treffer < m_funde.size() / 8;
            leere();
            if (vergeblich) {
                m_ruht = true;
                m_wiederholt = 0;
                return;
            }
        }
        if (fund.gefunden)
            m_zeilen.insert(fund.rowid, schluessel);
        else
            m_fehlende.insert(schluessel);
        m_groesse += fund.groesse;
        m_funde.insert(schluessel, std::move(fund));
    }

    void leere()
    {
        m_funde.clear();
        m_fehlende.clear();
        m_zeilen.clear();
        m_groesse = 0;
        m_treffer = 0;
    }

    // Drops every find of no row.
    void vergissFehlende()
    {
        for (const QByteArray &schluessel : std::as_const(m_fehlende)) {
            const auto it = m_funde.find(schluessel);
            if (it != m_funde.end()) {
                m_groesse -= it->groesse;
                m_funde.erase(it);
            }
        }
        m_fehlende.clear();
    }

    // Drops the finds of row `rowid`.
    void vergissZeile(qint64 rowid)
    {
        const QList<QByteArray> schluessel = m_zeilen.values(rowid);
        for (const QByteArray &s : schluessel) {
            const auto it = m_funde.find(s);
            if (it != m_funde.end()) {
                m_groesse -= it->groesse;
                m_funde.erase(it);
            }
        }
        m_zeilen.remove(rowid);
    }

    // Gives the finds of row `rowid` its new values.
    void erneuereZeile(qint64 rowid, const QVariantList &werte)
    {
        const QList<QByteArray> schluessel = m_zeilen.values(rowid);
        for (const QByteArray &s : schluessel) {
            const auto it = m_funde.find(s);
            if (it == m_funde.end())
                continue;
            m_groesse -= it->groesse;
            it->werte = werte;
            it->groesse = geschaetzteGroesse(s, werte);
            m_groesse += it->groesse;
        }
    }

private:
    void vergiss(const QByteArray &schluessel)
    {
        const auto it = m_funde.find(schluessel);
        if (it == m_funde.end())
            return;
        m_groesse -= it->groesse;
        if (it->gefunden)
            m_zeilen.remove(it->rowid, schluessel);
        else
            m_fehlende.remove(schluessel);
        m_funde.erase(it);
    }

    QHash<QByteArray, Fund> m_funde;
    QSet<QByteArray> m_fehlende;                // keys of finds of no row
    QMultiHash<qint64, QByteArray> m_zeilen;    // rowid -> keys of its finds
    qsizetype m_groesse = 0;
    qsizetype m_treffer = 0;                    // seeks answered since it was last emptied
    bool m_ruht = false;
    QSet<size_t> m_geister;                     // while resting: hashes of the keys sought
    qsizetype m_wiederholt = 0;                 // keys among them sought again
};

// An index chosen for Seek: its statement, its key columns and the finds of its seeks.
struct SuchIndex {
    Anweisung anweisung;
    int breite = 0;             // number of key columns
    QList<int> spalten;         // the key columns among the cursor's columns
    QList<bool> ohneGross;      // per key column: ASCII letters compared without case
    bool merkbar = false;       // finds may be remembered (collations the key can model)
    bool eindeutig = false;     // no two rows share a key
    Suchspeicher speicher;
};

// The key under which a seek for `werte` is remembered: each value with its
// kind, texts of columns compared without case with their ASCII letters
// folded, as the engine's NOCASE folds them. Empty for a value of another
// kind than text, integer, truth value or none.
QByteArray suchSchluessel(const SuchIndex &index, const QVariantList &werte)
{
    QByteArray schluessel;
    schluessel.reserve(128);
    for (int i = 0; i < werte.size(); ++i) {
        const QVariant &w = werte.at(i);
        const int id = w.metaType().id();
        if (!w.isValid()) {
            schluessel += 'n';
        } else if (id == QMetaType::QString) {
            const QString text = w.toString();
            const qint32 laenge = qint32(text.size());
            schluessel += 's';
            schluessel.append(reinterpret_cast<const char *>(&laenge), sizeof laenge);
            const bool falten = index.ohneGross.at(i);
            for (const QChar c : text) {
                char16_t z = c.unicode();
                if (falten && z >= u'A' && z <= u'Z')
                    z = char16_t(z + (u'a' - u'A'));
                schluessel += char(z & 0xff);
                schluessel += char(z >> 8);
            }
        } else if (id == QMetaType::Bool || id == QMetaType::Int || id == QMetaType::UInt
                   || id == QMetaType::LongLong || id == QMetaType::ULongLong || id == QMetaType::Short
                   || id == QMetaType::UShort || id == QMetaType::Long || id == QMetaType::ULong) {
            const qint64 zahl = id == QMetaType::Bool ? (w.toBool() ? 1 : 0) : w.toLongLong();
            schluessel += 'i';
            schluessel.append(reinterpret_cast<const char *>(&zahl), sizeof zahl);
        } else {
            return {};
        }
    }
    return schluessel;
}

class TabellenCursorPrivate final : public DatensatzgruppePrivate
{
public:
    using DatensatzgruppePrivate::DatensatzgruppePrivate;

    const QVariant &wert(int spalte) const override
    {
        if (modus != Modus::Keiner)
            return puffer.at(spalte);
        if (!hatZeile)
            keinAktuellerDatensatz();
        return aktuell.at(spalte);
    }

    void setzeWert(int spalte, const QVariant &wert) override
    {
        if (modus == Modus::Keiner)
            ohneBearbeitung();
        puffer[spalte] = wandleFuer(spalten.at(spalte), wert);
        geaendert[spalte] = true;
    }

    void schliesse() override
    {
        index = nullptr;
        suchen.clear();
        schreiben.clear();
        lade = Anweisung();
        modus = Modus::Keiner;
        hatZeile = false;
        DatensatzgruppePrivate::schliesse();
    }

    // Reads the statement's row (rowid first, then every column) as the current row.
    void uebernimmZeile(sqlite3_stmt *s)
    {
        rowid = sqlite3_column_int64(s, 0);
        // A new list: the last one may be held by a remembered find.
        QVariantList zeile;
        zeile.reserve(spalten.size());
        for (int i = 0; i < spalten.size(); ++i)
            zeile.append(liesWert(s, i + 1, spalten.at(i)));
        aktuell = std::move(zeile);
        hatZeile = true;
    }

    // Stands on a remembered find.
    void stelleAuf(const Fund &fund)
    {
        if (fund.gefunden) {
            rowid = fund.rowid;
            aktuell = fund.werte;
            hatZeile = true;
        } else {
            keinTreffer = true;
        }
    }

    // Runs the seek statement of the chosen index and stands on what it finds.
    void sucheInDatei(const QVariantList &werte)
    {
        sqlite3_stmt *s = index->anweisung.get();
        Zuruecksetzer zurueck(s);
        verbindung->binde(s, werte);
        const int rc = verbindung->schritt(s);
        if (rc == SQLITE_ROW)
            uebernimmZeile(s);
        else if (rc == SQLITE_DONE)
            keinTreffer = true;
        else
            throw verbindung->fehler(rc);
    }

    // The columns of the index, each with its collation ("" for the column's
    // own), and whether its key is unique. No columns when there is no such index.
    struct IndexBeschreibung {
        QList<std::pair<QString, QString>> spalten;
        bool eindeutig = false;
    };
    IndexBeschreibung beschreibeIndex(const QString &name) const
    {
        IndexBeschreibung ergebnis;
        if (name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0) {
            const auto zeilen = verbindung->zeilen(
                QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk"),
                {tabelle});
            for (const QVariantList &z : zeilen)
                ergebnis.spalten.append({z.at(0).toString(), QString()});
            if (!ergebnis.spalten.isEmpty()) {
                ergebnis.eindeutig = true;
                return ergebnis;
            }
        }
        QString gefunden;
        for (const QString &kandidat : {tabelle + QLatin1Char('_') + name, name}) {
            const auto zeilen = verbindung->zeilen(
                QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' "
                               "AND tbl_name = ?1 COLLATE NOCASE AND name = ?2 COLLATE NOCASE"),
                {tabelle, kandidat});
            if (!zeilen.isEmpty()) {
                gefunden = zeilen.first().at(0).toString();
                break;
            }
        }
        if (gefunden.isEmpty())
            return ergebnis;
        const auto zeilen = verbindung->zeilen(
            QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno"),
            {gefunden});
        for (const QVariantList &z : zeilen) {
            if (!z.at(0).isValid())
                throw Fehler(QStringLiteral("Der Index \"%1\" ist über Ausdrücke gebildet.").arg(gefunden),
                             SQLITE_MISUSE);
            ergebnis.spalten.append({z.at(0).toString(), z.at(1).toString()});
        }
        const auto eindeutig = verbindung->zeilen(
            QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?1) WHERE name = ?2"), {tabelle, gefunden});
        ergebnis.eindeutig = !eindeutig.isEmpty() && eindeutig.first().at(0).toInt() != 0;
        return ergebnis;
    }

    sqlite3_stmt *schreibAnweisung()
    {
        QByteArray maske(geaendert.size(), '0');
        for (int i = 0; i < geaendert.size(); ++i)
            if (geaendert.at(i))
                maske[i] = '1';
        maske.prepend(modus == Modus::Neu ? 'N' : 'B');
        if (auto it = schreiben.find(maske); it != schreiben.end())
            return it->second.get();
        QStringList namen, platz;
        for (int i = 0; i < geaendert.size(); ++i) {
            if (!geaendert.at(i))
                continue;
            namen << bezeichner(spalten.at(i).name);
            platz << QStringLiteral("?%1").arg(platz.size() + 1);
        }
        QString sql;
        if (modus == Modus::Neu) {
            sql = namen.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bezeichner(tabelle))
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(bezeichner(tabelle), namen.join(QLatin1Char(',')),
                                 platz.join(QLatin1Char(',')));
        } else {
            QStringList zuweisungen;
            for (int i = 0; i < namen.size(); ++i)
                zuweisungen << namen.at(i) + QLatin1Char('=') + platz.at(i);
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                      .arg(bezeichner(tabelle), zuweisungen.join(QLatin1Char(',')))
                      .arg(namen.size() + 1);
        }
        Anweisung neu = verbindung->bereite(sql, true);
        sqlite3_stmt *s = neu.get();
        schreiben.emplace(maske, std::move(neu));
        return s;
    }

    // Loads the row with that rowid as the current row; false when it is gone.
    bool ladeZeile(qint64 id)
    {
        if (!lade)
            lade = verbindung->bereite(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?1")
                                           .arg(bezeichner(tabelle)), true);
        Zuruecksetzer zurueck(lade.get());
        verbindung->binde(lade.get(), 1, qlonglong(id));
        const int rc = verbindung->schritt(lade.get());
        if (rc == SQLITE_ROW) {
            uebernimmZeile(lade.get());
            return true;
        }
        hatZeile = false;
        if (rc != SQLITE_DONE)
            throw verbindung->fehler(rc);
        return false;
    }

    // Brings the remembered finds in step with row `id` that this cursor has
    // just stored in a transaction of its own. When they belonged to data
    // version `vorher` (read as that transaction began) and the write changed
    // exactly one row, they stay valid for the version now: the finds of no
    // row are dropped (the row may answer one of them now) and the finds of
    // the row take its stored values, or are dropped when its key changed; an
    // index whose key need not be unique drops all on a key change. In any
    // other case all finds are dropped.
    void nachEigenemSchreiben(qint64 id, bool neu, qint64 vorher, bool einzeln)
    {
        const qint64 nachher = verbindung->version();
        for (auto &[name, ix] : suchen) {
            Suchspeicher &sp = ix.speicher;
            if (sp.leer())
                continue;
            bool schluesselGeaendert = neu;
            for (int spalte : std::as_const(ix.spalten))
                schluesselGeaendert = schluesselGeaendert || geaendert.value(spalte);
            if (!einzeln || vorher < 0 || nachher < 0 || sp.version != vorher
                || (schluesselGeaendert && !ix.eindeutig)) {
                sp.leere();
                continue;
            }
            sp.vergissFehlende();
            if (schluesselGeaendert || !hatZeile)
                sp.vergissZeile(id);
            else
                sp.erneuereZeile(id, aktuell);
            sp.version = nachher;
        }
    }

    QString tabelle;
    QString indexName;
    SuchIndex *index = nullptr;
    std::unordered_map<QString, SuchIndex> suchen;       // per index name, lower case
    std::unordered_map<QByteArray, Anweisung> schreiben; // per kind and changed columns
    Anweisung lade;

    QVariantList aktuell;
    qint64 rowid = 0;
    bool hatZeile = false;
    bool keinTreffer = false;
    Modus modus = Modus::Keiner;
    QVariantList puffer;
    QList<bool> geaendert;
};

TabellenCursorPrivate *tc(const std::unique_ptr<DatensatzgruppePrivate> &d)
{
    return static_cast<TabellenCursorPrivate *>(d.get());
}

} // namespace

TabellenCursor::~TabellenCursor() = default;

void TabellenCursor::Index(const QString &name)
{
    auto *p = tc(d);
    p->pruefe();
    const QString schluessel = name.toLower();
    auto it = p->suchen.find(schluessel);
    if (it == p->suchen.end()) {
        const auto beschreibung = p->beschreibeIndex(name);
        if (beschreibung.spalten.isEmpty())
            throw Fehler(QStringLiteral("\"%1\" ist kein Index der Tabelle \"%2\".").arg(name, p->tabelle),
                         SQLITE_NOTFOUND);
        SuchIndex ix;
        ix.eindeutig = beschreibung.eindeutig;
        ix.merkbar = true;
        QStringList bedingungen;
        for (int i = 0; i < beschreibung.spalten.size(); ++i) {
            const auto &[spalte, sortierung] = beschreibung.spalten.at(i);
            QString b = QStringLiteral("%1 = ?%2").arg(bezeichner(spalte)).arg(i + 1);
            if (!sortierung.isEmpty())
                b += QStringLiteral(" COLLATE ") + bezeichner(sortierung);
            bedingungen << b;
            ix.spalten << p->finde(spalte);
            ix.ohneGross << (sortierung.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0);
            // Other collations (RTRIM, those of the application) compare in ways the key does not model.
            ix.merkbar = ix.merkbar && ix.spalten.back() >= 0
                         && (sortierung.isEmpty() || ix.ohneGross.back()
                             || sortierung.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0);
        }
        ix.anweisung = p->verbindung->bereite(QStringLiteral("SELECT rowid, * FROM %1 WHERE %2 LIMIT 1")
                                                  .arg(bezeichner(p->tabelle),
                                                       bedingungen.join(QStringLiteral(" AND "))),
                                              true);
        ix.breite = sqlite3_bind_parameter_count(ix.anweisung.get());
        if (ix.merkbar)
            p->verbindung->bereiteVersion();
        it = p->suchen.emplace(schluessel, std::move(ix)).first;
    }
    p->index = &it->second;
    p->indexName = name;
    p->modus = Modus::Keiner;
    p->hatZeile = false;
    p->keinTreffer = false;
}

QString TabellenCursor::Index() const
{
    return tc(d)->indexName;
}

void TabellenCursor::Seek(const QString &vergleich, const QVariantList &werte)
{
    auto *p = tc(d);
    p->pruefe();
    if (vergleich.trimmed() != QLatin1String("="))
        throw Fehler(QStringLiteral("Seek kennt nur den Vergleich \"=\"."), SQLITE_MISUSE);
    if (!p->index)
        throw Fehler(QStringLiteral("Für Seek ist kein Index gesetzt."), SQLITE_MISUSE);
    if (werte.size() != p->index->breite)
        throw Fehler(QStringLiteral("Der Index \"%1\" hat %2 Schlüsselfelder, nicht %3.")
                         .arg(p->indexName).arg(p->index->breite).arg(werte.size()),
                     SQLITE_MISUSE);
    p->modus = Modus::Keiner;
    p->hatZeile = false;
    p->keinTreffer = false;
    Verbindung &v = *p->verbindung;
    SuchIndex &ix = *p->index;
    // Inside a transaction of the caller, which may still be rolled back, the
    // finds are neither used nor remembered.
    const QByteArray schluessel = ix.merkbar && sqlite3_get_autocommit(v.db()) ? suchSchluessel(ix, werte)
                                                                               : QByteArray();
    if (schluessel.isEmpty() || !ix.speicher.nimmtAuf(schluessel)) {
        p->sucheInDatei(werte);
        return;
    }
    if (const Fund *fund = ix.speicher.finde(schluessel);
        fund && ix.speicher.version >= 0 && v.aktuelleVersion() == ix.speicher.version) {
        p->stelleAuf(*fund);
        ix.speicher.getroffen();
        return;
    }
    p->sucheInDatei(werte);
    // The version of the state the seek has just read.
    const qint64 version = v.version();
    if (ix.speicher.version != version) {
        ix.speicher.leere();
        ix.speicher.version = version;
    }
    if (version < 0)
        return;
    ix.speicher.merke(schluessel, p->keinTreffer ? Fund{} : Fund{p->rowid, p->aktuell, true, 0});
}

bool TabellenCursor::NoMatch() const
{
    return tc(d)->keinTreffer;
}

void TabellenCursor::AddNew()
{
    auto *p = tc(d);
    p->pruefe();
    p->modus = Modus::Neu;
    p->puffer = QVariantList(p->spalten.size());
    p->geaendert = QList<bool>(p->spalten.size(), false);
}

void TabellenCursor::Edit()
{
    auto *p = tc(d);
    p->pruefe();
    if (!p->hatZeile)
        keinAktuellerDatensatz();
    p->modus = Modus::Bearbeiten;
    p->puffer = p->aktuell;
    p->geaendert = QList<bool>(p->spalten.size(), false);
}

void TabellenCursor::Update()
{
    auto *p = tc(d);
    p->pruefe();
    if (p->modus == Modus::Keiner)
        ohneBearbeitung();
    if (p->modus == Modus::Bearbeiten && !p->geaendert.contains(true)) {
        p->modus = Modus::Keiner;
        return;
    }
    Verbindung &v = *p->verbindung;
    const bool eigeneTransaktion = sqlite3_get_autocommit(v.db()) != 0;
    const bool neu = p->modus == Modus::Neu;
    const qint64 aenderungenVorher = v.eigeneAenderungen();
    // The current row as it was, should the write fail.
    const QVariantList bisherWerte = p->aktuell;
    const qint64 bisherRowid = p->rowid;
    const bool bisherZeile = p->hatZeile;
    qint64 version = -1;
    qint64 id = p->rowid;
    try {
        if (eigeneTransaktion) {
            v.beginne();
            version = v.version();
        }
        sqlite3_stmt *s = p->schreibAnweisung();
        {
            Zuruecksetzer zurueck(s);
            int nummer = 1;
            for (int i = 0; i < p->geaendert.size(); ++i)
                if (p->geaendert.at(i))
                    v.binde(s, nummer++, p->puffer.at(i));
            if (!neu)
                v.binde(s, nummer, qlonglong(p->rowid));
            const int rc = v.schritt(s);
            if (rc != SQLITE_DONE)
                throw v.fehler(rc);
        }
        if (neu)
            id = sqlite3_last_insert_rowid(v.db());
        else if (sqlite3_changes(v.db()) == 0)
            throw Fehler(QStringLiteral("Der Datensatz ist inzwischen gelöscht worden."), SQLITE_NOTFOUND);
        // The stored row, read in the same transaction.
        try {
            p->ladeZeile(id);
        } catch (const Fehler &) {
            // Stored all the same; the cursor just has no current row.
            p->hatZeile = false;
        }
        if (eigeneTransaktion)
            v.bestaetige();
    } catch (...) {
        if (eigeneTransaktion)
            v.verwerfe();
        p->aktuell = bisherWerte;
        p->rowid = bisherRowid;
        p->hatZeile = bisherZeile;
        throw;
    }
    p->modus = Modus::Keiner;
    p->keinTreffer = false;
    p->nachEigenemSchreiben(id, neu, version,
                            eigeneTransaktion && v.eigeneAenderungen() == aenderungenVorher + 1);
}

void TabellenCursor::CancelUpdate()
{
    auto *p = tc(d);
    p->pruefe();
    p->modus = Modus::Keiner;
}

// ---------------------------------------------------------------- snapshot

namespace {

class SchnappschussPrivate final : public DatensatzgruppePrivate
{
public:
    using DatensatzgruppePrivate::DatensatzgruppePrivate;

    const QVariant &wert(int spalte) const override
    {
        if (position < 0 || position >= zeilen.size())
            keinAktuellerDatensatz();
        return zeilen.at(position).at(spalte);
    }

    QList<QVariantList> zeilen;
    int position = 0;
};

SchnappschussPrivate *sp(const std::unique_ptr<DatensatzgruppePrivate> &d)
{
    return static_cast<SchnappschussPrivate *>(d.get());
}

} // namespace

Schnappschuss::~Schnappschuss() = default;

bool Schnappschuss::Eof() const
{
    auto *p = sp(d);
    p->pruefe();
    return p->position >= p->zeilen.size();
}

void Schnappschuss::MoveFirst()
{
    auto *p = sp(d);
    p->pruefe();
    if (p->zeilen.isEmpty())
        keinAktuellerDatensatz();
    p->position = 0;
}

void Schnappschuss::MoveLast()
{
    auto *p = sp(d);
    p->pruefe();
    if (p->zeilen.isEmpty())
        keinAktuellerDatensatz();
    p->position = int(p->zeilen.size()) - 1;
}

void Schnappschuss::MoveNext()
{
    auto *p = sp(d);
    p->pruefe();
    if (p->position >= p->zeilen.size())
        keinAktuellerDatensatz();
    ++p->position;
}

int Schnappschuss::RecordCount() const
{
    auto *p = sp(d);
    p->pruefe();
    return int(p->zeilen.size());
}

// ---------------------------------------------------------------- database file

namespace {

QString einzelText(Verbindung &v, const QString &sql)
{
    const auto zeilen = v.zeilen(sql);
    return zeilen.isEmpty() || zeilen.first().isEmpty() ? QString() : zeilen.first().first().toString();
}

std::shared_ptr<Verbindung> verbinde(const QString &pfad, bool anlegen)
{
    if (pfad.isEmpty())
        throw Fehler(QStringLiteral("Kein Dateiname angegeben."), SQLITE_CANTOPEN);
    if (anlegen && QFileInfo::exists(pfad))
        throw Fehler(QStringLiteral("Die Datei \"%1\" gibt es schon.").arg(pfad), SQLITE_CANTOPEN);
    if (!anlegen) {
        // SQLite takes a file shorter than its header for an empty database and
        // would write its own header into it; a file that does not begin with
        // that header is refused before anything is written to it.
        QFile datei(pfad);
        if (datei.open(QIODevice::ReadOnly) && datei.read(16) != QByteArray("SQLite format 3", 16))
            throw Fehler(QStringLiteral("Die Datei \"%1\" ist keine Datenbank.").arg(pfad), SQLITE_NOTADB);
    }
    const QByteArray name = QFile::encodeName(pfad);
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (anlegen ? SQLITE_OPEN_CREATE : 0);
    const int rc = Naht::aufrufe().oeffne(name.constData(), &db, flags, nullptr);
    auto v = std::make_shared<Verbindung>(db, pfad);
    if (rc != SQLITE_OK || !db) {
        Fehler f = db ? v->fehler(rc) : Fehler(QString::fromUtf8(sqlite3_errstr(rc)), rc);
        throw Fehler(QStringLiteral("%1: %2").arg(pfad, f.beschreibung()), f.motorCode());
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, Wartezeit);
    if (sqlite3_db_readonly(db, "main") == 1)
        throw Fehler(QStringLiteral("Die Datei \"%1\" kann nicht beschrieben werden.").arg(pfad),
                     SQLITE_READONLY);
    // The first statement reads the file's header: a file that is no database fails here.
    if (einzelText(*v, QStringLiteral("PRAGMA journal_mode = WAL")).compare(QLatin1String("wal"),
                                                                       Qt::CaseInsensitive) == 0)
        v->fuehreAus(v->bereite(QStringLiteral("PRAGMA synchronous = NORMAL")).get());
    // A page cache that holds a whole language file of usual size, so that
    // repeated seeks read no page from the file twice. It grows only with the
    // pages read. A connection that refuses it keeps the default cache.
    try {
        v->fuehreAus(v->bereite(QStringLiteral("PRAGMA cache_size = -%1").arg(SeitenspeicherKiB)).get());
    } catch (const Fehler &) {
    }
    if (!anlegen) {
        const QString befund = einzelText(*v, QStringLiteral("PRAGMA quick_check(1)"));
        if (befund != QLatin1String("ok"))
            throw Fehler(QStringLiteral("Die Datei \"%1\" ist beschädigt: %2").arg(pfad, befund),
                         SQLITE_CORRUPT);
    }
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

std::unique_ptr<Datei> Datei::Oeffne(const QString &pfad)
{
    return std::unique_ptr<Datei>(new Datei(verbinde(pfad, false)));
}

std::unique_ptr<Datei> Datei::Anlegen(const QString &pfad)
{
    return std::unique_ptr<Datei>(new Datei(verbinde(pfad, true)));
}

std::unique_ptr<TabellenCursor> Datei::OpenRecordset(const QString &tabelle)
{
    m_verbindung->pruefeOffen();
    const auto zeilen = m_verbindung->zeilen(
        QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"), {tabelle});
    if (zeilen.isEmpty())
        throw Fehler(QStringLiteral("Die Tabelle \"%1\" gibt es nicht.").arg(tabelle), SQLITE_NOTFOUND);
    QList<Spalte> spalten;
    for (const QVariantList &z : zeilen)
        spalten << spalteAus(z.at(0).toString(), z.at(1).toString().toUtf8().constData());
    auto p = std::make_unique<TabellenCursorPrivate>(m_verbindung);
    p->tabelle = tabelle;
    p->setzeSpalten(std::move(spalten));
    return std::unique_ptr<TabellenCursor>(new TabellenCursor(std::move(p)));
}

std::unique_ptr<Schnappschuss> Datei::OpenSnapshot(const QString &select, const QVariantList &parameter)
{
    m_verbindung->pruefeOffen();
    sqlite3_stmt *s = m_verbindung->abfrage(select);
    Zuruecksetzer zurueck(s);
    m_verbindung->binde(s, parameter);
    auto p = std::make_unique<SchnappschussPrivate>(m_verbindung);
    QList<Spalte> spalten;
    const int anzahl = sqlite3_column_count(s);
    for (int i = 0; i < anzahl; ++i)
        spalten << spalteAus(QString::fromUtf8(sqlite3_column_name(s, i)), sqlite3_column_decltype(s, i));
    int rc;
    while ((rc = m_verbindung->schritt(s)) == SQLITE_ROW) {
        QVariantList zeile(anzahl);
        for (int i = 0; i < anzahl; ++i)
            zeile[i] = liesWert(s, i, spalten.at(i));
        p->zeilen << zeile;
    }
    if (rc != SQLITE_DONE)
        throw m_verbindung->fehler(rc);
    p->setzeSpalten(std::move(spalten));
    return std::unique_ptr<Schnappschuss>(new Schnappschuss(std::move(p)));
}

void Datei::Execute(const QString &sql, const QVariantList &parameter)
{
    m_verbindung->pruefeOffen();
    Anweisung a = m_verbindung->bereite(sql);
    m_verbindung->binde(a.get(), parameter);
    m_verbindung->fuehreAus(a.get());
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

sqlite3 *Datei::handle() const
{
    return m_verbindung ? m_verbindung->db() : nullptr;
}

} // namespace Datenbank
