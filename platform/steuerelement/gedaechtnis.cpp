// What the Qt adapter remembers of the properties it wrote.

#include "platform/steuerelement/gedaechtnis_p.h"

#include <QGlobalStatic>
#include <QWidget>

#include <algorithm>

namespace Steuerelement::Qt {
namespace {

Q_GLOBAL_STATIC(Gedaechtnisse, s_alle)

// The window an object's record is kept with: see Gedaechtnisse.
QObject *besitzerVon(QObject *o)
{
    for (QObject *x = o;; x = x->parent()) {
        if (x->isWidgetType())
            return static_cast<QWidget *>(x)->window();
        if (!x->parent())
            return x;
    }
}

} // namespace

Gedaechtnis::Eintrag *Gedaechtnis::finde(quint64 schluessel)
{
    for (Eintrag &e : weitere) {
        if (e.schluessel == schluessel)
            return &e;
    }
    return nullptr;
}

Gedaechtnisse *Gedaechtnisse::alle()
{
    return s_alle.isDestroyed() ? nullptr : s_alle();
}

size_t Gedaechtnisse::anfang(const QObject *o) const
{
    const quint64 h = (quint64(quintptr(o)) >> 4) * 0x9E3779B97F4A7C15ull;
    return size_t(h >> 32) & (m_plaetze.size() - 1);
}

Gedaechtnis *Gedaechtnisse::finde(const QObject *o)
{
    if (m_plaetze.empty())
        return nullptr;
    // An address has at most one place: a new record takes the place of a dead one.
    // Most objects asked for have none, and their first place is free: told by one bit.
    const size_t erster = anfang(o);
    if (!belegt(erster))
        return nullptr;
    for (size_t i = erster;; i = naechster(i)) {
        const Platz &p = m_plaetze[i];
        if (!p.schluessel)
            return nullptr;
        if (p.schluessel == o)
            return p.gedaechtnis->objekt.data() == o ? p.gedaechtnis : nullptr;
    }
}

Gedaechtnis &Gedaechtnisse::neu(QObject *o)
{
    if ((m_belegt + 1) * 2 > m_plaetze.size())
        baueNeu();
    Buendel &b = buendelVon(besitzerVon(o));
    Gedaechtnis &g = b.gedaechtnisse.emplace_back();
    g.objekt = o;
    g.adresse = o;
    trageEin(o, &g);
    return g;
}

void Gedaechtnisse::trageEin(const QObject *o, Gedaechtnis *g)
{
    size_t i = anfang(o);
    while (m_plaetze[i].schluessel && m_plaetze[i].schluessel != o)
        i = naechster(i);
    Platz &p = m_plaetze[i];
    if (!p.schluessel) {
        ++m_belegt;
        m_bits[i / 64] |= quint64(1) << (i % 64);
    }
    p = {o, g};
}

Gedaechtnisse::Platz *Gedaechtnisse::platzVon(const Gedaechtnis *g)
{
    if (m_plaetze.empty())
        return nullptr;
    const QObject *o = g->adresse;
    for (size_t i = anfang(o);; i = naechster(i)) {
        Platz &p = m_plaetze[i];
        if (!p.schluessel)
            return nullptr;
        if (p.schluessel == o)
            return p.gedaechtnis == g ? &p : nullptr;
    }
}

// Frees place i and moves back the places after it that would no longer be
// found past the gap (deletion from a linearly probed table without marks).
void Gedaechtnisse::entferne(size_t i)
{
    for (size_t j = naechster(i);; j = naechster(j)) {
        const Platz &p = m_plaetze[j];
        if (!p.schluessel)
            break;
        const size_t heim = anfang(p.schluessel);
        // The entry at j stays unless its home lies cyclically outside (i, j].
        const bool bleibt = i <= j ? (heim > i && heim <= j) : (heim > i || heim <= j);
        if (!bleibt) {
            m_plaetze[i] = p;
            i = j;
        }
    }
    m_plaetze[i] = {};
    m_bits[i / 64] &= ~(quint64(1) << (i % 64));
    --m_belegt;
}

Gedaechtnisse::Buendel &Gedaechtnisse::buendelVon(QObject *besitzer)
{
    if (m_letztes && m_letztes->besitzer.data() == besitzer)
        return *m_letztes;
    auto it = m_buendel.find(besitzer);
    if (it != m_buendel.end() && it->second->besitzer.data() != besitzer) {
        // Left by an object destroyed before it could be told: its records are let go now.
        vergiss(besitzer);
        it = m_buendel.end();
    }
    if (it == m_buendel.end()) {
        auto neu = std::make_unique<Buendel>();
        neu->besitzer = besitzer;
        QObject::connect(besitzer, &QObject::destroyed, [](QObject *o) {
            if (Gedaechtnisse *a = alle())
                a->vergiss(o);
        });
        it = m_buendel.emplace(besitzer, std::move(neu)).first;
    }
    m_letztes = it->second.get();
    return *m_letztes;
}

void Gedaechtnisse::vergiss(const QObject *besitzer)
{
    auto it = m_buendel.find(besitzer);
    if (it == m_buendel.end())
        return;
    const std::unique_ptr<Buendel> b = std::move(it->second);
    m_buendel.erase(it);
    if (m_letztes == b.get())
        m_letztes = nullptr;
    for (size_t nr = 0; nr < b->gedaechtnisse.size(); ++nr) {
        Gedaechtnis &g = b->gedaechtnisse[nr];
        Platz *p = platzVon(&g);
        if (!p)
            continue;   // a newer record took its place
        QObject *o = g.objekt.data();
        QObject *jetzt = o ? besitzerVon(o) : nullptr;
        if (!jetzt || jetzt == besitzer) {
            entferne(size_t(p - m_plaetze.data()));
            continue;
        }
        // Moved to another window that lives on: the record goes with it.
        Buendel &ziel = buendelVon(jetzt);
        p = platzVon(&g);   // found again: making room for `ziel` may have moved places
        Gedaechtnis &umgezogen = ziel.gedaechtnisse.emplace_back();
        umgezogen = std::move(g);
        if (p)
            p->gedaechtnis = &umgezogen;
    }
}

size_t Gedaechtnisse::anzahlGedaechtnisse() const
{
    size_t n = 0;
    for (const auto &[besitzer, b] : m_buendel)
        n += b->gedaechtnisse.size();
    return n;
}

// Drops the records of destroyed objects and rebuilds the table with the
// others, in at least four times as many places as there are of them (so it
// is at most a quarter full).
void Gedaechtnisse::baueNeu()
{
    size_t lebend = 0;
    for (auto &[besitzer, b] : m_buendel) {
        b->gedaechtnisse.behalteNur([](const Gedaechtnis &g) { return !g.objekt.isNull(); });
        lebend += b->gedaechtnisse.size();
    }
    size_t groesse = 64;
    while (groesse < 4 * (lebend + 1))
        groesse *= 2;
    m_plaetze.assign(groesse, Platz{});
    m_bits.assign(groesse / 64, 0);
    m_belegt = 0;
    for (auto &[besitzer, b] : m_buendel) {
        for (size_t nr = 0; nr < b->gedaechtnisse.size(); ++nr)
            trageEin(b->gedaechtnisse[nr].adresse, &b->gedaechtnisse[nr]);
    }
}

} // namespace Steuerelement::Qt
