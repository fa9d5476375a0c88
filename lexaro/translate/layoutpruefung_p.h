#pragma once
// The layout check of the form walk ([Sprache] Layoutpruefung=1): after a
// form is translated, the texts it shows are measured with their controls'
// fonts (platform/steuerelement/vermessung.h) and each one that does not fit
// is noted with the form's name, the text's row key, the language and the
// widths (lexaro/store/layoutbefunde.h).

#include "lexaro/store/layoutbefunde.h"

#include <QList>
#include <QRect>

class QObject;

namespace Lexaro {

// The texts of the form and its controls that do not fit, as the form stands
// now, keyed as the walk keys their rows (Formularlauf::GibSteuerelementName,
// then "--<tab>--" or "--<column>--"). A control without a Name is left out.
// With `orte`, the place of each finding's control in the form's coordinates
// (in the same order; an empty rectangle for a control not shown now, such as
// one on another tab). Never throws.
QList<Layoutbefund> VermesseFormular(QObject *form, int sprache, QList<QRect> *orte = nullptr);

// Measures the form once per form name and language in this process: once it
// is shown and laid out (at once when it is visible, after the pending layout
// work), and replaces that form's findings in that language in the open
// language file, also when learning is off (the file is then written through a
// connection of its own; a store on a server that does not learn is left
// alone). A form already measured in the language costs a lookup. A file that
// cannot be written keeps its findings. Never throws.
void PruefeLayout(QObject *form, int sprache) noexcept;

// Forgets which forms were measured (the next walk measures them again).
void VergissLayoutpruefungen() noexcept;

} // namespace Lexaro
