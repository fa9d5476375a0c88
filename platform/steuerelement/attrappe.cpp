/*
 * Keeps a test control's properties, indexed properties and collections in hashes keyed by
 * upper-cased names, so every lookup ignores case. Reading or writing anything that was not set
 * beforehand throws Fehlt. For combo and list boxes, ListIndex, NewIndex, ListCount, ItemData,
 * Clear and AddItem work on the public `eintraege` list instead of the hashes. Each successful
 * write through the control interface is appended to `schreibvorgaenge`, while the setup calls
 * (Setze, SetzeIndex, Fuege) log nothing.
 */
#include "platform/steuerelement/attrappe.h"

namespace Steuerelement {
namespace {

// Every hash key and every comparison against an upper-case literal below depends on this
// normalisation.
QString schluessel(const QString &name)
{
    return name.toUpper();
}

} // namespace

std::shared_ptr<Attrappe> Attrappe::Neu(const QString &typName, const QString &name)
{
    // weak_from_this() in Fuege needs the object to be owned by a shared_ptr, which this factory
    // guarantees.
    std::shared_ptr<Attrappe> a(new Attrappe(typName));
    // An empty but non-null name is still stored as Name.
    if (!name.isNull())
        a->Setze(QStringLiteral("Name"), name);
    return a;
}

Attrappe &Attrappe::Setze(const QString &eigenschaft, const QVariant &wert)
{
    m_werte.insert(schluessel(eigenschaft), wert);
    return *this;
}

Attrappe &Attrappe::SetzeIndex(const QString &eigenschaft, int index, const QVariant &wert)
{
    m_indexWerte[schluessel(eigenschaft)].insert(index, wert);
    return *this;
}

Attrappe &Attrappe::AlsFormular()
{
    m_art = Art::Formular;
    return *this;
}

Attrappe &Attrappe::AlsKombinationsfeld()
{
    m_art = Art::Kombinationsfeld;
    return *this;
}

Attrappe &Attrappe::AlsListenfeld()
{
    m_art = Art::Listenfeld;
    return *this;
}

Attrappe &Attrappe::Fokussierbar(bool ja)
{
    m_fokussierbar = ja;
    return *this;
}

Attrappe &Attrappe::Fuege(const QString &sammlung, const std::shared_ptr<Attrappe> &element)
{
    // Duplicates are kept. Adding the element to a second Controls overwrites its parent. The
    // parent link is weak, so the parent and child do not keep each other alive.
    m_sammlungen[schluessel(sammlung)] << element;
    if (schluessel(sammlung) == QLatin1String("CONTROLS"))
        element->m_eltern = weak_from_this();
    return *this;
}

QVariant Attrappe::Wert(const QString &eigenschaft) const
{
    // Unlike Lies, this returns an invalid QVariant instead of throwing when the property is
    // absent.
    return m_werte.value(schluessel(eigenschaft));
}

QVariant Attrappe::WertIndex(const QString &eigenschaft, int index) const
{
    return m_indexWerte.value(schluessel(eigenschaft)).value(index);
}

QString Attrappe::TypName() const
{
    return m_typ.toUpper();
}

bool Attrappe::IstFormular() const
{
    return m_art == Art::Formular;
}

bool Attrappe::IstKombinationsfeld() const
{
    return m_art == Art::Kombinationsfeld;
}

bool Attrappe::IstListenfeld() const
{
    return m_art == Art::Listenfeld;
}

QVariant Attrappe::Lies(const QString &eigenschaft) const
{
    const QString s = schluessel(eigenschaft);
    // These list properties are checked first, so they shadow any stored property of the same
    // name.
    if (istListe()) {
        if (s == QLatin1String("NEWINDEX"))
            return newIndex;
        if (s == QLatin1String("LISTINDEX"))
            return listIndex;
        if (s == QLatin1String("LISTCOUNT"))
            return int(eintraege.size());
    }
    const auto it = m_werte.constFind(s);
    if (it == m_werte.constEnd())
        throw Fehlt(eigenschaft);
    return *it;
}

void Attrappe::Schreibe(const QString &eigenschaft, const QVariant &wert)
{
    const QString s = schluessel(eigenschaft);
    if (istListe() && s == QLatin1String("LISTINDEX")) {
        const int i = wert.toInt();
        // ListIndex accepts -1 up to count - 1. With 3 entries, 3 throws UngueltigerAufruf.
        if (i < -1 || i >= eintraege.size())
            throw Fehlt(eigenschaft, UngueltigerAufruf);
        listIndex = i;
        schreibvorgaenge << QStringLiteral("ListIndex=%1").arg(i);
        return;
    }
    const auto it = m_werte.find(s);
    // Only properties given by Setze can be written, and Name and Index stay read-only even then.
    if (it == m_werte.end() || s == QLatin1String("NAME") || s == QLatin1String("INDEX"))
        throw Fehlt(eigenschaft);
    *it = wert;
    // The log uses the caller's spelling of the name, unlike the fixed "ListIndex=" above.
    schreibvorgaenge << eigenschaft + QLatin1Char('=') + wert.toString();
}

QVariant Attrappe::LiesIndex(const QString &eigenschaft, int index) const
{
    const QString s = schluessel(eigenschaft);
    if (istListe() && s == QLatin1String("ITEMDATA")) {
        if (index < 0 || index >= eintraege.size())
            throw Fehlt(eigenschaft, UngueltigerAufruf);
        return eintraege.at(index).daten;
    }
    const auto werte = m_indexWerte.constFind(s);
    // The index must have been given by SetzeIndex. The error names the property as "Name(i)".
    if (werte == m_indexWerte.constEnd() || !werte->contains(index))
        throw Fehlt(QStringLiteral("%1(%2)").arg(eigenschaft).arg(index));
    return werte->value(index);
}

void Attrappe::SchreibeIndex(const QString &eigenschaft, int index, const QVariant &wert)
{
    const QString s = schluessel(eigenschaft);
    if (istListe() && s == QLatin1String("ITEMDATA")) {
        if (index < 0 || index >= eintraege.size())
            throw Fehlt(eigenschaft, UngueltigerAufruf);
        eintraege[index].daten = wert;
    } else {
        auto werte = m_indexWerte.find(s);
        // Writing cannot add a new index; only existing ones are replaced.
        if (werte == m_indexWerte.end() || !werte->contains(index))
            throw Fehlt(QStringLiteral("%1(%2)").arg(eigenschaft).arg(index));
        werte->insert(index, wert);
    }
    schreibvorgaenge << QStringLiteral("%1(%2)=%3").arg(eigenschaft).arg(index).arg(wert.toString());
}

int Attrappe::Anzahl(const QString &sammlung) const
{
    // A collection exists only after its first Fuege.
    const auto it = m_sammlungen.constFind(schluessel(sammlung));
    if (it == m_sammlungen.constEnd())
        throw Fehlt(sammlung);
    return int(it->size());
}

Zeiger Attrappe::Element(const QString &sammlung, int index) const
{
    const QString s = schluessel(sammlung);
    // Parent ignores the index and throws when there is no parent or it has been destroyed.
    if (s == QLatin1String("PARENT")) {
        if (auto eltern = m_eltern.lock())
            return eltern;
        throw Fehlt(sammlung);
    }
    const auto it = m_sammlungen.constFind(s);
    // Controls count from 0, Buttons and ColumnHeaders from 1.
    const int basis = s == QLatin1String("CONTROLS") ? 0 : 1;
    // For example, with two elements Buttons accepts indexes 1 and 2, while Controls accepts 0 and
    // 1.
    if (it == m_sammlungen.constEnd() || index - basis < 0 || index - basis >= it->size())
        throw Fehlt(QStringLiteral("%1(%2)").arg(sammlung).arg(index));
    return it->at(index - basis);
}

QVariant Attrappe::Rufe(const QString &operation, const QVariantList &argumente)
{
    const QString s = schluessel(operation);
    if (s == QLatin1String("SETFOCUS")) {
        if (!m_fokussierbar)
            throw Fehlt(operation, UngueltigerAufruf);
        hatFokus = true;
        schreibvorgaenge << QStringLiteral("SetFocus");
        return QVariant();
    }
    if (istListe() && s == QLatin1String("CLEAR")) {
        eintraege.clear();
        // Clear resets both the selection and the last added index.
        listIndex = newIndex = -1;
        schreibvorgaenge << QStringLiteral("Clear");
        return QVariant();
    }
    // AddItem without arguments falls through to the final throw. Only the first argument is used;
    // the new entry's data stays invalid and ListIndex is unchanged.
    if (istListe() && s == QLatin1String("ADDITEM") && !argumente.isEmpty()) {
        eintraege << Eintrag{argumente.first().toString(), QVariant()};
        newIndex = int(eintraege.size()) - 1;
        schreibvorgaenge << QStringLiteral("AddItem=") + argumente.first().toString();
        return QVariant();
    }
    throw Fehlt(operation);
}

} // namespace Steuerelement
