// The screen texts of the demo's main window and of its learning window in
// the five languages (table Bildschirm), and the general command texts.

#include "tools/sprachdatei/sprachdateibauer.h"

using Tervani::SprachdateiBauer;
using Tervani::SprachTexte;

namespace {

// Packs five UTF-8 literals into one SprachTexte in the order German, French, Italian, English,
// Spanish, the same order as language codes 1 to 5 that main.cpp walks with the endings "dfies";
// so every call below must give its texts in that order.
SprachTexte t(const char *de, const char *fr, const char *it, const char *en, const char *es)
{
    // fromUtf8 is needed because many literals hold non-ASCII letters such as "Übersicht" or
    // "Réglages", which a Latin-1 reading would garble.
    return {QString::fromUtf8(de), QString::fromUtf8(fr), QString::fromUtf8(it), QString::fromUtf8(en),
            QString::fromUtf8(es)};
}

} // namespace

// Fills the builder with the rows for two forms, frmDemo for the main window and frmGelernt for
// the learning window, plus general command texts and texts reached by the "Demo" group and an ID;
// each call adds one ID with its five texts.
void fuelleDemofenster(SprachdateiBauer &b)
{
    // Every row of the main window is filed under this one group string, so a typo here would
    // separate a row from the rest of its form.
    const QString g = QStringLiteral("frmDemo");
    // OK and Abbrechen go under CommandAllgemein rather than frmDemo, since they are the general
    // command button texts shared across forms.
    b.text("CommandAllgemein", "OK", t("OK", "OK", "OK", "OK", "Aceptar"));
    b.text("CommandAllgemein", "Abbrechen", t("Abbrechen", "Annuler", "Annulla", "Cancel", "Cancelar"));

    b.bildschirm(g, "FormName", t("Tervani Demo", "Démo Tervani", "Demo Tervani", "Tervani Demo", "Demo de Tervani"));
    b.bildschirm(g, "MNUDATEI", t("&Datei", "&Fichier", "&File", "&File", "&Archivo"));
    b.bildschirm(g, "MNUMELDUNG", t("&Meldung zeigen", "&Afficher un message", "&Mostra messaggio", "&Show message", "&Mostrar mensaje"));
    b.bildschirm(g, "MNUEINGABE", t("&Eingabe...", "&Saisie...", "&Inserimento...", "&Input...", "&Entrada..."));
    b.bildschirm(g, "MNUBEENDEN", t("&Beenden", "&Quitter", "&Esci", "E&xit", "&Salir"));
    b.bildschirm(g, "MENU_HILFE", t("&Hilfe", "&Aide", "&Guida", "&Help", "A&yuda"));
    b.bildschirm(g, "MENU_INHALT", t("Inhalt", "Sommaire", "Sommario", "Contents", "Contenido"));
    b.bildschirm(g, "MENU_SPRACHEN", t("Namen der Sprachen", "Noms des langues", "Nomi delle lingue", "Language names", "Nombres de los idiomas"));
    b.bildschirm(g, "MENU_TIPPS", t("Tipps", "Astuces", "Suggerimenti", "Tips", "Consejos"));
    b.bildschirm(g, "TOOLBAR1", t("Werkzeuge", "Outils", "Strumenti", "Tools", "Herramientas"));
    // An ID of the form TOOLBAR1--key-- addresses one button inside the tool bar TOOLBAR1; the
    // second SprachTexte holds a sentence describing the button, beside its short caption.
    b.bildschirm(g, "TOOLBAR1--Meldung--", t("Meldung", "Message", "Messaggio", "Message", "Mensaje"),
                 t("Zeigt eine Meldung", "Affiche un message", "Mostra un messaggio", "Shows a message", "Muestra un mensaje"));
    b.bildschirm(g, "TOOLBAR1--Eingabe--", t("Eingabe", "Saisie", "Inserimento", "Input", "Entrada"),
                 t("Fragt nach Ihrem Namen", "Demande votre nom", "Chiede il vostro nome", "Asks for your name", "Pregunta su nombre"));
    b.bildschirm(g, "TOOLBAR1--Hilfe--", t("Hilfe", "Aide", "Guida", "Help", "Ayuda"),
                 t("Öffnet die Hilfe", "Ouvre l'aide", "Apre la guida", "Opens the help", "Abre la ayuda"));
    b.bildschirm(g, "LABEL_SPRACHE", t("Sprache:", "Langue :", "Lingua:", "Language:", "Idioma:"));
    // The combo box has no caption of its own, so all five captions are empty and only the second,
    // descriptive text carries words.
    b.bildschirm(g, "COMBO_SPRACHE", t("", "", "", "", ""),
                 t("Sprache der Oberfläche", "Langue de l'interface", "Lingua dell'interfaccia", "Language of the interface", "Idioma de la interfaz"));
    // Tab pages are numbered from 0 in the ID, "--0--" to "--3--", while list view columns below
    // start at 1.
    b.bildschirm(g, "TAB_HAUPT--0--", t("Übersicht", "Aperçu", "Panoramica", "Overview", "Resumen"));
    b.bildschirm(g, "TAB_HAUPT--1--", t("Tipps", "Astuces", "Suggerimenti", "Tips", "Consejos"));
    b.bildschirm(g, "TAB_HAUPT--2--", t("Kunden", "Clients", "Clienti", "Customers", "Clientes"));
    b.bildschirm(g, "TAB_HAUPT--3--", t("Optionen", "Options", "Opzioni", "Options", "Opciones"));
    b.bildschirm(g, "FRAME_NAMEN", t("Namen der Sprachen", "Noms des langues", "Nomi delle lingue", "Language names", "Nombres de los idiomas"));
    b.bildschirm(g, "FRAME_KALENDER", t("Monate und Wochentage", "Mois et jours", "Mesi e giorni", "Months and weekdays", "Meses y días"));
    b.bildschirm(g, "FRAME_DATEIEN", t("Dateien", "Fichiers", "File", "Files", "Archivos"));
    // The two empty {} arguments skip optional texts, and the trailing number repeats the column
    // number from the ID, 1 for "--1--" through 4 for "--4--".
    b.bildschirm(g, "LISTVIEW_KUNDEN--1--", t("Nr.", "N°", "N.", "No.", "N.º"), {}, {}, 1);
    b.bildschirm(g, "LISTVIEW_KUNDEN--2--", t("Name", "Nom", "Nome", "Name", "Nombre"), {}, {}, 2);
    b.bildschirm(g, "LISTVIEW_KUNDEN--3--", t("Ort", "Lieu", "Località", "Town", "Localidad"), {}, {}, 3);
    b.bildschirm(g, "LISTVIEW_KUNDEN--4--", t("Umsatz", "Chiffre d'affaires", "Fatturato", "Turnover", "Facturación"), {}, {}, 4);
    b.bildschirm(g, "FRAME_OPTIONEN", t("Einstellungen", "Réglages", "Impostazioni", "Settings", "Ajustes"),
                 t("Wie die Kundenliste arbeitet", "Comment fonctionne la liste des clients", "Come funziona l'elenco clienti",
                   "How the customer list works", "Cómo funciona la lista de clientes"));
    b.bildschirm(g, "CHECK_GROSS", t("Großschreibung", "Majuscules", "Maiuscole", "Capitals", "Mayúsculas"));
    b.bildschirm(g, "CHECK_AUTO", t("Autokorrektur", "Correction automatique", "Correzione automatica", "Auto-correction", "Autocorrección"));
    b.bildschirm(g, "OPTION_ALLE", t("Alle Kunden", "Tous les clients", "Tutti i clienti", "All customers", "Todos los clientes"));
    b.bildschirm(g, "OPTION_AKTIV", t("Nur aktive Kunden", "Clients actifs seulement", "Solo clienti attivi", "Active customers only", "Solo clientes activos"));
    b.bildschirm(g, "FRAME_WOCHE", t("Woche", "Semaine", "Settimana", "Week", "Semana"));
    // One row per weekday from Monday to Sunday, each holding its five abbreviations in language
    // order; only "sá" for Spanish Saturday is not ASCII.
    const char *tage[7][5] = {
        {"Mo", "lu", "lu", "Mon", "lu"}, {"Di", "ma", "ma", "Tue", "ma"}, {"Mi", "me", "me", "Wed", "mi"},
        {"Do", "je", "gi", "Thu", "ju"}, {"Fr", "ve", "ve", "Fri", "vi"}, {"Sa", "sa", "sa", "Sat", "sá"},
        {"So", "di", "do", "Sun", "do"},
    };
    // The loop index becomes the control array index, so i = 3 yields ID "LABEL_TAG(3)" with "Do",
    // "je", "gi", "Thu", "ju".
    for (int i = 0; i < 7; ++i)
        b.bildschirm(g, QStringLiteral("LABEL_TAG(%1)").arg(i), t(tage[i][0], tage[i][1], tage[i][2], tage[i][3], tage[i][4]));
    // Like the combo box, the note field gets empty captions and only the descriptive text.
    b.bildschirm(g, "TEXT_NOTIZ", t("", "", "", "", ""),
                 t("Notiz zum Kunden", "Note sur le client", "Nota sul cliente", "Note on the customer", "Nota sobre el cliente"));
    b.bildschirm(g, "COMMAND_MELDUNG", t("Meldung zeigen", "Afficher un message", "Mostra messaggio", "Show message", "Mostrar mensaje"));
    b.bildschirm(g, "COMMAND_EINGABE", t("Eingabe", "Saisie", "Inserimento", "Input", "Entrada"));
    b.bildschirm(g, "COMMAND_HILFE", t("Hilfe", "Aide", "Guida", "Help", "Ayuda"));
    b.bildschirm(g, "COMMAND_HILFESTICHWORT", t("Hilfe zu Meldungen", "Aide sur les messages", "Guida ai messaggi", "Help on messages", "Ayuda sobre mensajes"));
    b.bildschirm(g, "COMMAND_LERNEN", t("Lernen vorführen", "Montrer l'apprentissage", "Mostra l'apprendimento", "Show learning", "Mostrar el aprendizaje"));

    // The learning window's rows go under their own group, so they never mix with the rows of
    // frmDemo.
    const QString l = QStringLiteral("frmGelernt");
    b.bildschirm(l, "FormName", t("Gelernte Zeilen", "Lignes apprises", "Righe apprese", "Learned rows", "Filas aprendidas"));
    // The eight column headers in language order; "ID" and "Update" stay the same in all five
    // languages.
    const char *spalten[8][5] = {
        {"Tabelle", "Table", "Tabella", "Table", "Tabla"}, {"Gruppe", "Groupe", "Gruppo", "Group", "Grupo"},
        {"ID", "ID", "ID", "ID", "ID"}, {"Feld", "Champ", "Campo", "Field", "Campo"},
        {"Deutsch", "Allemand", "Tedesco", "German", "Alemán"}, {"Französisch", "Français", "Francese", "French", "Francés"},
        {"Englisch", "Anglais", "Inglese", "English", "Inglés"}, {"Update", "Update", "Update", "Update", "Update"},
    };
    // i + 1 numbers the columns from 1, so i = 0 gives "LISTVIEW_GELERNT--1--" with column number
    // 1, and i = 7 gives "--8--" with 8.
    for (int i = 0; i < 8; ++i)
        b.bildschirm(l, QStringLiteral("LISTVIEW_GELERNT--%1--").arg(i + 1),
                     t(spalten[i][0], spalten[i][1], spalten[i][2], spalten[i][3], spalten[i][4]), {}, {}, i + 1);
    // "$$$$$" marks a spot the window fills at run time, here the name of the form that was walked
    // with learning on; every language keeps exactly one such mark.
    b.text("Demo", "GelerntErklaerung",
           t("Das Formular »$$$$$« wurde einmal mit Lernen übersetzt, in eine Kopie der Sprachdatei. Neu (1) oder geändert (2):",
             "Le formulaire « $$$$$ » a été traduit une fois avec apprentissage, dans une copie du fichier de langue. Nouveau (1) ou modifié (2) :",
             "Il modulo «$$$$$» è stato tradotto una volta con apprendimento, in una copia del file di lingua. Nuovo (1) o modificato (2):",
             "The form \"$$$$$\" was translated once with learning on, into a copy of the language file. New (1) or changed (2):",
             "El formulario «$$$$$» se tradujo una vez con aprendizaje, en una copia del archivo de idioma. Nuevo (1) o cambiado (2):"));
    b.text("Demo", "SpeicherDatei",
           t("Sprachdatei $$$$$", "Fichier de langue $$$$$", "File di lingua $$$$$", "Language file $$$$$",
             "Archivo de idioma $$$$$"));
    // Two marks here, the database name first and then the server, in that order in all five
    // languages, so both values can be filled into each language the same way.
    b.text("Demo", "SpeicherServer",
           t("Datenbank »$$$$$« auf dem Server $$$$$", "Base de données « $$$$$ » sur le serveur $$$$$",
             "Database «$$$$$» sul server $$$$$", "Database \"$$$$$\" on the server $$$$$",
             "Base de datos «$$$$$» en el servidor $$$$$"));
}
