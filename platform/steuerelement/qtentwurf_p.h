#pragma once
// How the Qt adapter reads and notes the design values of the properties it
// writes (see qtsteuerelement.h): the calls on the records of
// gedaechtnis_p.h, with the caption-marker rule for placeholders.

#include "platform/steuerelement/beschriftungsmarke.h"
#include "platform/steuerelement/gedaechtnis_p.h"

#include <QObject>
#include <QVariant>
#include <type_traits>

namespace Steuerelement::Qt {

// Two values the same as texts (compared without conversion when both are texts).
inline bool gleich(const QVariant &a, const QVariant &b)
{
    const int art = a.metaType().id();
    if (art == b.metaType().id()) {
        if (art == QMetaType::QString)
            return *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
        if (art == QMetaType::Int)
            return *static_cast<const int *>(a.constData()) == *static_cast<const int *>(b.constData());
    }
    return a.toString() == b.toString();
}

inline Gedaechtnis *gedaechtnis(const QObject *o)
{
    Gedaechtnisse *alle = Gedaechtnisse::alle();
    return alle ? alle->finde(o) : nullptr;
}

// A new record for `o`; null at exit, when the records are gone.
inline Gedaechtnis *neuesGedaechtnis(QObject *o)
{
    Gedaechtnisse *alle = Gedaechtnisse::alle();
    return alle ? &alle->neu(o) : nullptr;
}

// A caption designed as "$" is filled by the host at run time: what the host
// puts there is content, never a new design text, and a walk leaves it
// there. Only captions carry markers (tab captions and column headers are
// captions too); tool tips and help numbers never do.
inline bool istPlatzhalter(const QString &entwurf)
{
    return MarkeVon(entwurf) == Marke::Platzhalter;
}

// The value to read: the design value while the object shows what was
// written last, and always a placeholder's design caption.
template<typename T>
T entwurfOder(const Merkwert<T> &m, const T &gezeigt, bool beschriftung)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (m.da && beschriftung && istPlatzhalter(m.entwurf))
            return m.entwurf;
    }
    if (m.da && m.zuletzt == gezeigt)
        return m.entwurf;
    return gezeigt;
}

// Whether a write of a caption with the memory `m` leaves the object as it is:
// the caption was designed as a placeholder and shows the host's content
// now (not the text written last).
inline bool behaeltInhalt(const Merkwert<QString> &m, const QString &gezeigt)
{
    return m.da && istPlatzhalter(m.entwurf) && m.zuletzt != gezeigt;
}

// Notes a write: the shown value becomes the design value unless it is the
// one written last (then the earlier design value stays) or the design is a
// placeholder caption (which stays one). A write that changes nothing on a
// property without memory is not noted.
template<typename T>
inline void merke(Merkwert<T> &m, const T &gezeigt, const T &neu, bool beschriftung)
{
    if (!m.da) {
        if (gezeigt != neu)
            m = {gezeigt, neu, true};
        return;
    }
    bool bleibt = m.zuletzt == gezeigt;
    if constexpr (std::is_same_v<T, QString>)
        bleibt = bleibt || (beschriftung && istPlatzhalter(m.entwurf));
    if (!bleibt)
        m.entwurf = gezeigt;
    m.zuletzt = neu;
}

// The same for a property of the record `g` of `o` (made here when null and
// needed), typed.
template<typename T>
inline void insGedaechtnis(Gedaechtnis *&g, QObject *o, Merkwert<T> Gedaechtnis::*platz, const T &gezeigt, const T &neu,
                    bool beschriftung)
{
    if (!g) {
        if (gezeigt == neu || !(g = neuesGedaechtnis(o)))
            return;
    }
    merke(g->*platz, gezeigt, neu, beschriftung);
}

// The same by key, for the other properties (tab captions, column headers:
// captions all).
inline QVariant ausGedaechtnis(const QObject *o, quint64 schluessel, const QVariant &gezeigt)
{
    Gedaechtnis *g = gedaechtnis(o);
    const Gedaechtnis::Eintrag *e = g ? g->finde(schluessel) : nullptr;
    if (!e)
        return gezeigt;
    if (gleich(e->zuletzt, gezeigt) || istPlatzhalter(e->entwurf.toString()))
        return e->entwurf;
    return gezeigt;
}

// Whether a write by key leaves the object as it is (see behaeltInhalt).
inline bool behaeltInhalt(const QObject *o, quint64 schluessel, const QVariant &gezeigt)
{
    Gedaechtnis *g = gedaechtnis(o);
    const Gedaechtnis::Eintrag *e = g ? g->finde(schluessel) : nullptr;
    return e && istPlatzhalter(e->entwurf.toString()) && !gleich(e->zuletzt, gezeigt);
}

inline void insGedaechtnis(QObject *o, quint64 schluessel, const QVariant &gezeigt, const QVariant &neu)
{
    Gedaechtnis *g = gedaechtnis(o);
    if (!g) {
        if (gleich(gezeigt, neu) || !(g = neuesGedaechtnis(o)))
            return;
    }
    Gedaechtnis::Eintrag *e = g->finde(schluessel);
    if (!e) {
        if (!gleich(gezeigt, neu))
            g->weitere.append({schluessel, gezeigt, neu});
        return;
    }
    if (!gleich(e->zuletzt, gezeigt) && !istPlatzhalter(e->entwurf.toString()))
        e->entwurf = gezeigt;
    e->zuletzt = neu;
}

} // namespace Steuerelement::Qt
