#pragma once
// The memory behind the kept screen text answers (see bildschirm.h): answers
// by all inputs of a lookup, found with as few cache lines touched as the
// layout allows. A flat table of places (hash and entry) leads to one block
// per entry that holds the answer and, one after another, the inputs'
// numbers, flags, lengths and UTF-16 units, so that confirming a hit reads
// one block from its start. A hit is always confirmed unit for unit: two
// inputs with the same hash never share an answer.
//
// Knows nothing of the language file and its states: the caller empties it.
// Belongs to the user-interface thread.

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace Lexaro {

// The inputs of one lookup, as the caller holds them.
struct AntwortFrage {
    const QString &gruppe;
    const QString &name;
    const QString &caption;
    const QString &toolTipText;
    const QString &schluessel;
    qint32 helpID = 0;
    qint32 spalte = -1;
    int code = 0;
    bool mitTooltip = false;
    bool auchDeutsch = false;
};

// What a lookup answered.
struct GemerkteAntwort {
    QString caption;
    QString toolTipText;
    qint32 helpID = 0;
};

class AntwortSpeicher
{
public:
    // Keeps at most `zeilen` answers of about `bytes` bytes in all.
    AntwortSpeicher(qsizetype zeilen, qsizetype bytes);
    ~AntwortSpeicher();
    AntwortSpeicher(const AntwortSpeicher &) = delete;
    AntwortSpeicher &operator=(const AntwortSpeicher &) = delete;

    // The hash of all inputs; the same inputs always give the same hash.
    static size_t hash(const AntwortFrage &frage) noexcept;

    // The answer kept for exactly these inputs, in `antwort` (new strings),
    // and true; false, with `antwort` unchanged, when none is kept. `h` is
    // their hash (a caller may hand any value: inputs kept under another hash
    // are then not found, and equal hashes of other inputs never match).
    // Throws std::bad_alloc only when memory runs out.
    bool finde(size_t h, const AntwortFrage &frage, GemerkteAntwort &antwort) const;

    // Keeps the answer under the inputs and their hash `h`. Inputs already
    // kept take the new answer. An answer that would pass either bound
    // empties the memory first; one that alone passes the byte bound is not
    // kept. Throws std::bad_alloc only when memory runs out; the memory is
    // then as before or empty.
    void merke(size_t h, const AntwortFrage &frage, const GemerkteAntwort &antwort);

    // Drops every answer and the memory they took. Never throws.
    void leere() noexcept;

    qsizetype anzahl() const noexcept { return m_anzahl; }
    qsizetype bytes() const noexcept { return m_bytes; }

private:
    struct Eintrag;
    struct Platz {
        size_t hash = 0;
        Eintrag *eintrag = nullptr;   // null: the place is free
    };

    std::byte *nimmPlatz(size_t groesse);
    void wachse();
    const Platz *suche(size_t h, const AntwortFrage &frage) const noexcept;

    qsizetype m_zeilen;
    qsizetype m_bytesGrenze;
    std::vector<Platz> m_plaetze;   // a power of two places, at most half of them taken
    std::vector<std::unique_ptr<std::byte[]>> m_bloecke;
    std::byte *m_frei = nullptr;    // the free room at the end of the last block
    size_t m_rest = 0;
    qsizetype m_anzahl = 0;
    qsizetype m_bytes = 0;
};

} // namespace Lexaro
