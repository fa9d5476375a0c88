// sprachdatei: creates, lists, exports and imports language files.
//
// Exit codes: 0 done, 1 the command failed (message on standard error),
// 2 the command line was wrong.

#include "sprachdateibefehle.h"
#include "kopie.h"
#include "austausch/austausch.h"
#include "austausch/kommandos.h"
#include "formulare/formularbefehle.h"
#include "uebersetzt_p.h"

#include "common/fehler.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <memory>

using Tervani::SprachdateiIntern::uebersetzt;
namespace Befehle = Tervani::SprachdateiBefehle;

namespace {

// Returns the general usage text, with its German and English wording handed to uebersetzt. With
// --help, main prints it first and follows it with the help of the exchange, copy and form
// commands.
QString hilfe()
{
    return uebersetzt(
        "Aufruf: sprachdatei BEFEHL [OPTIONEN] ARGUMENTE\n"
        "\n"
        "Befehle:\n"
        "  anlegen DATEI [--ersetzen] [--leer] [--fuenfte=SPRACHE]\n"
        "      Legt eine Sprachdatei mit allen Tabellen an, gefüllt mit jedem Text, den\n"
        "      die beiden Bibliotheken selbst zeigen, auf Deutsch, Französisch,\n"
        "      Italienisch und Englisch; --fuenfte=SPRACHE (etwa es) füllt für die fünfte\n"
        "      Sprache die Monats-, Wochentags- und Sprachnamen. Mit --leer bleiben die\n"
        "      Tabellen leer. Eine vorhandene Datei wird nur mit --ersetzen ersetzt.\n"
        "  liste DATEI TABELLE [GRUPPE]\n"
        "      Zeigt die Zeilen einer Tabelle (Bildschirm, Meldung, Texte, TipGruppe, Tip,\n"
        "      Ersetzen), durch Tabulatoren getrennt; mit GRUPPE nur die einer Gruppe\n"
        "      (Gruppe, bei Tip FK_TipGruppe, bei TipGruppe Zähler, bei Ersetzen ID).\n"
        "  export DATEI CSV [--nur-markiert]\n"
        "      Schreibt die Texte von Bildschirm, Meldung und Texte in eine CSV-Datei\n"
        "      (UTF-8): Tabelle,Gruppe,ID,Feld,Sprache1..Sprache5,Update. Feld ist\n"
        "      Caption/Tooltip (Bildschirm), Text/Titel (Meldung) oder Text (Texte).\n"
        "      Mit --nur-markiert nur Zeilen mit Update 1 (neu) oder 2 (geändert).\n"
        "  import DATEI CSV [--markierung-loeschen]\n"
        "      Lädt die Übersetzungen (Sprache2..Sprache5) aus der CSV-Datei in\n"
        "      vorhandene Zeilen. Schlüssel, Sprache1 und Zeilen selbst bleiben\n"
        "      unberührt; eine geleerte Zelle löscht die Übersetzung. Die ganze Datei\n"
        "      wird zuerst geprüft: jeder Fehler wird mit seiner Zeile gemeldet und\n"
        "      nichts geschrieben. Mit --markierung-loeschen wird Update jeder in der\n"
        "      CSV-Datei genannten Zeile auf 0 gesetzt. Komma oder Semikolon als\n"
        "      Trennzeichen.\n"
        "\n"
        "Tipps, Ersetzungsregeln und Hilfenummern gehören nicht zum CSV-Austausch.\n"
        "Rückgabewert: 0 erledigt, 1 Fehler, 2 falscher Aufruf.\n",
        "Usage: sprachdatei COMMAND [OPTIONS] ARGUMENTS\n"
        "\n"
        "Commands:\n"
        "  anlegen FILE [--ersetzen] [--leer] [--fuenfte=LANGUAGE]\n"
        "      Creates a language file with every table, filled with every text the two\n"
        "      libraries show themselves, in German, French, Italian and English;\n"
        "      --fuenfte=LANGUAGE (e.g. es) fills the month, weekday and language names\n"
        "      of the fifth language. With --leer the tables stay empty. An existing\n"
        "      file is replaced only with --ersetzen.\n"
        "  liste FILE TABLE [GROUP]\n"
        "      Shows the rows of a table (Bildschirm, Meldung, Texte, TipGruppe, Tip,\n"
        "      Ersetzen), separated by tabs; with GROUP only those of one group\n"
        "      (Gruppe; FK_TipGruppe for Tip, Zähler for TipGruppe, ID for Ersetzen).\n"
        "  export FILE CSV [--nur-markiert]\n"
        "      Writes the texts of Bildschirm, Meldung and Texte to a CSV file (UTF-8):\n"
        "      Tabelle,Gruppe,ID,Feld,Sprache1..Sprache5,Update. Feld is\n"
        "      Caption/Tooltip (Bildschirm), Text/Titel (Meldung) or Text (Texte).\n"
        "      With --nur-markiert only rows with Update 1 (new) or 2 (changed).\n"
        "  import FILE CSV [--markierung-loeschen]\n"
        "      Loads the translations (Sprache2..Sprache5) from the CSV file into\n"
        "      existing rows. Keys, Sprache1 and the rows themselves stay as they are;\n"
        "      an emptied cell removes the translation. The whole file is checked\n"
        "      first: every error is reported with its line and nothing is written.\n"
        "      With --markierung-loeschen the Update mark of every row named in the\n"
        "      CSV file is set to 0. Comma or semicolon as separator.\n"
        "\n"
        "Tips, replacement rules and help numbers are not part of the CSV exchange.\n"
        "Exit code: 0 done, 1 error, 2 wrong command line.\n"
        "Set LANG=de_DE.UTF-8 for German messages.\n");
}

// The offscreen platform reports every window operation it lacks; the
// commands' output stays what they list.
QtMessageHandler g_vorheriger = nullptr;
// Only messages that begin with that plugin phrase are dropped. Every other message goes on to the
// handler that was installed before, which main saves in g_vorheriger. The handler is installed
// only when the offscreen platform is chosen.
void ohneOffscreenHinweise(QtMsgType typ, const QMessageLogContext &kontext, const QString &text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_vorheriger(typ, kontext, text);
}

// Writes the reason and a pointer to --help to `fehler` and returns 2, the exit code for a wrong
// command line, so a caller can return its result directly.
int falscherAufruf(QTextStream &fehler, const QString &grund)
{
    fehler << "sprachdatei: " << grund << '\n'
           << uebersetzt("„sprachdatei --help“ zeigt die Befehle.", "\"sprachdatei --help\" lists the commands.") << '\n';
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // The commands on forms build widgets: offscreen, never on the user's screen.
    bool oberflaeche = false;
    // Scans the raw argv before any Qt object exists, because the platform variable must be set
    // before QApplication is built. The first word without a leading '-' is taken as the command:
    // for `sprachdatei -x liste`, -x is skipped and liste is asked.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') {
            oberflaeche = Tervani::SprachdateiFormulare::brauchtOberflaeche(QString::fromLocal8Bit(argv[i]));
            break;
        }
    }
    if (oberflaeche) {
        // This must come before the construction below, because the application object reads the
        // platform choice when it is created.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        g_vorheriger = qInstallMessageHandler(ohneOffscreenHinweise);
    }
    // A plain QCoreApplication is made when no widgets are needed, so those commands run without
    // any display platform; the unique_ptr holds either through their common base.
    const std::unique_ptr<QCoreApplication> anwendung(oberflaeche ? new QApplication(argc, argv)
                                                                  : new QCoreApplication(argc, argv));
    QCoreApplication &app = *anwendung;
    QCoreApplication::setApplicationName(QStringLiteral("sprachdatei"));
    QTextStream aus(stdout);
    QTextStream fehler(stderr);

    // Options may stand anywhere; "--" ends them.
    QStringList argumente;
    QStringList optionen;
    bool nurArgumente = false;
    // mid(1) skips the program name. A lone "-" has size 1 and counts as an argument. After "--"
    // every word is an argument, even "--help": `import a.db -- --x.csv` gives the arguments
    // import, a.db and --x.csv.
    for (const QString &a : app.arguments().mid(1)) {
        if (!nurArgumente && a == QLatin1String("--"))
            nurArgumente = true;
        else if (!nurArgumente && a.startsWith(QLatin1Char('-')) && a.size() > 1)
            optionen << a;
        else
            argumente << a;
    }
    // --help or -h anywhere wins before the command is even checked. The help of all four parts
    // goes to standard output, and the exit code is 0.
    if (optionen.contains(QLatin1String("--help")) || optionen.contains(QLatin1String("-h"))) {
        aus << hilfe() << '\n' << Tervani::Austausch::hilfeText() << Tervani::SprachdateiKopie::hilfeText()
            << Tervani::SprachdateiFormulare::hilfeText();
        return 0;
    }
    if (argumente.isEmpty())
        return falscherAufruf(fehler, uebersetzt("Befehl fehlt.", "Command missing."));

    // After takeFirst, `argumente` holds only the command's operands, which is what every
    // dispatcher and the counts below expect.
    const QString befehl = argumente.takeFirst();
    // Each dispatcher returns a negative value for a command it does not know, so the next one is
    // asked. The order is the exchange, then the forms, then kopieren, then the four built-in
    // commands.
    if (const int r = Tervani::Austausch::fuehreBefehlAus(befehl, argumente, optionen, aus, fehler); r >= 0)
        return r;
    if (const int r = Tervani::SprachdateiFormulare::fuehreBefehlAus(befehl, argumente, optionen, aus, fehler); r >= 0)
        return r;
    // kopieren gets the translation-state table of the exchange, with its creator, as an
    // additional table, so a copy carries that state along when the source has it.
    if (befehl == QLatin1String("kopieren"))
        return Tervani::SprachdateiKopie::befehl(
            argumente, optionen, fehler,
            {{QLatin1String(Tervani::Austausch::StandTabelle), Tervani::Austausch::legeStandAn}});
    // The number of operands and the option names (without "=value") that one built-in command
    // accepts.
    struct Form {
        int minArgs, maxArgs;
        QStringList optionen;
    };
    const QHash<QString, Form> formen{
        {QStringLiteral("anlegen"), {1, 1, {QStringLiteral("--ersetzen"), QStringLiteral("--leer"), QStringLiteral("--fuenfte")}}},
        {QStringLiteral("liste"), {2, 3, {}}},
        {QStringLiteral("export"), {2, 2, {QStringLiteral("--nur-markiert")}}},
        {QStringLiteral("import"), {2, 2, {QStringLiteral("--markierung-loeschen")}}},
    };
    if (!formen.contains(befehl))
        return falscherAufruf(fehler, uebersetzt("Unbekannter Befehl „%1“.", "Unknown command \"%1\".").arg(befehl));
    const Form form = formen.value(befehl);
    // Only the part before '=' is compared, so "--fuenfte=es" matches the name "--fuenfte". An
    // option that belongs to another command gives exit 2.
    for (const QString &o : optionen)
        if (!form.optionen.contains(o.section(QLatin1Char('='), 0, 0)))
            return falscherAufruf(fehler, uebersetzt("Option %1 passt nicht zu „%2“.", "Option %1 does not fit \"%2\".")
                                              .arg(o, befehl));
    // For example, liste takes 2 or 3 operands, so `liste a.db` has 1 and ends with exit 2.
    if (argumente.size() < form.minArgs || argumente.size() > form.maxArgs)
        return falscherAufruf(fehler, uebersetzt("Falsche Zahl von Argumenten für „%1“.",
                                                 "Wrong number of arguments for \"%1\".")
                                          .arg(befehl));

    try {
        if (befehl == QLatin1String("anlegen")) {
            // anlegen first saves a file with the schema and no rows. Unless --leer is given,
            // saeen then fills that saved file, and zeigeSaat reports on `fehler` what it added.
            Befehle::anlegen(argumente[0], optionen.contains(QLatin1String("--ersetzen")));
            fehler << uebersetzt("%1 angelegt.", "%1 created.").arg(argumente[0]) << '\n';
            if (!optionen.contains(QLatin1String("--leer"))) {
                QString fuenfte;
                // When --fuenfte is given more than once, the last one wins; without it `fuenfte`
                // stays empty.
                for (const QString &o : optionen)
                    if (o.startsWith(QLatin1String("--fuenfte=")))
                        fuenfte = o.section(QLatin1Char('='), 1);
                Tervani::Austausch::zeigeSaat(Tervani::Austausch::saeen(argumente[0], fuenfte), fehler);
            }
        } else if (befehl == QLatin1String("liste")) {
            // The optional third operand filters by the group column of the table.
            const std::optional<QString> gruppe =
                argumente.size() > 2 ? std::optional<QString>(argumente[2]) : std::nullopt;
            Befehle::liste(argumente[0], argumente[1], gruppe, aus);
        } else if (befehl == QLatin1String("export")) {
            const int n = Befehle::exportiere(argumente[0], argumente[1], optionen.contains(QLatin1String("--nur-markiert")));
            fehler << uebersetzt("%1 Zeilen nach %2 geschrieben.", "%1 rows written to %2.").arg(n).arg(argumente[1]) << '\n';
        } else {
            // Through the exchange, so that each language keeps its translation state.
            const Tervani::Austausch::CsvErgebnis e = Tervani::Austausch::importiereCsv(
                argumente[0], argumente[1], optionen.contains(QLatin1String("--markierung-loeschen")));
            fehler << uebersetzt("%1 Zeilen gelesen, %2 Übersetzungen in %3 Zeilen der Sprachdatei geändert.",
                                 "%1 lines read, %2 translations in %3 rows of the language file changed.")
                          .arg(e.saetze)
                          .arg(e.zellen)
                          .arg(e.zeilen)
                   << '\n';
        }
    } catch (const Tervani::Fehler &f) {
        // Standard output is flushed first, so a partial listing appears before the error message.
        aus.flush();
        fehler << "sprachdatei: " << f.beschreibung() << '\n';
        return 1;
    } catch (const std::exception &f) {
        aus.flush();
        fehler << "sprachdatei: " << QString::fromLocal8Bit(f.what()) << '\n';
        return 1;
    }
    // 0 is returned only when the chosen command returned without throwing.
    return 0;
}
