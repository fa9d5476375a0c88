// The checks of a translation against its German text.

#include "austausch_p.h"

#include "platform/steuerelement/beschriftungsmarke.h"

#include "tools/sprachdatei/sprachdateibefehle.h"

namespace Tervani::Austausch {
namespace {

// "$$$$$" places, counted as the library fills them: each one after the last.
int platzhalter(const QString &text)
{
    static const QString zeichen = QStringLiteral("$$$$$");
    int n = 0;
    // Each search starts after the whole previous match, so matches never overlap. Ten "$" count
    // 2, and six count 1.
    for (qsizetype i = text.indexOf(zeichen); i >= 0; i = text.indexOf(zeichen, i + zeichen.size()))
        ++n;
    return n;
}

// Accelerators: an "&" before a character other than "&" and blank; "&&" is
// a literal ampersand.
int kuerzel(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        // "&&" is skipped as a pair, so its second "&" is never taken as the start of an
        // accelerator.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // An "&" at the very end, or before a blank, is not counted. For example, "&Datei &&
        // &Ende" counts 2.
        if (i + 1 < text.size() && !text.at(i + 1).isSpace())
            ++n;
    }
    return n;
}

// The character of a caption's first accelerator, case folded; empty without one.
QString kuerzelZeichen(const QString &text)
{
    // The loop stops one short of the end, so text.at(i + 1) is always valid and a trailing "&" is
    // ignored.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (!text.at(i + 1).isSpace())
            return QString(text.at(i + 1)).toCaseFolded();
    }
    return QString();
}

// The caption marker a caption begins with: "$$", "$", "£" or none.
QString markierung(const QString &text)
{
    return Steuerelement::MarkeAlsText(text);
}

} // namespace

// Returns the findings for one translation. A finding with true is an error, and one with false is
// a warning. The familie gives the table, the column and its width. gruppe decides whether
// accelerators are checked.
QList<Befund> pruefeUebersetzung(const Familie &familie, const QString &gruppe, const QString &deutsch,
                                 const QString &uebersetzung)
{
    QList<Befund> befunde;
    // An untranslated text is not a finding.
    if (uebersetzung.isEmpty())
        return befunde;
    // The one check of control characters that every import makes.
    if (SprachdateiBefehle::hatSteuerzeichen(uebersetzung))
        befunde << Befund{true, uebersetzt("enthält ein Steuerzeichen (ESC, BEL, NUL und andere)",
                                           "holds a control character (ESC, BEL, NUL and others)")};
    const int pd = platzhalter(deutsch);
    const int pu = platzhalter(uebersetzung);
    // A different count of "$$$$$" is an error whether the translation has more or fewer.
    if (pd != pu)
        befunde << Befund{true, uebersetzt("%1 Platzhalter „$$$$$“, der deutsche Text hat %2",
                                           "%1 placeholders \"$$$$$\", the German text has %2")
                                    .arg(pu).arg(pd)};
    // The length is QString::size, in UTF-16 code units, compared with the column width.
    if (uebersetzung.size() > familie.breite)
        befunde << Befund{true, uebersetzt("%1 Zeichen, die Spalte %2 fasst %3", "%1 characters, column %2 holds %3")
                                    .arg(uebersetzung.size()).arg(familie.feld).arg(familie.breite)};
    const bool beschriftung = familie.tabelle == QLatin1String("Bildschirm") && familie.feld == QLatin1String("Caption");
    if (beschriftung) {
        const QString md = markierung(deutsch);
        const QString mu = markierung(uebersetzung);
        // A translation whose marker differs from the German one is an error. When the German text
        // has a marker and the translation has the same one or none, only a warning follows. For
        // example, German "$Titel" with "$Title" warns, and with "£Title" it is an error.
        if (!mu.isEmpty() && mu != md)
            befunde << Befund{true, uebersetzt("beginnt mit der Beschriftungsmarke „%1“, die beim nächsten Übersetzen "
                                               "des Formulars wirkt",
                                               "begins with the caption marker \"%1\", which takes effect when the form "
                                               "is translated again")
                                        .arg(mu)};
        else if (!md.isEmpty())
            befunde << Befund{false, uebersetzt("der deutsche Text beginnt mit der Beschriftungsmarke „%1“",
                                                "the German text begins with the caption marker \"%1\"")
                                         .arg(md)};
    }
    // Accelerators are checked in screen captions and in group CommandAllgemein of table Texte,
    // with the group compared without case.
    if (beschriftung || (familie.tabelle == QLatin1String("Texte")
                         && gruppe.compare(QLatin1String("CommandAllgemein"), Qt::CaseInsensitive) == 0)) {
        const int kd = kuerzel(deutsch);
        const int ku = kuerzel(uebersetzung);
        // Only the counts are compared, not which letters carry the "&".
        if (kd > 0 && ku == 0)
            befunde << Befund{false, uebersetzt("das Tastenkürzel „&“ des deutschen Textes fehlt",
                                                "the \"&\" accelerator of the German text is missing")};
        else if (kd == 0 && ku > 0)
            befunde << Befund{false, uebersetzt("Tastenkürzel „&“, das der deutsche Text nicht hat",
                                                "an \"&\" accelerator the German text does not have")};
        else if (ku > 1)
            befunde << Befund{false, uebersetzt("%1 Tastenkürzel „&“", "%1 \"&\" accelerators").arg(ku)};
    }
    const QString d = mitLf(deutsch);
    const QString u = mitLf(uebersetzung);
    // This is the same line-break test that marks an entry fuzzy when it is written as .po.
    if (d.startsWith(QLatin1Char('\n')) != u.startsWith(QLatin1Char('\n'))
        || d.endsWith(QLatin1Char('\n')) != u.endsWith(QLatin1Char('\n')))
        befunde << Befund{false, uebersetzt("beginnt oder endet anders als der deutsche Text mit einem Zeilenumbruch",
                                            "begins or ends with a line break unlike the German text")};
    return befunde;
}

