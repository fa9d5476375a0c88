// The memory behind the kept screen text answers.

#include "lexaro/store/antwortspeicher_p.h"

#include <QHashFunctions>

#include <cstring>
#include <new>

namespace Lexaro {
namespace {

constexpr size_t Ausrichtung = alignof(std::max_align_t);
constexpr size_t BlockGroesse = 256 * 1024;
constexpr size_t ErstePlaetze = 1024;

// A fast mix of the text's UTF-16 units into h, four at a time. Not a hash an
// adversary cannot steer, but the texts are the host's own forms, and the
// bounds limit how long a run of equal hashes can grow.
quint64 mische(quint64 h, const QString &text) noexcept
{
    const QChar *z = text.constData();
    qsizetype n = text.size();
    h = (h ^ quint64(n)) * 0xBF58476D1CE4E5B9ull;
    for (; n >= 4; n -= 4, z += 4) {
        quint64 w;
        std::memcpy(&w, z, sizeof w);
        h = (h ^ w) * 0x94D049BB133111EBull;
        h ^= h >> 31;
    }
    quint64 rest = 0;
    for (qsizetype i = 0; i < n; ++i)
        rest |= quint64(z[i].unicode()) << (16 * i);
    h = (h ^ rest) * 0x94D049BB133111EBull;
    return h ^ (h >> 29);
}

quint64 ende(quint64 h) noexcept
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 33);
}

size_t aufgerundet(size_t n) noexcept
{
    return (n + Ausrichtung - 1) & ~(Ausrichtung - 1);
}

} // namespace

// The numbers, flags and text lengths of the inputs, compared as one piece.
struct Kopf {
    qint32 helpID;
    qint32 spalte;
    qint32 code;
    quint32 schalter;
    quint32 laenge[5];

    static Kopf aus(const AntwortFrage &f) noexcept
    {
        Kopf k;
        std::memset(&k, 0, sizeof k);
        k.helpID = f.helpID;
        k.spalte = f.spalte;
        k.code = f.code;
        k.schalter = quint32(f.mitTooltip) << 1 | quint32(f.auchDeutsch);
        const QString *texte[5] = {&f.gruppe, &f.name, &f.caption, &f.toolTipText, &f.schluessel};
        for (int i = 0; i < 5; ++i)
            k.laenge[i] = quint32(texte[i]->size());
        return k;
    }
};

// One block: the answer, then the inputs' head and the five texts' units one
// after another (group, name, caption, tool tip, button key).
struct AntwortSpeicher::Eintrag {
    GemerkteAntwort antwort;
    Kopf kopf;

    char16_t *texte() noexcept { return reinterpret_cast<char16_t *>(this + 1); }
    const char16_t *texte() const noexcept { return reinterpret_cast<const char16_t *>(this + 1); }

    bool gleich(const Kopf &k, const AntwortFrage &f) const noexcept
    {
        if (std::memcmp(&kopf, &k, sizeof k) != 0)
            return false;
        const char16_t *z = texte();
        for (const QString *t : {&f.gruppe, &f.name, &f.caption, &f.toolTipText, &f.schluessel}) {
            const size_t n = size_t(t->size());
            if (n && std::memcmp(z, t->constData(), n * sizeof(char16_t)) != 0)
                return false;
            z += n;
        }
        return true;
    }
};

AntwortSpeicher::AntwortSpeicher(qsizetype zeilen, qsizetype bytes)
    : m_zeilen(zeilen)
    , m_bytesGrenze(bytes)
{
}

AntwortSpeicher::~AntwortSpeicher()
{
    leere();
}

size_t AntwortSpeicher::hash(const AntwortFrage &f) noexcept
{
    static const quint64 saat = quint64(size_t(QHashSeed::globalSeed())) | 1;
    quint64 h = saat;
    for (const QString *t : {&f.gruppe, &f.name, &f.caption, &f.toolTipText, &f.schluessel})
        h = mische(h, *t);
    const quint64 schalter = quint64(quint32(f.code)) << 2 | quint64(f.mitTooltip) << 1 | quint64(f.auchDeutsch);
    const quint64 zahlen = (quint64(quint32(f.helpID)) << 32 | quint32(f.spalte)) ^ schalter * 0x9E3779B97F4A7C15ull;
    return size_t(ende(h ^ zahlen));
}

