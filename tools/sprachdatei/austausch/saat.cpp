// The rows a new language file starts with.

#include "austausch_p.h"

#include "spr.h"

#include <QLocale>
#include <array>
#include <optional>

namespace Tervani::Austausch {
namespace {

// Texts of languages 1..5 (index 0..4); an empty text is left out.
using Texte5 = std::array<QString, 5>;

// One row to seed: the table it goes into, its Gruppe and ID, and one or more text families. saeen
// looks a row up by table, Gruppe and ID, and saatDeutsch matches it by those three plus a family
// name.
struct SaatZeile {
    QString tabelle, gruppe, id;
    // Each family becomes the columns "<name>_1" to "<name>_5" in saeen. Slot 0 of the texts goes
    // to "_1", which is the German column.
    QList<QPair<QString, Texte5>> familien;   // field base name and its texts
    // When set, saeen writes this value to HelpID_1 on insert. When unset, the column is left out
    // of the INSERT.
    std::optional<qint32> hilfe;              // HelpID_1
};

// Every literal here passes through this, so accented texts such as "französisch" are read as
// UTF-8.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds the five slots in the order German, French, Italian, English, fifth language. Callers
// that pass no fifth text leave slot 4 empty, so saeen writes no "_5" cell for them.
Texte5 t(const QString &de, const char *fr, const char *it, const char *en, const QString &fuenf = QString())
{
    return {de, u(fr), u(it), u(en), fuenf};
}

// The German names exactly as the library hands them out when the language
// file has none. A Spr that was never started answers German with its
// built-in defaults; it lives as long as the process so that its end does
// not close a language file someone else opened.
Spr &deutscheNamen()
{
    static Spr *spr = new Spr;
    return *spr;
}

// Returns the locales that fill slots 1 to 4 of a Texte5, in slot order.
const QList<QLocale> &orte(const QString &fuenfte)
{
    // The list is static and rebuilt on every call, so the returned reference stays valid after
    // return. Each call replaces what an earlier caller still refers to.
    static QList<QLocale> liste;
    // This order fixes the slots: French in slot 1, Italian in 2 and English in 3. The phrase
    // tables in kalenderZeilen index loc[0..2] on the same assumption.
    liste = {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::Italian, QLocale::Italy),
             QLocale(QLocale::English, QLocale::UnitedKingdom)};
    // With no fifth language the list has three entries. The texte lambda then leaves slot 4
    // empty.
    if (!fuenfte.isEmpty())
        liste << QLocale(fuenfte);
    return liste;
}

// Builds the Calendar rows of table Texte. There are 24 month rows and 20 weekday rows, each in a
// long and a short form.
QList<SaatZeile> kalenderZeilen(const QString &fuenfte)
{
    // German comes from a Spr that never opened a file. The other languages come from Qt's locale
    // data.
    Spr &spr = deutscheNamen();
    const QList<QLocale> &loc = orte(fuenfte);
    QList<SaatZeile> zeilen;
    // Puts the German text into slot 0. It then fills one slot per locale in orte order by calling
    // name with that locale.
    auto texte = [&](const QString &de, auto &&name) {
        Texte5 x{de};
        for (int i = 0; i < loc.size(); ++i)
            x[i + 1] = name(loc[i]);
        return x;
    };
    // Each month gives two rows, e.g. m = 3 yields IDs "Monat3" (long format) and "MonatKurz3"
    // (short format). Both use Qt's standalone month names.
    for (int m = 1; m <= 12; ++m) {
        for (const bool kurz : {false, true}) {
            const auto format = kurz ? QLocale::ShortFormat : QLocale::LongFormat;
            zeilen << SaatZeile{QStringLiteral("Texte"), QStringLiteral("Calendar"),
                                (kurz ? QStringLiteral("MonatKurz") : QStringLiteral("Monat")) + QString::number(m),
                                {{QStringLiteral("Text"), texte(spr.sGibMonat(m, 1, kurz), [&](const QLocale &l) {
                                      return l.standaloneMonthName(m, format);
                                  })}},
                                std::nullopt};
        }
    }
    // Weekday rows 0..6 are Monday..Sunday (Qt counts Monday as 1).
    for (int i = 0; i <= 9; ++i) {
        // Ten weekday IDs 0 to 9, each in a long and a short form. Rows 0 to 6 hold single days
        // and row 8 holds the weekend pair. Rows 7 and 9 hold fixed phrases: Monday to Friday, and
        // the whole week.
        for (const bool kurz : {false, true}) {
            const auto format = kurz ? QLocale::ShortFormat : QLocale::LongFormat;
            // d follows Qt's numbering, 1 = Monday to 7 = Sunday.
            auto tag = [&](const QLocale &l, int d) { return l.standaloneDayName(d, format); };
            // Every branch below fills slots 1 to 4 or 1 to 3. Slot 0 is set afterwards from Spr.
            Texte5 x;
            if (i <= 6) {
                x = texte(QString(), [&](const QLocale &l) { return tag(l, i + 1); });
            } else if (i == 8) {
                // Row 8 joins Qt days 6 and 7, e.g. "Saturday, Sunday" for the English locale in
                // long format.
                x = texte(QString(), [&](const QLocale &l) {
                    return QStringLiteral("%1, %2").arg(tag(l, 6), tag(l, 7));
                });
            } else {
                // Phrases, not names: typed per language; the fifth language has none.
                static const char *bis[3] = {"du %1 au %2", "da %1 a %2", "%1 to %2"};
                // Row 9 takes the long word, e.g. "whole week", or the short one, "week". The
                // first index follows bis: French, Italian, English.
                static const char *woche[3][2] = {{"toute la semaine", "semaine"},
                                                  {"tutta la settimana", "settimana"},
                                                  {"whole week", "week"}};
                // k indexes bis, woche and loc together, so these rows depend on orte listing
                // French, Italian and English first. Slot 4 stays empty for rows 7 and 9.
                for (int k = 0; k < 3; ++k) {
                    // Row 7 spans days 1 and 5. The short form is the same dash pattern in every
                    // language, e.g. "Mon - Fri". The long form uses the language's phrase, e.g.
                    // "Monday to Friday".
                    if (i == 7)
                        x[k + 1] = kurz ? QStringLiteral("%1 - %2").arg(tag(loc[k], 1), tag(loc[k], 5))
                                        : u(bis[k]).arg(tag(loc[k], 1), tag(loc[k], 5));
                    else
                        x[k + 1] = u(woche[k][kurz ? 1 : 0]);
                }
            }
            // Rows 0 to 8 ask Spr for weekday number i + 1, e.g. row 8 asks for 9. Row 9 asks for
            // 0.
            x[0] = spr.sGibWochentag(i <= 8 ? i + 1 : 0, 1, kurz);
            // IDs run "WochenTag0" to "WochenTag9" and "WochenTagKurz0" to "WochenTagKurz9".
            zeilen << SaatZeile{QStringLiteral("Texte"), QStringLiteral("Calendar"),
                                (kurz ? QStringLiteral("WochenTagKurz") : QStringLiteral("WochenTag")) + QString::number(i),
                                {{QStringLiteral("Text"), x}},
                                std::nullopt};
        }
    }
    return zeilen;
}

// Builds the five rows "Sprache" 1 to 5 of table Texte, one per language code. Each row gives that
// language's name in every language.
QList<SaatZeile> sprachZeilen(const QString &fuenfte)
{
    // The German names as the library has them, written here rather than
    // asked of a Spr: a Spr without a language chosen must not look them up
    // in a store that another Spr of this process has open.
    static const char *deutsch[5] = {"deutsch", "französisch", "italienisch", "englisch", "5.Sprache"};
    // Row code - 1 holds the French, Italian and English names of the language with that code,
    // e.g. row 3 (code 4) gives "anglais", "inglese" and "English".
    static const char *namen[5][3] = {
        {"allemand", "tedesco", "German"},
        {"français", "francese", "French"},
        {"italien", "italiano", "Italian"},
        {"anglais", "inglese", "English"},
        {"5e langue", "5ª lingua", "5th language"},
    };
    QList<SaatZeile> zeilen;
    for (int code = 1; code <= 5; ++code) {
        // Only row 5 gets a fifth-language text, and only when a fifth language is given. It is
        // that language's own name, e.g. "es" gives Qt's native name "español".
        const QString fuenf = code == 5 && !fuenfte.isEmpty() ? QLocale(fuenfte).nativeLanguageName() : QString();
        zeilen << SaatZeile{QStringLiteral("Texte"), QStringLiteral("Sprache"), QString::number(code),
                            {{QStringLiteral("Text"), t(u(deutsch[code - 1]), namen[code - 1][0], namen[code - 1][1],
                                                        namen[code - 1][2], fuenf)}},
                            std::nullopt};
    }
    return zeilen;
}

// The library's start messages and the texts and captions of its own dialogs.
QList<SaatZeile> bibliotheksZeilen()
{
    // Builds the rows for the library's messages, shared texts, download dialog and screen
    // controls. saatDeutsch searches this list.
    QList<SaatZeile> z;
    // Message rows go to table "Meldung" with help ID 0, so every insert of them also writes
    // HelpID_1 = 0.
    auto meldung = [&](int nummer, const char *de, const char *fr, const char *it, const char *en) {
        z << SaatZeile{QStringLiteral("Meldung"), QStringLiteral("MSG"), QString::number(nummer),
                       {{QStringLiteral("Text"), t(u(de), fr, it, en)}}, 0};
    };
    // "$$$$$" is left in the text unchanged. The translator's checks compare these markers between
    // the German text and each translation.
    meldung(10001, "Sprachdatei ($$$$$) nicht vorhanden!\r\nSprachdatei wird erstellt.",
            "Fichier de langue ($$$$$) introuvable !\r\nLe fichier de langue est créé.",
            "File della lingua ($$$$$) non presente!\r\nIl file della lingua viene creato.",
            "Language file ($$$$$) not found!\r\nThe language file is being created.");
    meldung(10002, "Hilfedatei nicht vorhanden!", "Fichier d'aide introuvable !", "File della guida non presente!",
            "Help file not found!");
    meldung(10003, "Hilfedatei ($$$$$) nicht vorhanden!\r\nEs wird die deutsche - Hilfedatei verwendet.",
            "Fichier d'aide ($$$$$) introuvable !\r\nLe fichier d'aide allemand est utilisé.",
            "File della guida ($$$$$) non presente!\r\nViene usato il file della guida tedesco.",
            "Help file ($$$$$) not found!\r\nThe German help file is used.");
    meldung(10004, "Autokorrekturdatei noch nicht vorhanden!",
            "Le fichier de correction automatique n'existe pas encore !",
            "Il file della correzione automatica non esiste ancora!", "The auto-correction file does not exist yet!");
    meldung(10005, "Sprachdatei ($$$$$) nicht vorhanden!", "Fichier de langue ($$$$$) introuvable !",
            "File della lingua ($$$$$) non presente!", "Language file ($$$$$) not found!");
    meldung(10006, "Sprachdatei ($$$$$) kann nicht geöffnet werden!",
            "Le fichier de langue ($$$$$) ne peut pas être ouvert !",
            "Impossibile aprire il file della lingua ($$$$$)!", "The language file ($$$$$) cannot be opened!");

    // Rows of table Texte without a help ID, so HelpID_1 is not part of their INSERT.
    auto text = [&](const char *gruppe, const char *id, const char *de, const char *fr, const char *it, const char *en) {
        z << SaatZeile{QStringLiteral("Texte"), u(gruppe), u(id), {{QStringLiteral("Text"), t(u(de), fr, it, en)}},
                       std::nullopt};
    };
    // Uses ID "2" in group "Texte".
    text("Texte", "2", "5 Minuten zu den Minuten dazuzählen", "ajouter 5 minutes aux minutes",
         "aggiungere 5 minuti ai minuti", "add 5 minutes to the minutes");
    // The title of the library's message boxes when the host names none.
    text("Sprache", "MSGTitel", "Tervani", "Tervani", "Tervani", "Tervani");
    // The calendar's word between hours and minutes ("09 Uhr 30") and its time column.
    text("Calendar", "1", "Uhr", "h", "h", "h");
    // IDs "3" and "4" share group Calendar with ID "1" above. Each table, group and ID triple must
    // stay unique, because saeen treats a match as the existing row.
    text("Calendar", "3", "Zeit", "Heure", "Ora", "Time");
    text("Calendar", "4", "keine Tageszeit ausgewählt", "aucune heure choisie", "nessun orario scelto",
         "no time of day chosen");
    // The calendar's header: the pattern of day ("d") and month ("MMMM"),
    // "15. Dezember 2005", "15 December 2005".
    text("Calendar", "5", "d. MMMM", "d MMMM", "d MMMM", "d MMMM");
    // General command texts: every button whose name holds "Command_OK" or
    // "Command_Abbrechen" shows them (the auto-correction editor's among them).
    text("CommandAllgemein", "Command_OK", "&OK", "&OK", "&OK", "&OK");
    text("CommandAllgemein", "Command_Abbrechen", "&Abbrechen", "&Annuler", "&Annulla", "&Cancel");

    // The internet library (Vindrel): its status texts and message, the unit
    // words and the captions of its download dialog, with the German the
    // library passes as default.
    const char *internet = "Kolvi32Internet";
    // Each "$$$$$" stands for one value the library inserts, e.g. a file name and a button caption
    // in ID "1".
    text(internet, "1", "Die Datei $$$$$ wird heruntergeladen, wenn Sie auf '$$$$$' klicken...",
         "Le fichier $$$$$ sera téléchargé si vous cliquez sur '$$$$$'...",
         "Il file $$$$$ verrà scaricato se fate clic su '$$$$$'...",
         "The file $$$$$ will be downloaded when you click '$$$$$'...");
    text(internet, "2", "Die Datei $$$$$ wird nun heruntergeladen...", "Le fichier $$$$$ est en cours de téléchargement...",
         "Il file $$$$$ viene scaricato...", "The file $$$$$ is being downloaded...");
    text(internet, "3", "Die Datei $$$$$ ist heruntergeladen!\r\n\r\nSie wird nun kopiert...",
         "Le fichier $$$$$ est téléchargé !\r\n\r\nIl est maintenant copié...",
         "Il file $$$$$ è stato scaricato!\r\n\r\nOra viene copiato...",
         "The file $$$$$ has been downloaded!\r\n\r\nIt is being copied now...");
    text(internet, "4", "Das Herunterladen der Datei $$$$$ ist beendet!", "Le téléchargement du fichier $$$$$ est terminé !",
         "Il download del file $$$$$ è terminato!", "The download of the file $$$$$ has finished!");
    text(internet, "5", "Die Datei $$$$$ konnte NICHT heruntergeladen werden!",
         "Le fichier $$$$$ n'a PAS pu être téléchargé !", "Il file $$$$$ NON è stato scaricato!",
         "The file $$$$$ could NOT be downloaded!");
    text(internet, "7", "Die Verbindung zum Internet wird nun aufgebaut...", "La connexion à Internet est établie...",
         "La connessione a Internet viene stabilita...", "Connecting to the Internet...");
    text(internet, "8", "Folgender Fehler '$$$$$' ($$$$$) ist aufgetreten!", "L'erreur suivante '$$$$$' ($$$$$) est survenue !",
         "Si è verificato il seguente errore '$$$$$' ($$$$$)!", "The following error '$$$$$' ($$$$$) occurred!");
    text(internet, "9", "Versuchen Sie es nochmals, indem Sie auf '$$$$$' klicken...",
         "Réessayez en cliquant sur '$$$$$'...", "Riprovate facendo clic su '$$$$$'...", "Try again by clicking '$$$$$'...");
    text(internet, "21", "Die Antwort des Servers ist unvollständig ($$$$$ von $$$$$ Bytes).",
         "La réponse du serveur est incomplète ($$$$$ sur $$$$$ octets).",
         "La risposta del server è incompleta ($$$$$ di $$$$$ byte).",
         "The server's answer is incomplete ($$$$$ of $$$$$ bytes).");
    text(internet, "22", "Die Antwort des Servers hat keinen gültigen Kopf.", "La réponse du serveur n'a pas d'en-tête valide.",
         "La risposta del server non ha un'intestazione valida.", "The server's answer has no valid header.");
    text(internet, "23", "Zu viele Umleitungen.", "Trop de redirections.", "Troppi reindirizzamenti.", "Too many redirects.");
    text(internet, "24", "Die Adresse '$$$$$' ist ungültig.", "L'adresse '$$$$$' n'est pas valide.",
         "L'indirizzo '$$$$$' non è valido.", "The address '$$$$$' is not valid.");
    text(internet, "25", "Die temporäre Datei für $$$$$ kann nicht angelegt werden.",
         "Le fichier temporaire pour $$$$$ ne peut pas être créé.", "Il file temporaneo per $$$$$ non può essere creato.",
         "The temporary file for $$$$$ cannot be created.");
    text(internet, "26", "Der Server antwortet nicht auf den Verbindungsaufbau.", "Le serveur ne répond pas à la connexion.",
         "Il server non risponde alla connessione.", "The server does not answer the connection.");
    text(internet, "27", "Der Server sendet keine Daten mehr.", "Le serveur n'envoie plus de données.",
         "Il server non invia più dati.", "The server sends no more data.");
    text(internet, "28", "Die Datei $$$$$ kann nicht geschrieben werden: $$$$$", "Le fichier $$$$$ ne peut pas être écrit : $$$$$",
         "Il file $$$$$ non può essere scritto: $$$$$", "The file $$$$$ cannot be written: $$$$$");
    text(internet, "29", "Sie ist eine symbolische Verknüpfung.", "C'est un lien symbolique.",
         "È un collegamento simbolico.", "It is a symbolic link.");
    text(internet, "30", "Die Antwort des Servers ist fehlerhaft: $$$$$", "La réponse du serveur est erronée : $$$$$",
         "La risposta del server è errata: $$$$$", "The server's answer is malformed: $$$$$");
    text(internet, "31", "Der Server sendet den Kopf seiner Antwort nicht in $$$$$ s.",
         "Le serveur n'envoie pas l'en-tête de sa réponse en $$$$$ s.",
         "Il server non invia l'intestazione della risposta in $$$$$ s.",
         "The server does not send the header of its answer within $$$$$ s.");
    text(internet, "32", "Der Server sendet zu langsam ($$$$$ Bytes in $$$$$ s).",
         "Le serveur envoie trop lentement ($$$$$ octets en $$$$$ s).",
         "Il server invia troppo lentamente ($$$$$ byte in $$$$$ s).",
         "The server sends too slowly ($$$$$ bytes in $$$$$ s).");
    text(internet, "33", "Die Antwort ist größer als $$$$$ Bytes, die der Puffer fassen darf.",
         "La réponse dépasse les $$$$$ octets que le tampon peut contenir.",
         "La risposta supera i $$$$$ byte che il buffer può contenere.",
         "The answer is larger than the $$$$$ bytes the buffer may hold.");
    // Goes to table Meldung with help ID 0. ID "1" also appears in Texte under the same group, but
    // the two rows live in different tables and do not collide.
    z << SaatZeile{QStringLiteral("Meldung"), u(internet), QStringLiteral("1"),
                   {{QStringLiteral("Text"), t(u("Das Protokoll wird nicht akzeptiert!"), "Le protocole n'est pas accepté !",
                                               "Il protocollo non è accettato!", "The protocol is not accepted!")}},
                   0};
    // The download dialog's unit words and captions, all in table Texte under group "frmDownload".
    const char *dialog = "frmDownload";
    text(dialog, "5", "KByte's", "Ko", "KB", "KB");
    text(dialog, "6", "Sek.", "s", "sec.", "sec.");
    text(dialog, "7", "Min.", "min", "min.", "min.");
    text(dialog, "8", "Std.", "h", "ore", "h");
    // The dialog's title row, whose ID repeats the group name.
    text(dialog, "frmDownload", "Zelmar Internet", "Zelmar Internet", "Zelmar Internet", "Zelmar Internet");
    text(dialog, "Frame_Info", "Informationen zum aktuellen Stand des Herunterladens", "État actuel du téléchargement",
         "Stato attuale del download", "Current state of the download");
    text(dialog, "Label0", "heruntergeladen:", "téléchargé :", "scaricato:", "downloaded:");
    text(dialog, "Label1", "verbleibend:", "restant :", "rimanente:", "remaining:");
    text(dialog, "Label2", "insgesamt:", "total :", "totale:", "total:");
    text(dialog, "Check_Schliessen", "&Dialog nach dem Herunterladen schliessen", "Fermer après le &téléchargement",
         "Chiudere dopo il &download", "Close after the &download");
    text(dialog, "Command_Starten", "&Starten", "&Démarrer", "&Avvia", "&Start");
    text(dialog, "Command_Wiederholen", "&Wiederholen", "&Réessayer", "&Riprova", "&Retry");
    text(dialog, "Command_Schliessen", "S&chliessen", "&Fermer", "&Chiudi", "&Close");
    text(dialog, "Command_Abbrechen", "&Abbrechen", "&Annuler", "A&nnulla", "Ca&ncel");
    text(dialog, "Command_Hilfe", "&Hilfe", "A&ide", "A&iuto", "&Help");

    // One screen control of table "Bildschirm". The caption and tooltip arrays hold German,
    // French, Italian and English, with nullptr meaning no text.
    struct Steuer {
        const char *gruppe;
        const char *id;
        std::array<const char *, 4> caption;   // de, fr, it, en; nullptr: none
        std::array<const char *, 4> tooltip;
        // Always written to HelpID_1, since every entry sets it: 1 for the FormName rows and 0 for
        // the rest.
        qint32 hilfe;
    };
    // Within one form and language every caption has its own accelerator
    // ("sprachdatei pruefen" warns otherwise).
    static const Steuer steuer[] = {
        {"AutoKorrektur", "FormName", {"Auto Korrektur", "Correction automatique", "Correzione automatica", "Auto Correction"},
         {}, 1},
        {"AutoKorrektur", "CHECK_ZWEIGROSS",
         {"&Zwei grosse Buchstaben am Wortanfang korrigieren.", "Corriger &deux majuscules en début de mot.",
          "Correggi &due maiuscole a inizio parola.", "Correct &TWo INitial CApitals."},
         {}, 0},
        {"AutoKorrektur", "CHECK_GROSS",
         {"Ersten &Buchstaben am Satzanfang immer gross schreiben.",
          "Mettre une majuscule à la première &lettre de chaque phrase.",
          "Iniziale &maiuscola all'inizio della frase.", "Capitalize the first letter of &sentences."},
         {}, 0},
        {"AutoKorrektur", "CHECK_CAPSLOCK",
         {"&Unbeabsichtigtes Betätigen der Feststelltaste korrigieren.",
          "Corriger l'usage accidentel de la touche &Verr. Maj.",
          "Correggi l'uso accidentale del tasto &Bloc Maiusc.", "Correct accidental use of the Caps &Lock key."},
         {}, 0},
        {"AutoKorrektur", "LABEL(0)", {"Schlüssel", "Mot", "Parola", "Word"}, {}, 0},
        {"AutoKorrektur", "LABEL(1)", {"ersetzen durch", "remplacer par", "sostituire con", "replace with"}, {}, 0},
        {"AutoKorrektur", "COMMAND_HINZUFÜGEN", {"Hinzu&fügen", "A&jouter", "A&ggiungi", "A&dd"}, {}, 0},
        {"AutoKorrektur", "COMMAND_UEBERNEHMEN", {"&Übernehmen", "A&ppliquer", "A&pplica", "A&pply"}, {}, 0},
        {"AutoKorrektur", "COMMAND_ENTFERNEN", {"&Entfernen", "&Supprimer", "&Rimuovi", "&Remove"}, {}, 0},
        // The list's column headers: hidden, but learned with every walk.
        {"AutoKorrektur", "LISTVIEW_AUSWAHL--1--", {"Key", "Mot", "Parola", "Word"}, {}, 0},
        {"AutoKorrektur", "LISTVIEW_AUSWAHL--2--", {"ersetzen durch", "remplacer par", "sostituire con", "replace with"},
         {}, 0},
        {"AutoKorrektur", "COMMAND_OK", {"&OK", "&OK", "&OK", "&OK"}, {}, 0},
        {"AutoKorrektur", "COMMAND_ABBRECHEN", {"&Abbruch", "&Annuler", "&Annulla", "&Cancel"}, {}, 0},
        {"AutoKorrektur", "COMMAND_HILFE", {"&Hilfe", "A&ide", "A&iuto", "&Help"}, {}, 0},
        // The calendar's window has no title; its row keeps the walk from learning one.
        {"Calendar", "FormName", {}, {}, 1},
        // The label is five German letters wide: French takes the short form,
        // with a key that no other caption of the calendar uses.
        {"Calendar", "LABEL_HEUTE", {"&Heute", "Au&j.", "O&ggi", "&Today"},
         {"gewähltes Datum auf Heute setzen", "mettre la date choisie à aujourd'hui", "impostare la data scelta su oggi",
          "set the chosen date to today"},
         0},
        {"Calendar", "LABEL_ZURÜCK(0)", {}, {"zurück", "précédent", "indietro", "back"}, 0},
        {"Calendar", "LABEL_ZURÜCK(1)", {},
         {"ein Jahr zurück scrollen", "reculer d'un an", "scorrere indietro di un anno", "scroll back one year"}, 0},
        {"Calendar", "LABEL_DATUM", {},
         {"aktuelles gewähltes Datum", "date choisie", "data scelta", "currently chosen date"}, 0},
        {"Calendar", "LABEL_WEITER(0)", {}, {"weiter", "suivant", "avanti", "forward"}, 0},
        {"Calendar", "LABEL_WEITER(1)", {},
         {"ein Jahr vorwärts scrollen", "avancer d'un an", "scorrere avanti di un anno", "scroll forward one year"}, 0},
        {"Calendar", "LABEL_ZURÜCK10", {},
         {"zehn Jahre zurück scrollen", "reculer de dix ans", "scorrere indietro di dieci anni", "scroll back ten years"}, 0},
        {"Calendar", "LABEL_WEITER10", {},
         {"zehn Jahre vorwärts scrollen", "avancer de dix ans", "scorrere avanti di dieci anni", "scroll forward ten years"},
         0},
        {"Calendar", "LABEL_OK", {"&OK", "&OK", "&OK", "&OK"},
         {"Kalender verlassen und das gewählte Datum übernehmen", "quitter le calendrier et reprendre la date choisie",
          "uscire dal calendario e applicare la data scelta", "leave the calendar and take the chosen date"},
         0},
        {"Calendar", "LABEL_ABBRECHEN", {"&Abbrechen", "&Annuler", "&Annulla", "&Cancel"},
         {"Kalender verlassen", "quitter le calendrier", "uscire dal calendario", "leave the calendar"}, 0},
    };
    // Turns each control into a row with a Caption family and, when present, a Tooltip family.
    for (const Steuer &s : steuer) {
        SaatZeile zeile{QStringLiteral("Bildschirm"), u(s.gruppe), u(s.id), {}, s.hilfe};
        // A nullptr becomes an empty string. Slot 4 is never filled, so no control gets a
        // fifth-language text.
        auto texte = [](const std::array<const char *, 4> &a) {
            Texte5 x;
            for (int i = 0; i < 4; ++i)
                x[i] = a[i] ? u(a[i]) : QString();
            return x;
        };
        // The Caption family is added even when every caption is nullptr. saeen always writes the
        // German column, so such rows get an empty Caption_1 rather than no row, as with
        // Calendar's FormName.
        zeile.familien << qMakePair(QStringLiteral("Caption"), texte(s.caption));
        // Only the German entry is tested. An entry whose tooltip array is empty gets no Tooltip
        // columns at all.
        if (s.tooltip[0])
            zeile.familien << qMakePair(QStringLiteral("Tooltip"), texte(s.tooltip));
        z << zeile;
    }
    return z;
}

// The translator's editor (lexaro/uebersetzermodus): its dialog's captions
// and its texts.
QList<SaatZeile> uebersetzerZeilen()
{
    // Every row here belongs to group "Uebersetzer".
    QList<SaatZeile> z;
    const QString gruppe = QStringLiteral("Uebersetzer");
    // Screen rows of the editor, written to table Bildschirm without a help ID, unlike the Steuer
    // rows.
    auto bildschirm = [&](const char *id, const char *de, const char *fr, const char *it, const char *en) {
        z << SaatZeile{QStringLiteral("Bildschirm"), gruppe, u(id), {{QStringLiteral("Caption"), t(u(de), fr, it, en)}},
                       std::nullopt};
    };
    // Texts of the editor, written to table Texte under the same group.
    auto text = [&](const char *id, const char *de, const char *fr, const char *it, const char *en) {
        z << SaatZeile{QStringLiteral("Texte"), gruppe, u(id), {{QStringLiteral("Text"), t(u(de), fr, it, en)}},
                       std::nullopt};
    };
    bildschirm("FormName", "Text übersetzen", "Traduire le texte", "Traduci il testo", "Translate text");
    bildschirm("LABEL_HERKUNFT", "Herkunft:", "Origine :", "Origine:", "Origin:");
    bildschirm("LABEL_HILFE", "Hilfenummer:", "Numéro d'aide :", "Numero della guida:", "Help number:");
    bildschirm("LABEL_UPDATE", "Update-Marke:", "Marque de mise à jour :", "Marca di aggiornamento:", "Update mark:");
    bildschirm("LABEL_ANDERE", "Auch verwendet von:", "Utilisé aussi par :", "Usato anche da:", "Also used by:");
    bildschirm("FRAME_CAPTION", "Beschriftung", "Libellé", "Etichetta", "Caption");
    bildschirm("FRAME_TOOLTIP", "Tooltip", "Info-bulle", "Descrizione comando", "Tool tip");
    bildschirm("FRAME_TEXT", "Text", "Texte", "Testo", "Text");
    bildschirm("FRAME_TITEL", "Titel", "Titre", "Titolo", "Title");
    bildschirm("COMMAND_SPEICHERN", "&Speichern", "&Enregistrer", "&Salva", "&Save");
    bildschirm("COMMAND_RUECKGAENGIG", "&Rückgängig", "&Annuler l'enregistrement", "A&nnulla salvataggio", "&Undo");
    bildschirm("COMMAND_SCHLIESSEN", "S&chließen", "&Fermer", "&Chiudi", "&Close");
    // "$$$$$" marks where the editor inserts a value, e.g. a name before " (Entwurf)".
    text("Entwurf", "$$$$$ (Entwurf)", "$$$$$ (conception)", "$$$$$ (progetto)", "$$$$$ (design)");
    text("Uebersetzen", "Text übersetzen…", "Traduire le texte…", "Traduci il testo…", "Translate text…");
    text("Programmmenue", "Kontextmenü des Programms", "Menu contextuel du programme", "Menu contestuale del programma",
         "The program's context menu");
    text("Schreibgeschuetzt", "Die Sprachdatei $$$$$ ist schreibgeschützt: sie darf nur gelesen werden.",
         "Le fichier de langue $$$$$ est protégé en écriture : il ne peut qu'être lu.",
         "Il file della lingua $$$$$ è protetto da scrittura: può solo essere letto.",
         "The language file $$$$$ is write-protected: it may only be read.");
    text("NurLesen", "Die Verbindung zum Server darf die Sprachdatei nur lesen.",
         "La connexion au serveur ne peut que lire le fichier de langue.",
         "La connessione al server può solo leggere il file della lingua.",
         "The connection to the server may only read the language file.");
    text("KeineZeile", "Die Sprachdatei hat für diesen Text noch keine Zeile.",
         "Le fichier de langue n'a pas encore de ligne pour ce texte.",
         "Il file della lingua non ha ancora una riga per questo testo.",
         "The language file has no row for this text yet.");
    // The editor's findings and the reasons it gives for not saving.
    text("BefundPlatzhalter", "$$$$$ Platzhalter, der deutsche Text hat $$$$$",
         "$$$$$ espaces réservés, le texte allemand en a $$$$$", "$$$$$ segnaposto, il testo tedesco ne ha $$$$$",
         "$$$$$ placeholders, the German text has $$$$$");
    text("BefundBreite", "$$$$$ Zeichen, die Spalte fasst $$$$$", "$$$$$ caractères, la colonne en contient $$$$$",
         "$$$$$ caratteri, la colonna ne contiene $$$$$", "$$$$$ characters, the column holds $$$$$");
    text("BefundSteuerzeichen", "Steuerzeichen U+$$$$$", "Caractère de contrôle U+$$$$$",
         "Carattere di controllo U+$$$$$", "Control character U+$$$$$");
    text("BefundMarke", "beginnt mit der Beschriftungsmarke „$$$$$“", "commence par la marque de libellé « $$$$$ »",
         "inizia con il segno di etichetta «$$$$$»", "starts with the caption marker \"$$$$$\"");
    text("BefundKuerzelFehlt", "das Tastenkürzel des deutschen Textes fehlt",
         "le raccourci clavier du texte allemand manque", "manca la scorciatoia da tastiera del testo tedesco",
         "the German text's accelerator key is missing");
    text("BefundKuerzelZuviel", "ein Tastenkürzel, das der deutsche Text nicht hat",
         "un raccourci clavier que le texte allemand n'a pas", "una scorciatoia da tastiera che il testo tedesco non ha",
         "an accelerator key the German text does not have");
    text("BefundKuerzelMehrere", "$$$$$ Tastenkürzel", "$$$$$ raccourcis clavier", "$$$$$ scorciatoie da tastiera",
         "$$$$$ accelerator keys");
    text("NichtsGeaendert", "Es wurde nichts geändert.", "Rien n'a été modifié.", "Non è stato modificato nulla.",
         "Nothing was changed.");
    text("PruefungFehler", "Die Prüfung hat Fehler gefunden; nichts wurde gespeichert.",
         "La vérification a trouvé des erreurs ; rien n'a été enregistré.",
         "La verifica ha trovato errori; non è stato salvato nulla.", "The check found errors; nothing was saved.");
    text("NichtsRueckgaengig", "Es gibt nichts rückgängig zu machen.", "Il n'y a rien à annuler.",
         "Non c'è nulla da annullare.", "There is nothing to undo.");
    return z;
}

} // namespace

