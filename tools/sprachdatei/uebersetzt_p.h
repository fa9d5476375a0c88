#pragma once
// Messages of the language-file tool in the user's language.

#include <QString>

namespace Tervani::SprachdateiIntern {

// German when LANGUAGE, LC_ALL, LC_MESSAGES or LANG (the first one set) begins
// with "de", else English. Decided once per process.
QString uebersetzt(const char *deutsch, const char *englisch);

} // namespace Tervani::SprachdateiIntern
