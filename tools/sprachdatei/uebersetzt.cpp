/*
 * Chooses between the German and the English text of a message according to the locale environment
 * variables.
 */
#include "uebersetzt_p.h"

#include <QByteArray>

namespace Tervani::SprachdateiIntern {
namespace {

bool deutschGewuenscht()
{
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray wert = qgetenv(name);
        if (!wert.isEmpty())
            return wert.startsWith("de");
    }
    return false;
}

} // namespace

QString uebersetzt(const char *deutsch, const char *englisch)
{
    // This is initialised on the first call only, so later changes to the environment have no
    // effect.
    static const bool deutsch_ = deutschGewuenscht();
    return QString::fromUtf8(deutsch_ ? deutsch : englisch);
}

} // namespace Tervani::SprachdateiIntern
