// Fuzz target of the pseudo-translation of one text (tools/sprachdatei/
// formulare/pseudotext.h), as `sprachdatei pseudo` makes it of a German text
// read from a language file. Input: one byte for the share and whether the
// text is a screen caption (its lowest bit), one for the column's width, the
// rest the text as UTF-8. On every input:
//  - the result is no longer than the width and is valid UTF-16 when the
//    text is (a surrogate pair is never split);
//  - it is either the German text (cut only when it is longer than the
//    width) or the text's blanks and line breaks at both ends around
//    "[" ... "]": inside, the text with only its ASCII letters changed
//    (a lone "&" at the end doubled), then " ~~" at most;
//  - in brackets, every placeholder ("$$$$$", "%1", "%L1", "%n"),
//    accelerator, HTML tag and entity of the text stands unchanged;
//  - the German stays only when the brackets do not fit, and the padding
//    fills the width when the share asks for more;
//  - a caption marker in front stays in front, only for a caption; an empty
//    text and a caption that is a run-time placeholder stay as they are.

#include "tools/sprachdatei/formulare/pseudotext.h"

#include <QByteArray>
#include <QRegularExpression>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void pruefe(bool bedingung, const char *was)
{
    if (!bedingung) {
        std::fprintf(stderr, "Verletzt: %s\n", was);
        std::abort();
    }
}

bool gueltig(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (text.at(i).isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

bool leer(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool asciiBuchstabe(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    if (groesse < 2)
        return 0;
    const bool beschriftung = daten[0] & 1;
    const int anteil = (daten[0] >> 1) * 8;   // 0 to 1016 per cent
    const int breite = 1 + daten[1] * 2;      // 1 to 511 characters
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(daten + 2), qsizetype(groesse - 2));
    const QString p = Tervani::SprachdateiFormulare::pseudoText(text, anteil, breite, beschriftung);

    pruefe(p.size() <= breite, "no longer than the width");
    pruefe(!gueltig(text) || gueltig(p), "valid UTF-16 stays valid");
    const bool platzhalter = beschriftung && text.startsWith(u'$') && !text.startsWith(u"$$");
    if (text.isEmpty() || platzhalter) {
        pruefe(text.startsWith(p) && (p == text || text.size() > breite), "empty texts and run-time placeholders stay");
        return 0;
    }
    const QString vorn = !beschriftung             ? QString()
                         : text.startsWith(u"$$")   ? QStringLiteral("$$")
                         : text.startsWith(QChar(0x00A3)) ? text.left(1)
                                                    : QString();
    const QString rumpf = text.mid(vorn.size());
    qsizetype a = 0, e = rumpf.size();
    while (a < e && leer(rumpf.at(a)))
        ++a;
    while (e > a && leer(rumpf.at(e - 1)))
        --e;
    const QString kern = rumpf.mid(a, e - a);
    const QString kopf = vorn + rumpf.left(a);
    const QString fuss = rumpf.mid(e);
    if (kern.isEmpty() || !p.startsWith(kopf + QLatin1Char('[')) || !p.endsWith(QLatin1Char(']') + fuss)) {
        pruefe(text.startsWith(p) && (p == text || text.size() > breite), "else the German stays, cut only when too long");
        // The brackets fit when the text, a lone "&" at its end doubled, and "[" "]" fit.
        pruefe(kern.isEmpty() || text.size() + 2 > breite || (kern.endsWith(u'&') && text.size() + 3 > breite),
               "the German stays only when the brackets do not fit");
        return 0;
    }
    QString innen = p.mid(kopf.size() + 1, p.size() - kopf.size() - fuss.size() - 2);
    static const QRegularExpression polster(QStringLiteral(" ~+$"));
    const auto treffer = polster.match(innen);
    qsizetype tilden = 0;
    if (treffer.hasMatch() && innen.size() - treffer.capturedLength() >= kern.size()) {
        tilden = treffer.capturedLength() - 1;
        innen.chop(treffer.capturedLength());
    }
    const bool verdoppelt = innen.size() == kern.size() + 1;
    pruefe(innen.size() == kern.size() || (verdoppelt && kern.endsWith(u'&') && innen.endsWith(u"&&")),
           "the text keeps its length (a lone \"&\" at the end doubled)");
    for (qsizetype i = 0; i < kern.size(); ++i)
        pruefe(innen.at(i) == kern.at(i) || (asciiBuchstabe(kern.at(i)) && innen.at(i).unicode() > 0x7f),
               "only ASCII letters change");
    // The text scanned piece by piece as the pseudo text scans it: a piece
    // that is kept stands unchanged at its place.
    static const QRegularExpression entitaet(
        QStringLiteral(R"(&(#[0-9]{1,8}|#[xX][0-9a-fA-F]{1,8}|[A-Za-z][A-Za-z0-9]{0,30});)"));
    static const QRegularExpression tag(QStringLiteral(R"(<[A-Za-z/!][^<>]*>)"));
    static const QRegularExpression qt(QStringLiteral(R"(%(L?[1-9][0-9]?|n))"));
    for (qsizetype i = 0; i < kern.size();) {
        qsizetype n = 0;
        const auto passt = [&](const QRegularExpression &muster) {
            const auto m = muster.match(kern, i, QRegularExpression::NormalMatch,
                                        QRegularExpression::AnchorAtOffsetMatchOption);
            return m.hasMatch() ? m.capturedLength() : 0;
        };
        if (QStringView(kern).mid(i).startsWith(u"$$$$$"))
            n = 5;
        else if (kern.at(i) == u'&')
            n = passt(entitaet) ? passt(entitaet) : qMin<qsizetype>(2, kern.size() - i);
        else if (kern.at(i) == u'<')
            n = passt(tag);
        else if (kern.at(i) == u'%')
            n = passt(qt);
        if (n > 0)
            pruefe(QStringView(innen).mid(i, n) == QStringView(kern).mid(i, n),
                   "placeholders, accelerators, tags and entities unchanged");
        i += qMax<qsizetype>(n, 1);
    }
    const qsizetype ziel = (rumpf.size() * anteil + 99) / 100;
    const qsizetype gewuenscht = anteil > 0 ? qMax<qsizetype>(1, ziel - 3) : 0;
    if (tilden < gewuenscht)
        pruefe(p.size() >= breite - 1, "the padding fills the width when the share asks for more");
    else
        pruefe(tilden == gewuenscht, "the padding the share asks for");
    return 0;
}
