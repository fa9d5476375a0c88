// Table cursors: index seek with remembered finds, adding and changing rows.

#include "platform/datenbank/datenbank_p.h"
#include "platform/datenbank/naht.h"
#include "platform/datenbank/suchspeicher_p.h"

namespace Datenbank {

// ---------------------------------------------------------------- table cursor

namespace {

enum class Modus { Keiner, Neu, Bearbeiten };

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
            // Cleaned as the seek binds it, so a key finds its own remembered row.
            const QString text = Gereinigt(w.toString());
            const qint32 laenge = qint32(text.size());
            schluessel += 's';
            schluessel.append(reinterpret_cast<const char *>(&laenge), sizeof laenge);
            const bool falten = index.ohneGross.at(i);
            const qsizetype anfang = schluessel.size();
            schluessel.resize(anfang + 2 * text.size());
            char *ziel = schluessel.data() + anfang;
            for (const QChar c : text) {
                char16_t z = c.unicode();
                if (falten && z >= u'A' && z <= u'Z')
                    z = char16_t(z + (u'a' - u'A'));
                *ziel++ = char(z & 0xff);
                *ziel++ = char(z >> 8);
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

std::unique_ptr<TabellenCursor> Datei::OpenRecordset(const QString &tabelle)
{
    m_verbindung->pruefeOffen();
    // Only a plain table of the file: a view runs a query of the file's own.
    if (m_verbindung->zeilen(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' "
                                            "AND name = ?1 COLLATE NOCASE"),
                             {tabelle}).isEmpty())
        throw Fehler(QStringLiteral("Die Tabelle \"%1\" gibt es nicht.").arg(tabelle), SQLITE_NOTFOUND);
    const auto zeilen = m_verbindung->zeilen(
        QStringLiteral("SELECT name, type, hidden FROM pragma_table_xinfo(?1) ORDER BY cid"), {tabelle});
    if (zeilen.isEmpty())
        throw Fehler(QStringLiteral("Die Tabelle \"%1\" gibt es nicht.").arg(tabelle), SQLITE_NOTFOUND);
    QList<Spalte> spalten;
    for (const QVariantList &z : zeilen) {
        // A computed column runs an expression of the file on every read.
        if (z.at(2).toInt() == 2 || z.at(2).toInt() == 3)
            throw Fehler(QStringLiteral("Die Tabelle \"%1\" hat die berechnete Spalte \"%2\".")
                             .arg(tabelle, z.at(0).toString()),
                         SQLITE_MISUSE);
        if (z.at(2).toInt() == 0)
            spalten << spalteAus(z.at(0).toString(), z.at(1).toString().toUtf8().constData());
    }
    auto p = std::make_unique<TabellenCursorPrivate>(m_verbindung);
    p->tabelle = tabelle;
    p->setzeSpalten(std::move(spalten));
    return std::unique_ptr<TabellenCursor>(new TabellenCursor(std::move(p)));
}

} // namespace Datenbank
