#pragma once
// How the libraries read a number from any value: the one list of the value
// kinds that count as numbers, and the one reading of numbers from texts.

#include <QStringView>
#include <QVariant>

namespace Library {

// True for the numeric value kinds: truth values, integers of every width
// and signedness (also the character-sized ones), and floating point.
bool IstZahlTyp(const QVariant &wert);

// Reads a number: a truth value as -1 (true) or 0 (false), the numeric kinds
// as they are, a text (or byte text) trimmed and read in the C locale
// ("  12.5 " -> 12.5; "1,000" and "12,5" are no numbers). False, with *zahl untouched,
// for anything else (no value, an empty text, a date, a list), for a text
// that is no number and for an infinite or undefined number.
bool LiesAlsZahl(const QVariant &wert, double *zahl = nullptr);

// Reads a text of 1 to 15 ASCII digits and nothing else (no sign, blank,
// point or exponent) as the integer it writes, into *zahl, and says true;
// false, with *zahl untouched, for every other text. Such a text reads the
// same here as in LiesAlsZahl, without building a locale: the IDs of texts
// and messages are such texts nearly always, and reading them in the C
// locale took about half of a Spr::sText hit (bench_suchetext, the sText
// rows). `kanonisch` is set to whether the text is the integer as
// QString::number writes it (no leading zero).
bool LiesZiffernText(QStringView text, qint64 *zahl, bool *kanonisch = nullptr);

} // namespace Library
