/*
 * Holds the single process-wide table of engine calls and restores the real ones.
 */
#include "platform/datenbank/naht.h"

namespace Datenbank::Naht {

Aufrufe &aufrufe()
{
    static Aufrufe inGebrauch;
    return inGebrauch;
}

void setzeZurueck()
{
    aufrufe() = Aufrufe{};
}

} // namespace Datenbank::Naht
