// Fuzz target of the pseudo-translation of one text (tools/sprachdatei/
// formulare/pseudotext.h), as `sprachdatei pseudo` makes it of a German text
// read from a language file. Input: one byte for the share, one for the
// column's width, the rest the text as UTF-8. On every input:
//  - the result is no longer than the width and is valid UTF-16 when the
//    text is (a surrogate pair is never split);
//  - an empty text and a run-time placeholder ("$" in front, not "$$") stay
//    as they are;
//  - a result that was not cut keeps every placeholder ("$$$$$", "%n"),
//    accelerator and "&&" of the text, in order, and is at least as long as
//    the share asks (a lone "&" at the end is doubled, to show as itself).

#include "tools/sprachdatei/formulare/pseudotext.h"

#include <QByteArray>
#include <QStringList>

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

// The pieces that must survive, scanned as the pseudo text scans them.
QStringList feste(QStringView text, bool *einzelnesUnd = nullptr)
{
    QStringList liste;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype n = 0;
        if (text.mid(i).startsWith(u"$$$$$"))
            n = 5;
        else if (text.at(i) == u'&' && i + 1 < text.size())
            n = 2;
        else if (text.at(i) == u'&') {
            liste << QStringLiteral("&&");   // a lone one at the end, doubled to show as itself
            if (einzelnesUnd)
                *einzelnesUnd = true;
            ++i;
            continue;
        }
        else if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            n = 2;
        else if (text.at(i) == u'%' && i + 1 < text.size() && text.at(i + 1).isDigit())
            n = i + 2 < text.size() && text.at(i + 2).isDigit() ? 3 : 2;
        if (n) {
            liste << text.mid(i, n).toString();
            i += n;
        } else {
            ++i;
        }
    }
    return liste;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    if (groesse < 2)
        return 0;
    const int anteil = daten[0] * 4;          // 0 to 1020 per cent
    const int breite = 1 + daten[1] * 2;      // 1 to 511 characters
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(daten + 2), qsizetype(groesse - 2));
    const QString p = Tervani::SprachdateiFormulare::pseudoText(text, anteil, breite);

    pruefe(p.size() <= qMax<qsizetype>(breite, 0), "no longer than the width");
    pruefe(!gueltig(text) || gueltig(p), "valid UTF-16 stays valid");
    if (text.isEmpty() || (text.startsWith(u'$') && !text.startsWith(u"$$")))
        pruefe(text.startsWith(p) && (p.size() == text.size() || p.size() >= breite - 1),
               "empty texts and run-time placeholders stay (cut to the width)");
    const QString vorn = text.startsWith(u"$$") ? QStringLiteral("$$")
                         : text.startsWith(QChar(0x00A3)) ? text.left(1) : QString();
    const QString rumpf = text.mid(vorn.size());
    const qsizetype zusatz = (rumpf.size() * anteil + 99) / 100;
    // The pieces' length: a lone "&" at the end is written doubled.
    bool einzelnesUnd = false;
    feste(rumpf, &einzelnesUnd);
    const qsizetype laenge = rumpf.size() + (einzelnesUnd ? 1 : 0);
    const bool geschnitten = vorn.size() + laenge + qMax<qsizetype>(1, zusatz - 3) + 3 > breite;
    if (!text.isEmpty() && !geschnitten && !(text.startsWith(u'$') && !text.startsWith(u"$$"))) {
        pruefe(p.startsWith(vorn + QLatin1Char('[')) && p.endsWith(u']'), "in brackets after the marker");
        pruefe(feste(QStringView(p).mid(vorn.size())) == feste(rumpf), "placeholders and accelerators kept");
        pruefe(p.size() - vorn.size() >= rumpf.size() + zusatz, "lengthened by the share");
    }
    return 0;
}
