#pragma once
// The numbers of message boxes: the styles a caller sums up and the answers a
// box returns, as the platform numbers them. Installed for hosts as
// <lexaro/meldungsstil.h>; includes nothing but Qt Core.

#include <QtGlobal>

namespace Tervani {

// Answers of a message box.
enum Antwort : int { Ok = 1, Abbrechen = 2, Abbruch = 3, Wiederholen = 4, Ignorieren = 5, Ja = 6, Nein = 7 };

// Style numbers of a message box; a style is the sum of one button set, one
// icon, one default button and the modality and help flags.
enum Stil : int {
    NurOk = 0, OkAbbrechen = 1, AbbruchWiederholenIgnorieren = 2, JaNeinAbbrechen = 3, JaNein = 4,
    WiederholenAbbrechen = 5,
    Kritisch = 16, Frage = 32, Ausrufezeichen = 48, Information = 64,
    ZweiteSchaltflaeche = 256, DritteSchaltflaeche = 512, VierteSchaltflaeche = 768,
    SystemModal = 4096, HilfeSchaltflaeche = 16384,
};

// The largest number any style can be: every field of the platform's styles
// at its highest (button set, icon and default button 15 each in their
// fields, the modality and help flags), together with the foreground,
// right-aligned and right-to-left flags that hosts may pass and the boxes
// ignore. A number outside 0 .. GroessterStil is no style.
inline constexpr qint64 GroessterStil = 0x1FFFFF;

constexpr bool IstStil(qint64 stil) { return stil >= 0 && stil <= GroessterStil; }

} // namespace Tervani
