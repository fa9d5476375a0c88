// What the Qt adapter looks up once per Qt class and row of the adapter table.

#include "platform/steuerelement/qtklasse_p.h"

#include <QMetaProperty>
#include <map>

namespace Steuerelement::Qt {

// Each pair of meta-object and table row is worked out once and kept in a static std::map, whose
// elements never move, so the returned reference stays valid for the whole process; klasseVon
// keeps pointers to it.
Q_NEVER_INLINE const Klasse &klasseNeu(const QMetaObject *meta, const Zuordnung &zuordnung)
{
    static std::map<std::pair<const QMetaObject *, const Zuordnung *>, Klasse> bekannt;
    const auto schluessel = std::make_pair(meta, &zuordnung);
    if (const auto it = bekannt.find(schluessel); it != bekannt.end())
        return it->second;
    Klasse k;
    k.typName = zuordnung.typName ? QString::fromLatin1(zuordnung.typName)
                                  : QString::fromLatin1(meta->className()).toUpper();
    // For each walk property, the index of a Qt property of the same name that the class declares,
    // or -1 when it declares none.
    for (int i = 0; i < int(Eig::Unbekannt); ++i)
        k.deklariert[i] = meta->indexOfProperty(qtName(Eig(i)));
    if (zuordnung.caption) {
        k.caption = meta->indexOfProperty(zuordnung.caption);
    } else if (zuordnung.art == Art::Sonstiges) {
        // Without a named caption, a Sonstiges row takes the first of "text" and "title" that is a
        // writable QString property; a read-only or non-string one is passed over.
        for (const char *name : {"text", "title"}) {
            const int i = meta->indexOfProperty(name);
            if (i >= 0 && meta->property(i).isWritable() && meta->property(i).typeId() == QMetaType::QString) {
                k.caption = i;
                break;
            }
        }
    }
    if (zuordnung.text)
        k.text = meta->indexOfProperty(zuordnung.text);
    // The direct calls are used only when the caption property is declared by the row's own class;
    // a subclass that redeclares it is read through the meta-object.
    if (k.caption >= 0 && zuordnung.direkt
        && meta->property(k.caption).enclosingMetaObject() == zuordnung.direkt->klasse())
        k.direkt = zuordnung.direkt;
    return bekannt.emplace(schluessel, k).first->second;
}

} // namespace Steuerelement::Qt
