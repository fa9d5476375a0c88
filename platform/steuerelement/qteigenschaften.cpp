// The property names of the walk that the Qt adapter knows.

#include "platform/steuerelement/qteigenschaften_p.h"

#include <QList>
#include <algorithm>
#include <array>

namespace Steuerelement::Qt {
namespace {

struct EigName {
    Eig eig;
    const char *name;
};
constexpr EigName eigNamen[] = {
    {Eig::Name, "Name"}, {Eig::Caption, "Caption"}, {Eig::ToolTipText, "ToolTipText"},
    {Eig::WhatsThisHelpID, "WhatsThisHelpID"}, {Eig::HelpContextID, "HelpContextID"}, {Eig::Index, "Index"},
    {Eig::BorderStyle, "BorderStyle"}, {Eig::Tabs, "Tabs"}, {Eig::Key, "Key"}, {Eig::Text, "Text"},
    {Eig::SelStart, "SelStart"}, {Eig::SelLength, "SelLength"}, {Eig::ListIndex, "ListIndex"},
    {Eig::ListCount, "ListCount"}, {Eig::NewIndex, "NewIndex"}, {Eig::SpracheDLL, "SpracheDLL"},
    {Eig::DatumFormat, "DatumFormat"}, {Eig::DatumMonatFormat, "DatumMonatFormat"},
    {Eig::DatumKeines, "DatumKeines"},
};

// The table stands in the order of the enumeration: a name is found by its number.
constexpr bool inReihe()
{
    for (int i = 0; i < int(std::size(eigNamen)); ++i) {
        if (int(eigNamen[i].eig) != i)
            return false;
    }
    return true;
}
static_assert(inReihe() && std::size(eigNamen) == size_t(Eig::Unbekannt));

// Whether the text is the ASCII name `name` of length `laenge`, letter for letter.
bool genau(const QString &text, const char *name, qsizetype laenge)
{
    if (text.size() != laenge)
        return false;
    const QChar *z = text.constData();
    for (qsizetype i = 0; i < laenge; ++i) {
        if (z[i].unicode() != char16_t(uchar(name[i])))
            return false;
    }
    return true;
}

} // namespace

const char *qtName(Eig e)
{
    return int(e) < int(std::size(eigNamen)) ? eigNamen[int(e)].name : "";
}

// The property a name stands for: the name as the walk spells it is found
// by a plain comparison, any other spelling by comparing without case.
Eig eigenschaftVon(const QString &name)
{
    // The names by length, so that a name is compared with the few of its length only.
    constexpr qsizetype Laengste = [] {
        qsizetype m = 0;
        for (const EigName &n : eigNamen) {
            qsizetype l = 0;
            while (n.name[l])
                ++l;
            m = std::max(m, l);
        }
        return m;
    }();
    static const auto nachLaenge = [] {
        std::array<QList<const EigName *>, Laengste + 1> l;
        for (const EigName &n : eigNamen)
            l[qstrlen(n.name)].append(&n);
        return l;
    }();
    if (name.size() <= Laengste) {
        for (const EigName *n : nachLaenge[name.size()]) {
            if (genau(name, n->name, name.size()))
                return n->eig;
        }
    }
    for (const EigName &n : eigNamen) {
        if (name.compare(QLatin1String(n.name), ::Qt::CaseInsensitive) == 0)
            return n.eig;
    }
    return Eig::Unbekannt;
}

bool ist(const QString &a, const char *b)
{
    const qsizetype laenge = qsizetype(qstrlen(b));
    return genau(a, b, laenge) || (a.size() == laenge && a.compare(QLatin1String(b, laenge), ::Qt::CaseInsensitive) == 0);
}

} // namespace Steuerelement::Qt
