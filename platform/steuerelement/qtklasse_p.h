#pragma once
// What the Qt adapter looks up once per Qt class and row of the adapter
// table: the declared properties that stand for properties of the walk, and
// the Qt properties that carry Caption and Text.

#include "platform/steuerelement/qteigenschaften_p.h"
#include "platform/steuerelement/qtzuordnung_p.h"

#include <QMetaObject>
#include <QString>
#include <array>

namespace Steuerelement::Qt {

struct Klasse {
    QString typName;   // TypName()
    int deklariert[int(Eig::Unbekannt)];
    int caption = -1;
    int text = -1;
    // The row's direct calls for the caption, when the caption is the very
    // property they stand for (a subclass may declare its own); else null,
    // and the caption goes through the meta-object.
    const DirekteCaption *direkt = nullptr;
};

// Works out what the adapter knows of a class in a row of the table; once per pair.
const Klasse &klasseNeu(const QMetaObject *meta, const Zuordnung &zuordnung);

// The same; the pairs met last are found again without a search.
inline const Klasse &klasseVon(const QMetaObject *meta, const Zuordnung &zuordnung)
{
    struct Zuletzt {
        const QMetaObject *meta = nullptr;
        const Zuordnung *zuordnung = nullptr;
        const Klasse *klasse = nullptr;
    };
    static std::array<Zuletzt, 16> zuletzt;
    Zuletzt &z = zuletzt[(quintptr(meta) >> 4 ^ quintptr(&zuordnung) >> 3) & 15];
    if (z.meta != meta || z.zuordnung != &zuordnung) [[unlikely]]
        z = {meta, &zuordnung, &klasseNeu(meta, zuordnung)};
    return *z.klasse;
}

} // namespace Steuerelement::Qt
