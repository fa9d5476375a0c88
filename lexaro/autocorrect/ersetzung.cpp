// The auto-correction engine: word buffer, replacement, repairs and sentence start.

#include "autocorrect/ersetzung_p.h"

#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#include <utility>

namespace Lexaro::AutoKorrektur {
namespace {

// One character as the reader sees it: a grapheme of `laenge` UTF-16 units
// from `anfang`, whose case is that of its first code point `basis`.
struct Zeichen {
    qsizetype anfang = 0;
    qsizetype laenge = 0;
    char32_t basis = 0;
};

char32_t codepunkt(const QString &text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

qsizetype einheiten(char32_t c)
{
    return QChar::requiresSurrogates(c) ? 2 : 1;
}

// The first `anzahl` characters of `text` (fewer when it has fewer). Below
// U+0300, where the combining marks begin, every UTF-16 unit of a word is a
// character of its own (no surrogates, and a word holds no line breaks):
// such text, most words typed, needs no boundary finder.
QVarLengthArray<Zeichen, 2> ersteZeichen(const QString &text, qsizetype anzahl)
{
    QVarLengthArray<Zeichen, 2> zeichen;
    const qsizetype pruefen = qMin(text.size(), anzahl + 1);
    bool einfach = true;
    for (qsizetype i = 0; i < pruefen && einfach; ++i)
        einfach = text[i].unicode() < 0x300 && text[i].unicode() >= 0x20;
    if (einfach) {
        for (qsizetype i = 0; i < qMin(text.size(), anzahl); ++i)
            zeichen.append(Zeichen{i, 1, text[i].unicode()});
        return zeichen;
    }
    QTextBoundaryFinder grenzen(QTextBoundaryFinder::Grapheme, text);
    qsizetype anfang = 0;
    while (zeichen.size() < anzahl && anfang < text.size()) {
        grenzen.setPosition(anfang);
        qsizetype ende = grenzen.toNextBoundary();
        if (ende <= anfang)
            ende = text.size();
        zeichen.append(Zeichen{anfang, ende - anfang, codepunkt(text, anfang)});
        anfang = ende;
    }
    return zeichen;
}

// The one-to-one lower case. Unicode lowers the Turkish dotted İ only to two
// code points (i and a combining dot); Qt's one-to-one mapping then keeps the
// capital. The i it stands for is taken instead, so İ counts as a capital.
char32_t klein(char32_t c)
{
    return c == 0x0130 ? char32_t(u'i') : QChar::toLower(c);
}

bool bleibtBeiKlein(char32_t c)
{
    return klein(c) == c;
}

bool bleibtBeiGross(char32_t c)
{
    return QChar::toUpper(c) == c;
}

// `text` with the code point `alt` at `i` replaced by `neu`.
QString ersetzeCodepunkt(QString text, qsizetype i, char32_t alt, char32_t neu)
{
    if (alt == neu)
        return text;
    QString ergebnis = std::move(text);
    if (!QChar::requiresSurrogates(alt) && !QChar::requiresSurrogates(neu)) {
        ergebnis[i] = QChar(char16_t(neu));
        return ergebnis;
    }
    return ergebnis.replace(i, einheiten(alt), QString::fromUcs4(&neu, 1));
}

// Every code point of `text` from `ab` on lower-cased one to one.
QString kleinAb(const QString &text, qsizetype ab)
{
    QString ergebnis = text.first(ab);
    ergebnis.reserve(text.size());
    for (qsizetype i = ab; i < text.size();) {
        const char32_t c = codepunkt(text, i);
        const char32_t k = klein(c);
        if (QChar::requiresSurrogates(k)) {
            ergebnis += QChar(QChar::highSurrogate(k));
            ergebnis += QChar(QChar::lowSurrogate(k));
        } else {
            ergebnis += QChar(char16_t(k));
        }
        i += einheiten(c);
    }
    return ergebnis;
}

} // namespace

QString repariereGrossschreibung(const QString &wort, const Optionen &optionen)
{
    if ((!optionen.capsLock && !optionen.zweiGross) || wort.size() < 2)
        return wort;
    QString ergebnis = wort;
    QVarLengthArray<Zeichen, 2> z = ersteZeichen(ergebnis, 2);
    if (z.size() < 2)
        return ergebnis;
    if (optionen.capsLock && bleibtBeiKlein(z[0].basis) && bleibtBeiGross(z[1].basis)) {
        ergebnis = kleinAb(ergebnis, z[1].anfang);
        ergebnis = ersetzeCodepunkt(ergebnis, 0, z[0].basis, QChar::toUpper(z[0].basis));
        z = ersteZeichen(ergebnis, 2);
    }
    if (optionen.zweiGross && z.size() == 2 && bleibtBeiGross(z[0].basis) && bleibtBeiGross(z[1].basis))
        ergebnis = ersetzeCodepunkt(ergebnis, z[1].anfang, z[1].basis, klein(z[1].basis));
    return ergebnis;
}

QString grossAmAnfang(QString text)
{
    if (text.isEmpty())
        return text;
    const char32_t erster = codepunkt(text, 0);
    if (!bleibtBeiKlein(erster))
        return text;
    return ersetzeCodepunkt(std::move(text), 0, erster, QChar::toUpper(erster));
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

bool Wortpuffer::nimmSonst(bool textLeer, int taste)
{
    if (textLeer)
        leere();
    if (taste == Leertaste || taste == WortBeenden)
        return !m_wort.isEmpty();
    if (taste < 32)
        leere();
    else if (taste <= 0xFFFF)
        m_wort += QChar(char16_t(taste));
    else if (taste <= 0x10FFFF)
        m_wort += QString::fromUcs4(reinterpret_cast<const char32_t *>(&taste), 1);
    else
        leere();
    return false;
}

Schritt Wortpuffer::beende(const QString &text, qsizetype caret, int taste, const Optionen &optionen,
                           Nachschlag &liste)
{
    Schritt schritt;
    const qsizetype laenge = m_wort.size();
    const qsizetype anfang = caret - laenge;
    // The word is what the box shows before the caret, not what was typed:
    // keys the box refused, or a caret moved unseen, leave the text alone.
    if (anfang < 0 || caret > text.size() || QStringView(text).sliced(anfang, laenge) != m_wort) {
        leere();
        return schritt;
    }
    QString ersatz = liste.ersatz(m_wort);
    if (ersatz.isEmpty())
        ersatz = repariereGrossschreibung(m_wort, optionen);
    // One allocation for the replacement, its capital and its blank.
    schritt.ersatz.reserve(ersatz.size() + 2);
    schritt.ersatz.append(ersatz);
    if (optionen.gross && istSatzanfang(text, anfang))
        schritt.ersatz = grossAmAnfang(std::move(schritt.ersatz));
    schritt.gleich = schritt.ersatz == m_wort;
    if (taste == Leertaste)
        schritt.ersatz.append(u' ');

    schritt.ersetzt = true;
    schritt.leertaste = taste == Leertaste;
    schritt.anfang = anfang;
    schritt.laenge = laenge;
    // One allocation for the new text, which may be long.
    const QStringView alt(text);
    schritt.text.reserve(text.size() - laenge + schritt.ersatz.size());
    schritt.text.append(alt.first(anfang)).append(schritt.ersatz).append(alt.sliced(anfang + laenge));
    schritt.caret = anfang + schritt.ersatz.size();
    leere();
    return schritt;
}

void Wortpuffer::leere()
{
    // The word's memory is kept for the next one: a word costs no allocation while typed.
    if (m_wort.isDetached())
        m_wort.truncate(0);
    else
        m_wort.clear();
}

} // namespace Lexaro::AutoKorrektur
