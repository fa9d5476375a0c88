// Language codes, their names and endings.

#include "context/spr_p.h"

#include <array>

namespace {

struct Sprache {
    const char16_t *name;   // built-in name, the default of text "Sprache"/code
    char16_t endung;
};

// Indexed by the language code minus one: code 1 is entry 0 and code 5 is entry 4, so the order
// must follow the codes.
constexpr std::array<Sprache, 5> sprachen{{
    {u"deutsch", u'd'},
    {u"französisch", u'f'},
    {u"italienisch", u'i'},
    {u"englisch", u'e'},
    {u"5.Sprache", u's'},
}};

} // namespace

int Spr::sGibSprache(int V_Sprache)
{
    if (V_Sprache >= 1 && V_Sprache <= 5)
        return V_Sprache;
    // On a fresh object (code 0), an invalid request settles the code at 1 and keeps it, so later
    // calls see 1 as well.
    if (d->code == 0)
        d->code = 1;
    return d->code;
}

QString Spr::sCodeText(int V_Sprache)
{
    return QString::number(sGibSprache(V_Sprache));
}

QString Spr::sGibSpracheText(int V_Sprache)
{
    const int code = sGibSprache(V_Sprache);
    // The built-in name is only the default; sText looks the code up as a key in group "Sprache".
    return sText(code, QString::fromUtf16(sprachen[code - 1].name), QStringLiteral("Sprache"));
}

QString Spr::sGibSpracheEndung(int V_Sprache, bool V_FuenfAlsFuenf)
{
    const int code = sGibSprache(V_Sprache);
    if (code == 5 && V_FuenfAlsFuenf)
        return QStringLiteral("5");
    return QString(QChar(sprachen[code - 1].endung));
}
