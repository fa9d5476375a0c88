// The command lines of ui-einlesen, zu-lang and pseudo (see formularbefehle.h).

#include "formularbefehle.h"

#include "../uebersetzt_p.h"

#include "common/fehler.h"
#include "platform/datenbank/datenbank.h"

#include <QFileInfo>
#include <QTextStream>

namespace Tervani::SprachdateiFormulare {
namespace {

using SprachdateiIntern::uebersetzt;

// Prints the reason with a hint to the help and returns 2, the exit code for a wrong command line.
int falsch(QTextStream &fehler, const QString &grund)
{
    fehler << "sprachdatei: " << grund << '\n'
           << uebersetzt("„sprachdatei --help“ zeigt die Befehle.", "\"sprachdatei --help\" lists the commands.") << '\n';
    return 2;
}

// Prints one line of six tab-separated columns for each finding; tabs and line breaks in the text
// become spaces so that each finding stays on one line.
void zeige(const QList<Lexaro::Layoutbefund> &befunde, QTextStream &aus)
{
    for (const Lexaro::Layoutbefund &b : befunde)
        aus << b.sprache << '\t' << b.formular << '\t' << b.id << '\t' << b.benoetigt << '\t' << b.verfuegbar << '\t'
            << QString(b.text).replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '))
            << '\n';
}

// The option `--name=N` as a whole number from 0 to 1000, or -1 when it is malformed.
int zahlOption(const QStringList &optionen, const QString &name, int vorgabe)
{
    // The first option whose name, the part before '=', matches decides. "--anteil" without '='
    // gives an empty number, so toInt fails and -1 is returned; "--anteil=1001" also gives -1. An
    // absent option gives vorgabe without a range check.
    for (const QString &o : optionen) {
        if (o.section(QLatin1Char('='), 0, 0) != name)
            continue;
        bool ok = false;
        const int n = o.section(QLatin1Char('='), 1).toInt(&ok);
        return ok && n >= 0 && n <= 1000 ? n : -1;
    }
    return vorgabe;
}

// Runs only after fuehreBefehlAus has checked the command, its options and its argument count;
// only three names get this far, so anything that is neither ui-einlesen nor zu-lang is pseudo.
int fuehreAus(const QString &befehl, const QStringList &argumente, const QStringList &optionen, QTextStream &aus,
              QTextStream &fehler)
{
    if (befehl == QLatin1String("ui-einlesen")) {
        const int n = uiEinlesen(argumente.at(0), argumente.mid(1));
        // The first argument is the language file and each further one a form, so argumente.size()
        // - 1 counts the forms.
        fehler << uebersetzt("%1 Formulare gelesen, %2 Zeilen in Bildschirm neu.",
                             "%1 forms read, %2 rows new in Bildschirm.")
                      .arg(argumente.size() - 1)
                      .arg(n)
               << '\n';
        return 0;
    }
    if (befehl == QLatin1String("zu-lang")) {
        QList<Lexaro::Layoutbefund> befunde;
        QStringList bildfehler;
        if (optionen.contains(QLatin1String("--ui"))) {
            QString bilder;
            // The part after the first '=' is the folder; a later --bilder overrides an earlier
            // one.
            for (const QString &o : optionen)
                if (o.startsWith(QLatin1String("--bilder=")))
                    bilder = o.section(QLatin1Char('='), 1);
            befunde = zuLangUi(argumente.at(0), argumente.mid(1), bilder, &bildfehler);
        } else {
            // Stays 0 when no language argument is given.
            int sprache = 0;
            if (argumente.size() > 1) {
                bool ok = false;
                sprache = argumente.at(1).toInt(&ok);
                if (!ok || sprache < 1 || sprache > 5)
                    return falsch(fehler, uebersetzt("Die Sprache ist eine Zahl von 1 bis 5.",
                                                     "The language is a number from 1 to 5."));
            }
            // Checked before opening, so a missing path ends with DateiNichtGefunden before
            // Datenbank::Datei::Oeffne is called.
            if (!QFileInfo(argumente.at(0)).isFile())
                throw Fehler(DateiNichtGefunden,
                             uebersetzt("Datei nicht gefunden: %1", "File not found: %1").arg(argumente.at(0)));
            auto db = Datenbank::Datei::Oeffne(argumente.at(0), Datenbank::Datei::Zugriff::NurLesen);
            befunde = Lexaro::LiesLayoutbefunde(*db, sprache);
        }
        zeige(befunde, aus);
        fehler << uebersetzt("%1 Texte passen nicht.", "%1 texts do not fit.").arg(befunde.size()) << '\n';
        // Flushes the findings before the picture errors go to the other stream. Texts that do not
        // fit leave the exit code at 0; only a picture error makes it 1.
        aus.flush();
        for (const QString &f : bildfehler)
            fehler << "sprachdatei: " << f << '\n';
        return bildfehler.isEmpty() ? 0 : 1;
    }
    // The share is checked before pseudo writes anything.
    const int anteil = zahlOption(optionen, QStringLiteral("--anteil"), PseudoAnteil);
    if (anteil < 0)
        return falsch(fehler, uebersetzt("--anteil nimmt eine Zahl von 0 bis 1000.",
                                         "--anteil takes a number from 0 to 1000."));
    // The table enforces exactly two arguments: the source and the copy.
    const int n = pseudo(argumente.at(0), argumente.at(1), optionen.contains(QLatin1String("--ersetzen")), anteil);
    fehler << uebersetzt("%1 geschrieben, %2 Texte in den Sprachen 2 bis 5.", "%1 written, %2 texts in languages 2 to 5.")
                  .arg(argumente.at(1))
                  .arg(n)
           << '\n';
    return 0;
}

} // namespace

bool brauchtOberflaeche(const QString &befehl)
{
    // pseudo is not listed, so it runs without widgets.
    return befehl == QLatin1String("ui-einlesen") || befehl == QLatin1String("zu-lang");
}

int fuehreBefehlAus(const QString &befehl, const QStringList &argumente, const QStringList &optionen,
                    QTextStream &aus, QTextStream &fehler)
{
    // The range of argument counts and the option names a command accepts.
    struct Form {
        int minArgs, maxArgs;
        QStringList optionen;
    };
    static const QHash<QString, Form> formen{
        {QStringLiteral("ui-einlesen"), {2, 100000, {}}},
        {QStringLiteral("zu-lang"), {1, 100000, {QStringLiteral("--ui"), QStringLiteral("--bilder")}}},
        {QStringLiteral("pseudo"), {2, 2, {QStringLiteral("--ersetzen"), QStringLiteral("--anteil")}}},
    };
    const auto form = formen.constFind(befehl);
    // -1 tells the caller that the command is not one of these three.
    if (form == formen.constEnd())
        return -1;
    // Options are compared by their name before '=': "--anteil=50" fits pseudo, while "--ui" is
    // refused for it.
    for (const QString &o : optionen)
        if (!form->optionen.contains(o.section(QLatin1Char('='), 0, 0)))
            return falsch(fehler, uebersetzt("Option %1 passt nicht zu „%2“.", "Option %1 does not fit \"%2\".")
                                      .arg(o, befehl));
    // zu-lang without --ui takes 1 to 2 arguments (the file and an optional language); with --ui
    // it takes at least 2 (the file and a form).
    int maxArgs = form->maxArgs;
    if (befehl == QLatin1String("zu-lang") && !optionen.contains(QLatin1String("--ui")))
        maxArgs = 2;
    const int minArgs = befehl == QLatin1String("zu-lang") && optionen.contains(QLatin1String("--ui")) ? 2 : form->minArgs;
    if (argumente.size() < minArgs || argumente.size() > maxArgs)
        return falsch(fehler, uebersetzt("Falsche Zahl von Argumenten für „%1“.", "Wrong number of arguments for \"%1\".")
                                  .arg(befehl));
    // Errors thrown by fuehreAus become one message and exit code 1; the standard output is
    // flushed first so that what was already printed appears before the message.
    try {
        return fuehreAus(befehl, argumente, optionen, aus, fehler);
    } catch (const Fehler &f) {
        aus.flush();
        fehler << "sprachdatei: " << f.beschreibung() << '\n';
    } catch (const std::exception &f) {
        aus.flush();
        fehler << "sprachdatei: " << QString::fromLocal8Bit(f.what()) << '\n';
    }
    return 1;
}

QString hilfeText()
{
    // The help lines for the three commands, given to uebersetzt in German and in English.
    return uebersetzt(
        "  ui-einlesen DATEI FORMULAR.ui...\n"
        "      Fügt die Zeilen in Bildschirm ein, die der Formularlauf für die\n"
        "      Qt-Designer-Formulare lernt (Texte, Tooltips, Spaltenköpfe, Register,\n"
        "      Menüs; Gruppe = Name des Formulars; deutscher Text, Update 1), ohne das\n"
        "      Programm zu starten.\n"
        "  zu-lang DATEI [SPRACHE]\n"
        "      Zeigt die Texte, die nicht in ihr Steuerelement passen, wie Programme mit\n"
        "      [Sprache] Layoutpruefung=1 sie notiert haben: Sprache, Formular, ID,\n"
        "      benötigte und verfügbare Breite (Pixel), Text; SPRACHE 1 bis 5.\n"
        "  zu-lang DATEI --ui FORMULAR.ui... [--bilder=ORDNER]\n"
        "      Zeigt dasselbe für Qt-Designer-Formulare, unsichtbar aufgebaut und in\n"
        "      jeder Sprache 1 bis 5 übersetzt; die Sprachdatei wird nur gelesen. Mit\n"
        "      --bilder ein Bild je Formular und Sprache, zu lange Texte rot umrahmt\n"
        "      (der Ordner wird angelegt).\n"
        "  pseudo DATEI KOPIE [--anteil=40] [--ersetzen]\n"
        "      Schreibt eine Kopie, deren Sprachen 2 bis 5 den deutschen Text\n"
        "      verlängert (um --anteil Prozent, mit Akzenten und Klammern: \"[Ðåţéñ ~~]\")\n"
        "      enthalten; \"$$$$$\", %1, Tastenkürzel (&), HTML und die Markierungen\n"
        "      am Anfang von Beschriftungen ($$, £, $) bleiben. Die Datei selbst bleibt\n"
        "      unberührt; nur eine gewöhnliche Datei wird ersetzt.\n",
        "  ui-einlesen FILE FORM.ui...\n"
        "      Adds to Bildschirm the rows the form walk learns for the Qt Designer\n"
        "      forms (texts, tool tips, column headers, tabs, menus; group = the form's\n"
        "      name; German text, Update 1), without running the program.\n"
        "  zu-lang FILE [LANGUAGE]\n"
        "      Lists the texts that do not fit their control, as programs running with\n"
        "      [Sprache] Layoutpruefung=1 noted them: language, form, ID, needed and\n"
        "      available width (pixels), text; LANGUAGE 1 to 5.\n"
        "  zu-lang FILE --ui FORM.ui... [--bilder=FOLDER]\n"
        "      Lists the same for Qt Designer forms, built offscreen and translated into\n"
        "      each language 1 to 5; the language file is only read. With --bilder a\n"
        "      picture per form and language, texts that do not fit framed in red (the\n"
        "      folder is made).\n"
        "  pseudo FILE COPY [--anteil=40] [--ersetzen]\n"
        "      Writes a copy whose languages 2 to 5 hold the German text made longer\n"
        "      (by --anteil per cent, with accents and brackets: \"[Ðåţéñ ~~]\");\n"
        "      \"$$$$$\", %1, accelerators (&), HTML and the markers in front of captions\n"
        "      ($$, £, $) stay. The file itself is left as it is; only a regular file is\n"
        "      replaced.\n");
}

} // namespace Tervani::SprachdateiFormulare
