#pragma once
// Watching the open language file for changes that other connections
// commit (another process's save, a second copy of the host learning), so
// that open forms can follow without a user action.
//
// One object per process, Beobachter(), raises geaendert() when the store
// that is open now was changed by another connection, and when this
// process saved a text itself (MeldeAenderung). It is raised from the
// event loop, never from inside a lookup; a lookup never waits for it.
// Opening a store starts the watch, closing it ends it.
//
// All functions run on the host's user-interface thread.

#include <QObject>

namespace Lexaro {

class SpeicherBeobachter : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // The open store holds other texts than before.
    void geaendert();
};

// The process's watcher; it lives until the end of the process.
SpeicherBeobachter *Beobachter();

// Starts watching the store that is open now (ends a former watch). Never throws.
void BeobachteSprachdatei() noexcept;
// Ends the watch (before the store closes). Never throws.
void BeendeBeobachtung() noexcept;
// Announces a change this process made itself (the translator's editor).
void MeldeAenderung();

} // namespace Lexaro
