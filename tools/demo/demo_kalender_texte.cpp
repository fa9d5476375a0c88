// The calendar's texts in the demo's language file: short month names, the
// words of the time panel, the dialog's captions and tool tips (group
// "Calendar", keyed by control name) and the texts of the demo's date field.

#include "tools/sprachdatei/sprachdateibauer.h"

#include <QString>

using Tervani::SprachdateiBauer;
using Tervani::SprachTexte;

namespace {

// Builds one SprachTexte from five UTF-8 literals, in the order German, French, Italian, English,
// Spanish. The tables below pass their columns in this same order. Reading the literals as UTF-8
// keeps accents such as those in "févr" or "déc" intact.
SprachTexte t(const char *de, const char *fr, const char *it, const char *en, const char *es)
{
    return {QString::fromUtf8(de), QString::fromUtf8(fr), QString::fromUtf8(it), QString::fromUtf8(en),
            QString::fromUtf8(es)};
}

} // namespace

void fuelleKalenderTexte(SprachdateiBauer &b)
{
    // Each row holds one month, starting with January, and its five columns follow the language
    // order of t().
    const char *const kurz[12][5] = {
        {"Jan", "janv", "gen", "Jan", "ene"},   {"Feb", "févr", "feb", "Feb", "feb"},
        {"März", "mars", "mar", "Mar", "mar"},  {"Apr", "avr", "apr", "Apr", "abr"},
        {"Mai", "mai", "mag", "May", "may"},    {"Juni", "juin", "giu", "Jun", "jun"},
        {"Juli", "juil", "lug", "Jul", "jul"},  {"Aug", "août", "ago", "Aug", "ago"},
        {"Sep", "sept", "set", "Sep", "sep"},   {"Okt", "oct", "ott", "Oct", "oct"},
        {"Nov", "nov", "nov", "Nov", "nov"},    {"Dez", "déc", "dic", "Dec", "dic"},
    };
    for (int m = 0; m < 12; ++m) {
        const auto &n = kurz[m];
        // The keys run from MonatKurz1 to MonatKurz12, because row m is stored under m + 1. The
        // March row (m = 2), for example, becomes "MonatKurz3".
        b.text("Calendar", QStringLiteral("MonatKurz%1").arg(m + 1), t(n[0], n[1], n[2], n[3], n[4]));
    }
    // The Calendar entries here are keyed by number and the entries below by control name. Key "2"
    // is not in group Calendar but in group "Texte" further down.
    b.text("Calendar", "1", t("Uhr", "h", "h", "h", "h"));
    b.text("Calendar", "3", t("Zeit", "Heure", "Ora", "Time", "Hora"));
    b.text("Calendar", "4", t("keine Tageszeit ausgewählt", "aucune heure choisie", "nessun orario scelto",
                              "no time of day chosen", "ninguna hora elegida"));
    b.text("Calendar", "5", t("d. MMMM", "d MMMM", "d MMMM", "d MMMM", "d MMMM"));
    b.text("Texte", "2", t("5 Minuten zu den Minuten dazuzählen", "ajouter 5 minutes aux minutes",
                           "aggiungere 5 minuti ai minuti", "add 5 minutes to the minutes",
                           "sumar 5 minutos a los minutos"));

    // The dialog: captions and tool tips by control.
    const auto zeile = [&b](const char *id, const SprachTexte &caption, const SprachTexte &tipp) {
        // Stores a caption and a tool tip for one control id in group Calendar. The id goes
        // through fromUtf8 because ids such as LABEL_ZURÜCK(0) contain a non-ASCII letter.
        b.bildschirm("Calendar", QString::fromUtf8(id), caption, tipp);
    };
    // A default-constructed SprachTexte is passed as the caption for controls that get only a tool
    // tip, such as LABEL_DATUM and the arrow controls.
    const SprachTexte ohne{};
    // "&" marks the Qt mnemonic letter, so each language picks its own shortcut letter: H, j, g, T
    // or H for Today.
    zeile("LABEL_HEUTE", t("&Heute", "Au&j.", "O&ggi", "&Today", "&Hoy"),
          t("gewähltes Datum auf Heute setzen", "choisir la date d'aujourd'hui", "scegliere la data di oggi",
            "set the chosen date to today", "elegir la fecha de hoy"));
    zeile("LABEL_OK", t("&OK", "&OK", "&OK", "&OK", "&Aceptar"),
          t("Kalender verlassen und das gewählte Datum übernehmen", "quitter le calendrier et reprendre la date choisie",
            "uscire dal calendario e prendere la data scelta", "leave the calendar and take the chosen date",
            "salir del calendario y tomar la fecha elegida"));
    zeile("LABEL_ABBRECHEN", t("&Abbrechen", "&Annuler", "&Annulla", "&Cancel", "&Cancelar"),
          t("Kalender verlassen", "quitter le calendrier", "uscire dal calendario", "leave the calendar",
            "salir del calendario"));
    zeile("LABEL_DATUM", ohne,
          t("aktuelles gewähltes Datum", "date choisie", "data scelta", "the chosen date", "fecha elegida"));
    // The arrow ids are kept apart by suffix. Going by their tool tips, (0) is plain back/forward,
    // (1) moves one year and the 10 variants move ten years.
    zeile("LABEL_ZURÜCK(0)", ohne, t("zurück", "en arrière", "indietro", "back", "atrás"));
    zeile("LABEL_WEITER(0)", ohne, t("weiter", "en avant", "avanti", "forward", "adelante"));
    zeile("LABEL_ZURÜCK(1)", ohne,
          t("ein Jahr zurück scrollen", "un an en arrière", "un anno indietro", "scroll one year back",
            "un año atrás"));
    zeile("LABEL_WEITER(1)", ohne,
          t("ein Jahr vorwärts scrollen", "un an en avant", "un anno avanti", "scroll one year forward",
            "un año adelante"));
    zeile("LABEL_ZURÜCK10", ohne,
          t("zehn Jahre zurück scrollen", "dix ans en arrière", "dieci anni indietro", "scroll ten years back",
            "diez años atrás"));
    zeile("LABEL_WEITER10", ohne,
          t("zehn Jahre vorwärts scrollen", "dix ans en avant", "dieci anni avanti", "scroll ten years forward",
            "diez años adelante"));

    // The demo's date field.
    b.text("Demo", "Datum", t("Datum", "Date", "Data", "Date", "Fecha"));
    // Group Demo holds the texts of the demo's date field, keyed by name rather than by number.
    b.text("Demo", "Zeit", t("Zeit", "Heure", "Ora", "Time", "Hora"));
    b.text("Demo", "NurMonat", t("nur Monat", "mois seulement", "solo mese", "month only", "solo mes"));
    b.text("Demo", "MitZeit", t("mit Tageszeit", "avec l'heure", "con l'ora", "with time of day", "con la hora"));
    b.text("Demo", "KalenderFeld", t("Kalender", "Calendrier", "Calendario", "Calendar", "Calendario"));
}
