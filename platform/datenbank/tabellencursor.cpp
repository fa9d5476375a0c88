// Table cursors: index seek with remembered finds, adding and changing rows.

#include "platform/datenbank/datenbank_p.h"
#include "platform/datenbank/naht.h"
#include "platform/datenbank/suchspeicher_p.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>
#include <sys/mman.h>

namespace Datenbank {

// ---------------------------------------------------------------- table cursor

namespace {

enum class Modus { Keiner, Neu, Bearbeiten };

// The most keys whose rows a cursor notes per index; the note that would pass
// the bound empties the notes.
constexpr qsizetype HinweisGrenze = 8 * qsizetype(SuchspeicherZeilen);

// Where the rows of keys sought before lay: a rowid per hash of the key, in
// one flat table (16 bytes a place, at most twice HinweisGrenze places).
// Only hints: two keys of one hash share a place, the later wins. A table of
// 2 MiB or more asks the system for large pages: its places are read in
// random order, one per seek, and with small pages nearly every read would
// first wait for the processor to find the page.
class Hinweise
{
public:
    Hinweise() = default;
    Hinweise(Hinweise &&) noexcept = default;
    Hinweise &operator=(Hinweise &&) noexcept = default;

    bool finde(size_t hash, qint64 &rowid) const
    {
        if (m_anzahlPlaetze == 0)
            return false;
        const quint64 h = belegbar(hash);
        for (size_t i = anfang(h);; i = (i + 1) & (m_anzahlPlaetze - 1)) {
            const Platz &p = m_plaetze[i];
            if (p.hash == h) {
                rowid = p.rowid;
                return true;
            }
            if (p.hash == 0)
                return false;
        }
    }

    // Starts loading the place of the hash into the processor's cache, so
    // that a lookup a little later does not wait for memory.
    void ladeVor(size_t hash) const
    {
        if (m_anzahlPlaetze != 0)
            __builtin_prefetch(&m_plaetze[anfang(belegbar(hash))]);
    }

    void merke(size_t hash, qint64 rowid)
    {
        if (2 * (m_anzahl + 1) > qsizetype(m_anzahlPlaetze)) {
            if (qsizetype(m_anzahlPlaetze) < 2 * HinweisGrenze)
                wachse();
            else
                leere();
        }
        const quint64 h = belegbar(hash);
        for (size_t i = anfang(h);; i = (i + 1) & (m_anzahlPlaetze - 1)) {
            Platz &p = m_plaetze[i];
            if (p.hash == 0)
                ++m_anzahl;
            else if (p.hash != h)
                continue;
            p = {h, rowid};
            return;
        }
    }

    void leere()
    {
        std::fill(m_plaetze.get(), m_plaetze.get() + m_anzahlPlaetze, Platz{});
        m_anzahl = 0;
    }

private:
    struct Platz {
        quint64 hash = 0;   // 0: free
        qint64 rowid = 0;
    };
    struct Freigabe {
        void operator()(Platz *p) const { std::free(p); }
    };
    static constexpr size_t GrosseSeite = size_t(2) << 20;

    static quint64 belegbar(size_t hash) { return hash == 0 ? 1 : quint64(hash); }
    size_t anfang(quint64 h) const
    {
        return size_t((h ^ (h >> 31)) * 0x9E3779B97F4A7C15ull >> 17) & (m_anzahlPlaetze - 1);
    }

    // Doubles the places (1024 at first) and notes the hints anew in them.
    void wachse()
    {
        const size_t anzahl = m_anzahlPlaetze == 0 ? 1024 : 2 * m_anzahlPlaetze;
        const size_t bytes = anzahl * sizeof(Platz);
        void *speicher = bytes >= GrosseSeite ? std::aligned_alloc(GrosseSeite, bytes) : std::malloc(bytes);
        if (!speicher)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        if (bytes >= GrosseSeite)
            madvise(speicher, bytes, MADV_HUGEPAGE);
#endif
        std::unique_ptr<Platz[], Freigabe> alt(static_cast<Platz *>(speicher));
        std::uninitialized_fill(alt.get(), alt.get() + anzahl, Platz{});
        alt.swap(m_plaetze);    // `alt` holds the old places now
        const size_t altAnzahl = std::exchange(m_anzahlPlaetze, anzahl);
        m_anzahl = 0;
        for (size_t i = 0; i < altAnzahl; ++i)
            if (alt[i].hash != 0)
                merke(alt[i].hash, alt[i].rowid);
    }

