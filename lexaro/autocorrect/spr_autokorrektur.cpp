// The members of Spr for auto-correction: the switch, the correction of a
// keystroke, the editor and the attachment of Qt text boxes.

#include "autocorrect/anbindung_p.h"
#include "autocorrect/autokorrekturdialog_p.h"
#include "autocorrect/dialogmodell_p.h"
#include "autocorrect/listendatei_p.h"
#include "autocorrect/textfeld_p.h"
#include "common/library.h"
#include "common/profil_p.h"
#include "context/spr_p.h"

#include <optional>

using namespace Lexaro::AutoKorrektur;

namespace {

Zustand *zustandVon(SprPrivate *d, Spr *spr)
{
    // Created on first use and kept in d. Keystroke correction and every attached text box share
    // this one state.
    if (!d->autoKorrektur)
        d->autoKorrektur = new Zustand(spr);
    return static_cast<Zustand *>(d->autoKorrektur);
}

} // namespace

void Spr::setSAutoKorrekturAktiv(bool wert)
{
    d->autoKorrekturAktiv = wert;
    // The setting is stored only when a language ini file is known; the list is reloaded either
    // way.
    if (!d->spracheIniDatei.isEmpty()) {
        Library::SchreibeIni(wert ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("Autokorrektur"),
                             QStringLiteral("Aktiv"), d->spracheIniDatei);
    }
    d->LadeAutoKorrektur(false);
}

bool Spr::sErsetzeAutoKorrText(QObject *Ctrl, int V_Ascii)
{
    if (!d->autoKorrekturAktiv)
        return false;
    const std::unique_ptr<TextFeld> feld = TextFeldFuer(Ctrl);
    if (!feld)
        return false;
    Zustand *z = zustandVon(d.get(), this);
    // Set on every keystroke, so a change of the file takes effect at the next key.
    z->liste.setzeDatei(d->autoKorrDatei);
    const Optionen optionen{d->zweiGross, d->gross, d->capsLock};
    // Only whether the text was replaced is passed on; a refused or unchanged step reports false.
    return Korrigiere(*feld, z->puffer, V_Ascii, optionen, z->liste).ersetzt;
}

bool Spr::sMutiereAutoKorrektur()
{
    QString pfad = d->autoKorrDatei;
    if (pfad.isEmpty()) {
        // Never switched on: the file the current language would use, once sInit has named it.
        if (d->programmName.isEmpty() || d->code == 0)
            return false;
        // Built as autoKorrPfad + programName + "Auto" + the language code text + ".Spr".
        pfad = d->autoKorrPfad + d->programmName + QStringLiteral("Auto") + sCodeText(0) + QStringLiteral(".Spr");
    }
    // A dialog that is closed without confirming leaves the three options as they were.
    if (!AutoKorrekturDialog::Anzeigen(this, pfad))
        return false;

    bool gelesen = false;
    const QByteArray inhalt = LeseDatei(DateiFuer(pfad), &gelesen);
    const auto option = [&](const char16_t *schluessel) {
        const std::optional<QString> wert = Library::Profil::lies(inhalt, u"AutoKorrektur", schluessel);
        // An option is on only when the file was read, the key exists and its value is a nonzero
        // number. An unreadable file turns all three off.
        return gelesen && wert && OptionAn(*wert);
    };
    d->zweiGross = option(u"ZweiGross");
    d->gross = option(u"Gross");
    d->capsLock = option(u"CapsLock");
    return true;
}

bool Spr::sAutoKorrekturAnbinden(QObject *Ctrl)
{
    if (!TextFeldFuer(Ctrl))
        return false;
    // Only one Anbindung per control: a second call finds the existing direct child and returns
    // true without adding another.
    if (Ctrl->findChild<Anbindung *>(QString(), Qt::FindDirectChildrenOnly))
        return true;
    new Anbindung(this, zustandVon(d.get(), this), Ctrl);
    return true;
}
