/*
 * Decodes a style number into a message box's content once, in the constructor; every getter
 * afterwards only reads the stored fields. The two static functions map an answer to its button's
 * object name and German caption, and both send any value that is not an answer to the Help
 * button.
 */
#include "platform/dialoge/meldungsmodell_p.h"

#include "platform/dialoge/meldungsdienst.h"

namespace Dialoge {

// A negative style is clamped to 0 before masking. For example, 35 (32 + 3) gives button set 3 and
// icon 32.
MeldungsModell::MeldungsModell(int stil)
    : m_stil(stil < 0 ? 0 : stil)
{
    // The style is a sum of distinct bit fields, so masking decodes it.
    m_satz = m_stil & 0xF;
    switch (m_satz) {
    case OkAbbrechen: m_antworten = {Ok, Abbrechen}; break;
    case AbbruchWiederholenIgnorieren: m_antworten = {Abbruch, Wiederholen, Ignorieren}; break;
    case JaNeinAbbrechen: m_antworten = {Ja, Nein, Abbrechen}; break;
    case JaNein: m_antworten = {Ja, Nein}; break;
    case WiederholenAbbrechen: m_antworten = {Wiederholen, Abbrechen}; break;
    // Catches 0 and every unknown set from 6 to 15, and rewrites m_satz so that
    // schaltflaechenSatz() reports the set actually used.
    default: m_satz = NurOk; m_antworten = {Ok}; break;
    }

    // The mask lets through multiples of 16 up to 240; any value other than the four icons, such
    // as 80, gives 0.
    const int symbol = m_stil & 0xF0;
    m_symbol = (symbol == Kritisch || symbol == Frage || symbol == Ausrufezeichen || symbol == Information)
        ? symbol : 0;

    m_hilfe = (m_stil & HilfeSchaltflaeche) != 0;
    m_immerOben = (m_stil & SystemModal) != 0;

    // Help counts as the last button. With two answers and Help, 512 (position 2) makes Help the
    // default, while 768 (position 3) falls back to 0.
    const int anzahl = int(m_antworten.size()) + (m_hilfe ? 1 : 0);
    m_standard = (m_stil & 0xF00) >> 8;
    if (m_standard >= anzahl)
        m_standard = 0;
}

std::optional<int> MeldungsModell::standardAntwort() const
{
    // A position equal to the number of answers can only be the Help button.
    if (m_standard < m_antworten.size())
        return m_antworten.at(m_standard);
    return std::nullopt;
}

std::optional<int> MeldungsModell::fluchtAntwort() const
{
    if (m_antworten.contains(Abbrechen))
        return Abbrechen;
    // Only the OK-only set matches, and it has no Cancel.
    if (m_antworten == QList<int>{Ok})
        return Ok;
    return std::nullopt;
}

QString MeldungsModell::schaltflaechenName(int antwort)
{
    switch (antwort) {
    case Ok: return QStringLiteral("Command_Ok");
    case Abbrechen: return QStringLiteral("Command_Abbrechen");
    case Abbruch: return QStringLiteral("Command_Abbruch");
    case Wiederholen: return QStringLiteral("Command_Wiederholen");
    case Ignorieren: return QStringLiteral("Command_Ignorieren");
    case Ja: return QStringLiteral("Command_Ja");
    case Nein: return QStringLiteral("Command_Nein");
    default: return QStringLiteral("Command_Hilfe");
    }
}

QString MeldungsModell::beschriftung(int antwort)
{
    switch (antwort) {
    case Ok: return QStringLiteral("OK");
    case Abbrechen: return QStringLiteral("Abbrechen");
    case Abbruch: return QStringLiteral("&Abbrechen");
    case Wiederholen: return QStringLiteral("&Wiederholen");
    case Ignorieren: return QStringLiteral("&Ignorieren");
    case Ja: return QStringLiteral("&Ja");
    case Nein: return QStringLiteral("&Nein");
    default: return QStringLiteral("Hilfe");
    }
}

} // namespace Dialoge
