// Built-in names of the library's own dialog buttons in the five languages.

#include "lexaro/translate/dialogtexte_p.h"

#include "lexaro/store/sprachdatei.h"

#include <exception>

namespace Lexaro {
namespace {

struct Name {
    int antwort;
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

} // namespace

QMap<int, QString> SchaltflaechenTexte(int code, bool lernen)
{
    if (code < 1 || code > 5)
        code = 1;
    const QString gruppe = QString::fromUtf16(DialogGruppe);
    QMap<int, QString> ergebnis;
    for (const Name &n : namen) {
        const QString deutsch = QString::fromUtf8(n.namen[0]);
        QString text = deutsch;
        try {
            SucheText(code, lernen, gruppe, QLatin1String(n.id), text);
        } catch (const std::exception &) {
            text = deutsch;
        }
        // The German column does not stand for another language: that
        // language's built-in name does.
        if (code != 1 && text == deutsch)
            text = QString::fromUtf8(n.namen[code - 1]);
        ergebnis.insert(n.antwort, text);
    }
    return ergebnis;
}

} // namespace Lexaro
