// The pseudo text of one German text (see formularbefehle.h). Needs Qt Core
// only, so that its fuzz target builds it alone.

#include "pseudotext.h"

#include <QList>
#include <QStringView>
#include <utility>

namespace Tervani::SprachdateiFormulare {
namespace {

// The accented letter pseudo writes for a letter of ASCII (itself for others).
QChar akzentuiert(QChar c)
{
    static const char16_t gross[] = u"ÅßÇÐÉƑĜĤÎĴĶĻМÑÖÞǪŔŠŢÛṼŴẊÝŽ";
    static const char16_t klein[] = u"åƀçðéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýž";
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return QChar(gross[u - u'A']);
    if (u >= u'a' && u <= u'z')
        return QChar(klein[u - u'a']);
    return c;
}

// The pieces of a text: a piece that must stay whole (a placeholder, an
// accelerator with its letter, a surrogate pair) or one character to accent.
QList<std::pair<QString, bool>> stuecke(const QString &text)
{
    QList<std::pair<QString, bool>> liste;   // (piece, kept as it is)
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        qsizetype n = 1;
        bool fest = true;
        bool nachgestellt = false;
        if (QStringView(text).mid(i).startsWith(u"$$$$$"))
            n = 5;
        else if (c == u'&' && i + 1 < text.size())
            n = 2;   // "&&" or an accelerator with its letter
        else if (c == u'&')
            nachgestellt = true;   // a lone "&" at the end shows as itself; before " ~" it would mark the blank
        else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            n = 2;   // a character beyond the BMP stays whole
        else if (c == u'%' && i + 1 < text.size() && text.at(i + 1).isDigit())
            n = i + 2 < text.size() && text.at(i + 2).isDigit() ? 3 : 2;
        else
            fest = false;
        if (nachgestellt)
            liste.append({QStringLiteral("&&"), true});
        else
            liste.append({fest ? text.mid(i, n) : QString(akzentuiert(c)), fest});
        i += n;
    }
    return liste;
}

// The text cut to `breite` characters, never inside a surrogate pair.
QString gekuerzt(const QString &text, int breite)
{
    QString kurz = text.left(qMax(breite, 0));
    if (!kurz.isEmpty() && kurz.back().isHighSurrogate())
        kurz.chop(1);
    return kurz;
}

} // namespace

QString pseudoText(const QString &deutsch, int anteil, int breite)
{
    if (deutsch.isEmpty() || (deutsch.startsWith(u'$') && !deutsch.startsWith(u"$$")))
        return gekuerzt(deutsch, breite);
    QString vorn;
    QString rumpf = deutsch;
    if (deutsch.startsWith(u"$$"))
        vorn = QStringLiteral("$$");
    else if (deutsch.startsWith(QChar(0x00A3)))
        vorn = deutsch.left(1);
    rumpf.remove(0, vorn.size());
    const auto teile = stuecke(rumpf);
    // "[", " " and "]" count toward the share; one "~" at the least.
    const qsizetype zusatz = (rumpf.size() * qMax(anteil, 0) + 99) / 100;
    qsizetype tilden = qMax<qsizetype>(1, zusatz - 3);
    qsizetype rumpfLaenge = 0;
    for (const auto &teil : teile)
        rumpfLaenge += teil.first.size();
    const qsizetype platz = breite - vorn.size() - 3;
    if (platz < 2)
        return gekuerzt(deutsch, breite);
    if (rumpfLaenge + tilden > platz) {
        tilden = 1;
        rumpfLaenge = qMin(rumpfLaenge, platz - 1);
    }
    QString ergebnis = vorn + QLatin1Char('[');
    qsizetype geschrieben = 0;
    for (const auto &[stueck, fest] : teile) {
        if (geschrieben + stueck.size() > rumpfLaenge)
            break;   // a text cut to the column's width ends before a whole piece
        ergebnis += stueck;
        geschrieben += stueck.size();
    }
    ergebnis += QLatin1Char(' ') + QString(tilden, QLatin1Char('~')) + QLatin1Char(']');
    return ergebnis;
}

} // namespace Tervani::SprachdateiFormulare
