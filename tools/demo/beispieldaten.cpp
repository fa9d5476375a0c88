// Builds the demo's sample language file: language names, the program title,
// start-up messages, calendar names, a few messages and texts of the demo
// window, tips in every language and one replacement rule set; and beside it
// the auto-correction files of the five languages.
//
// Usage: demo-beispieldaten <target file>

#include "demo_uebersetzer.h"
#include "tools/sprachdatei/austausch/austausch.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include "common/fehler.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <cstdio>

using Tervani::SprachdateiBauer;

// This function is defined in another file; main calls it after the demo window rows and the
// translator rows.
void fuelleKalenderTexte(SprachdateiBauer &b); // demo_kalender_texte.cpp
using Tervani::SprachTexte;

void fuelleDemofenster(SprachdateiBauer &b);   // demofenster_daten.cpp
void fuelleInternetTexte(SprachdateiBauer &b);  // demo_internet_texte.cpp
void fuelleDemoMail(SprachdateiBauer &b);   // demo_mail_daten.cpp

namespace {

// Turns five UTF-8 literals into one SprachTexte. Every call below keeps the same column order:
// German, French, Italian, English, Spanish. The conversion keeps the non-ASCII letters in the
// literals intact.
SprachTexte t(const char *de, const char *fr, const char *it, const char *en, const char *es)
{
    return {QString::fromUtf8(de), QString::fromUtf8(fr), QString::fromUtf8(it), QString::fromUtf8(en),
            QString::fromUtf8(es)};
}

// One text of group "Calendar" per row of `namen`, keyed `praefix` & (erste + row).
template<std::size_t N>
void kalender(SprachdateiBauer &b, const char *praefix, int erste, const char *const (&namen)[N][5])
{
    for (std::size_t i = 0; i < N; ++i) {
        const auto &n = namen[i];
        // The key is the prefix followed by erste plus the row index. The twelve months become
        // Monat1 to Monat12, and the ten weekday rows become WochenTag0 to WochenTag9.
        b.text("Calendar", QLatin1String(praefix) + QString::number(erste + int(i)), t(n[0], n[1], n[2], n[3], n[4]));
    }
}

// Fills the language names, titles, start-up and demo messages, calendar names, tips, the
// auto-correction texts and rule set 1, then calls fuelleInternetTexte. main adds the other groups
// after this.
void fuelle(SprachdateiBauer &b)
{
    // Names of the languages, each in every language.
    b.text("Sprache", "1", t("deutsch", "allemand", "tedesco", "German", "alemán"));
    b.text("Sprache", "2", t("französisch", "français", "francese", "French", "francés"));
    b.text("Sprache", "3", t("italienisch", "italien", "italiano", "Italian", "italiano"));
    b.text("Sprache", "4", t("englisch", "anglais", "inglese", "English", "inglés"));
    b.text("Sprache", "5", t("5.Sprache", "espagnol", "spagnolo", "Spanish", "español"));
    b.text("Sprache", "MSGTitel", t("Tervani Demo", "Tervani Démo", "Tervani Demo", "Tervani Demo", "Tervani Demo"));

    // Start-up messages.
    b.meldung("MSG", "10001", t("Sprachdatei ($$$$$) nicht vorhanden!\r\nSprachdatei wird erstellt.",
                                "Fichier de langue ($$$$$) absent !\r\nLe fichier de langue est créé.",
                                "File di lingua ($$$$$) mancante!\r\nIl file di lingua viene creato.",
                                "Language file ($$$$$) missing!\r\nThe language file is being created.",
                                "¡Falta el archivo de idioma ($$$$$)!\r\nSe crea el archivo de idioma."));
    b.meldung("MSG", "10002", t("Hilfedatei nicht vorhanden!", "Fichier d'aide absent !",
                                "File della guida mancante!", "Help file missing!",
                                "¡Falta el archivo de ayuda!"));
    b.meldung("MSG", "10003", t("Hilfedatei ($$$$$) nicht vorhanden!\r\nEs wird die deutsche - Hilfedatei verwendet.",
                                "Fichier d'aide ($$$$$) absent !\r\nL'aide allemande est utilisée.",
                                "File della guida ($$$$$) mancante!\r\nViene usata la guida tedesca.",
                                "Help file ($$$$$) missing!\r\nThe German help file is used.",
                                "¡Falta el archivo de ayuda ($$$$$)!\r\nSe usa la ayuda alemana."));

    // Calendar names.
    const char *const monate[12][5] = {
        {"Januar", "janvier", "gennaio", "January", "enero"},
        {"Februar", "février", "febbraio", "February", "febrero"},
        {"März", "mars", "marzo", "March", "marzo"},
        {"April", "avril", "aprile", "April", "abril"},
        {"Mai", "mai", "maggio", "May", "mayo"},
        {"Juni", "juin", "giugno", "June", "junio"},
        {"Juli", "juillet", "luglio", "July", "julio"},
        {"August", "août", "agosto", "August", "agosto"},
        {"September", "septembre", "settembre", "September", "septiembre"},
        {"Oktober", "octobre", "ottobre", "October", "octubre"},
        {"November", "novembre", "novembre", "November", "noviembre"},
        {"Dezember", "décembre", "dicembre", "December", "diciembre"},
    };
    // Months are counted from 1.
    kalender(b, "Monat", 1, monate);
    // Rows 0 to 6 are the single days, starting on Monday; rows 7 to 9 name groups of days, so the
    // indices run past the seven days.
    const char *const tage[10][5] = {
        {"Montag", "lundi", "lunedì", "Monday", "lunes"},
        {"Dienstag", "mardi", "martedì", "Tuesday", "martes"},
        {"Mittwoch", "mercredi", "mercoledì", "Wednesday", "miércoles"},
        {"Donnerstag", "jeudi", "giovedì", "Thursday", "jueves"},
        {"Freitag", "vendredi", "venerdì", "Friday", "viernes"},
        {"Samstag", "samedi", "sabato", "Saturday", "sábado"},
        {"Sonntag", "dimanche", "domenica", "Sunday", "domingo"},
        {"Montag bis Freitag", "du lundi au vendredi", "da lunedì a venerdì", "Monday to Friday", "de lunes a viernes"},
        {"Samstag, Sonntag", "samedi, dimanche", "sabato, domenica", "Saturday, Sunday", "sábado, domingo"},
        {"ganze Woche", "toute la semaine", "tutta la settimana", "whole week", "toda la semana"},
    };
    // Weekdays are counted from 0, unlike months, so Montag is WochenTag0.
    kalender(b, "WochenTag", 0, tage);

    const char *tageKurz[10][5] = {
        {"Mo", "lu", "lu", "Mon", "lu"}, {"Di", "ma", "ma", "Tue", "ma"}, {"Mi", "me", "me", "Wed", "mi"},
        {"Do", "je", "gi", "Thu", "ju"}, {"Fr", "ve", "ve", "Fri", "vi"}, {"Sa", "sa", "sa", "Sat", "sá"},
        {"So", "di", "do", "Sun", "do"}, {"Mo - Fr", "lu - ve", "lu - ve", "Mon - Fri", "lu - vi"},
        {"Sa, So", "sa, di", "sa, do", "Sat, Sun", "sá, do"}, {"Woche", "semaine", "settimana", "week", "semana"},
    };
    // The short forms use the same numbering as WochenTag, so WochenTagKurz3 and WochenTag3 name
    // the same day.
    kalender(b, "WochenTagKurz", 0, tageKurz);

    // Texts and messages of the demo window.
    b.text("Demo", "Sprache", t("Sprache:", "Langue :", "Lingua:", "Language:", "Idioma:"));
    b.text("Demo", "Namen", t("Namen der Sprachen", "Noms des langues", "Nomi delle lingue", "Language names", "Nombres de los idiomas"));
    b.text("Demo", "Dateien", t("Dateien", "Fichiers", "File", "Files", "Archivos"));
    b.text("Demo", "Kalender", t("Monate und Wochentage", "Mois et jours", "Mesi e giorni", "Months and weekdays", "Meses y días"));
    b.text("Demo", "Tipps", t("Tipps", "Astuces", "Suggerimenti", "Tips", "Consejos"));
    b.text("Demo", "Meldung", t("Meldung zeigen", "Afficher un message", "Mostra messaggio", "Show message", "Mostrar mensaje"));
    b.text("Demo", "Eingabe", t("Eingabe", "Saisie", "Inserimento", "Input", "Entrada"));
    b.text("Demo", "Hilfe", t("Hilfe", "Aide", "Guida", "Help", "Ayuda"));
    b.text("Demo", "HilfeStichwort", t("Hilfe zu Meldungen", "Aide sur les messages", "Guida ai messaggi", "Help on messages", "Ayuda sobre mensajes"));
    // Keywords of the help files: the French file has its own, the other
    // languages use the German file (no translation: the German column).
    b.text("Demo", "StichwortMeldung", {QStringLiteral("Meldung"), QStringLiteral("Message"), {}, {}, {}});
    b.text("Demo", "StichwortTipps", {QStringLiteral("Tipps"), QStringLiteral("Astuces"), {}, {}, {}});
    b.text("Demo", "Artikel", t("Artikel $$$$$ von $$$$$", "Article $$$$$ sur $$$$$", "Articolo $$$$$ di $$$$$", "Item $$$$$ of $$$$$", "Artículo $$$$$ de $$$$$"));
    // Besides its text, this message gets a title in every language and a list of five optional
    // values, of which only the first, 1200, is set.
    b.meldung("Demo", "1", t("Willkommen, $$$$$! Heute ist $$$$$.", "Bienvenue, $$$$$ ! Nous sommes $$$$$.",
                             "Benvenuto, $$$$$! Oggi è $$$$$.", "Welcome, $$$$$! Today is $$$$$.",
                             "¡Bienvenido, $$$$$! Hoy es $$$$$."),
              t("Begrüßung", "Accueil", "Benvenuto", "Welcome", "Bienvenida"), {1200, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    // Message 2 gets a title but no list of optional values.
    b.meldung("Demo", "2", t("Wie heißen Sie?", "Comment vous appelez-vous ?", "Come si chiama?", "What is your name?", "¿Cómo se llama?"),
              t("Name", "Nom", "Nome", "Name", "Nombre"));

    // Tips: one group per language.
    const char *gruppen[5] = {"Erste Schritte", "Premiers pas", "Primi passi", "First steps", "Primeros pasos"};
    // gruppen and tipps are indexed by language in column order; each language has two tips, each
    // a title and a text.
    const char *tipps[5][2][2] = {
        {{"Sprache wechseln", "Wählen Sie oben eine Sprache: alle Texte folgen sofort."},
         {"Hilfe", "F1 oder der Hilfe-Knopf öffnen die Hilfe an der passenden Stelle."}},
        {{"Changer de langue", "Choisissez une langue en haut : tous les textes suivent aussitôt."},
         {"Aide", "F1 ou le bouton Aide ouvrent l'aide au bon endroit."}},
        {{"Cambiare lingua", "Scegliete una lingua in alto: tutti i testi seguono subito."},
         {"Guida", "F1 o il pulsante Guida aprono la guida al punto giusto."}},
        {{"Switching language", "Pick a language at the top: every text follows at once."},
         {"Help", "F1 or the Help button opens the help at the right place."}},
        {{"Cambiar de idioma", "Elija un idioma arriba: todos los textos cambian al instante."},
         {"Ayuda", "F1 o el botón Ayuda abren la ayuda en el lugar adecuado."}},
    };
    // Each language gets one group numbered s+1 and two tips numbered 10·(s+1)+k. For example,
    // French (s = 1) gets group 2 with tips 20 and 21, ranked 1 and 2. The first tip of each group
    // carries "A", the second "AB".
    for (int s = 0; s < 5; ++s) {
        b.tipGruppe(s + 1, s + 1, QString::fromUtf8(gruppen[s]), 1);
        for (int k = 0; k < 2; ++k) {
            b.tip(10 * (s + 1) + k, s + 1, QString::fromUtf8(tipps[s][k][0]), k + 1,
                  QString::fromUtf8(tipps[s][k][1]), k == 0 ? QStringLiteral("A") : QStringLiteral("AB"));
        }
    }

    // The auto-correction window of the demo and the editor form "AutoKorrektur".
    b.text("Demo", "AutoKorrektur", t("&Autokorrektur", "&Correction automatique", "&Correzione automatica", "&AutoCorrect", "&Autocorrección"));
    b.text("Demo", "AutoKorrekturText", t("Text schreiben …", "Écrire un texte …", "Scrivere un testo …", "Write a text …", "Escribir un texto …"));
    b.text("Demo", "AutoKorrekturListe", t("Liste bearbeiten …", "Modifier la liste …", "Modifica elenco …", "Edit the list …", "Editar la lista …"));
    b.text("Demo", "AutoKorrekturTitel", t("Autokorrektur beim Tippen", "Correction pendant la frappe", "Correzione durante la digitazione", "Correction while typing", "Corrección al escribir"));
    b.text("Demo", "AutoKorrekturAktiv", t("Autokorrektur eingeschaltet", "Correction automatique activée", "Correzione automatica attiva", "AutoCorrect switched on", "Autocorrección activada"));
    b.text("Demo", "AutoKorrekturHinweis",
           t("Tippen Sie ein Wort der Liste und einen Leerschlag. Strg+Z gleich danach stellt das Getippte wieder her.",
             "Tapez un mot de la liste et une espace. Ctrl+Z juste après rétablit ce que vous avez tapé.",
             "Digitate una parola dell'elenco e uno spazio. Ctrl+Z subito dopo ripristina quanto digitato.",
             "Type a word of the list and a blank. Ctrl+Z right after it brings back what you typed.",
             "Escriba una palabra de la lista y un espacio. Ctrl+Z justo después recupera lo escrito."));
    b.text("Demo", "AutoKorrekturRueckgaengig",
           t("Strg+Z macht eine Korrektur rückgängig, Strg+Umschalt+Z oder Strg+Y stellt sie wieder her:",
             "Ctrl+Z annule une correction, Ctrl+Maj+Z ou Ctrl+Y la rétablit :",
             "Ctrl+Z annulla una correzione, Ctrl+Maiusc+Z o Ctrl+Y la ripristina:",
             "Ctrl+Z undoes a correction, Ctrl+Shift+Z or Ctrl+Y redoes it:",
             "Ctrl+Z deshace una corrección, Ctrl+Mayús+Z o Ctrl+Y la rehace:"));
    b.text("Demo", "AutoKorrekturNurLesen",
           t("Ein schreibgeschütztes Feld bleibt, wie es ist, auch mit Autokorrektur:",
             "Un champ en lecture seule reste tel quel, même avec la correction :",
             "Un campo di sola lettura resta com'è, anche con la correzione:",
             "A read-only box stays as it is, auto-correction or not:",
             "Un campo de solo lectura queda como está, también con la corrección:"));
    b.text("Demo", "AutoKorrekturNurLesenText",
           t("Nur zum Lesen", "Lecture seule", "Sola lettura", "Read only", "Solo lectura"));
    // Rows of the editor form: a control name and its text in the five languages. The & in the
    // texts is kept as written.
    const struct {
        const char *name;
        const char *texte[5];
    } formular[] = {
        {"FormName", {"Auto Korrektur", "Correction automatique", "Correzione automatica", "AutoCorrect", "Autocorrección"}},
        {"CHECK_ZWEIGROSS", {"&Zwei grosse Buchstaben am Wortanfang korrigieren.", "Corriger &deux majuscules en début de mot.",
                             "Correggi &due maiuscole a inizio parola.", "Correct &TWo INitial CApitals.",
                             "Corregir &dos mayúsculas al comienzo de palabra."}},
        {"CHECK_GROSS", {"Ersten &Buchstaben am Satzanfang immer gross schreiben.", "Mettre une &majuscule en début de phrase.",
                         "&Maiuscola a inizio frase.", "Capitalize the first letter of &sentences.",
                         "Poner en &mayúscula la primera letra de cada frase."}},
        {"CHECK_CAPSLOCK", {"&Unbeabsichtigtes Betätigen der Feststelltaste korrigieren.", "Corriger l'usage accidentel du &verrouillage majuscule.",
                            "Correggi l'uso accidentale del &blocco maiuscole.", "Correct accidental use of caps &lock key.",
                            "Corregir el uso accidental de &bloq mayús."}},
        {"LABEL(0)", {"Schlüssel", "Mot", "Parola", "Replace", "Reemplazar"}},
        {"LABEL(1)", {"ersetzen durch", "remplacer par", "sostituire con", "with", "con"}},
        {"COMMAND_HINZUFÜGEN", {"Hinzu&fügen", "A&jouter", "A&ggiungi", "A&dd", "A&gregar"}},
        {"COMMAND_UEBERNEHMEN", {"&Übernehmen", "A&ppliquer", "A&pplica", "A&pply", "A&plicar"}},
        {"COMMAND_ENTFERNEN", {"&Entfernen", "&Supprimer", "&Rimuovi", "&Remove", "&Quitar"}},
        {"COMMAND_OK", {"&OK", "&OK", "&OK", "&OK", "&Aceptar"}},
        {"COMMAND_ABBRECHEN", {"&Abbruch", "&Annuler", "&Annulla", "&Cancel", "&Cancelar"}},
        {"COMMAND_HILFE", {"&Hilfe", "A&ide", "&Guida", "&Help", "A&yuda"}},
    };
    for (const auto &zeile : formular) {
        const auto &x = zeile.texte;
        // Each row becomes one entry of the form AutoKorrektur, keyed by its control name.
        b.bildschirm("AutoKorrektur", QString::fromUtf8(zeile.name), t(x[0], x[1], x[2], x[3], x[4]));
    }

    // Rule set 1: the demo's house style.
    b.ersetzen(1, 1, t("Artikel", "Article", "Articolo", "Item", "Artículo"),
               t("Produkt", "Produit", "Prodotto", "Product", "Producto"));

    fuelleInternetTexte(b);
}

// The auto-correction files of the five languages beside the language file:
// a few words of each language, all three options on.
bool schreibeAutoKorrektur(const QString &ordner)
{
    // One list per language code, in column order. Each line pairs an abbreviation with its
    // expansion and ends with CRLF.
    const char *const listen[5] = {
        "mfg=Mit freundlichen Grüssen\r\nzb=zum Beispiel\r\nusw=und so weiter\r\n",
        "cad=c'est-à-dire\r\nstp=s'il te plaît\r\nbcp=beaucoup\r\n",
        "cmq=comunque\r\nxke=perché\r\ngrz=grazie\r\n",
        "teh=the\r\nbtw=by the way\r\nasap=as soon as possible\r\n",
        "xq=porque\r\ntb=también\r\nq=que\r\nsi=sí\r\n",
    };
    for (int code = 1; code <= 5; ++code) {
        // The files are named DemoAuto1.Spr to DemoAuto5.Spr and go into the given folder.
        QSaveFile datei(ordner + QStringLiteral("/DemoAuto%1.Spr").arg(code));
        // The first file that cannot be opened or committed stops the loop; files written before
        // it stay in place.
        if (!datei.open(QIODevice::WriteOnly))
            return false;
        // Each file has a [TEXTE] section holding the list and an [AutoKorrektur] section with all
        // three options set to 1.
        datei.write(QByteArray("[TEXTE]\r\n") + listen[code - 1]
                    + "\r\n[AutoKorrektur]\r\nZweiGross=1\r\nGross=1\r\nCapsLock=1\r\n");
        // QSaveFile writes to a temporary file and only commit moves it into place, so a failed
        // write leaves any earlier file of that name intact.
        if (!datei.commit())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exactly one argument, the target file, is expected. A wrong count exits with 2; every later
    // failure exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-beispieldaten <target file>\n");
        return 2;
    }
    try {
        // All the fill functions write into this one builder, and speichern then stores the result
        // at the given path.
        SprachdateiBauer bauer(QString::fromLocal8Bit(argv[1]), SprachdateiBauer::Vorhanden::Ersetzen);
        fuelle(bauer);
        fuelleDemofenster(bauer);
        demoUebersetzerZeilen(bauer);
        fuelleKalenderTexte(bauer);
        fuelleDemoMail(bauer);
        bauer.speichern();
        // The rows of the library's own dialogs (the translator's editor among them).
        Tervani::Austausch::saeen(bauer.pfad());
        // The auto-correction files go into the folder of the target file, taken as an absolute
        // path.
        if (!schreibeAutoKorrektur(QFileInfo(bauer.pfad()).absolutePath())) {
            std::fprintf(stderr, "demo-beispieldaten: the auto-correction files cannot be written\n");
            return 1;
        }
    } catch (const Tervani::Fehler &fehler) {
        // A Tervani::Fehler thrown anywhere in the try block ends the run with its description on
        // stderr and exit code 1.
        std::fprintf(stderr, "demo-beispieldaten: %s\n", qPrintable(fehler.beschreibung()));
        return 1;
    }
    // Exit code 0 is reached only after the language file and all five auto-correction files have
    // been written.
    return 0;
}
