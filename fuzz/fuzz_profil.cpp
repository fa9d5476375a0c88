// Fuzz target of the profile file rules: arbitrary bytes as a profile file,
// looked up and rewritten; the rewrite must read back as written, keep every
// other line and every other entry, and be repeatable; the entries read in
// one pass answer as the lookup of one key.
//
// Input: one byte n, then n bytes of parameters "section|key|value" (UTF-8,
// or Windows-1252 when not valid UTF-8), then the file's bytes.

#include "common/kodierung_p.h"
#include "common/profil_p.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Library;

namespace {

void pruefe(bool bedingung, const char *was)
{
    if (!bedingung) {
        std::fprintf(stderr, "Verletzt: %s\n", was);
        std::abort();
    }
}

const QList<QString> &sektionen()
{
    static const QList<QString> namen = {
        QStringLiteral("S"), QStringLiteral("Sprache"), QStringLiteral("Grüße"), QString(),
    };
    return namen;
}

const QList<QString> &schluessel()
{
    static const QList<QString> namen = {
        QStringLiteral("k"), QStringLiteral("Code"), QStringLiteral("Öl"), QString(),
    };
    return namen;
}

bool gleicherName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The file's lines with their line breaks, and the byte order mark.
QList<QByteArray> zeilenVon(const QByteArray &inhalt, QByteArray *bom)
{
    const Profil::Aufteilung a = Profil::teileAuf(inhalt);
    *bom = inhalt.first(a.bom);
    QList<QByteArray> zeilen;
    for (const Profil::Zeile &z : a.zeilen)
        zeilen.append(inhalt.mid(z.anfang, z.laenge + z.umbruch));
    return zeilen;
}

QString erwarteterWert(const QString &wert)
{
    const QString getrimmt = wert.trimmed();
    if (getrimmt.size() <= Profil::MaxWertLaenge)
        return getrimmt;
    qsizetype laenge = Profil::MaxWertLaenge;
    if (getrimmt[laenge - 1].isHighSurrogate())
        --laenge;
    return getrimmt.first(laenge);
}

// Only the changed or added lines differ; every other line keeps its bytes.
void pruefeZeilen(const QByteArray &alt, const QByteArray &neu, bool ersetzt)
{
    QByteArray bomAlt, bomNeu;
    const QList<QByteArray> a = zeilenVon(alt, &bomAlt);
    const QList<QByteArray> b = zeilenVon(neu, &bomNeu);
    if (Kodierung::istUtf8(alt))
        pruefe(bomAlt == bomNeu, "Byte order mark bleibt");
    qsizetype vorn = 0;
    while (vorn < a.size() && vorn < b.size() && a[vorn] == b[vorn])
        ++vorn;
    qsizetype hinten = 0;
    while (hinten < a.size() - vorn && hinten < b.size() - vorn
           && a[a.size() - 1 - hinten] == b[b.size() - 1 - hinten])
        ++hinten;
    const qsizetype alteMitte = a.size() - vorn - hinten;
    const qsizetype neueMitte = b.size() - vorn - hinten;
    pruefe(alteMitte <= 1, "hoechstens eine alte Zeile geaendert");
    if (ersetzt) {
        pruefe(neueMitte == alteMitte, "ersetzter Eintrag bleibt eine Zeile");
        return;
    }
    pruefe(neueMitte >= 1 && neueMitte <= 4, "ein bis vier neue Zeilen");
    if (alteMitte == 1) {
        // Only a last line without line break may change: it gets one.
        const QByteArray &letzte = a[vorn];
        pruefe(vorn + 1 == a.size(), "nur die letzte Zeile bekommt einen Umbruch");
        pruefe(!letzte.endsWith('\n') && !letzte.endsWith('\r'), "letzte Zeile hatte keinen Umbruch");
        pruefe(b[vorn].startsWith(letzte) && b[vorn].size() - letzte.size() <= 2, "letzte Zeile plus Umbruch");
    }
}

QString parameterText(const QByteArray &bytes)
{
    return Kodierung::istUtf8(bytes) ? QString::fromUtf8(bytes) : Kodierung::von1252(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    if (groesse == 0)
        return 0;
    const qsizetype n = qMin<qsizetype>(daten[0], qsizetype(groesse) - 1);
    const QByteArray parameter(reinterpret_cast<const char *>(daten) + 1, n);
    const QByteArray inhalt(reinterpret_cast<const char *>(daten) + 1 + n, qsizetype(groesse) - 1 - n);

    // The encodings: Windows-1252 keeps every byte; the UTF-8 test agrees with Qt's decoder.
    pruefe(Kodierung::nach1252(Kodierung::von1252(inhalt)) == inhalt, "Windows-1252 verlustfrei");
    {
        QStringDecoder dekoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = dekoder.decode(inhalt);
        pruefe(Kodierung::istUtf8(inhalt) == !dekoder.hasError(), "UTF-8-Pruefung wie Qt");
        if (!dekoder.hasError())
            pruefe(text.toUtf8() == inhalt, "gueltiges UTF-8 verlustfrei");
    }

    // Lookups never fail and hand out at most 1023 characters; the entries
    // read in one pass answer as the lookup of one key does.
    QList<std::optional<QString>> vorher;
    const Profil::Eintraege eintraege(inhalt);
    for (const QString &s : sektionen()) {
        for (const QString &k : schluessel()) {
            vorher.append(Profil::lies(inhalt, s, k));
            pruefe(eintraege.finde(s, k) == vorher.last(), "Eintraege wie lies()");
            if (vorher.last())
                pruefe(vorher.last()->size() <= Profil::MaxWertLaenge, "Wert hoechstens 1023 Zeichen");
        }
    }

    // One write with the fuzzed parameters.
    const QList<QString> teile = parameterText(parameter).split(u'|');
    const QString sektion = teile.value(0, QStringLiteral("S"));
    const QString schl = teile.value(1, QStringLiteral("k"));
    const QString wert = teile.value(2, QStringLiteral("wert"));

    const std::optional<QByteArray> neu = Profil::schreibe(inhalt, sektion, schl, wert);
    if (!neu) {
        // Plain names and values in a UTF-8 file are always written.
        const auto schlicht = [](const QString &text) {
            for (const QChar c : text) {
                if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u' ')
                    return false;
            }
            return true;
        };
        pruefe(!(Kodierung::istUtf8(inhalt) && schlicht(sektion) && schlicht(schl) && schlicht(wert)
                 && !sektion.trimmed().isEmpty() && !schl.trimmed().isEmpty()),
               "schlichter Eintrag in UTF-8 wird geschrieben");
        return 0;
    }

    // The entry reads back as written.
    const std::optional<QString> gelesen = Profil::lies(*neu, sektion, schl);
    pruefe(Profil::Eintraege(*neu).finde(sektion, schl) == gelesen, "Eintraege wie lies() nach dem Schreiben");
    pruefe(gelesen.has_value(), "geschriebener Eintrag gefunden");
    pruefe(*gelesen == erwarteterWert(wert), "geschriebener Wert gelesen");

    // Other lines keep their bytes.
    const bool ersetzt = Profil::lies(inhalt, sektion, schl).has_value();
    pruefeZeilen(inhalt, *neu, ersetzt);

    // Other entries read as before.
    qsizetype i = 0;
    for (const QString &s : sektionen()) {
        for (const QString &k : schluessel()) {
            const std::optional<QString> &alt = vorher[i++];
            if (gleicherName(s, sektion) && gleicherName(k, schl))
                continue;
            pruefe(alt == Profil::lies(*neu, s, k), "andere Eintraege unveraendert");
        }
    }

    // Writing the same again changes nothing.
    const std::optional<QByteArray> nochmal = Profil::schreibe(*neu, sektion, schl, wert);
    pruefe(nochmal.has_value() && *nochmal == *neu, "erneutes Schreiben aendert nichts");
    return 0;
}
