// The process's watch over the open language file.

#include "lexaro/store/beobachtung.h"

#include "lexaro/store/sprachdatei_p.h"
#include "platform/datenbank/aenderungsmelder.h"
#include "platform/datenbank/server.h"

namespace Lexaro {
namespace {

// Holds the one watcher of the open store; it is made empty on first use, and resetting it ends
// the watch.
std::unique_ptr<Datenbank::Aenderungsmelder> &melder()
{
    static std::unique_ptr<Datenbank::Aenderungsmelder> m;
    return m;
}

} // namespace

SpeicherBeobachter *Beobachter()
{
    static SpeicherBeobachter *beobachter = new SpeicherBeobachter;
    return beobachter;
}

void BeobachteSprachdatei() noexcept
{
    // Ends any former watch first, so at most one watcher feeds geaendert(); with no open file the
    // function stops there.
    BeendeBeobachtung();
    Datenbank::Datei *db = sprachdateiZustand().dbSprache.get();
    if (!db)
        return;
    // Uses the server's watcher when the file lies on a server, else one for the file itself; a
    // throw leaves no watcher.
    try {
        melder() = Datenbank::Server::AufServer(*db) ? Datenbank::Server::Aenderungsmelder(*db)
                                                     : Datenbank::Aenderungsmelder::Fuer(*db);
    } catch (const std::exception &) {
        melder().reset();
    }
    if (melder())
        QObject::connect(melder().get(), &Datenbank::Aenderungsmelder::geaendert, Beobachter(),
                         &SpeicherBeobachter::geaendert);
}

void BeendeBeobachtung() noexcept
{
    melder().reset();
}

void MeldeAenderung()
{
    // Raised at once, through the same signal as changes made by other connections.
    Q_EMIT Beobachter()->geaendert();
}

} // namespace Lexaro
