// The auto-correction engine: word buffer, replacement, repairs and sentence start.

#include "autocorrect/ersetzung_p.h"

namespace Lexaro::AutoKorrektur {
namespace {

// Tests per character of wide text, so an umlaut is a letter like any other.
bool bleibtBeiKlein(QChar c)
{
    return c.toLower() == c;
}

bool bleibtBeiGross(QChar c)
{
    return c.toUpper() == c;
}

} // namespace

QString repariereGrossschreibung(const QString &wort, const Optionen &optionen)
{
    QString ergebnis = wort;
    if (ergebnis.size() < 2)
        return ergebnis;
    if (optionen.capsLock && bleibtBeiKlein(ergebnis[0]) && bleibtBeiGross(ergebnis[1])) {
        ergebnis[0] = ergebnis[0].toUpper();
        for (qsizetype i = 1; i < ergebnis.size(); ++i)
            ergebnis[i] = ergebnis[i].toLower();
    }
    if (optionen.zweiGross && bleibtBeiGross(ergebnis[0]) && bleibtBeiGross(ergebnis[1]))
        ergebnis[1] = ergebnis[1].toLower();
    return ergebnis;
}

bool istSatzanfang(const QString &text, qsizetype anfang)
{
    if (anfang <= 0)
        return true;
    for (qsizetype i = qMin(anfang, text.size()) - 1; i >= 0; --i) {
        if (text[i] == u' ')
            continue;
        return text[i] == u'.';
    }
    return false;
}

Schritt Wortpuffer::taste(const QString &text, qsizetype caret, int taste, const Optionen &optionen,
                          Nachschlag &liste)
{
    if (!nimm(text.isEmpty(), taste))
        return Schritt{};
    return beende(text, caret, taste, optionen, liste);
}

bool Wortpuffer::nimm(bool textLeer, int taste)
{
    if (textLeer)
        m_wort.clear();
    if (taste == Leertaste || taste == WortBeenden)
        return !m_wort.isEmpty();
    if (taste < 32)
        m_wort.clear();
    else if (taste <= 0xFFFF)
        m_wort += QChar(char16_t(taste));
    else if (taste <= 0x10FFFF)
        m_wort += QString::fromUcs4(reinterpret_cast<const char32_t *>(&taste), 1);
    else
        m_wort.clear();
    return false;
}

Schritt Wortpuffer::beende(const QString &text, qsizetype caret, int taste, const Optionen &optionen,
                           Nachschlag &liste)
{
    Schritt schritt;
    QString ersatz = liste.ersatz(m_wort);
    const qsizetype laenge = m_wort.size();
    const qsizetype anfang = caret - laenge;
    if (anfang < 0 || caret > text.size()) {
        m_wort.clear();
        return schritt;
    }

    if (ersatz.isEmpty())
        ersatz = repariereGrossschreibung(m_wort, optionen);
    if (optionen.gross && !ersatz.isEmpty() && bleibtBeiKlein(ersatz[0]) && istSatzanfang(text, anfang))
        ersatz[0] = ersatz[0].toUpper();
    if (taste == Leertaste)
        ersatz += u' ';

    schritt.ersetzt = true;
    schritt.anfang = anfang;
    schritt.laenge = laenge;
    schritt.text = text.first(anfang) + ersatz + text.sliced(anfang + laenge);
    schritt.caret = anfang + ersatz.size();
    schritt.ersatz = ersatz;
    m_wort.clear();
    return schritt;
}

} // namespace Lexaro::AutoKorrektur
