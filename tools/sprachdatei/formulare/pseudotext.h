#pragma once
// The pseudo text of one German text, as `sprachdatei pseudo` writes it (see
// formularbefehle.h).

#include <QString>

namespace Tervani::SprachdateiFormulare {

// The share (in per cent) by which pseudo lengthens a text unless told otherwise.
inline constexpr int PseudoAnteil = 40;

// The German text `deutsch` as pseudo writes it for a translation: its
// letters accented, in brackets, made at least `anteil` per cent longer by
// "~" signs, and no longer than `breite` characters. Kept as they are:
// "$$$$$" placeholders, Qt's "%1".."%99", an accelerator ("&" and its
// letter, and "&&"), line breaks, and the caption markers "$$" and "£" in
// front; a caption that is a run-time placeholder (one "$" in front) and an
// empty text stay as they are. Those and a text with no room for the
// brackets are cut to `breite`.
QString pseudoText(const QString &deutsch, int anteil = PseudoAnteil, int breite = 255);

} // namespace Tervani::SprachdateiFormulare
