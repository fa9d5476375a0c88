// The editor's state and its operations.

#include "autocorrect/dialogmodell_p.h"

#include "autocorrect/ersatzliste_p.h"
#include "common/dateischreiben.h"
#include "common/library.h"
#include "common/profil_p.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace Lexaro::AutoKorrektur {
namespace {

// The three keys in the order zweiGross, gross, capsLock: leseListe and speichereListe pair them
// with their option arrays by the same index, so all three orders must match.
const char *const OptionsSchluessel[] = {"ZweiGross", "Gross", "CapsLock"};

} // namespace

QString DateiFuer(const QString &pfad)
{
    // An empty or existing path is used as it stands; only a missing file is looked for under
    // another letter case, and without a match the path itself comes back, so writing creates it.
    if (pfad.isEmpty() || QFileInfo::exists(pfad))
        return pfad;
    const QString gefunden = Library::GefundenerPfad(pfad);
    return gefunden.isEmpty() ? pfad : gefunden;
}

QByteArray LeseDatei(const QString &pfad, bool *gelesen)
{
    *gelesen = false;
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile())
        return {};
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    // The size is checked before reading and again on the bytes read, as readAll may return more
    // than size() reported; either case is logged and gives an empty array with gelesen false.
    if (datei.size() > MaxListenGroesse) {
        MeldeZuGross(pfad, datei.size());
        return {};
    }
    QByteArray inhalt = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        return {};
    if (inhalt.size() > MaxListenGroesse) {
        MeldeZuGross(pfad, inhalt.size());
        return {};
    }
    *gelesen = true;
    return inhalt;
}

bool SchreibeDatei(const QString &pfad, const QByteArray &inhalt)
{
    // The project's one rule for rewriting a file: a file in a shared folder keeps its owner, group and mode.
    Library::ErsetzendeDatei datei(pfad);
    if (!datei.oeffne())
        return false;
    if (!datei.schreibe(inhalt)) {
        datei.brichAb();
        return false;
    }
    if (!datei.schliesseAb())
        return false;
    // After a successful write only: this raises the generation, so every ErsatzListe reads its
    // file again before the next word.
    MeldeGeaendert();
    return true;
}

DialogModell::DialogModell(const QString &pfad)
    : pfad(pfad)
{
}

void DialogModell::leseListe()
{
    // Cleared first, so that each early return below leaves an empty list and all three options
    // off.
    eintraege.clear();
    ausgewaehlt = 0;
    zweiGross = gross = capsLock = false;
    if (!Library::DateiVorhanden(pfad))
        return;
    bool gelesen = false;
    const QByteArray inhalt = LeseDatei(DateiFuer(pfad), &gelesen);
    if (!gelesen)
        return;
    eintraege = LeseListe(inhalt);
    bool *optionen[] = {&zweiGross, &gross, &capsLock};
    for (int i = 0; i < 3; ++i) {
        const std::optional<QString> wert = Library::Profil::lies(
            inhalt, u"AutoKorrektur", QString::fromLatin1(OptionsSchluessel[i]));
        *optionen[i] = wert && OptionAn(*wert);
    }
}

bool DialogModell::speichereListe()
{
    if (pfad.isEmpty())
        return false;
    const QString datei = DateiFuer(pfad);
    // A missing file starts from a bare "[TEXTE]" section; an existing file that cannot be read
    // stops the save before anything is written.
    QByteArray alt = QByteArrayLiteral("[TEXTE]");
    if (Library::DateiVorhanden(pfad)) {
        bool gelesen = false;
        alt = LeseDatei(datei, &gelesen);
        if (!gelesen)
            return false;
    }
    QByteArray neu = SchreibeListe(alt, eintraege);
    const bool werte[] = {zweiGross, gross, capsLock};
    for (int i = 0; i < 3; ++i) {
        const std::optional<QByteArray> mitOption = Library::Profil::schreibe(
            neu, u"AutoKorrektur", QString::fromLatin1(OptionsSchluessel[i]),
            werte[i] ? u"1" : u"0");
        // Without a value from schreibe, neu keeps its previous text for that key.
        if (mitOption)
            neu = *mitOption;
    }
    return SchreibeDatei(datei, neu);
}

void DialogModell::hinzufuegen()
{
    // A pending new entry is taken over first, since the fields are emptied next.
    if (neuerEintrag)
        uebernehmen();
    neuerEintrag = true;
    textErsetzen.clear();
    textDurch.clear();
    ausgewaehlt = 0;
}

void DialogModell::uebernehmen()
{
    if (textErsetzen.isEmpty())
        return;
    if (neuerEintrag) {
        eintraege.append(Eintrag{textErsetzen, textDurch});
        // Numbers count from 1: appending to a list of 3 entries gives size 4, the new entry's
        // number.
        aktuellerEintrag = int(eintraege.size());
        ausgewaehlt = aktuellerEintrag;
        neuerEintrag = false;
    } else if (aktuellerEintrag >= 1 && aktuellerEintrag <= eintraege.size()) {
        eintraege[aktuellerEintrag - 1] = Eintrag{textErsetzen, textDurch};
    }
}

void DialogModell::entfernen()
{
    if (m_entfernt || ausgewaehlt < 1 || ausgewaehlt > eintraege.size())
        return;
    m_entfernt = true;
    eintraege.removeAt(ausgewaehlt - 1);
    textErsetzen.clear();
    textDurch.clear();
    ausgewaehlt = eintraege.isEmpty() ? 0 : 1;
    m_entfernt = false;
}

void DialogModell::auswahl(int nummer)
{
    // A number of 0 or past the end is ignored; selection and fields stay as they were.
    if (nummer < 1 || nummer > eintraege.size())
        return;
    ausgewaehlt = nummer;
    textErsetzen = eintraege[nummer - 1].wort;
    textDurch = eintraege[nummer - 1].ersatz;
    aktuellerEintrag = nummer;
}

} // namespace Lexaro::AutoKorrektur
