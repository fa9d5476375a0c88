// fuzz_austausch: the readers of the translator's exchange files, as
// `sprachdatei import-sprache` reads them: the .ts reader (QXmlStreamReader)
// and the .po reader (gettext's libgettextpo, from its private copy). Neither may
// crash or hang on any input; the first byte chooses the reader.

#include "tools/sprachdatei/austausch/austausch_p.h"

#include <sanitizer/lsan_interface.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    if (groesse == 0)
        return 0;
    const QByteArray inhalt(reinterpret_cast<const char *>(daten) + 1, qsizetype(groesse - 1));
    if (daten[0] & 1) {
        Tervani::Austausch::leseTs(inhalt);
    } else {
        // libgettextpo keeps parts of every file it reads; those are its own.
        __lsan_disable();
        Tervani::Austausch::lesePo(inhalt);
        __lsan_enable();
    }
    return 0;
}
