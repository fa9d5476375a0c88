#pragma once
// The Qt realisation of the file routines' boxes (common/dateidialoge.h).

namespace Library {
class DateiDialoge;
}

namespace Dialoge {

// The realisation, registered as the standard on its first call; the message
// box service calls it while the program loads, so every program that links
// this folder shows the file routines' boxes.
Library::DateiDialoge *qtDateiDialoge();

} // namespace Dialoge