    std::unique_ptr<Platz[], Freigabe> m_plaetze;
    size_t m_anzahlPlaetze = 0;     // a power of two, or 0
    qsizetype m_anzahl = 0;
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
    QByteArray schluessel;      // the key of the last seek (memory reused)
    std::vector<QByteArray> utf8; // per key column: the text sought last, in UTF-8 (memory reused)
    // For a unique index on text columns of a UTF-8 file: where the rows of
    // the keys sought lay. A seek that follows a hint takes the row only
    // when its key columns hold the sought texts (see zeileNachHinweis).
    bool mitHinweisen = false;
    Hinweise hinweise;
};

// True when the text `gesucht` (UTF-8) equals the text value `wert` as an
// index of the collation compares them, or more strictly: byte for byte, or
// with only the ASCII letters A to Z folded for NOCASE.
bool gleichImIndex(sqlite3_value *wert, const QByteArray &gesucht, bool ohneGross)
{
    if (sqlite3_value_type(wert) != SQLITE_TEXT)
        return false;
    const auto *z = sqlite3_value_text(wert);
    const int n = sqlite3_value_bytes(wert);
    if (!z || n != gesucht.size())
        return false;
    const auto *g = reinterpret_cast<const unsigned char *>(gesucht.constData());
    if (!ohneGross)
        return std::memcmp(z, g, size_t(n)) == 0;
    for (int i = 0; i < n; ++i) {
        unsigned char a = z[i], b = g[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<unsigned char>(a + ('a' - 'A'));
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b + ('a' - 'A'));
        if (a != b)
            return false;
    }
    return true;
}

// The key under which a seek for `werte` is remembered, written into
// `schluessel` (whose memory is reused): each value with its kind, texts by
// their UTF-8 (kodiere wrote it into the index's buffers) with the ASCII
// letters of columns compared without case folded, as the engine's NOCASE
// folds them. UTF-8 changes no other byte when it folds A to Z, so two texts
// give one key exactly when the index compares them equal. False (and
// `schluessel` undefined) for a value of another kind than text, integer,
// truth value or none.
bool suchSchluessel(const SuchIndex &index, const QVariantList &werte, QByteArray &schluessel)
{
    qsizetype laenge = 0;
    for (int i = 0; i < werte.size(); ++i) {
        if (werte.at(i).metaType().id() == QMetaType::QString)
            laenge += 1 + qsizetype(sizeof(qint32)) + index.utf8[i].size();
        else
            laenge += 1 + qsizetype(sizeof(qint64));
    }
    schluessel.resize(laenge);
    char *z = schluessel.data();
    for (int i = 0; i < werte.size(); ++i) {
        const QVariant &w = werte.at(i);
        const int id = w.metaType().id();
        if (!w.isValid()) {
            *z++ = 'n';
        } else if (id == QMetaType::QString) {
            // Cleaned as the seek binds it, so a key finds its own remembered row.
            const QByteArray &text = index.utf8[i];
            const qint32 bytes = qint32(text.size());
            *z++ = 's';
            std::memcpy(z, &bytes, sizeof bytes);
            z += sizeof bytes;
            if (index.ohneGross.at(i)) {
                for (const char c : text)
                    *z++ = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
            } else {
                std::memcpy(z, text.constData(), size_t(bytes));
                z += bytes;
            }
        } else if (id == QMetaType::Bool || id == QMetaType::Int || id == QMetaType::UInt
                   || id == QMetaType::LongLong || id == QMetaType::ULongLong || id == QMetaType::Short
                   || id == QMetaType::UShort || id == QMetaType::Long || id == QMetaType::ULong) {
            const qint64 zahl = id == QMetaType::Bool ? (w.toBool() ? 1 : 0) : w.toLongLong();
            *z++ = 'i';
            std::memcpy(z, &zahl, sizeof zahl);
            z += sizeof zahl;
        } else {
            return false;
        }
    }
    schluessel.truncate(z - schluessel.constData());
    return true;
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
        if (offeneTexte != 0)
            entschluessele(spalte);
        return aktuell.at(spalte);
    }

