#pragma once
// The captions of the buttons of the library's own message and input boxes,
// in the current language.

#include <QMap>
#include <QString>

namespace Lexaro {

// Group of table Texte that holds these captions; its IDs are the button
// names without "Command_": Ok, Abbrechen, Abbruch, Wiederholen, Ignorieren,
// Ja, Nein, Hilfe.
inline constexpr char16_t DialogGruppe[] = u"LexaroDialoge";

// Every caption by answer (1 OK ... 7 No, 0 the Help button), in language
// `code`: the language file's text for the code when it has one, else the
// built-in name of that language ("&Oui" for Yes in language 2). With
// `lernen`, a missing row is added with the German name (the library asks
// without learning, so a message box never adds rows). A store that fails
// leaves the built-in names; never throws.
QMap<int, QString> SchaltflaechenTexte(int code, bool lernen);

} // namespace Lexaro
