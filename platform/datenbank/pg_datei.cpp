// The database, table cursors and snapshots on a PostgreSQL server.

#include "platform/datenbank/pg_verbindung_p.h"

#include <QRegularExpression>
#include <unordered_map>
#include <arpa/inet.h>
#include <netinet/in.h>

namespace Datenbank::Server {
namespace {

// The column that gives each row its identity; cursors require it and never show it as a field.
const QString Zeilennummer = QStringLiteral("rowid");
// Quoted SQL literals passed to translate so that only the ASCII letters A to Z are folded to a to
// z.
const QString Gross = QStringLiteral("'ABCDEFGHIJKLMNOPQRSTUVWXYZ'");
const QString Klein = QStringLiteral("'abcdefghijklmnopqrstuvwxyz'");

// The first word of a statement, upper-cased ("SELECT", "INSERT", ...).
QString erstesWort(const QString &sql)
{
    // Skips leading blanks and opening parentheses, so "  (select 1)" gives "SELECT"; no leading
    // letters give an empty string.
    static const QRegularExpression wort(QStringLiteral("^[\\s(]*([A-Za-z]+)"));
    return wort.match(sql).captured(1).toUpper();
}

QString ohneAnfuehrung(const QString &bezeichnerText)
{
    // Removes the surrounding quotes and undoubles inner ones, so "a""b" in quotes gives a"b; an
    // unquoted name is returned as it is.
    if (bezeichnerText.startsWith(QLatin1Char('"')) && bezeichnerText.endsWith(QLatin1Char('"')))
        return bezeichnerText.mid(1, bezeichnerText.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return bezeichnerText;
}

// What table cursors and snapshots on the server share.
class PgGruppePrivate : public DatensatzgruppePrivate
{
public:
    // The base gets no connection, so its own pruefe would always throw; these overrides check the
    // server connection instead.
    explicit PgGruppePrivate(std::shared_ptr<PgVerbindung> v)
        : DatensatzgruppePrivate(nullptr), pg(std::move(v)) {}

    void pruefe() const override
    {
        if (geschlossen || !pg || !pg->offen())
            geschlossenesObjekt();
    }
    void schliesse() override
    {
        // Marks the recordset closed before the server connection is let go.
        DatensatzgruppePrivate::schliesse();
        pg.reset();
    }

    std::shared_ptr<PgVerbindung> pg;
};

// ---------------------------------------------------------------- snapshot

class PgSchnappschussPrivate final : public PgGruppePrivate
{
public:
    using PgGruppePrivate::PgGruppePrivate;

    const QVariant &wert(int spalte) const override
    {
        // Position 0 on an empty result lies outside the rows, so a read throws and Eof is true at
        // once.
        if (position < 0 || position >= zeilen.size())
            keinAktuellerDatensatz();
        return zeilen.at(position).at(spalte);
    }

    QList<QVariantList> zeilen;
    int position = 0;
};

class PgSchnappschuss final : public Schnappschuss
{
public:
    explicit PgSchnappschuss(std::unique_ptr<PgSchnappschussPrivate> p) : Schnappschuss(std::move(p)) {}

    bool Eof() const override
    {
        auto *p = sp();
        p->pruefe();
        return p->position >= p->zeilen.size();
    }
    void MoveFirst() override
    {
        auto *p = sp();
        p->pruefe();
        if (p->zeilen.isEmpty())
            keinAktuellerDatensatz();
        p->position = 0;
    }
    void MoveLast() override
    {
        auto *p = sp();
        p->pruefe();
        if (p->zeilen.isEmpty())
            keinAktuellerDatensatz();
        // MoveFirst and MoveLast on no rows throw instead of leaving the position past the end.
        p->position = int(p->zeilen.size()) - 1;
    }
    void MoveNext() override
    {
        auto *p = sp();
        p->pruefe();
        // The position may reach the row count (Eof) but never go beyond it.
        if (p->position >= p->zeilen.size())
            keinAktuellerDatensatz();
        ++p->position;
    }
    int RecordCount() const override
    {
        auto *p = sp();
        p->pruefe();
        return int(p->zeilen.size());
    }

private:
    // The constructor takes only this kind of part, so the cast holds.
    PgSchnappschussPrivate *sp() const { return static_cast<PgSchnappschussPrivate *>(d.get()); }
};

// ---------------------------------------------------------------- table cursor

enum class Modus { Keiner, Neu, Bearbeiten };

// The remembered answer of one seek: whether a row matched, and its rowid and values.
struct PgFund {
    bool gefunden = false;
    qint64 rowid = 0;
    QVariantList werte;
};

struct PgIndex {
    QString sql;                // the seek statement
    QList<int> spalten;         // the key columns among the cursor's columns
    QList<bool> ohneGross;      // per key column: ASCII letters compared without case
    // Finds per key built by suchSchluessel, valid only while stand equals the connection's change
    // count.
    QHash<QByteArray, PgFund> funde;
    quint64 stand = 0;          // the connection's change count the finds belong to
};

// The key under which a seek is remembered; empty for values of other kinds
// than texts, integers, truth values and none.
QByteArray suchSchluessel(const PgIndex &index, const QVariantList &werte)
{
    // Builds the key as 'n' for none, 's<bytes>:<utf8>' for a text and 'i<number>;' for an
    // integer; ("Ab", 5) with the first column folded gives "s2:abi5;". The length prefix keeps
    // ("a", "bc") apart from ("ab", "c").
    QByteArray s;
    for (int i = 0; i < werte.size(); ++i) {
        const QVariant &w = werte.at(i);
        const int id = w.metaType().id();
        if (!w.isValid()) {
            s += 'n';
        } else if (id == QMetaType::QString) {
            // Folding only A to Z matches the translate comparison the seek statement makes for
            // that column.
            QString text = Gereinigt(w.toString());
            if (index.ohneGross.at(i)) {
                for (QChar &c : text)
                    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                        c = QChar(c.unicode() + 32);
            }
            const QByteArray utf8 = text.toUtf8();
            s += 's' + QByteArray::number(utf8.size()) + ':' + utf8;
        } else if (id == QMetaType::Bool || id == QMetaType::Int || id == QMetaType::UInt
                   || id == QMetaType::LongLong || id == QMetaType::Short || id == QMetaType::UShort
                   || id == QMetaType::Long) {
            // Truth values count as 1 and 0, so true and the integer 1 give the same key.
            s += 'i' + QByteArray::number(id == QMetaType::Bool ? (w.toBool() ? 1 : 0) : w.toLongLong()) + ';';
        } else {
            // A value of any other kind makes the whole seek uncached; an empty list of values
            // also gives an empty key.
            return {};
        }
    }
    return s;
}

class PgCursorPrivate final : public PgGruppePrivate
{
public:
    using PgGruppePrivate::PgGruppePrivate;

    const QVariant &wert(int spalte) const override
    {
        // While AddNew or Edit is pending, reads come from the pending row, even without a current
        // row.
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
        // wandleFuer and alsParameter both throw before anything is stored, so a refused value
        // leaves the pending row as it was.
        QVariant neu = wandleFuer(spalten.at(spalte), wert);
        alsParameter(neu, spalten.at(spalte).typ == Binaer);     // refuses what the server cannot hold
        puffer[spalte] = std::move(neu);
        geaendert[spalte] = true;
    }

    void schliesse() override
    {
        // The index pointer points into indexe and is cleared together with it.
        index = nullptr;
        indexe.clear();
        modus = Modus::Keiner;
        hatZeile = false;
        PgGruppePrivate::schliesse();
    }

    // Takes row `zeile` of a result (rowid first, then every column) as the current row.
    void uebernimm(const PGresult *r, int zeile)
    {
        // Column 0 of the result is the rowid and the fields follow shifted by one, in the order
        // rueckgabe lists them.
        rowid = QByteArray(PQgetvalue(r, zeile, 0)).toLongLong();
        QVariantList werte;
        werte.reserve(spalten.size());
        for (int i = 0; i < spalten.size(); ++i)
            werte.append(liesZelle(r, zeile, i + 1, spalten.at(i)));
        aktuell = std::move(werte);
        hatZeile = true;
    }

    QString rueckgabe() const
    {
        // The column list every seek, insert and update returns; uebernimm depends on its order.
        QStringList namen{Zeilennummer};
        for (const Spalte &s : spalten)
            namen << bezeichner(s.name);
        return namen.join(QLatin1Char(','));
    }

    QString tabelle;
    qint64 oid = 0;
    QString indexName;
    PgIndex *index = nullptr;
    // Map nodes keep their address when others are added, so index stays valid after a later
    // emplace.
    std::unordered_map<QString, PgIndex> indexe;    // per index name, lower case

    QVariantList aktuell;
    qint64 rowid = 0;
    bool hatZeile = false;
    bool keinTreffer = false;
    Modus modus = Modus::Keiner;
    QVariantList puffer;
    // Per column: set since AddNew or Edit, and so sent by Update.
    QList<bool> geaendert;
};

class PgCursor final : public TabellenCursor
{
public:
    explicit PgCursor(std::unique_ptr<PgCursorPrivate> p) : TabellenCursor(std::move(p)) {}

    void Index(const QString &name) override
    {
        auto *p = tc();
        p->pruefe();
        // Index names are matched without case; each is described on its first use only.
        const QString schluessel = name.toLower();
        auto it = p->indexe.find(schluessel);
        if (it == p->indexe.end())
            it = p->indexe.emplace(schluessel, beschreibe(name)).first;
        p->index = &it->second;
        p->indexName = name;
        // Choosing an index drops a pending AddNew or Edit and the current row.
        p->modus = Modus::Keiner;
        p->hatZeile = false;
        p->keinTreffer = false;
    }

    QString Index() const override { return tc()->indexName; }

    void Seek(const QString &vergleich, const QVariantList &werte) override
    {
        auto *p = tc();
        p->pruefe();
        // Only "=" is accepted, with surrounding blanks allowed.
        if (vergleich.trimmed() != QLatin1String("="))
            throw Fehler(QStringLiteral("Seek kennt nur den Vergleich \"=\"."), SQLITE_MISUSE);
        if (!p->index)
            throw Fehler(QStringLiteral("Für Seek ist kein Index gesetzt."), SQLITE_MISUSE);
        PgIndex &ix = *p->index;
        // The number of values must equal the index's key columns; a partial key is refused.
        if (werte.size() != ix.spalten.size())
            throw Fehler(QStringLiteral("Der Index \"%1\" hat %2 Schlüsselfelder, nicht %3.")
                             .arg(p->indexName).arg(ix.spalten.size()).arg(werte.size()),
                         SQLITE_MISUSE);
        p->modus = Modus::Keiner;
        p->hatZeile = false;
        p->keinTreffer = false;
        PgVerbindung &v = *p->pg;
        // Finds are remembered only while the connection has no open transaction; inside one the
        // key stays empty and every seek asks the server.
        const QByteArray schluessel = v.ohneTransaktion() ? suchSchluessel(ix, werte) : QByteArray();
        quint64 vorher = 0;
        if (!schluessel.isEmpty()) {
            vorher = v.stand();
            // A change counted since the finds were made drops all of them before the lookup.
            if (ix.stand != vorher) {
                ix.funde.clear();
                ix.stand = vorher;
            }
            // A remembered find answers without a query, for a miss as well as for a hit.
            if (auto f = ix.funde.constFind(schluessel); f != ix.funde.constEnd()) {
                if (f->gefunden) {
                    p->rowid = f->rowid;
                    p->aktuell = f->werte;
                    p->hatZeile = true;
                } else {
                    p->keinTreffer = true;
                }
                return;
            }
        }
        QList<std::optional<QByteArray>> parameter;
        for (int i = 0; i < werte.size(); ++i) {
            const int spalte = ix.spalten.at(i);
            // Each value is bound as its key column needs it, as binary for a Binaer column.
            parameter << alsParameter(werte.at(i), p->spalten.at(spalte).typ == Binaer);
        }
        // The statement orders by rowid with LIMIT 1, so at most one row, the lowest rowid among
        // the matches, comes back.
        const Ergebnis r = v.fuehreAusRoh(ix.sql, parameter);
        if (PQntuples(r.get()) > 0)
            p->uebernimm(r.get(), 0);
        else
            p->keinTreffer = true;
        if (schluessel.isEmpty())
            return;
        // A change announced while the seek ran may be older or newer than what it read.
        if (v.stand() != vorher) {
            ix.funde.clear();
            ix.stand = v.stand();
            return;
        }
        // At the size limit all finds are dropped at once, not the oldest one.
        if (ix.funde.size() >= SuchspeicherZeilen)
            ix.funde.clear();
        // A miss is remembered as well, as a PgFund with gefunden false.
        ix.funde.insert(schluessel, p->keinTreffer ? PgFund{} : PgFund{true, p->rowid, p->aktuell});
    }

    bool NoMatch() const override { return tc()->keinTreffer; }

    // Another client's change reaches this connection as a notification
    // only once the socket is read; no token of the state is offered.
    DateiStand Stand() noexcept override { return {}; }

    void AddNew() override
    {
        auto *p = tc();
        p->pruefe();
        p->modus = Modus::Neu;
        // AddNew starts with every value empty and none set; the current row is kept for after the
        // update.
        p->puffer = QVariantList(p->spalten.size());
        p->geaendert = QList<bool>(p->spalten.size(), false);
    }

    void Edit() override
    {
        auto *p = tc();
        p->pruefe();
        if (!p->hatZeile)
            keinAktuellerDatensatz();
        p->modus = Modus::Bearbeiten;
        // Edit starts from a copy of the current row's values.
        p->puffer = p->aktuell;
        p->geaendert = QList<bool>(p->spalten.size(), false);
    }

    void Update() override
    {
        auto *p = tc();
        p->pruefe();
        if (p->modus == Modus::Keiner)
            ohneBearbeitung();
        // An Edit without any SetzeWert ends without a statement.
        if (p->modus == Modus::Bearbeiten && !p->geaendert.contains(true)) {
            p->modus = Modus::Keiner;
            return;
        }
        const bool neu = p->modus == Modus::Neu;
        QStringList namen;
        QList<std::optional<QByteArray>> parameter;
        // Only set columns are sent; in an insert the others take the table's defaults.
        for (int i = 0; i < p->geaendert.size(); ++i) {
            if (!p->geaendert.at(i))
                continue;
            namen << bezeichner(p->spalten.at(i).name);
            parameter << alsParameter(p->puffer.at(i), p->spalten.at(i).typ == Binaer);
        }
        QString sql;
        if (neu) {
            QStringList platz;
            // Placeholders $1 to $n follow the order of the parameters.
            for (int i = 1; i <= namen.size(); ++i)
                platz << QStringLiteral("$%1").arg(i);
            // A key that exists gives no row instead of an error, so that a
            // transaction of the caller stays usable for the seek that follows.
            sql = namen.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES ON CONFLICT DO NOTHING RETURNING %2")
                                        .arg(bezeichner(p->tabelle), p->rueckgabe())
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING RETURNING %4")
                                        .arg(bezeichner(p->tabelle), namen.join(QLatin1Char(',')),
                                             platz.join(QLatin1Char(',')), p->rueckgabe());
        } else {
            QStringList zuweisungen;
            for (int i = 0; i < namen.size(); ++i)
                zuweisungen << QStringLiteral("%1=$%2").arg(namen.at(i)).arg(i + 1);
            // The rowid takes the placeholder after the values: two changed columns a and b give
            // "a=$1,b=$2 WHERE rowid = $3".
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = $%3 RETURNING %4")
                      .arg(bezeichner(p->tabelle), zuweisungen.join(QLatin1Char(',')))
                      .arg(namen.size() + 1)
                      .arg(p->rueckgabe());
            parameter << QByteArray::number(p->rowid);
        }
        PgVerbindung &v = *p->pg;
        const bool eigeneTransaktion = v.ohneTransaktion();
        const quint64 vorher = v.stand();
        // On failure nothing is stored and the pending row stays open.
        const Ergebnis r = v.fuehreAusRoh(sql, parameter);
        // With ON CONFLICT DO NOTHING an existing key yields no row; for an update no row means
        // the rowid is gone.
        if (PQntuples(r.get()) == 0 && neu)
            throw Fehler(QStringLiteral("Ein Datensatz mit diesem Schlüssel ist schon vorhanden."),
                         SQLITE_CONSTRAINT_UNIQUE);
        if (PQntuples(r.get()) == 0)
            throw Fehler(QStringLiteral("Der Datensatz ist inzwischen gelöscht worden."), SQLITE_NOTFOUND);
        // The returned row becomes current, so defaults the server filled in are seen at once.
        p->uebernimm(r.get(), 0);
        p->modus = Modus::Keiner;
        p->keinTreffer = false;
        // The own change: the other cursors of the connection drop their finds;
        // this one keeps those the write cannot have changed, when nothing else changed meanwhile.
        const bool nichtsAnderes = eigeneTransaktion && v.stand() == vorher;
        v.eigeneAenderung();
        const quint64 nachher = v.stand();
        for (auto &[name, ix] : p->indexe) {
            if (nichtsAnderes && ix.stand == vorher) {
                // Kept are finds of other rows; misses go because the new or changed row may now
                // match them, and finds of this rowid go because its values changed.
                ix.funde.removeIf([&](const auto &eintrag) {
                    return !eintrag.value().gefunden || eintrag.value().rowid == p->rowid;
                });
            } else {
                ix.funde.clear();
            }
            // Every index of this cursor takes the new count; indexes of other cursors still hold
            // the old one and drop their finds at their next seek.
            ix.stand = nachher;
        }
    }

    void CancelUpdate() override
    {
        auto *p = tc();
        p->pruefe();
        // Without a pending edit this does nothing and does not throw.
        p->modus = Modus::Keiner;
    }

private:
    PgCursorPrivate *tc() const { return static_cast<PgCursorPrivate *>(d.get()); }

    // The seek of the index `name` ("PrimaryKey" or "<Tabelle>_<name>" or `name`); throws when there is none.
    PgIndex beschreibe(const QString &name)
    {
        auto *p = tc();
        PgVerbindung &v = *p->pg;
        Ergebnis r;
        // "PrimaryKey" tries the table's primary key first; other names, or a table without one,
        // go to the name lookup.
        if (name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0)
            r = v.fuehreAus(QStringLiteral("SELECT indexrelid::int8, indnkeyatts FROM pg_index "
                                           "WHERE indrelid = $1::oid AND indisprimary"),
                            {p->oid});
        // r is still empty when the name is not "PrimaryKey".
        if (!r || PQntuples(r.get()) == 0)
            r = v.fuehreAus(QStringLiteral("SELECT i.indexrelid::int8, i.indnkeyatts FROM pg_index i "
                                           "JOIN pg_class c ON c.oid = i.indexrelid "
                                           "WHERE i.indrelid = $1::oid AND lower(c.relname) IN (lower($2), lower($3)) "
                                           "ORDER BY lower(c.relname) = lower($2) DESC LIMIT 1"),
                            {p->oid, p->tabelle + QLatin1Char('_') + name, name});
        if (PQntuples(r.get()) == 0)
            throw Fehler(QStringLiteral("\"%1\" ist kein Index der Tabelle \"%2\".").arg(name, p->tabelle),
                         SQLITE_NOTFOUND);
        // indnkeyatts counts only the key columns, without INCLUDE columns.
        const qint64 indexOid = QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
        const int breite = QByteArray(PQgetvalue(r.get(), 0, 1)).toInt();
        // One definition text per key column, in key order.
        const Ergebnis teile = v.fuehreAus(QStringLiteral("SELECT pg_get_indexdef($1::oid, k, true) "
                                                          "FROM generate_series(1, $2::int) k ORDER BY k"),
                                           {indexOid, breite});
        // Accepts a column folded A to Z onto a to z, as in translate((name)::text,
        // 'ABC...'::text, 'abc...'::text), with the parentheses and casts optional.
        static const QRegularExpression ohneGross(
            QStringLiteral("^translate\\(\\(?(\"(?:[^\"]|\"\")*\"|[a-z_][a-z0-9_$]*)\\)?(?:::text)?, "
                           "'ABCDEFGHIJKLMNOPQRSTUVWXYZ'(?:::text)?, 'abcdefghijklmnopqrstuvwxyz'(?:::text)?\\)$"));
        // A plain column: a quoted identifier or an unquoted lower-case one.
        static const QRegularExpression spalte(QStringLiteral("^(\"(?:[^\"]|\"\")*\"|[a-z_][a-z0-9_$]*)$"));
        PgIndex ix;
        QStringList bedingungen;
        for (int k = 0; k < PQntuples(teile.get()); ++k) {
            const QString def = QString::fromUtf8(PQgetvalue(teile.get(), k, 0));
            QRegularExpressionMatch m = ohneGross.match(def);
            const bool faltet = m.hasMatch();
            if (!faltet)
                m = spalte.match(def);
            // Any other definition, such as a function or an expression, is refused.
            if (!m.hasMatch())
                throw Fehler(QStringLiteral("Der Index \"%1\" ist über Ausdrücke gebildet.").arg(name), SQLITE_MISUSE);
            const QString feld = ohneAnfuehrung(m.captured(1));
            // rowid is not among the fields, so an index over it is refused here.
            const int nummer = p->finde(feld);
            if (nummer < 0)
                throw Fehler(QStringLiteral("Der Index \"%1\" nennt die Spalte \"%2\" nicht.").arg(name, feld),
                             SQLITE_MISUSE);
            ix.spalten << nummer;
            ix.ohneGross << faltet;
            // A folded column is compared folded on both sides; for k = 0 this gives
            // translate("Name", 'A..Z', 'a..z') = translate($1::text, 'A..Z', 'a..z').
            bedingungen << (faltet ? QStringLiteral("translate(%1, %2, %3) = translate($%4::text, %2, %3)")
                                         .arg(bezeichner(feld), Gross, Klein).arg(k + 1)
                                   : QStringLiteral("%1 = $%2").arg(bezeichner(feld)).arg(k + 1));
        }
        // Over a non-unique index the lowest rowid among the matches is the one found.
        ix.sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid LIMIT 1")
                     .arg(p->rueckgabe(), bezeichner(p->tabelle), bedingungen.join(QStringLiteral(" AND ")));
        // The new index starts with no finds, valid for the current change count.
        ix.stand = v.stand();
        return ix;
    }
};

// ---------------------------------------------------------------- database

class PgDatei final : public Datei
{
public:
    explicit PgDatei(std::shared_ptr<PgVerbindung> v) : m_pg(std::move(v)) {}
    // Closing the shared connection also makes the cursors and snapshots still open on it throw at
    // their next call.
    ~PgDatei() override { Close(); }

    std::unique_ptr<TabellenCursor> OpenRecordset(const QString &tabelle) override
    {
        pruefe();
        // Looks only in the current schema, for ordinary and partitioned tables, matching without
        // case and preferring the exact spelling.
        const Ergebnis t = m_pg->fuehreAus(
            QStringLiteral("SELECT c.oid::int8, c.relname FROM pg_class c "
                           "JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE c.relkind IN ('r', 'p') AND n.nspname = current_schema() "
                           "AND lower(c.relname) = lower($1) ORDER BY c.relname = $1 DESC LIMIT 1"),
            {tabelle});
        if (PQntuples(t.get()) == 0)
            throw Fehler(QStringLiteral("Die Tabelle \"%1\" gibt es nicht.").arg(tabelle), SQLITE_NOTFOUND);
        auto p = std::make_unique<PgCursorPrivate>(m_pg);
        p->oid = QByteArray(PQgetvalue(t.get(), 0, 0)).toLongLong();
        // The cursor uses the server's spelling of the table name from here on.
        p->tabelle = QString::fromUtf8(PQgetvalue(t.get(), 0, 1));
        const Ergebnis s = m_pg->fuehreAus(
            QStringLiteral("SELECT attname, atttypid::int8, atttypmod, attgenerated <> '' FROM pg_attribute "
                           "WHERE attrelid = $1::oid AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
            {p->oid});
        QList<Spalte> spalten;
        bool mitZeilennummer = false;
        for (int i = 0; i < PQntuples(s.get()); ++i) {
            const QString name = QString::fromUtf8(PQgetvalue(s.get(), i, 0));
            // The rowid column is required but kept out of the fields.
            if (name == Zeilennummer) {
                mitZeilennummer = true;
                continue;
            }
            // A computed column runs an expression of the database on every write.
            if (QByteArray(PQgetvalue(s.get(), i, 3)) == "t")
                throw Fehler(QStringLiteral("Die Tabelle \"%1\" hat die berechnete Spalte \"%2\".")
                                 .arg(p->tabelle, name),
                             SQLITE_MISUSE);
            // The field's type comes from the column's type oid and type modifier.
            spalten << spalteAusTyp(name, QByteArray(PQgetvalue(s.get(), i, 1)).toUInt(),
                                    QByteArray(PQgetvalue(s.get(), i, 2)).toInt());
        }
        if (!mitZeilennummer)
            throw Fehler(QStringLiteral("Der Tabelle \"%1\" fehlt die Spalte \"rowid\".").arg(p->tabelle),
                         SQLITE_MISUSE);
        p->setzeSpalten(std::move(spalten));
        return std::make_unique<PgCursor>(std::move(p));
    }

    std::unique_ptr<Schnappschuss> OpenSnapshot(const QString &select, const QVariantList &parameter) override
    {
        pruefe();
        const QString wort = erstesWort(select);
        // Only statements starting with SELECT, VALUES or TABLE are taken, so one starting with
        // WITH is refused.
        if (wort != QLatin1String("SELECT") && wort != QLatin1String("VALUES") && wort != QLatin1String("TABLE"))
            throw Fehler(QStringLiteral("Ein Schnappschuss nimmt nur SELECT-Anweisungen."), SQLITE_READONLY);
        // The statement is passed through uebersetze before it runs.
        const Ergebnis r = m_pg->fuehreAus(uebersetze(select, m_pg->spaltenOhneGross()), parameter);
        auto p = std::make_unique<PgSchnappschussPrivate>(m_pg);
        QList<Spalte> spalten;
        QList<int> nummern;
        for (int i = 0; i < PQnfields(r.get()); ++i) {
            Spalte s = spalteAusErgebnis(r.get(), i);
            // The row's identity is no field, as in the file.
            if (s.name == Zeilennummer && PQftable(r.get(), i) != InvalidOid)
                continue;
            spalten << s;
            nummern << i;
        }
        // Every row is read into memory at once; the snapshot does not see later changes.
        for (int z = 0; z < PQntuples(r.get()); ++z) {
            QVariantList zeile;
            zeile.reserve(nummern.size());
            for (int i = 0; i < nummern.size(); ++i)
                zeile << liesZelle(r.get(), z, nummern.at(i), spalten.at(i));
            p->zeilen << zeile;
        }
        p->setzeSpalten(std::move(spalten));
        return std::make_unique<PgSchnappschuss>(std::move(p));
    }

    void Execute(const QString &sql, const QVariantList &parameter) override
    {
        pruefe();
        const Ergebnis r = m_pg->fuehreAus(uebersetze(sql, m_pg->spaltenOhneGross()), parameter);
        const QString wort = erstesWort(sql);
        // Schema statements make the connection forget its schema knowledge.
        if (wort == QLatin1String("CREATE") || wort == QLatin1String("DROP") || wort == QLatin1String("ALTER"))
            m_pg->vergissSchema();
        // Every statement but SELECT counts as a change, BEGIN and COMMIT included, and so drops
        // remembered seeks.
        if (wort != QLatin1String("SELECT"))
            m_pg->eigeneAenderung();
        // A transaction in which a statement failed ends with a rollback, not a commit.
        if ((wort == QLatin1String("COMMIT") || wort == QLatin1String("END"))
            && qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0)
            throw Fehler(QStringLiteral("Die Transaktion ist nach einem Fehler verworfen worden."), SQLITE_ABORT);
    }

    void BeginTrans() override
    {
        pruefe();
        if (InTransaktion())
            throw Fehler(QStringLiteral("Es ist schon eine Transaktion offen."), SQLITE_MISUSE);
        // A read-only connection opens its transactions READ ONLY.
        m_pg->fuehreAus(m_pg->nurLesen() ? QStringLiteral("BEGIN READ ONLY") : QStringLiteral("BEGIN"));
    }

    void CommitTrans() override
    {
        pruefe();
        if (!InTransaktion())
            throw Fehler(QStringLiteral("CommitTrans ohne BeginTrans."), SQLITE_MISUSE);
        const Ergebnis r = m_pg->fuehreAus(QStringLiteral("COMMIT"));
        // The change is counted before the status is checked, so remembered finds are dropped
        // after a failed commit too.
        m_pg->eigeneAenderung();
        // A transaction in which a statement failed ends with a rollback, not a commit.
        if (qstrcmp(PQcmdStatus(r.get()), "COMMIT") != 0)
            throw Fehler(QStringLiteral("Die Transaktion ist nach einem Fehler verworfen worden."), SQLITE_ABORT);
    }

    void Rollback() noexcept override
    {
        // Without an open connection or transaction this does nothing; an error of the rollback is
        // swallowed.
        if (!IstOffen() || !InTransaktion())
            return;
        try {
            m_pg->fuehreAus(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        m_pg->eigeneAenderung();
    }

    // Read from the connection's state, so a transaction opened with Execute("BEGIN") counts too.
    bool InTransaktion() const override { return IstOffen() && !m_pg->ohneTransaktion(); }

    QStringList Tabellen() override
    {
        pruefe();
        // COLLATE "C" sorts the names by their bytes.
        const Ergebnis r = m_pg->fuehreAus(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = "
                                                          "current_schema() ORDER BY tablename COLLATE \"C\""));
        QStringList namen;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            namen << QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        return namen;
    }

    void Close() override
    {
        if (m_pg)
            m_pg->schliesse();
    }
    bool IstOffen() const override { return m_pg && m_pg->offen(); }
    QString Pfad() const override { return m_pg ? m_pg->beschreibung() : QString(); }
    bool NurLesen() const override { return m_pg && m_pg->nurLesen(); }
    // The wait is set only on an open connection; on a closed one the call does nothing.
    void SetzeWartezeit(int millisekunden) override
    {
        if (IstOffen())
            m_pg->setzeSperrfrist(millisekunden);
    }
    const std::shared_ptr<PgVerbindung> &verbindung() const { return m_pg; }

private:
    void pruefe() const
    {
        if (!m_pg || !m_pg->offen())
            geschlossenesObjekt();
    }
    std::shared_ptr<PgVerbindung> m_pg;
};

// Key and value pairs of a connection string; throws when it is malformed.
QList<std::pair<QByteArray, QByteArray>> zerlege(const QString &verbindung, QString *fehler = nullptr)
{
    // On failure libpq's message goes only to `fehler`, while the thrown error stays generic.
    char *meldungText = nullptr;
    PQconninfoOption *optionen = PQconninfoParse(verbindung.toUtf8().constData(), &meldungText);
    if (!optionen) {
        if (fehler)
            *fehler = meldungText ? QString::fromUtf8(meldungText).trimmed() : QString();
        PQfreemem(meldungText);
        // libpq's message may quote parts of the string, a password among them.
        throw Fehler(QStringLiteral("Die Angabe des Datenbankservers ist fehlerhaft."), SQLITE_CANTOPEN);
    }
    QList<std::pair<QByteArray, QByteArray>> paare;
    // The option array ends with a null keyword; options without a value are skipped.
    for (PQconninfoOption *o = optionen; o->keyword; ++o)
        if (o->val)
            paare.append({QByteArray(o->keyword), QByteArray(o->val)});
    PQconninfoFree(optionen);
    return paare;
}

} // namespace

void PgVerbindung::eigeneAenderung()
{
    // Every counted change moves the stand that remembered seeks are checked against.
    ++m_stand;
}

// Rebuilds the string without its password and says whether one was removed; a malformed string
// gives an empty result.
QString OhnePasswort(const QString &verbindung, bool *entfernt, QString *fehler)
{
    if (entfernt)
        *entfernt = false;
    QList<std::pair<QByteArray, QByteArray>> paare;
    try {
        paare = zerlege(verbindung, fehler);
    } catch (const Fehler &) {
        return {};
    }
    QStringList teile;
    for (const auto &[schluessel, wert] : paare) {
        if (schluessel == "password") {
            if (entfernt)
                *entfernt = true;
            continue;
        }
        QString w = QString::fromUtf8(wert);
        // Values are quoted with backslash escapes, so it's becomes 'it\'s'.
        w.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        teile << QStringLiteral("%1='%2'").arg(QString::fromLatin1(schluessel), w);
    }
    return teile.join(QLatin1Char(' '));
}

QString Beschreibung(const QString &verbindung)
{
    // Only keywords that name where and as whom; every other one (passwords,
    // key passphrases, options handed to the server, file paths) stays out.
    static const QByteArrayList erlaubt = {"host", "hostaddr", "port", "dbname", "user", "sslmode",
                                           "target_session_attrs", "application_name", "connect_timeout"};
    // A malformed string gives an empty description.
    QList<std::pair<QByteArray, QByteArray>> paare;
    try {
        paare = zerlege(verbindung);
    } catch (const Fehler &) {
        return {};
    }
    QStringList teile;
    for (const auto &[schluessel, wert] : paare) {
        if (!erlaubt.contains(schluessel))
            continue;
        QString w = QString::fromUtf8(wert);
        w.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        teile << QStringLiteral("%1='%2'").arg(QString::fromLatin1(schluessel), w);
    }
    return teile.join(QLatin1Char(' '));
}

namespace {

// True when every host the parameters name is this machine: a socket folder
// (or abstract socket), localhost or a loopback address. No host at all means
// libpq's socket folder, unless PGHOST or PGHOSTADDR names one.
bool nurDieseMaschine(const QByteArray &host, const QByteArray &hostaddr)
{
    // Decided on addresses, never on the look of a name: "127.x.example"
    // is a name like any other and may lead anywhere.
    auto oertlich = [](const QByteArray &h) {
        // An empty name, a socket path ('/'), an abstract socket ('@') and localhost count as this
        // machine.
        const QByteArray t = h.trimmed();
        if (t.isEmpty() || t.startsWith('/') || t.startsWith('@') || t.compare("localhost", Qt::CaseInsensitive) == 0)
            return true;
        in_addr v4 {};
        if (::inet_pton(AF_INET, t.constData(), &v4) == 1)
            return (ntohl(v4.s_addr) >> 24) == 127;
        in6_addr v6 {};
        if (::inet_pton(AF_INET6, t.constData(), &v6) == 1)
            return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
        return false;
    };
    QByteArray hosts = host;
    QByteArray adressen = hostaddr;
    // The environment is read only when the string names neither hosts nor addresses.
    if (hosts.isEmpty() && adressen.isEmpty()) {
        hosts = qgetenv("PGHOST");
        adressen = qgetenv("PGHOSTADDR");
    }
    // With hostaddr given, libpq connects to those addresses and uses host only for the name.
    const QByteArray &entscheidet = adressen.isEmpty() ? hosts : adressen;
    // Every entry of a comma-separated list must be local; an empty entry, as in "a,,b", counts as
    // local.
    for (const QByteArray &h : entscheidet.split(','))
        if (!oertlich(h))
            return false;
    return true;
}

} // namespace

QList<std::pair<QByteArray, QByteArray>> Verbindungsparameter(const QString &verbindung, const QString &benutzer)
{
    QList<std::pair<QByteArray, QByteArray>> paare;
    // With ersetzen false an existing value stays; only the first pair of a key is looked at.
    auto setze = [&](const QByteArray &k, const QByteArray &w, bool ersetzen) {
        for (auto &[schluessel, wert] : paare) {
            if (schluessel == k) {
                if (ersetzen)
                    wert = w;
                return;
            }
        }
        paare.append({k, w});
    };
    // The string's password is never passed on; a later key in the string replaces an earlier one.
    for (const auto &[k, w] : zerlege(verbindung))
        if (k != "password")
            setze(k, w, true);
    auto wert = [&](const QByteArray &k) {
        for (const auto &[schluessel, w] : paare)
            if (schluessel == k)
                return w;
        return QByteArray();
    };
    // An explicit user applies only when the string names none.
    if (!benutzer.isEmpty())
        setze("user", benutzer.toUtf8(), false);
    // verify-full is set only when neither the string nor PGSSLMODE chooses a mode and some host
    // is not this machine.
    if (wert("sslmode").isEmpty() && qEnvironmentVariableIsEmpty("PGSSLMODE")
        && !nurDieseMaschine(wert("host"), wert("hostaddr")))
        setze("sslmode", "verify-full", false);
    // Rounded up to whole seconds: 1500 gives 2.
    setze("connect_timeout", QByteArray::number((VerbindungsFrist + 999) / 1000), false);
    setze("application_name", "lexaro", false);
    setze("keepalives_idle", "5", false);
    setze("keepalives_interval", "2", false);
    setze("keepalives_count", "3", false);
    setze("tcp_user_timeout", QByteArray::number(Laufzeit + VerbindungsFrist), false);
    // The client encoding is always UTF8, replacing any the caller gave.
    setze("client_encoding", "UTF8", true);
    return paare;
}

std::unique_ptr<Datei> Verbinde(const QString &verbindung, const QString &benutzer, Datei::Zugriff zugriff)
{
    QByteArrayList schluessel, werte;
    for (const auto &[k, w] : Verbindungsparameter(verbindung, benutzer)) {
        schluessel << k;
        werte << w;
    }
    // The connection keeps only the filtered description of the string, for display.
    auto v = std::make_shared<PgVerbindung>(schluessel, werte, Beschreibung(verbindung),
                                            zugriff == Datei::Zugriff::NurLesen);
    // The connection is made here, so a failure throws before any file object exists.
    v->verbinde();
    return std::make_unique<PgDatei>(std::move(v));
}

std::shared_ptr<PgVerbindung> VerbindungVon(Datei &datei)
{
    // Null for a file of another engine.
    auto *pg = dynamic_cast<PgDatei *>(&datei);
    return pg ? pg->verbindung() : nullptr;
}

bool AufServer(const Datei &datei)
{
    return dynamic_cast<const PgDatei *>(&datei) != nullptr;
}

} // namespace Datenbank::Server