    // The current row with every value read (see uebernimmZeile).
    const QVariantList &ganzeZeile() const
    {
        for (int i = 0; offeneTexte != 0 && i < spalten.size(); ++i)
            entschluessele(i);
        return aktuell;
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

    // Reads the statement's row (rowid first, then every column) as the
    // current row. Texts are kept as the engine's UTF-8 bytes of this row
    // (as many of them as a value reads) and made values when first read.
    // Each column is taken as the engine's value once, and read from it.
    void uebernimmZeile(sqlite3_stmt *s)
    {
        rowid = sqlite3_value_int64(sqlite3_column_value(s, 0));
        const int n = int(spalten.size());
        // A new list when the last one is held by a remembered find; else filled in place.
        if (aktuell.size() != n || !aktuell.isDetached())
            aktuell = QVariantList(n);
        if (textStellen.size() != size_t(n))
            textStellen.assign(n, TextStelle{});
        if (textQuellen.size() != size_t(n))
            textQuellen.assign(n, nullptr);
        offeneTexte = 0;
        qsizetype gesamt = 0;
        QVariant *werte = aktuell.data();
        for (int i = 0; i < n; ++i) {
            sqlite3_value *w = sqlite3_column_value(s, i + 1);
            const int typ = sqlite3_value_type(w);
            if (typ != SQLITE_TEXT) {
                // A column without value over one without value needs no new value.
                if (typ != SQLITE_NULL || werte[i].isValid())
                    werte[i] = liesWert(w, spalten.at(i));
                textStellen[i].anfang = -1;
                continue;
            }
            textQuellen[i] = reinterpret_cast<const char *>(sqlite3_value_text(w));
            const int bytes = textBytesNoetig(spalten.at(i), sqlite3_value_bytes(w));
            textStellen[i] = {gesamt, bytes};
            gesamt += bytes;
            ++offeneTexte;
        }
        // The texts are copied together, once their length is known.
        texte.resize(gesamt);
        char *ziel = texte.data();
        for (int i = 0; i < n; ++i) {
            if (textStellen[i].anfang >= 0)
                std::memcpy(ziel + textStellen[i].anfang, textQuellen[i], size_t(textStellen[i].bytes));
        }
        hatZeile = true;
    }

    // Makes the value of column `spalte` from its kept bytes, once.
    void entschluessele(int spalte) const
    {
        TextStelle &stelle = textStellen[spalte];
        if (stelle.anfang < 0)
            return;
        aktuell[spalte] = textWert(texte.constData() + stelle.anfang, stelle.bytes, spalten.at(spalte));
        stelle.anfang = -1;
        --offeneTexte;
    }

    // True when the file keeps its texts in UTF-8 (asked once).
    bool utf8Datei()
    {
        if (kodierung < 0) {
            const auto zeilen = verbindung->zeilen(QStringLiteral("PRAGMA encoding"));
            kodierung = !zeilen.isEmpty() && zeilen.first().value(0).toString() == QLatin1String("UTF-8") ? 1 : 0;
        }
        return kodierung == 1;
    }

    // Stands on a remembered find.
    void stelleAuf(const Fund &fund)
    {
        if (fund.gefunden) {
            rowid = fund.rowid;
            aktuell = fund.werte;
            offeneTexte = 0;
            textStellen.clear();
            hatZeile = true;
        } else {
            keinTreffer = true;
        }
    }

    // Writes the texts among the values into the index's UTF-8 buffers,
    // cleaned of lone surrogates as they are bound. True when every value is a text.
    bool kodiere(const QVariantList &werte)
    {
        std::vector<QByteArray> &utf8 = index->utf8;
        if (utf8.size() < size_t(werte.size()))
            utf8.resize(werte.size());
        bool nurTexte = true;
        for (int i = 0; i < werte.size(); ++i) {
            const QVariant &w = werte.at(i);
            if (w.metaType().id() != QMetaType::QString) {
                nurTexte = false;
                continue;
            }
            alsUtf8(*static_cast<const QString *>(w.constData()), utf8[i]);
        }
        return nurTexte;
    }

    // Follows the hint for the key of hash `hash`: reads the row it names and
    // stands on it when its key columns hold the sought texts (kodiere wrote
    // them), which in a unique index makes it the row the index would give.
    // False, standing nowhere, when there is no hint or the row no longer fits it.
    bool zeileNachHinweis(size_t hash)
    {
        qint64 id = 0;
        if (!index->hinweise.finde(hash, id))
            return false;
        sqlite3_stmt *s = ladeAnweisung();
        Zuruecksetzer zurueck(s, false);
        if (const int rc = sqlite3_bind_int64(s, 1, id); rc != SQLITE_OK)
            throw verbindung->fehler(rc);
        const int rc = verbindung->schritt(s);
        // What the seek memory reads next about this key is loaded while the row is taken over.
        index->speicher.ladeVor(hash);
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            throw verbindung->fehler(rc);
        for (int k = 0; k < index->breite; ++k) {
            if (!gleichImIndex(sqlite3_column_value(s, index->spalten.at(k) + 1), index->utf8.at(k),
                               index->ohneGross.at(k)))
                return false;
        }
        uebernimmZeile(s);
        return true;
    }

    // Runs the seek of the chosen index and stands on what it finds. With the
    // hash of the seek's key (see suchSchluessel), a row noted for it is
    // tried first, and the row found is noted. Texts are bound in UTF-8 from
    // the index's own buffers, which kodiere has filled (`nurTexte` is its
    // answer) and which stay untouched until the bindings are dropped at the end.
    void sucheInDatei(const QVariantList &werte, bool nurTexte, const size_t *hash = nullptr)
    {
        const bool mitHinweis = hash && nurTexte && index->mitHinweisen;
        if (mitHinweis && zeileNachHinweis(*hash))
            return;
        sqlite3_stmt *s = index->anweisung.get();
        Zuruecksetzer zurueck(s);
        for (int i = 0; i < werte.size(); ++i) {
            const QVariant &w = werte.at(i);
            if (w.metaType().id() != QMetaType::QString) {
                verbindung->binde(s, i + 1, w);
                continue;
            }
            const QByteArray &puffer = index->utf8[i];
            const int rc = sqlite3_bind_text(s, i + 1, puffer.constData(), int(puffer.size()), SQLITE_STATIC);
            if (rc != SQLITE_OK)
                throw verbindung->fehler(rc);
        }
        const int rc = verbindung->schritt(s);
        if (rc == SQLITE_ROW)
            uebernimmZeile(s);
        else if (rc == SQLITE_DONE)
            keinTreffer = true;
        else
            throw verbindung->fehler(rc);
        if (mitHinweis && hatZeile)
            index->hinweise.merke(*hash, rowid);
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

    // The statement that reads a row by rowid, its columns as the seeks give them.
    sqlite3_stmt *ladeAnweisung()
    {
        if (!lade)
            lade = verbindung->bereite(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?1")
                                           .arg(bezeichner(tabelle)), true);
        return lade.get();
    }

    // Loads the row with that rowid as the current row; false when it is gone.
    bool ladeZeile(qint64 id)
    {
        sqlite3_stmt *s = ladeAnweisung();
        Zuruecksetzer zurueck(s);
        verbindung->binde(s, 1, qlonglong(id));
        const int rc = verbindung->schritt(s);
        if (rc == SQLITE_ROW) {
            uebernimmZeile(s);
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
                sp.erneuereZeile(id, ganzeZeile());
            sp.version = nachher;
        }
    }

    QString tabelle;
    QString indexName;
    SuchIndex *index = nullptr;
    std::unordered_map<QString, SuchIndex> suchen;       // per index name, lower case
    std::unordered_map<QByteArray, Anweisung> schreiben; // per kind and changed columns
    Anweisung lade;
    int kodierung = -1;     // 1: the file keeps texts in UTF-8, 0: in UTF-16, -1: not asked yet

    // The current row; while offeneTexte is not 0, the texts at textStellen
    // (those with anfang >= 0) are still the bytes in `texte`.
    mutable QVariantList aktuell;
    struct TextStelle {
        qsizetype anfang = -1;
        int bytes = 0;
    };
    mutable std::vector<TextStelle> textStellen;
    std::vector<const char *> textQuellen;  // while a row is taken over: where the engine holds its texts
    QByteArray texte;
    mutable int offeneTexte = 0;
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
        ix.mitHinweisen = ix.merkbar && ix.eindeutig && p->utf8Datei();
        for (int spalte : std::as_const(ix.spalten))
            ix.mitHinweisen = ix.mitHinweisen && spalte >= 0
                              && (p->spalten.at(spalte).typ == Text || p->spalten.at(spalte).typ == LangText);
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
    if ((vergleich.size() != 1 || vergleich.at(0) != QLatin1Char('=')) && vergleich.trimmed() != QLatin1String("="))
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
    const bool nurTexte = p->kodiere(werte);
    // Inside a transaction of the caller, which may still be rolled back, the
    // finds are neither used nor remembered.
    const bool merkbar = ix.merkbar && sqlite3_get_autocommit(v.db()) && suchSchluessel(ix, werte, ix.schluessel);
    const QByteArray &schluessel = ix.schluessel;
    const size_t hash = merkbar ? qHash(schluessel) : 0;
    if (merkbar) {
        ix.speicher.ladeVor(hash);
        if (ix.mitHinweisen)
            ix.hinweise.ladeVor(hash);
    }
    if (!merkbar) {
        p->sucheInDatei(werte, nurTexte, nullptr);
        return;
    }
    if (ix.speicher.ruht()) {
        // A resting memory holds no finds, so the file is read first; the
        // key is noted afterwards, when its place has long been loaded. Should
        // the memory wake up with it, what the seek found is its first find.
        p->sucheInDatei(werte, nurTexte, &hash);
        if (!ix.speicher.nimmtAufHash(hash))
            return;
    } else if (const Fund *fund = ix.speicher.finde(schluessel);
               fund && ix.speicher.version >= 0 && v.aktuelleVersion() == ix.speicher.version) {
        p->stelleAuf(*fund);
        ix.speicher.getroffen();
        return;
    } else {
        p->sucheInDatei(werte, nurTexte, &hash);
    }
    // The version of the state the seek has just read.
    const qint64 version = v.version();
    if (ix.speicher.version != version) {
        ix.speicher.leere();
        ix.speicher.version = version;
    }
    if (version < 0)
        return;
    ix.speicher.merke(schluessel, p->keinTreffer ? Fund{} : Fund{p->rowid, p->ganzeZeile(), true, 0});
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
    p->puffer = p->ganzeZeile();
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
    const QVariantList bisherWerte = p->ganzeZeile();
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
        p->offeneTexte = 0;
        p->textStellen.clear();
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

DateiStand TabellenCursor::Stand() noexcept
{
    auto *p = tc(d);
    if (p->geschlossen || !p->verbindung || !p->verbindung->offen())
        return {};
    Verbindung &v = *p->verbindung;
    // A transaction of the caller may still be rolled back, and its own
    // reads see one state however others commit: nothing is known then.
    if (!sqlite3_get_autocommit(v.db()))
        return {};
    try {
        const qint64 version = v.aktuelleVersion();
        if (version < 0)
            return {};
        return {v.nummer(), version, v.eigeneAenderungen()};
    } catch (...) {
        return {};
    }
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
