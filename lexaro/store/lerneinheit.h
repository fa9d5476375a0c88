#pragma once
// Units of learning: the rows that lookups learn are stored together, in one
// write transaction per unit of work, instead of one transaction per row.
//
// - While a LernEinheit lives (a form walk), every learned row goes into one
//   write transaction, begun by the first row that is stored and committed
//   when the outermost unit ends. Units nest; only the outermost commits.
// - A row learned outside a unit (sText, sMsgBox ...) while the host's event
//   loop runs joins the unit of the loop's current turn: it commits once the
//   loop has processed what is pending (a zero timer), or at the next row
//   stored when the turn's transaction is older than LernFrist milliseconds.
//   An idle host therefore never keeps the write lock.
// - Without an event loop (no QCoreApplication, or none running on its
//   thread), each row commits at once, as the table cursor does on its own.
// - Closing the language file, and the end of the QCoreApplication, commit
//   what is open.
//
// - A unit also holds the state of the language file it began with
//   (Datenbank::Datei::HalteStand): its lookups check for other processes'
//   commits once, so a walk of many controls pays that check once; a row
//   another process changes during the walk is seen by the next lookup
//   after it.
//
// So a process killed with SIGKILL loses only the rows of the unit in
// progress (they are learned again the next time they are asked for); every
// committed row stays. Another process waits at most for one unit.
//
// A busy file: when the write lock does not come free within the store's
// wait (Wartezeit), the row is not stored and the lookup answers as
// sprachdatei.h states; the rest of that unit or turn does not wait for the
// lock again. A commit that fails (disk full, I/O error) rolls the unit back:
// its rows are learned again when next asked for.
//
// All of it runs on the host's user-interface thread.

namespace Lexaro {

// The longest a turn's transaction stays open while rows keep coming, in ms.
inline constexpr int LernFrist = 100;

class LernEinheit
{
public:
    LernEinheit();
    // The outermost unit commits what was learned in it. Never throws.
    ~LernEinheit();
    LernEinheit(const LernEinheit &) = delete;
    LernEinheit &operator=(const LernEinheit &) = delete;
};

// True while the store holds a write transaction of a unit open.
bool LernTransaktionOffen();

// Commits the open unit's transaction now (at the close of the file). Never throws.
void BestaetigeLernen() noexcept;

// The store opened its file anew (for writing) while a unit may be alive:
// the unit holds the new connection's state from here on. Never throws.
void DateiGewechselt() noexcept;

} // namespace Lexaro