// Gives the German seed text of one field, searching only the rows from bibliotheksZeilen, which
// are rebuilt on each call. tabelle and feld must match exactly, while gruppe and id ignore case.
// For example, ("Texte", "calendar", "3", "Text") yields "Zeit".
QString saatDeutsch(const QString &tabelle, const QString &gruppe, const QString &id, const QString &feld)
{
    for (const SaatZeile &z : bibliotheksZeilen()) {
        if (z.tabelle != tabelle || z.gruppe.compare(gruppe, Qt::CaseInsensitive) != 0
            || z.id.compare(id, Qt::CaseInsensitive) != 0)
            continue;
        // The first family with the wanted name decides. A row with an empty German text gives the
        // same empty result as no row.
        for (const auto &[name, texte] : z.familien) {
            if (name == feld)
                return texte[0];
        }
    }
    // Reached when no library row or family matches.
    return QString();
}

// Lists every non-empty German seed text as table, group, ID, field and text. It uses the same row
// order as saeen but builds the rows without a fifth language.
QList<SaatText> saatTexte()
{
    QList<SaatZeile> zeilen = kalenderZeilen(QString());
    zeilen << sprachZeilen(QString()) << bibliotheksZeilen() << uebersetzerZeilen();
    QList<SaatText> texte;
    for (const SaatZeile &z : zeilen) {
        for (const auto &[name, werte] : z.familien) {
            // Skips families whose German is empty, such as Calendar's FormName caption and the
            // captionless calendar buttons.
            if (!werte[0].isEmpty())
                texte << SaatText{z.tabelle, z.gruppe, z.id, name, werte[0]};
        }
    }
    return texte;
}