// For each seed text whose table exists, reads column <feld>_1 of the row with the seed's group
// and ID. It reports a warning under language 1 when that column holds a non-empty text other than
// the seed's German.
QList<Meldung> pruefeReservierteSchluessel(Datenbank::Datei &db)
{
    QList<Meldung> meldungen;
    for (const SaatText &r : saatTexte()) {
        if (!hatTabelle(db, r.tabelle))
            continue;
        // Table and column names come from the seed's fixed rows; group and ID are bound.
        const QString spalte = r.feld + QStringLiteral("_1");
        auto zeile = db.OpenSnapshot(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"Gruppe\" = ?1 AND \"ID\" = ?2")
                                         .arg(spalte, r.tabelle),
                                     {r.gruppe, r.id});
        // A missing row is no finding. ergaenzen adds such rows.
        if (zeile->Eof())
            continue;
        const Datenbank::Feld feld = zeile->Fields(spalte);
        const QString gespeichert = feld.HatWert() ? feld.Wert().toString() : QString();
        // An empty text, or the seed's own German, means the key is used as the library expects.
        if (gespeichert.isEmpty() || gespeichert == r.deutsch)
            continue;
        meldungen << Meldung{schluessel(r.tabelle, r.gruppe, r.id, r.feld), 1,
                             Befund{false, uebersetzt("ein Text des Programms unter einem Schlüssel, den die Bibliothek für "
                                                      "„%1“ nutzt: dort zeigt sie jetzt „%2“; dem Text einen anderen "
                                                      "Schlüssel geben",
                                                      "a text of the program under a key the library uses for \"%1\": "
                                                      "it now shows \"%2\" there; give the text another key")
                                              .arg(r.deutsch, gespeichert)}};
    }
    return meldungen;
}

