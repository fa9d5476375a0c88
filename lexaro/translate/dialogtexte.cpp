// Built-in names of the library's own dialog buttons in the five languages.

#include "lexaro/translate/dialogtexte_p.h"

#include "lexaro/store/sprachdatei.h"

#include <exception>

namespace Lexaro {
namespace {

struct Name {
    int antwort;                // the answer of the box button; the objectName in the help viewer
    const char *id;             // ID in the group: the button's name without "Command_"
    const char *namen[5];       // German, French, Italian, English, fifth language (Spanish)
};

const Name namen[] = {
    {1, "Ok", {"OK", "OK", "OK", "OK", "Aceptar"}},
    {2, "Abbrechen", {"Abbrechen", "Annuler", "Annulla", "Cancel", "Cancelar"}},
    {3, "Abbruch", {"&Abbrechen", "&Abandonner", "&Interrompi", "&Abort", "&Anular"}},
    {4, "Wiederholen", {"&Wiederholen", "&Réessayer", "&Riprova", "&Retry", "&Reintentar"}},
    {5, "Ignorieren", {"&Ignorieren", "&Ignorer", "&Ignora", "&Ignore", "&Omitir"}},
    {6, "Ja", {"&Ja", "&Oui", "&Sì", "&Yes", "&Sí"}},
    {7, "Nein", {"&Nein", "&Non", "&No", "&No", "&No"}},
    {0, "Hilfe", {"Hilfe", "Aide", "Guida", "Help", "Ayuda"}},
};

struct FensterName {
    const char *objekt;         // the control's objectName in the help viewer
    Name name;
};

const FensterName hilfeNamen[] = {
    {"Command_Inhalt", {0, "Inhalt", {"&Inhalt", "&Sommaire", "&Sommario", "&Contents", "&Contenido"}}},
    {"Command_Zurueck", {0, "Zurueck", {"&Zurück", "&Précédent", "&Indietro", "&Back", "&Atrás"}}},
    {"Command_Vor", {0, "Vor", {"&Vor", "&Suivant", "&Avanti", "&Forward", "&Adelante"}}},
    {"Command_Suchen", {0, "Suchen", {"&Suchen", "&Rechercher", "&Cerca", "&Search", "&Buscar"}}},
    {"Label_Stichwort", {0, "Stichwort", {"&Stichwort:", "&Mot clé :", "&Parola chiave:", "&Keyword:", "&Palabra clave:"}}},
    {"Command_Anzeigen", {0, "Anzeigen", {"&Anzeigen", "&Afficher", "&Visualizza", "&Display", "&Mostrar"}}},
    {"HilfeFenster", {0, "Hilfe", {"Hilfe", "Aide", "Guida", "Help", "Ayuda"}}},
};

// One caption in language `code` (1 to 5): the file's text, else the built-in name.
QString text(const Name &n, int code, bool lernen)
{
    const QString deutsch = QString::fromUtf8(n.namen[0]);
    QString text = deutsch;
    try {
        SucheText(code, lernen, QString::fromUtf16(DialogGruppe), QLatin1String(n.id), text);
    } catch (const std::exception &) {
        text = deutsch;
    }
    // The German column does not stand for another language: that
    // language's built-in name does.
    if (code != 1 && text == deutsch)
        text = QString::fromUtf8(n.namen[code - 1]);
    return text;
}

} // namespace

QMap<int, QString> SchaltflaechenTexte(int code, bool lernen)
{
    if (code < 1 || code > 5)
        code = 1;
    QMap<int, QString> ergebnis;
    for (const Name &n : namen)
        ergebnis.insert(n.antwort, text(n, code, lernen));
    return ergebnis;
}

QMap<QString, QString> HilfeFensterTexte(int code, bool lernen)
{
    if (code < 1 || code > 5)
        code = 1;
    QMap<QString, QString> ergebnis;
    for (const FensterName &n : hilfeNamen)
        ergebnis.insert(QLatin1String(n.objekt), text(n.name, code, lernen));
    return ergebnis;
}

} // namespace Lexaro
