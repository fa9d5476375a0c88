#pragma once
// The captions of the library's own dialogs (the buttons of the message and
// input boxes, the help viewer's tool bar) in the current language.

#include <QMap>
#include <QString>

namespace Lexaro {

// Group of table Texte that holds these captions; its IDs are the control
// names without "Command_" or "Label_": Ok, Abbrechen, Abbruch, Wiederholen,
// Ignorieren, Ja, Nein, Hilfe (also the word in the help viewer's title),
// and of the help viewer Inhalt, Zurueck, Vor, Suchen, Stichwort, Anzeigen.
inline constexpr char16_t DialogGruppe[] = u"LexaroDialoge";

// Every caption by answer (1 OK ... 7 No, 0 the Help button), in language
// `code`: the language file's text for the code when it has one, else the
// built-in name of that language ("&Oui" for Yes in language 2). With
// `lernen`, a missing row is added with the German name (the library asks
// without learning, so a message box never adds rows). A store that fails
// leaves the built-in names; never throws.
QMap<int, QString> SchaltflaechenTexte(int code, bool lernen);

// The help viewer's captions in language `code`, by the objectName of the
// control ("Command_Inhalt", ..., "Label_Stichwort", and "HilfeFenster" for
// the word in its title), found as SchaltflaechenTexte finds its names. Never throws.
QMap<QString, QString> HilfeFensterTexte(int code, bool lernen);

} // namespace Lexaro
