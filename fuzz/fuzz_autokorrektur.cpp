// Fuzz target of the auto-correction file readers: arbitrary bytes as an
// auto-correction file, read as the editor and as the engine read it, and
// rewritten by the editor. The rewrite must keep every line outside the
// replacement section, read back as the entries written, and be repeatable.
//
// Input: the file's bytes. The entries written are those read, plus one whose
// word and replacement are cut from the input's first bytes.

#include "autocorrect/listendatei_p.h"
#include "common/kodierung_p.h"
#include "common/profil_p.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Lexaro::AutoKorrektur;

namespace {

void pruefe(bool bedingung, const char *was)
{
    if (!bedingung) {
        std::fprintf(stderr, "Verletzt: %s\n", was);
        std::abort();
    }
}

// The entries as they read back after writing: each written as one line
// "word=replacement" and read back by the first "=" of that line.
QList<Eintrag> geschrieben(QList<Eintrag> eintraege)
{
    QList<Eintrag> ergebnis;
    for (Eintrag &e : eintraege) {
        for (QString *text : {&e.wort, &e.ersatz}) {
            text->replace(QLatin1String("\r\n"), QLatin1String(" "));
            text->replace(u'\r', u' ');
            text->replace(u'\n', u' ');
        }
        e.wort = e.wort.trimmed();
        if (e.wort.isEmpty() || e.wort.startsWith(u'['))
            continue;
        const QString zeile = e.wort + u'=' + e.ersatz;
        const qsizetype gleich = zeile.indexOf(u'=');
        if (gleich >= 1)
            ergebnis.append(Eintrag{zeile.first(gleich), zeile.sliced(gleich + 1)});
    }
    return ergebnis;
}

// The lines of a file without their line ends, decoded.
QStringList zeilen(const QByteArray &inhalt)
{
    const Library::Profil::Aufteilung a = Library::Profil::teileAuf(inhalt);
    QStringList ergebnis;
    for (const Library::Profil::Zeile &z : a.zeilen)
        ergebnis << Library::Kodierung::dekodiere(QByteArrayView(inhalt).sliced(z.anfang, z.laenge), a.kodierung);
    return ergebnis;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    const QByteArray inhalt(reinterpret_cast<const char *>(daten), qsizetype(groesse));

    // The engine's reading must agree with the profile service for the words it holds.
    const QHash<QString, QString> liste = LeseErsatzliste(inhalt);
    int geprueft = 0;
    for (auto it = liste.cbegin(); it != liste.cend() && geprueft < 8; ++it, ++geprueft) {
        const std::optional<QString> wert = Library::Profil::lies(inhalt, u"Texte", it.key());
        pruefe(wert.has_value(), "the profile service finds every word of the list");
        pruefe(*wert == it.value(), "the list holds the profile service's value");
    }

    QList<Eintrag> eintraege = LeseListe(inhalt);
    const QString zusatz = Library::Kodierung::dekodiere(inhalt.first(qMin<qsizetype>(inhalt.size(), 12)),
                                                         Library::Kodierung::erkenne(inhalt));
    // Cut between characters, never inside a surrogate pair.
    const qsizetype schnitt = (zusatz.size() > 5 && zusatz[4].isHighSurrogate()) ? 4 : 5;
    eintraege.append(Eintrag{zusatz.left(schnitt), zusatz.mid(schnitt)});

    const QByteArray neu = SchreibeListe(inhalt, eintraege);
    pruefe(neu.isEmpty() || neu.endsWith("\r\n"), "every line ends in CR LF");
    pruefe(LeseListe(neu) == geschrieben(eintraege), "the entries read back as written");
    const QByteArray zweite = SchreibeListe(neu, LeseListe(neu));
    pruefe(SchreibeListe(zweite, LeseListe(zweite)) == zweite, "a rewrite of a rewritten file changes nothing");

    // Every line before the replacement section survives with its text.
    const QStringList alt = zeilen(inhalt);
    const QStringList danach = zeilen(neu);
    for (qsizetype i = 0; i < alt.size(); ++i) {
        pruefe(i < danach.size() && alt[i] == danach[i], "the lines before the section stay");
        if (alt[i].contains(QLatin1String("[TEXTE]"), Qt::CaseInsensitive))
            break;
    }
    return 0;
}