// Adds the seed rows to the language file at datei and fills empty translations of rows already
// there. fuenfte names the fifth language for Qt, e.g. "es". The result counts the inserted rows
// and the filled cells.
SaatErgebnis saeen(const QString &datei, const QString &fuenfte)
{
    // Qt maps an unknown name to the C locale. A name such as "xx" therefore throws here, before
    // the file is opened.
    if (!fuenfte.isEmpty() && QLocale(fuenfte).language() == QLocale::C)
        throw Fehler(AustauschUngueltig, uebersetzt("unbekannte Sprache „%1“ (erwartet etwa „es“ oder „nl“)",
                                                    "unknown language \"%1\" (expected e.g. \"es\" or \"nl\")")
                                             .arg(fuenfte));
    QList<SaatZeile> zeilen = kalenderZeilen(fuenfte);
    zeilen << sprachZeilen(fuenfte) << bibliotheksZeilen();
    zeilen << uebersetzerZeilen();

    SaatErgebnis ergebnis;
    // Everything below runs in one transaction, so a failure leaves the file as it was.
    auto db = oeffneSprachdatei(datei);
    db->BeginTrans();
    try {
        for (const SaatZeile &z : zeilen) {
            // Table and column names come from the fixed lists above; texts are bound.
            auto vorhanden = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"%1\" WHERE \"Gruppe\" = ?1 AND \"ID\" = ?2")
                                                  .arg(z.tabelle),
                                              {z.gruppe, z.id});
            // No row with this group and ID exists yet in this table, so the whole row is
            // inserted.
            if (vorhanden->Eof()) {
                // New rows start with Update = 0.
                QStringList spalten{QStringLiteral("\"Gruppe\""), QStringLiteral("\"ID\""), QStringLiteral("\"Update\"")};
                QVariantList werte{z.gruppe, z.id, 0};
                if (z.hilfe) {
                    spalten << QStringLiteral("\"HelpID_1\"");
                    werte << *z.hilfe;
                }
                for (const auto &[feld, texte] : z.familien) {
                    for (int code = 1; code <= 5; ++code) {
                        // The German column is always written, even when empty. Other languages
                        // are written only when they have text, so their columns are simply left
                        // out of the INSERT.
                        if (texte[code - 1].isEmpty() && code > 1)
                            continue;
                        spalten << QStringLiteral("\"%1_%2\"").arg(feld).arg(code);
                        werte << texte[code - 1];
                    }
                }
                QStringList platz;
                // One numbered placeholder per value, in the same order. For example, message
                // 10002 has Gruppe, ID, Update, HelpID_1 and Text_1 to Text_4, which gives ?1 to
                // ?8.
                for (int i = 1; i <= werte.size(); ++i)
                    platz << QStringLiteral("?%1").arg(i);
                db->Execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                .arg(z.tabelle, spalten.join(QLatin1Char(',')), platz.join(QLatin1Char(','))),
                            werte);
                ++ergebnis.zeilen;
                continue;
            }
            // For an existing row, a family is filled only when its stored German still equals the
            // seed's German. A row whose German was changed keeps its translations as they are.
            for (const auto &[feld, texte] : z.familien) {
                const QVariant deutsch = vorhanden->Fields(QStringLiteral("%1_1").arg(feld)).Wert();
                if (deutsch.toString() != texte[0])
                    continue;
                for (int code = 2; code <= 5; ++code) {
                    const QString spalte = QStringLiteral("%1_%2").arg(feld).arg(code);
                    // Only empty cells receive a seed text, so a translation already in the file
                    // is never overwritten.
                    if (texte[code - 1].isEmpty() || !vorhanden->Fields(spalte).Wert().toString().isEmpty())
                        continue;
                    db->Execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ?1 WHERE \"Gruppe\" = ?2 AND \"ID\" = ?3")
                                    .arg(z.tabelle, spalte),
                                {texte[code - 1], z.gruppe, z.id});
                    ++ergebnis.zellen;
                }
            }
        }
        // The commit happens only after every row has been processed.
        db->CommitTrans();
    } catch (...) {
        // Undoes every insert and update of this run, then passes the error on to the caller.
        db->Rollback();
        throw;
    }
    db->Close();
    return ergebnis;
}

} // namespace Tervani::Austausch