namespace {

// A caption of a dialog: a screen caption, or a text the library's own
// dialogs show as a caption (a button or a check box of a group in table
// Texte, such as the download dialog's).
bool istDialogBeschriftung(const Eintrag &e)
{
    // Screen captions count whatever their group is. In table Texte, only IDs starting with
    // Command_ or Check_ count, outside CommandAllgemein.
    if (e.tabelle == QLatin1String("Bildschirm"))
        return e.feld == QLatin1String("Caption");
    if (e.tabelle != QLatin1String("Texte") || e.gruppe.compare(QLatin1String("CommandAllgemein"), Qt::CaseInsensitive) == 0)
        return false;
    return e.id.startsWith(QLatin1String("Command_"), Qt::CaseInsensitive)
           || e.id.startsWith(QLatin1String("Check_"), Qt::CaseInsensitive);
}

// Notes the accelerator of `text` in its form's table `vergeben` and adds a
// warning in language `code` when another caption of the form took it first.
void pruefeKuerzel(QHash<QString, QHash<QString, QString>> &vergeben, const Eintrag &e, const QString &text, int code,
                   QList<Meldung> &meldungen)
{
    // A text without an accelerator takes no key and cannot collide.
    const QString taste = kuerzelZeichen(text);
    if (taste.isEmpty())
        return;
    // Each table and case-folded group has its own table of keys, so groups that differ only in
    // case share one.
    QHash<QString, QString> &derForm = vergeben[e.tabelle + QLatin1Char('|') + e.gruppe.toCaseFolded()];
    // The first caption keeps the key and is never replaced. Every later one with that key is
    // warned and names that first caption.
    if (const auto frueher = derForm.constFind(taste); frueher != derForm.cend())
        meldungen << Meldung{e.schluessel(), code,
                             Befund{false, uebersetzt("Tastenkürzel „&%1“ hat im selben Formular schon %2",
                                                      "accelerator \"&%1\" is already taken in the same form by %2")
                                               .arg(taste, *frueher)}};
    else
        derForm.insert(taste, e.schluessel());
}

} // namespace

// Checks the language file. A sprache of 0 checks languages 2 to 5, and any other value checks
// only that language.
QList<Meldung> pruefeSprachdatei(const QString &datei, int sprache)
{
    auto db = oeffneSprachdatei(datei);
    // The reserved keys are checked once, whatever language is chosen.
    QList<Meldung> meldungen = pruefeReservierteSchluessel(*db);
    // Per form and language, the caption that took each accelerator first:
    // Alt and that key reach only one control, the other has none. German is
    // checked once, with the first language's rows, which carry it.
    bool deutschGeprueft = false;
    for (int code = 2; code <= 5; ++code) {
        if (sprache != 0 && code != sprache)
            continue;
        // Both tables start empty for each language, so accelerators collide only within one
        // language.
        QHash<QString, QHash<QString, QString>> kuerzelDerForm;
        QHash<QString, QHash<QString, QString>> kuerzelDerFormDeutsch;
        for (const Eintrag &e : leseEintraege(*db, code)) {
            const Familie familie{e.tabelle, e.feld, e.breite};
            if (istDialogBeschriftung(e)) {
                pruefeKuerzel(kuerzelDerForm, e, e.uebersetzung, code, meldungen);
                // German is checked with the rows of the first language read: language 2 when all
                // are checked, or the chosen language.
                if (!deutschGeprueft)
                    pruefeKuerzel(kuerzelDerFormDeutsch, e, e.deutsch, 1, meldungen);
            }
            for (const Befund &b : pruefeUebersetzung(familie, e.gruppe, e.deutsch, e.uebersetzung))
                meldungen << Meldung{e.schluessel(), code, b};
            // What the file holds beyond the width never reaches a host: it is read cut.
            if (e.gespeicherteLaenge > e.breite && e.uebersetzung.size() <= e.breite)
                meldungen << Meldung{e.schluessel(), code,
                                     Befund{true, uebersetzt("%1 Zeichen, die Spalte %2 fasst %3",
                                                             "%1 characters, column %2 holds %3")
                                                      .arg(e.gespeicherteLaenge).arg(e.feld).arg(e.breite)}};
            // With the earlier German text stored, the warning shows the old and the new German
            // text. Without it, a general note is given.
            if (e.stand == Stand::Pruefen)
                meldungen << Meldung{e.schluessel(), code,
                                     Befund{false, e.vorher.isEmpty()
                                                       ? uebersetzt("der deutsche Text hat sich seit der Übersetzung geändert "
                                                                    "oder sie ist nicht fertig",
                                                                    "the German text changed since the translation, or it is "
                                                                    "not finished")
                                                       : uebersetzt("übersetzt aus „%1“, der deutsche Text ist jetzt „%2“",
                                                                    "translated from \"%1\", the German text is now \"%2\"")
                                                             .arg(e.vorher, e.deutsch)}};
        }
        // Set only after the first language's loop, so that whole loop checks German.
        deutschGeprueft = true;
    }
    // The file is closed only on this path. An exception thrown above leaves the closing to
    // whatever owns db.
    db->Close();
    return meldungen;
}

} // namespace Tervani::Austausch
