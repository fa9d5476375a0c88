// The exchange commands of the `sprachdatei` program.

#include "austausch_p.h"
#include "kommandos.h"

#include <QTextStream>

namespace Tervani::Austausch {
namespace {

// Writes the reason after the program name, then a hint pointing to the help, and returns 2, the
// exit code for a wrong command line, so every caller can simply return its result.
int falsch(QTextStream &fehler, const QString &grund)
{
    fehler << "sprachdatei: " << grund << '\n'
           << uebersetzt("„sprachdatei --help“ zeigt die Befehle.", "\"sprachdatei --help\" lists the commands.") << '\n';
    return 2;
}

// Accepts only a whole number from 2 to 5: "3" gives 3, while "1", "6", "x" or an empty text give
// no value.
std::optional<int> sprache(const QString &text)
{
    bool ok = false;
    const int code = text.toInt(&ok);
    if (!ok || code < 2 || code > 5)
        return std::nullopt;
    return code;
}

// Returns the text after "name=" in the first option that starts with it. For example,
// "--fuenfte=es" gives "es". A bare "--fuenfte" has no "=" and, like a missing option, gives an
// empty string.
QString optionWert(const QStringList &optionen, const QString &name)
{
    for (const QString &o : optionen)
        if (o.startsWith(name + QLatin1Char('=')))
            return o.mid(name.size() + 1);
    return QString();
}

// Writes one line per message: error or warning according to befund.fehler, then the language
// number, the key and the finding's text.
void zeigeMeldungen(const QList<Meldung> &meldungen, QTextStream &aus)
{
    for (const Meldung &m : meldungen)
        aus << (m.befund.fehler ? uebersetzt("Fehler", "error") : uebersetzt("Warnung", "warning")) << ": "
            << uebersetzt("Sprache %1", "language %1").arg(m.sprache) << ", " << m.schluessel << ": " << m.befund.text
            << '\n';
}

} // namespace

// Both language versions go to uebersetzt as one pair, so a change to one command's help belongs
// in both texts.
QString hilfeText()
{
    return uebersetzt(
        "  export-sprache DATEI SPRACHE ZIEL.ts|ZIEL.po [--nur-offen] [--liste]\n"
        "      Schreibt die Texte einer Zielsprache (2 bis 5) als Qt-Linguist- oder\n"
        "      gettext-Datei: Deutsch als Quelle, Schlüssel als id bzw. msgctxt,\n"
        "      Schlüssel und Hilfenummer als Kommentar. Übersetzungen, deren deutscher\n"
        "      Text sich seither geändert hat, sind „unfinished“ bzw. „fuzzy“. Mit\n"
        "      --nur-offen nur diese und die unübersetzten. Gibt ihre Anzahl aus, mit\n"
        "      --liste auch ihre Schlüssel, einen je Zeile.\n"
        "  import-sprache DATEI SPRACHE QUELLE.ts|QUELLE.po\n"
        "      Lädt die Übersetzungen einer Sprache; nur deren Spalte vorhandener\n"
        "      Zeilen wird geschrieben. Die ganze Datei wird zuerst geprüft (siehe\n"
        "      pruefen); bei einem Fehler wird nichts geschrieben.\n"
        "  pruefen DATEI [SPRACHE] [AUSTAUSCHDATEI]\n"
        "      Prüft die Übersetzungen (Platzhalter $$$$$, Tastenkürzel &,\n"
        "      Beschriftungsmarken $ $$ £, Spaltenbreite, geänderter deutscher Text),\n"
        "      oder eine .ts/.po-Datei, wie ihr Import sie prüft. Rückgabewert 1 bei\n"
        "      einem Fehler.\n"
        "  ergaenzen DATEI [--fuenfte=SPRACHE]\n"
        "      Fügt einer Sprachdatei hinzu, was ihr von den Grundzeilen fehlt\n"
        "      (Monats-, Wochentags- und Sprachnamen, alle Texte der beiden\n"
        "      Bibliotheken), und füllt deren leere Übersetzungen. --fuenfte=es nimmt\n"
        "      Monats- und Wochentagsnamen der 5. Sprache aus den Gebietsdaten.\n"
        "  anlegen legt diese Grundzeilen gleich mit an (ausser mit --leer).\n",
        "  export-sprache FILE LANGUAGE TARGET.ts|TARGET.po [--nur-offen] [--liste]\n"
        "      Writes the texts of one target language (2 to 5) as a Qt Linguist or\n"
        "      gettext file: German as source, the key as id or msgctxt, key and\n"
        "      help number as comments. Translations whose German text changed\n"
        "      since are \"unfinished\" or \"fuzzy\". With --nur-offen only those\n"
        "      and the untranslated ones. Prints their numbers; with --liste also\n"
        "      their keys, one a line.\n"
        "  import-sprache FILE LANGUAGE SOURCE.ts|SOURCE.po\n"
        "      Loads the translations of one language; only its column of existing\n"
        "      rows is written. The whole file is checked first (see pruefen); on\n"
        "      any error nothing is written.\n"
        "  pruefen FILE [LANGUAGE] [EXCHANGEFILE]\n"
        "      Checks the translations (placeholders $$$$$, & accelerators, caption\n"
        "      markers $ $$ £, column width, changed German text), or a .ts/.po\n"
        "      file as its import checks it. Exit code 1 on an error.\n"
        "  ergaenzen FILE [--fuenfte=LANGUAGE]\n"
        "      Adds to a language file what it lacks of the basic rows (month,\n"
        "      weekday and language names, every text of both libraries) and\n"
        "      fills their empty translations. --fuenfte=es takes month and weekday\n"
        "      names of the 5th language from the locale data.\n"
        "  anlegen writes these basic rows as well (unless --leer).\n");
}

// The counts go to the message stream, which keeps the result stream free of them.
void zeigeSaat(const SaatErgebnis &e, QTextStream &fehler)
{
    fehler << uebersetzt("%1 Grundzeilen hinzugefügt, %2 leere Übersetzungen gefüllt.",
                         "%1 basic rows added, %2 empty translations filled.")
                  .arg(e.zeilen)
                  .arg(e.zellen)
           << '\n';
}

// The checks run in a fixed order: known command, allowed options, argument count, and then the
// language. Only after all of them pass does any file get touched. A Fehler thrown by the work
// itself becomes exit code 1.
int fuehreBefehlAus(const QString &befehl, const QStringList &argumente, const QStringList &optionen, QTextStream &aus,
                    QTextStream &fehler)
{
    // Each command maps to its minimum and maximum number of arguments and the option names it
    // allows, without values. For example, pruefen takes 1 to 3 arguments and no option.
    static const QHash<QString, std::tuple<int, int, QStringList>> formen{
        {QStringLiteral("export-sprache"), {3, 3, {QStringLiteral("--nur-offen"), QStringLiteral("--liste")}}},
        {QStringLiteral("import-sprache"), {3, 3, {}}},
        {QStringLiteral("pruefen"), {1, 3, {}}},
        {QStringLiteral("ergaenzen"), {1, 1, {QStringLiteral("--fuenfte")}}},
    };
    // -1 tells the caller the command is not one of these, so it can try its own commands.
    if (!formen.contains(befehl))
        return -1;
    const auto [min, max, erlaubt] = formen.value(befehl);
    // Only the part before "=" is compared, so "--fuenfte=es" passes as "--fuenfte".
    for (const QString &o : optionen)
        if (!erlaubt.contains(o.section(QLatin1Char('='), 0, 0)))
            return falsch(fehler, uebersetzt("Option %1 passt nicht zu „%2“.", "Option %1 does not fit \"%2\".").arg(o, befehl));
    // This check comes before the language is parsed, so argumente[1] and argumente[2] exist
    // wherever they are read below.
    if (argumente.size() < min || argumente.size() > max)
        return falsch(fehler, uebersetzt("Falsche Zahl von Argumenten für „%1“.", "Wrong number of arguments for \"%1\".")
                                  .arg(befehl));
    std::optional<int> code;
    // ergaenzen never has a language. For the other commands, the second argument is one whenever
    // it is given. export-sprache and import-sprache always have three arguments, so code is set
    // before they dereference it. pruefen with only a file leaves code empty.
    if (befehl != QLatin1String("ergaenzen") && argumente.size() > 1) {
        code = sprache(argumente[1]);
        if (!code)
            return falsch(fehler, uebersetzt("Sprache „%1“: erwartet 2 bis 5.", "Language \"%1\": expected 2 to 5.")
                                      .arg(argumente[1]));
    }

    try {
        if (befehl == QLatin1String("export-sprache")) {
            // The export's counts come back in e. --nur-offen only limits what is written.
            const ExportErgebnis e =
                exportiere(argumente[0], *code, argumente[2], optionen.contains(QLatin1String("--nur-offen")));
            // The summary goes to the message stream, so the result stream carries only the key
            // list below.
            fehler << uebersetzt("%1 Nachrichten nach %2 geschrieben: %3 fertig, %4 zu prüfen, %5 unübersetzt.",
                                 "%1 messages written to %2: %3 finished, %4 to review, %5 untranslated.")
                          .arg(e.nachrichten)
                          .arg(argumente[2])
                          .arg(e.fertig)
                          .arg(e.pruefen)
                          .arg(e.offen)
                   << '\n';
            // The keys one a line only on request: a new file has thousands.
            if (optionen.contains(QLatin1String("--liste"))) {
                // Each line is a label, a tab and a key. All keys to review come first, then the
                // untranslated ones.
                for (const QString &k : e.pruefenSchluessel)
                    aus << uebersetzt("zu prüfen", "to review") << '\t' << k << '\n';
                for (const QString &k : e.offeneSchluessel)
                    aus << uebersetzt("unübersetzt", "untranslated") << '\t' << k << '\n';
            }
        } else if (befehl == QLatin1String("import-sprache")) {
            const ImportErgebnis e = importiere(argumente[0], *code, argumente[2]);
            // An import that succeeded can still carry warnings, and they are listed as results.
            zeigeMeldungen(e.warnungen, aus);
            fehler << uebersetzt("%1 Nachrichten gelesen, %2 Übersetzungen geändert, %3 als fertig bestätigt.",
                                 "%1 messages read, %2 translations changed, %3 confirmed as finished.")
                          .arg(e.nachrichten)
                          .arg(e.geschrieben)
                          .arg(e.bestaetigt)
                   << '\n';
        } else if (befehl == QLatin1String("pruefen")) {
            // With three arguments, the exchange file is checked for the given language. Otherwise
            // the language file is checked, and value_or(0) means every language 2 to 5 when none
            // was given.
            const QList<Meldung> m = argumente.size() == 3 ? pruefeAustauschdatei(argumente[0], *code, argumente[2])
                                                           : pruefeSprachdatei(argumente[0], code.value_or(0));
            zeigeMeldungen(m, aus);
            // Every message that is not an error counts as a warning. For example, 5 messages with
            // 2 errors print "2 errors, 3 warnings" and return 1.
            int fehlerZahl = 0;
            for (const Meldung &x : m)
                fehlerZahl += x.befund.fehler ? 1 : 0;
            fehler << uebersetzt("%1 Fehler, %2 Warnungen.", "%1 errors, %2 warnings.").arg(fehlerZahl).arg(m.size() - fehlerZahl)
                   << '\n';
            // This branch returns before the common flush at the end, so it flushes here itself.
            aus.flush();
            return fehlerZahl > 0 ? 1 : 0;
        } else {
            // Without --fuenfte, saeen gets an empty string.
            zeigeSaat(saeen(argumente[0], optionWert(optionen, QStringLiteral("--fuenfte"))), fehler);
        }
    } catch (const Fehler &f) {
        // Results already written are flushed before the error line, so they appear ahead of it.
        aus.flush();
        fehler << "sprachdatei: " << f.beschreibung() << '\n';
        return 1;
    }
    aus.flush();
    return 0;
}

} // namespace Tervani::Austausch
