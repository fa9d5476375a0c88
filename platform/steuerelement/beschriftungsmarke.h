#pragma once
// Caption markers: the first characters of a designed caption decide how the
// form walk treats it. The one rule for the walk's lookup, the Qt adapter's
// memory of design texts and the library's own dialogs.
//
// | caption begins with | Marke        | text afterwards                      | looked up and learned |
// |---------------------|--------------|--------------------------------------|-----------------------|
// | "$$"                | Behalten     | the rest, blanks at both ends cut    | no: shown as it is in every language |
// | "$" (one, not two)  | Platzhalter  | empty                                | no: the host fills it at run time |
// | "£"                 | Uebersetzen  | the rest, blanks at both ends cut    | yes |
// | anything else       | Keine        | unchanged                            | yes |
//
// Blanks are spaces only (tabs and line breaks stay). Pure functions on text;
// header only, so that the store, the adapter and the dialogs share it
// without linking each other.

#include <QString>
#include <QStringView>

namespace Steuerelement {

enum class Marke { Keine, Behalten, Platzhalter, Uebersetzen };

// A caption with its marker applied.
struct MarkierteBeschriftung {
    Marke marke = Marke::Keine;
    QString text;   // the caption to show or to look up
    // Whether the caption is looked up and learned.
    bool uebersetzbar() const { return marke == Marke::Keine || marke == Marke::Uebersetzen; }
};

// The marker the caption begins with.
inline Marke MarkeVon(QStringView caption)
{
    if (caption.startsWith(u'$'))
        return caption.size() >= 2 && caption.at(1) == u'$' ? Marke::Behalten : Marke::Platzhalter;
    if (caption.startsWith(QChar(0x00A3)))
        return Marke::Uebersetzen;
    return Marke::Keine;
}

// The characters of the marker a caption begins with ("$$", "$", "£"), for
// messages that name it; empty without one.
inline QString MarkeAlsText(QStringView caption)
{
    switch (MarkeVon(caption)) {
    case Marke::Behalten: return QStringLiteral("$$");
    case Marke::Platzhalter: return QStringLiteral("$");
    case Marke::Uebersetzen: return QString(QChar(0x00A3));
    case Marke::Keine: break;
    }
    return QString();
}

// The caption with its marker applied (see the table above).
inline MarkierteBeschriftung OhneMarke(const QString &caption)
{
    const Marke marke = MarkeVon(caption);
    auto rest = [&](qsizetype ab) {
        qsizetype anfang = ab, ende = caption.size();
        while (anfang < ende && caption.at(anfang) == u' ')
            ++anfang;
        while (ende > anfang && caption.at(ende - 1) == u' ')
            --ende;
        return caption.mid(anfang, ende - anfang);
    };
    switch (marke) {
    case Marke::Behalten:
        return {marke, rest(2)};
    case Marke::Platzhalter:
        return {marke, QString()};
    case Marke::Uebersetzen:
        return {marke, rest(1)};
    case Marke::Keine:
        break;
    }
    return {marke, caption};
}

} // namespace Steuerelement
