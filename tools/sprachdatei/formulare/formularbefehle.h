#pragma once
// The commands of the `sprachdatei` tool that work on Qt Designer forms and
// on layouts:
//
// - ui-einlesen: the rows the form walk learns for .ui forms, without the
//   host. Each form is built with QUiLoader and walked by the walk itself,
//   in German with learning on, so its keys and texts are those the host's
//   walk learns (group = the form's name, Update 1 for a new row).
// - zu-lang: the findings of the layout check, stored by hosts that run with
//   [Sprache] Layoutpruefung=1; with --ui, .ui forms shown offscreen and
//   walked in every language, their texts that do not fit listed at once.
// - pseudo: a copy of a language file whose translations (languages 2 to 5)
//   are the German text made longer (pseudoText), to try a layout before any
//   translator has been at work.

#include "pseudotext.h"

#include "lexaro/store/layoutbefunde.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;
class QWidget;

namespace Tervani::SprachdateiFormulare {

// True for the commands that need widgets (a QApplication).
bool brauchtOberflaeche(const QString &befehl);

// The largest .ui file read, in bytes.
inline constexpr qint64 MaxUiGroesse = 16 * 1024 * 1024;

// The content of a .ui file, read as a file from outside: a regular file of
// at most MaxUiGroesse bytes (a pipe, a device or a folder is refused without
// waiting). Throws Tervani::Fehler otherwise.
QByteArray liesUi(const QString &pfad);

// Builds the form of a .ui file (a top-level widget the caller owns). Throws
// Tervani::Fehler when liesUi refuses the file or it is no form QUiLoader can
// build.
QWidget *ladeUi(const QString &pfad);

// Walks each form of `uiDateien` in German with learning on into the
// language file `datei`. Returns the rows of Bildschirm added. All forms are
// built first and their rows written in one unit: when a form cannot be built
// or the file cannot be opened for writing, nothing is written and
// Tervani::Fehler is thrown.
int uiEinlesen(const QString &datei, const QStringList &uiDateien);

// The texts of each form that do not fit, per language 1 to 5, with the
// language file `datei` opened for reading only. With `bilder`, a picture of
// each form in each language is saved there ("<form>-<language>.png"), the
// shown controls whose texts do not fit framed in red; the folder is made
// when it is missing. Throws as uiEinlesen. A picture that cannot be saved
// (or a folder that cannot be made) does not stop the check: its message is
// added to `bildfehler`.
QList<Lexaro::Layoutbefund> zuLangUi(const QString &datei, const QStringList &uiDateien,
                                     const QString &bilder = QString(), QStringList *bildfehler = nullptr);

// Copies the language file `quelle` to the new file `kopie` (an existing one
// only with `ersetzen`) and fills its columns 2 to 5 of Bildschirm (Caption,
// Tooltip), Meldung (Text, Titel) and Texte (Text) with pseudoText of column
// 1 (with caption markers in Bildschirm's captions only). The source is only
// read, and never the copy's target. A target that exists and is no regular
// file (a symbolic link, pipe, device, folder) is refused before anything is
// written. The copy is built
// beside its name and renamed into place, then filled in one transaction; a
// fill that fails removes the copy.
// Returns the rows changed. Throws Tervani::Fehler on failure.
int pseudo(const QString &quelle, const QString &kopie, bool ersetzen, int anteil = PseudoAnteil);

// Runs `befehl` when it is one of these: the exit code (0 done, 1 failed,
// 2 wrong command line); -1 for another command.
int fuehreBefehlAus(const QString &befehl, const QStringList &argumente, const QStringList &optionen,
                    QTextStream &aus, QTextStream &fehler);

// Their help lines.
QString hilfeText();

} // namespace Tervani::SprachdateiFormulare
