// Snapshots: the rows of a SELECT statement as they were when it was opened.

#include "platform/datenbank/datenbank_p.h"

namespace Datenbank {

// ---------------------------------------------------------------- snapshot

namespace {

// Holds every row of the SELECT, read in full when it is opened. position indexes the current row;
// a value equal to zeilen.size() means past the end, which is what Eof reports.
class SchnappschussPrivate final : public DatensatzgruppePrivate
{
public:
    using DatensatzgruppePrivate::DatensatzgruppePrivate;

    const QVariant &wert(int spalte) const override
    {
        // Catches an empty snapshot as well as a MoveNext past the last row. For example, with two
        // rows and position 2, this throws instead of reading.
        if (position < 0 || position >= zeilen.size())
            keinAktuellerDatensatz();
        return zeilen.at(position).at(spalte);
    }

    QList<QVariantList> zeilen;
    int position = 0;
};

// The cast is valid only while d was made as a SchnappschussPrivate, as OpenSnapshot makes it.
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
    // From the last row, one step reaches position == size, so Eof becomes true. A further
    // MoveNext throws.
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

std::unique_ptr<Schnappschuss> Datei::OpenSnapshot(const QString &select, const QVariantList &parameter)
{
    m_verbindung->pruefeOffen();
    sqlite3_stmt *s = m_verbindung->abfrage(select);
    Zuruecksetzer zurueck(s);
    m_verbindung->binde(s, parameter);
    auto p = std::make_unique<SchnappschussPrivate>(m_verbindung);
    QList<Spalte> spalten;
    const int anzahl = sqlite3_column_count(s);
    // The columns are taken from the statement's names and declared types before stepping, so
    // liesWert converts each cell by its column.
    for (int i = 0; i < anzahl; ++i)
        spalten << spalteAus(QString::fromUtf8(sqlite3_column_name(s, i)), sqlite3_column_decltype(s, i));
    int rc;
    while ((rc = m_verbindung->schritt(s)) == SQLITE_ROW) {
        QVariantList zeile(anzahl);
        for (int i = 0; i < anzahl; ++i)
            zeile[i] = liesWert(s, i, spalten.at(i));
        p->zeilen << zeile;
    }
    // Any step result other than SQLITE_ROW or SQLITE_DONE throws, and the rows gathered so far
    // are dropped with p.
    if (rc != SQLITE_DONE)
        throw m_verbindung->fehler(rc);
    p->setzeSpalten(std::move(spalten));
    return std::unique_ptr<Schnappschuss>(new Schnappschuss(std::move(p)));
}

} // namespace Datenbank
