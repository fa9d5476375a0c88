#pragma once
// The property names of the walk that the Qt adapter knows, and how a name
// the walk passes is told: as the walk spells it by a plain comparison, any
// other spelling without regard to case.

#include <QString>

namespace Steuerelement::Qt {

// The properties the adapter knows, by the walk's names (any case).
enum class Eig {
    Name, Caption, ToolTipText, WhatsThisHelpID, HelpContextID, Index, BorderStyle, Tabs, Key, Text,
    SelStart, SelLength, ListIndex, ListCount, NewIndex, SpracheDLL, DatumFormat, DatumMonatFormat,
    DatumKeines, Unbekannt,
    // Keys of remembered values only.
    TabCaption, SpaltenkopfText,
};

// The walk's name of a property ("" for Unbekannt and the keys of remembered values).
const char *qtName(Eig e);

// The property a name stands for.
Eig eigenschaftVon(const QString &name);

// Whether `a` is the ASCII name `b`, in any case.
bool ist(const QString &a, const char *b);

// The key of a remembered value of an indexed property.
inline quint64 schluesselVon(Eig eig, int index = 0)
{
    return (quint64(eig) << 32) | quint32(index);
}

// The dynamic property that holds the index of the list entry added last.
inline constexpr char NeuerIndexName[] = "_lexaro_neuerIndex";

} // namespace Steuerelement::Qt
