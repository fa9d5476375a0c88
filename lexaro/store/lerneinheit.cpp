// Units of learning: one write transaction per form walk or per turn of the
// host's event loop.

#include "lexaro/store/lerneinheit.h"

#include "lexaro/store/felder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <sqlite3.h>

namespace Lexaro {
namespace {

struct LernZustand {
    int tiefe = 0;                  // units alive
    bool eigeneTransaktion = false; // the open write transaction is the store's
    bool besetzt = false;           // the lock did not come free in this unit or turn
    bool rundeVorgemerkt = false;   // a commit at the end of the loop's turn is due
    bool nachroutine = false;       // the commit at the end of the application is registered
    QElapsedTimer seit;             // since the transaction began
    Datenbank::Datei *gehalten = nullptr; // the file whose state the outermost unit holds
};

LernZustand &zustand()
{
    static LernZustand z;
    return z;
}

// True when this thread is the application's and runs its event loop now.
bool schleifeLaeuft()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() && QThread::currentThread()->loopLevel() > 0;
}

bool transaktionOffen(const Datenbank::Datei *db)
{
    return db && db->InTransaktion();
}

void amEndeDerAnwendung()
{
    BestaetigeLernen();
}

// Commits the turn's transaction once the loop has processed what is pending.
void merkeRundenende()
{
    LernZustand &z = zustand();
    if (z.rundeVorgemerkt)
        return;
    z.rundeVorgemerkt = true;
    if (!z.nachroutine) {
        z.nachroutine = true;
        qAddPostRoutine(amEndeDerAnwendung);
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        LernZustand &z = zustand();
        z.rundeVorgemerkt = false;
        // A unit that is alive (a walk letting events run) commits at its end.
        if (z.tiefe > 0)
            return;
        BestaetigeLernen();
        z.besetzt = false;
    });
}

} // namespace

LernEinheit::LernEinheit()
{
    LernZustand &z = zustand();
    if (z.tiefe++ > 0)
        return;
    z.gehalten = DbSprache();
    if (z.gehalten)
        z.gehalten->HalteStand();
}

LernEinheit::~LernEinheit()
{
    LernZustand &z = zustand();
    if (--z.tiefe > 0)
        return;
    BestaetigeLernen();
    z.besetzt = false;
    // A file closed during the unit took its hold with it.
    if (z.gehalten && z.gehalten == DbSprache())
        z.gehalten->GibStandFrei();
    z.gehalten = nullptr;
}

void DateiGewechselt() noexcept
{
    LernZustand &z = zustand();
    z.eigeneTransaktion = false;
    z.besetzt = false;
    z.gehalten = nullptr;
    if (z.tiefe == 0)
        return;
    z.gehalten = DbSprache();
    if (z.gehalten)
        z.gehalten->HalteStand();
}

bool LernTransaktionOffen()
{
    const LernZustand &z = zustand();
    return z.eigeneTransaktion && transaktionOffen(DbSprache());
}

void BestaetigeLernen() noexcept
{
    LernZustand &z = zustand();
    if (!z.eigeneTransaktion)
        return;
    z.eigeneTransaktion = false;
    Datenbank::Datei *db = DbSprache();
    // A transaction that an error of the engine has ended took its rows with it.
    if (!transaktionOffen(db))
        return;
    try {
        db->CommitTrans();
        return;
    } catch (const Tervani::Fehler &) {
    }
    db->Rollback();
}

void VorLernSchreiben()
{
    LernZustand &z = zustand();
    Datenbank::Datei *db = DbSprache();
    if (!db)
        return;
    if (transaktionOffen(db))
        return;     // the unit's own, or one the caller opened: the row joins it
    z.eigeneTransaktion = false;
    const bool einheit = z.tiefe > 0 || schleifeLaeuft();
    if (!einheit)
        return;     // the cursor stores the row in a transaction of its own
    if (z.besetzt)
        throw Datenbank::Fehler(QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)), SQLITE_BUSY);
    if (z.tiefe == 0)
        merkeRundenende();
    try {
        db->BeginTrans();
    } catch (const Datenbank::Fehler &fehler) {
        z.besetzt = fehler.besetzt();
        throw;
    }
    z.eigeneTransaktion = true;
    z.seit.start();
}

void NachLernSchreiben() noexcept
{
    const LernZustand &z = zustand();
    if (z.eigeneTransaktion && z.tiefe == 0 && z.seit.elapsed() >= LernFrist)
        BestaetigeLernen();
}

} // namespace Lexaro