// The place that holds these inputs, or the free place where they would go
// (null when there are no places yet).
const AntwortSpeicher::Platz *AntwortSpeicher::suche(size_t h, const AntwortFrage &frage) const noexcept
{
    if (m_plaetze.empty())
        return nullptr;
    const size_t maske = m_plaetze.size() - 1;
    const Platz *plaetze = m_plaetze.data();
    size_t i = h & maske;
    // The head is made only when a place of the same hash is met.
    bool kopfDa = false;
    Kopf kopf;
    for (;; i = (i + 1) & maske) {
        const Platz &p = plaetze[i];
        if (!p.eintrag)
            return &p;
        if (p.hash != h)
            continue;
        if (!kopfDa) {
            kopf = Kopf::aus(frage);
            kopfDa = true;
        }
        if (p.eintrag->gleich(kopf, frage))
            return &p;
    }
}

const GemerkteAntwort *AntwortSpeicher::finde(size_t h, const AntwortFrage &frage) const noexcept
{
    const Platz *p = suche(h, frage);
    return p && p->eintrag ? &p->eintrag->antwort : nullptr;
}

std::byte *AntwortSpeicher::nimmPlatz(size_t groesse)
{
    if (groesse > m_rest) {
        const size_t neu = groesse > BlockGroesse ? groesse : BlockGroesse;
        m_bloecke.push_back(std::make_unique_for_overwrite<std::byte[]>(neu));
        m_frei = m_bloecke.back().get();
        m_rest = neu;
    }
    std::byte *z = m_frei;
    m_frei += groesse;
    m_rest -= groesse;
    return z;
}

// Doubles the places (or makes the first ones) and puts every entry anew.
void AntwortSpeicher::wachse()
{
    std::vector<Platz> neu(m_plaetze.empty() ? ErstePlaetze : 2 * m_plaetze.size());
    const size_t maske = neu.size() - 1;
    for (const Platz &p : m_plaetze) {
        if (!p.eintrag)
            continue;
        size_t i = p.hash & maske;
        while (neu[i].eintrag)
            i = (i + 1) & maske;
        neu[i] = p;
    }
    m_plaetze.swap(neu);
}

void AntwortSpeicher::merke(size_t h, const AntwortFrage &frage, const GemerkteAntwort &antwort)
{
    if (const Platz *p = suche(h, frage); p && p->eintrag) {
        p->eintrag->antwort = antwort;
        return;
    }
    size_t einheiten = 0;
    for (const QString *t : {&frage.gruppe, &frage.name, &frage.caption, &frage.toolTipText, &frage.schluessel})
        einheiten += size_t(t->size());
    const size_t groesse = aufgerundet(sizeof(Eintrag) + einheiten * sizeof(char16_t));
    const qsizetype bytes = qsizetype(groesse + sizeof(Platz) * 2) + 32 + 2 * antwort.caption.size() + 32
                            + 2 * antwort.toolTipText.size();
    if (bytes > m_bytesGrenze)
        return;
    if (m_anzahl >= m_zeilen || m_bytes + bytes > m_bytesGrenze)
        leere();
    if (size_t(m_anzahl + 1) * 2 > m_plaetze.size())
        wachse();

    auto *e = new (nimmPlatz(groesse)) Eintrag{antwort, Kopf::aus(frage)};
    char16_t *z = e->texte();
    for (const QString *t : {&frage.gruppe, &frage.name, &frage.caption, &frage.toolTipText, &frage.schluessel}) {
        const size_t n = size_t(t->size());
        if (n)
            std::memcpy(z, t->constData(), n * sizeof(char16_t));
        z += n;
    }
    // Only now the place: an entry that was not made is not listed.
    const size_t maske = m_plaetze.size() - 1;
    size_t i = h & maske;
    while (m_plaetze[i].eintrag)
        i = (i + 1) & maske;
    m_plaetze[i] = {h, e};
    ++m_anzahl;
    m_bytes += bytes;
}

void AntwortSpeicher::leere() noexcept
{
    for (const Platz &p : m_plaetze) {
        if (p.eintrag)
            p.eintrag->~Eintrag();
    }
    std::vector<Platz>().swap(m_plaetze);
    std::vector<std::unique_ptr<std::byte[]>>().swap(m_bloecke);
    m_frei = nullptr;
    m_rest = 0;
    m_anzahl = 0;
    m_bytes = 0;
}

} // namespace Lexaro
