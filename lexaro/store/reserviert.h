#pragma once
// Keys in the host's own default groups ("Texte" of table Texte, "MSG" of
// table Meldung) under which the library keeps texts of its own: the
// calendar's "+5" tool tip and the start-up messages. A host that stores a
// text of its own under one of them changes what the library shows.

#include <QString>

#include <span>

namespace Lexaro {

struct ReservierterSchluessel {
    const char *tabelle;   // "Texte" or "Meldung"
    const char *gruppe;
    const char *id;
};

// Every reserved key, in the order the README lists them.
std::span<const ReservierterSchluessel> ReservierteSchluessel();

// True when table `tabelle`, group `gruppe` and ID `id` name a reserved key;
// group and ID are compared without regard to ASCII letter case, as the store
// compares keys.
bool IstReserviert(const QString &tabelle, const QString &gruppe, const QString &id);

// With learning on: the caller asked under a reserved key with German wording
// `text` that differs from the stored German `gespeichert`. Writes one warning
// (category "lexaro.speicher.reserviert") per key and process; later calls
// for the same key stay silent.
void MeldeReserviertenSchluessel(const QString &tabelle, const QString &gruppe, const QString &id,
                                 const QString &gespeichert, const QString &text);

} // namespace Lexaro
