#pragma once
// The pseudo text of one German text, as `sprachdatei pseudo` writes it (see
// formularbefehle.h).

#include <QString>

namespace Tervani::SprachdateiFormulare {

// The share (in per cent) by which pseudo lengthens a text unless told otherwise.
inline constexpr int PseudoAnteil = 40;

// Whether the texts of the column family `basis` of `tabelle` begin with a
// caption marker ("$$", "$", "£"): only the captions of Bildschirm do; every
// other text is plain from its first character.
bool traegtBeschriftungsmarke(const QString &tabelle, const QString &basis);

// The German text `deutsch` as pseudo writes it for a translation: its
// letters accented, in brackets, made `anteil` per cent longer by " ~~"
// before the closing bracket (nothing added at 0), and no longer than
// `breite` characters. Kept as they are: "$$$$$" placeholders, Qt's "%1" to
// "%99", "%L1" and "%n", an accelerator ("&" and its character, and "&&"),
// HTML tags and entities, and line breaks and blanks at either end (outside
// the brackets). With `beschriftung` (a screen caption) the caption marker
// in front stays outside the brackets and a run-time placeholder (one "$" in
// front) stays as it is; without, the whole text is plain.
// Near the width the padding shrinks to what fits; a text whose brackets do
// not fit around it stays German. Nothing kept is ever cut: only a German
// text longer than the width is cut, and then before the piece that passes it.
QString pseudoText(const QString &deutsch, int anteil = PseudoAnteil, int breite = 255, bool beschriftung = false);

} // namespace Tervani::SprachdateiFormulare
