// Reading and rewriting the replacement section of an auto-correction file.

#include "autocorrect/listendatei_p.h"

#include "common/kodierung_p.h"
#include "common/profil_p.h"

#include <QRegularExpression>

#include <cmath>

namespace Lexaro::AutoKorrektur {
namespace {

using Library::Kodierung::Art;

const QString &abschnittsZeile()
{
    // One shared instance; it is both the marker searched for in every line and the header written
    // when a file has no section yet.
    static const QString zeile = QStringLiteral("[TEXTE]");
    return zeile;
}

bool istAbschnitt(const QString &zeile)
{
    // A substring match in any letter case, so a line such as "x[texte] ; note" opens the section
    // too; LeseErsatzliste applies its own, stricter header rule.
    return zeile.contains(abschnittsZeile(), Qt::CaseInsensitive);
}

QString ohneUmbruch(QString text)
{
    // CR LF goes first so a Windows line break becomes one blank, not two: "a\r\nb" gives "a b".
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// One line of the new file: bytes kept from the old one, or a new text.
struct NeueZeile {
    // When alt is -1, text holds the whole new line; otherwise text is unused.
    qsizetype alt = -1;  // index of the old line whose bytes are kept, or -1
    QString text;
};

QString name(QStringView text)
{
    return text.trimmed().toString().toCaseFolded();
}

} // namespace

QList<Eintrag> LeseListe(const QByteArray &inhalt)
{
    QList<Eintrag> eintraege;
    // One split serves the whole read: line ranges into inhalt plus the encoding used to decode
    // each of them.
    const Library::Profil::Aufteilung aufteilung = Library::Profil::teileAuf(inhalt);
    bool imAbschnitt = false;
    for (const Library::Profil::Zeile &z : aufteilung.zeilen) {
        const QString zeile = Library::Kodierung::dekodiere(
            QByteArrayView(inhalt).sliced(z.anfang, z.laenge), aufteilung.kodierung);
        if (!imAbschnitt) {
            // The section line itself is never read as an entry, and every line before it is
            // skipped.
            imAbschnitt = istAbschnitt(zeile);
            continue;
        }
        // Only a "[" in the very first column ends the section; " [X]=y" with a leading blank is
        // still read as an entry.
        if (zeile.startsWith(u'['))
            break;
        const qsizetype gleich = zeile.indexOf(u'=');
        // An index of 0 ("=x") and -1 (no "=") are both skipped. Word and replacement stay
        // untrimmed; "a=b=c" gives word "a" and replacement "b=c".
        if (gleich >= 1)
            eintraege.append(Eintrag{zeile.first(gleich), zeile.sliced(gleich + 1)});
    }
    return eintraege;
}

QByteArray SchreibeListe(const QByteArray &inhalt, const QList<Eintrag> &eintraege)
{
    const Library::Profil::Aufteilung aufteilung = Library::Profil::teileAuf(inhalt);
    const Art art = aufteilung.kodierung;
    const auto zeileAlt = [&](qsizetype i) {
        const Library::Profil::Zeile &z = aufteilung.zeilen[i];
        return QByteArrayView(inhalt).sliced(z.anfang, z.laenge);
    };

    QList<NeueZeile> neu;
    // Runs at most once on the usual path: right after the section line, or at the end when the
    // file has none.
    const auto schreibeEintraege = [&] {
        for (const Eintrag &e : eintraege) {
            const QString wort = ohneUmbruch(e.wort).trimmed();
            // Such a line would not read back as an entry, and "[" would end the section.
            if (wort.isEmpty() || wort.startsWith(u'['))
                continue;
            // Only the word is trimmed: word "teh\r\n" with replacement "the\nx" becomes the line
            // "teh=the x".
            neu.append(NeueZeile{-1, wort + u'=' + ohneUmbruch(e.ersatz)});
        }
    };
    bool imAbschnitt = false;
    bool abschnittGefunden = false;
    for (qsizetype i = 0; i < aufteilung.zeilen.size(); ++i) {
        const QString zeile = Library::Kodierung::dekodiere(zeileAlt(i), art);
        if (!imAbschnitt) {
            // Every line outside the section, including the section line, keeps its old bytes.
            neu.append(NeueZeile{i, {}});
            if (istAbschnitt(zeile)) {
                schreibeEintraege();
                imAbschnitt = true;
                abschnittGefunden = true;
            }
        } else if (zeile.startsWith(u'[')) {
            neu.append(NeueZeile{i, {}});
            imAbschnitt = false;
        }
    }
    // With no section and no entries, nothing is added, and the lines come back with CR LF line
    // ends only.
    if (!abschnittGefunden && !eintraege.isEmpty()) {
        neu.append(NeueZeile{-1, abschnittsZeile()});
        schreibeEintraege();
    }

    // The file's own encoding when it holds every new line and still reads as before.
    bool bleibt = true;
    // Only Windows-1252 files are checked; a file in another encoding always keeps it.
    if (art == Art::Windows1252) {
        QByteArray probe;
        for (const NeueZeile &z : neu) {
            if (z.alt >= 0) {
                // Old lines add their original bytes, so the probe is byte for byte what would be
                // written.
                probe += zeileAlt(z.alt);
            } else if (!Library::Kodierung::darstellbar(z.text, art)) {
                bleibt = false;
                break;
            } else {
                probe += Library::Kodierung::kodiere(z.text, art);
            }
            probe += "\r\n";
        }
        // Non-ASCII bytes that happen to form valid UTF-8 would be read as UTF-8 next time and
        // change their text; pure ASCII reads the same either way.
        if (bleibt && !Library::Kodierung::istAscii(probe) && Library::Kodierung::istUtf8(probe))
            bleibt = false;
    }

    QByteArray ergebnis;
    ergebnis.reserve(inhalt.size() + 64 * eintraege.size());
    if (aufteilung.bom)
        ergebnis += inhalt.first(aufteilung.bom);
    for (const NeueZeile &z : neu) {
        if (z.alt >= 0 && bleibt)
            ergebnis += zeileAlt(z.alt);
        else if (z.alt >= 0)
            ergebnis += Library::Kodierung::kodiere(Library::Kodierung::dekodiere(zeileAlt(z.alt), art), Art::Utf8);
        else
            ergebnis += Library::Kodierung::kodiere(z.text, bleibt ? art : Art::Utf8);
        // Every line, the last one included, ends with CR LF.
        ergebnis += "\r\n";
    }
    return ergebnis;
}

QHash<QString, QString> LeseErsatzliste(const QByteArray &inhalt)
{
    QHash<QString, QString> eintraege;
    const Library::Profil::Aufteilung aufteilung = Library::Profil::teileAuf(inhalt);
    const QString gesucht = QStringLiteral("texte");
    bool imAbschnitt = false;
    for (const Library::Profil::Zeile &zeile : aufteilung.zeilen) {
        const QString text = Library::Kodierung::dekodiere(
            QByteArrayView(inhalt).sliced(zeile.anfang, zeile.laenge), aufteilung.kodierung);
        const QStringView getrimmt = QStringView(text).trimmed();
        // After trimming, blank lines and lines starting with ";" are passed over, inside the
        // section as well.
        if (getrimmt.isEmpty() || getrimmt.front() == u';')
            continue;
        if (getrimmt.front() == u'[') {
            // The name runs from the "[" to the last "]". A "[" line without "]" gives -1; it is
            // skipped and does not end the section.
            const qsizetype ende = getrimmt.lastIndexOf(u']');
            if (ende <= 0)
                continue;
            // Any well-formed header after the matching section stops the reading, so only the
            // first "Texte" section counts.
            if (imAbschnitt)
                break;
            // "[ TEXTE ]" yields " TEXTE ", which name() turns into "texte", a match.
            imAbschnitt = name(getrimmt.sliced(1, ende - 1)) == gesucht;
            continue;
        }
        if (!imAbschnitt)
            continue;
        const qsizetype gleich = text.indexOf(u'=');
        if (gleich < 0)
            continue;
        const QString schluessel = name(QStringView(text).first(gleich));
        // The first key wins: after "teh=" a later "Teh=the" is ignored, even though the first
        // value is empty.
        if (schluessel.isEmpty() || eintraege.contains(schluessel))
            continue;
        QStringView wert = QStringView(text).sliced(gleich + 1).trimmed();
        if (wert.size() > Library::Profil::MaxWertLaenge) {
            qsizetype laenge = Library::Profil::MaxWertLaenge;
            // A high surrogate as the last kept unit would lose its low partner to the cut, so the
            // value is kept one unit shorter.
            if (wert[laenge - 1].isHighSurrogate())
                --laenge;
            wert = wert.first(laenge);
        }
        eintraege.insert(schluessel, wert.toString());
    }
    return eintraege;
}

bool OptionAn(const QString &wert)
{
    // Anchored only at the start, so text after the number is ignored: "1abc" gives "1", " 2e-3x"
    // gives "2e-3". "abc" and ".e5" do not match.
    static const QRegularExpression zahl(
        QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch treffer = zahl.match(wert);
    if (!treffer.hasMatch())
        return false;
    // The absolute value is compared, so "-0" and "0.0" are off, while "-2" and "2e-3" are on.
    return std::fabs(treffer.captured(0).trimmed().toDouble()) != 0;
}

} // namespace Lexaro::AutoKorrektur
