// The pseudo text of one German text (see formularbefehle.h). Needs Qt Core
// only, so that its fuzz target builds it alone.

#include "pseudotext.h"

#include "platform/steuerelement/beschriftungsmarke.h"

#include <QList>
#include <QStringView>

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

bool istAsciiBuchstabe(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool istAsciiZiffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool istLeerzeichen(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The length of an HTML entity ("&amp;", "&#38;", "&#x26;") at `i`, or 0.
qsizetype entitaet(QStringView t, qsizetype i)
{
    qsizetype j = i + 1;
    if (j < t.size() && t.at(j) == u'#') {
        ++j;
        const bool hex = j < t.size() && (t.at(j) == u'x' || t.at(j) == u'X');
        if (hex)
            ++j;
        const qsizetype anfang = j;
        while (j < t.size() && j - anfang < 8
               && (istAsciiZiffer(t.at(j))
                   || (hex && ((t.at(j) >= u'a' && t.at(j) <= u'f') || (t.at(j) >= u'A' && t.at(j) <= u'F')))))
            ++j;
        if (j == anfang)
            return 0;
    } else {
        if (j >= t.size() || !istAsciiBuchstabe(t.at(j)))
            return 0;
        while (j < t.size() && j - i < 32 && (istAsciiBuchstabe(t.at(j)) || istAsciiZiffer(t.at(j))))
            ++j;
    }
    return j < t.size() && t.at(j) == u';' ? j + 1 - i : 0;
}

// The length of an HTML tag ("<b>", "</a>", "<a href=\"x\">", "<!-- -->") at `i`, or 0.
qsizetype tag(QStringView t, qsizetype i)
{
    if (i + 1 >= t.size() || !(istAsciiBuchstabe(t.at(i + 1)) || t.at(i + 1) == u'/' || t.at(i + 1) == u'!'))
        return 0;
    for (qsizetype j = i + 1; j < t.size(); ++j) {
        if (t.at(j) == u'>')
            return j + 1 - i;
        if (t.at(j) == u'<')
            return 0;
    }
    return 0;
}

// The length of a Qt placeholder ("%1" to "%99", "%L1" to "%L99", "%n") at `i`, or 0.
qsizetype qtPlatzhalter(QStringView t, qsizetype i)
{
    qsizetype j = i + 1;
    if (j < t.size() && t.at(j) == u'n')
        return 2;
    if (j < t.size() && t.at(j) == u'L')
        ++j;
    if (j >= t.size() || !istAsciiZiffer(t.at(j)) || t.at(j) == u'0')
        return 0;
    ++j;
    if (j < t.size() && istAsciiZiffer(t.at(j)))
        ++j;
    return j - i;
}

struct Stueck {
    QString text;   // as it is written
    bool fest;      // kept as it is, never cut
};

// The pieces of a text: one that must stay whole (a placeholder, an
// accelerator with its character, a tag, an entity, a surrogate pair) or one
// character to accent.
QList<Stueck> stuecke(QStringView text)
{
    QList<Stueck> liste;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        qsizetype n = 0;
        if (text.mid(i).startsWith(u"$$$$$"))
            n = 5;
        else if (c == u'&' && (n = entitaet(text, i)) > 0)
            ;
        else if (c == u'&' && i + 1 < text.size())
            n = text.at(i + 1).isHighSurrogate() && i + 2 < text.size() && text.at(i + 2).isLowSurrogate() ? 3 : 2;
        else if (c == u'&') {
            liste.append({QStringLiteral("&&"), true});   // a lone "&" at the end shows as itself
            ++i;
            continue;
        } else if (c == u'<')
            n = tag(text, i);
        else if (c == u'%')
            n = qtPlatzhalter(text, i);
        else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            n = 2;   // a character beyond the BMP stays whole
        if (n > 0)
            liste.append({text.mid(i, n).toString(), true});
        else
            liste.append({QString(akzentuiert(c)), false});
        i += qMax<qsizetype>(n, 1);
    }
    return liste;
}

// The text cut to `breite` characters, before the piece that passes it.
QString gekuerzt(const QString &text, int breite)
{
    if (text.size() <= breite)
        return text;
    qsizetype ende = 0;
    qsizetype i = 0;
    const QStringView t(text);
    while (i < t.size()) {
        qsizetype n = 1;
        if (t.mid(i).startsWith(u"$$$$$"))
            n = 5;
        else if (t.at(i) == u'&')
            n = qMax<qsizetype>(entitaet(t, i), i + 1 < t.size() ? 2 : 1);
        else if (t.at(i) == u'<')
            n = qMax<qsizetype>(tag(t, i), 1);
        else if (t.at(i) == u'%')
            n = qMax<qsizetype>(qtPlatzhalter(t, i), 1);
        if (i + n < t.size() && t.at(i + n - 1).isHighSurrogate() && t.at(i + n).isLowSurrogate())
            ++n;
        if (i + n > breite)
            break;
        i += n;
        ende = i;
    }
    return text.left(ende);
}

} // namespace

bool traegtBeschriftungsmarke(const QString &tabelle, const QString &basis)
{
    return tabelle.compare(QLatin1String("Bildschirm"), Qt::CaseInsensitive) == 0
           && basis.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0;
}

QString pseudoText(const QString &deutsch, int anteil, int breite, bool beschriftung)
{
    breite = qMax(breite, 0);
    QString vorn;
    if (beschriftung) {
        switch (Steuerelement::MarkeVon(deutsch)) {
        case Steuerelement::Marke::Platzhalter:
            return gekuerzt(deutsch, breite);   // filled by the host at run time
        case Steuerelement::Marke::Behalten:
            vorn = deutsch.left(2);
            break;
        case Steuerelement::Marke::Uebersetzen:
            vorn = deutsch.left(1);
            break;
        case Steuerelement::Marke::Keine:
            break;
        }
    }
    const QStringView rumpf = QStringView(deutsch).mid(vorn.size());
    qsizetype anfang = 0, ende = rumpf.size();
    while (anfang < ende && istLeerzeichen(rumpf.at(anfang)))
        ++anfang;
    while (ende > anfang && istLeerzeichen(rumpf.at(ende - 1)))
        --ende;
    if (anfang == ende)
        return gekuerzt(deutsch, breite);
    const QString kopf = rumpf.left(anfang).toString();
    const QString fuss = rumpf.mid(ende).toString();

    QString kern;
    for (const Stueck &s : stuecke(rumpf.mid(anfang, ende - anfang)))
        kern += s.text;
    // "[", " " and "]" count toward the share; one "~" at the least, none at 0.
    const qsizetype zusatz = (rumpf.size() * qMax(anteil, 0) + 99) / 100;
    qsizetype tilden = anteil > 0 ? qMax<qsizetype>(1, zusatz - 3) : 0;
    const qsizetype ohneTilden = vorn.size() + kopf.size() + 1 + kern.size() + 1 + fuss.size();
    if (ohneTilden + (tilden > 0 ? tilden + 1 : 0) > breite)
        tilden = qMax<qsizetype>(0, breite - ohneTilden - 1);   // the padding as room allows
    if (ohneTilden > breite)
        return gekuerzt(deutsch, breite);   // no room for the brackets: the German stays
    QString ergebnis = vorn + kopf + QLatin1Char('[') + kern;
    if (tilden > 0)
        ergebnis += QLatin1Char(' ') + QString(tilden, QLatin1Char('~'));
    return ergebnis + QLatin1Char(']') + fuss;
}

} // namespace Tervani::SprachdateiFormulare
