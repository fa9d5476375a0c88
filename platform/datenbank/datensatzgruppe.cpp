// Fields of table cursors and snapshots, reached by name.

#include "platform/datenbank/datenbank_p.h"
#include "platform/datenbank/naht.h"

namespace Datenbank {

// ---------------------------------------------------------------- fields

void DatensatzgruppePrivate::pruefe() const
{
    if (geschlossen || !verbindung || !verbindung->offen())
        geschlossenesObjekt();
}

// Finds the column in three steps: a held name whose text data is the very same memory, then an
// exact hash lookup, then a case-insensitive scan.
int DatensatzgruppePrivate::finde(const QString &name) const
{
    // The same text data means the same name: only strings that own their
    // data are held, and a held one is never changed in place (raw data
    // borrowed from a buffer could be, so it is not held).
    const bool eigen = name.data_ptr().isMutable();
    if (eigen) {
        for (const Zuletzt &z : zuletzt) {
            // Pointer and length are compared, not the characters, so this hit costs no hashing
            // and no comparison of text.
            if (z.name.constData() == name.constData() && z.name.size() == name.size())
                return z.spalte;
        }
    }
    if (auto it = namen.constFind(name); it != namen.constEnd()) {
        // The slots are reused in turn; naechstes only grows, and the modulo picks the slot (the
        // fifth name found overwrites the first).
        if (eigen)
            zuletzt[naechstes++ % zuletzt.size()] = {name, it.value()};
        return it.value();
    }
    // A case-insensitive match is answered by the first column in order and is never held, so each
    // such call scans again.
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
    // The held names carry column numbers of the old list and must go with it.
    zuletzt = {};
    for (int i = 0; i < spalten.size(); ++i) {
        // With duplicate names the first column keeps the name; later ones are reached only by the
        // case-insensitive scan.
        if (!namen.contains(spalten.at(i).name))
            namen.insert(spalten.at(i).name, i);
    }
}

void DatensatzgruppePrivate::setzeWert(int, const QVariant &)
{
    // The shared part refuses every write; only a part that overrides this takes values.
    throw Fehler(QStringLiteral("Ein Schnappschuss kann nicht geändert werden."), SQLITE_READONLY);
}

void DatensatzgruppePrivate::schliesse()
{
    geschlossen = true;
    // Dropping the connection makes later pruefe calls throw, while the column list stays
    // readable.
    verbindung.reset();
}

QString Feld::Name() const
{
    // Name, Type and Size read the column list without pruefe, so they still answer after Close.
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
    // A field without a value is an invalid QVariant.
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
    // The field keeps a raw pointer to the shared part, so it is usable only while this recordset
    // lives.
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

} // namespace Datenbank
