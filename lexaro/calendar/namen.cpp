// Month and weekday names in any of the five languages.

#include "context/spr_p.h"

#include "lexaro/store/sprachdatei.h"

#include <array>

namespace {

struct Name {
    const char16_t *lang;
    const char16_t *kurz;
};

// German names, which serve as the defaults whenever the language file has no entry for a key.
// Months without an abbreviation use the long name as the short one.
constexpr std::array<Name, 12> monate{{
    {u"Januar", u"Jan"}, {u"Februar", u"Feb"}, {u"März", u"März"}, {u"April", u"Apr"},
    {u"Mai", u"Mai"}, {u"Juni", u"Juni"}, {u"Juli", u"Juli"}, {u"August", u"Aug"},
    {u"September", u"Sep"}, {u"Oktober", u"Okt"}, {u"November", u"Nov"}, {u"Dezember", u"Dez"},
}};

// Index 0..6 Monday to Sunday, 7 working days, 8 weekend, 9 the whole week.
constexpr std::array<Name, 10> wochentage{{
    {u"Montag", u"Mo"}, {u"Dienstag", u"Di"}, {u"Mittwoch", u"Mi"}, {u"Donnerstag", u"Do"},
    {u"Freitag", u"Fr"}, {u"Samstag", u"Sa"}, {u"Sonntag", u"So"},
    {u"Montag bis Freitag", u"Mo - Fr"}, {u"Samstag, Sonntag", u"Sa, So"}, {u"ganze Woche", u"Woche"},
}};

} // namespace

QString SprPrivate::GibKalenderText(int sprache, const QString &schluessel, const QString &standard)
{
    // The default is the starting value, so it comes back unchanged unless SucheText replaces it
    // from the "Calendar" group.
    QString text = standard;
    Lexaro::SucheText(sprache, aktualisieren, QStringLiteral("Calendar"), schluessel, text);
    return text;
}

QString Spr::sGibMonat(int V_Monat, int V_Sprache, bool V_KurzBez)
{
    const int sprache = sGibSprache(V_Sprache);
    // A month outside 1..12 gives an empty string before any lookup.
    if (V_Monat < 1 || V_Monat > 12)
        return QString();
    const Name &name = monate[V_Monat - 1];
    // Month keys count from 1: month 3 looks up "Monat3" or "MonatKurz3".
    const QString schluessel = (V_KurzBez ? QStringLiteral("MonatKurz") : QStringLiteral("Monat"))
        + QString::number(V_Monat);
    return d->GibKalenderText(sprache, schluessel, QString::fromUtf16(V_KurzBez ? name.kurz : name.lang));
}

QString Spr::sGibWochentag(int V_Wochentag, int V_Sprache, bool V_KurzBez)
{
    const int sprache = sGibSprache(V_Sprache);
    // Weekdays 1..9 map to index 0..8, and any other value to 9, the whole week. The key uses the
    // 0-based index, so Monday (1) looks up "WochenTag0".
    const int index = (V_Wochentag >= 1 && V_Wochentag <= 9) ? V_Wochentag - 1 : 9;
    const Name &name = wochentage[index];
    const QString schluessel = (V_KurzBez ? QStringLiteral("WochenTagKurz") : QStringLiteral("WochenTag"))
        + QString::number(index);
    return d->GibKalenderText(sprache, schluessel, QString::fromUtf16(V_KurzBez ? name.kurz : name.lang));
}
