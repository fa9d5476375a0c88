// The memory behind the kept screen text answers.

#include "lexaro/store/antwortspeicher_p.h"

#include <QHashFunctions>

#include <cstring>
#include <new>
#include <type_traits>

namespace Lexaro {
namespace {

constexpr size_t Ausrichtung = alignof(std::max_align_t);
constexpr size_t BlockGroesse = 256 * 1024;
constexpr size_t ErstePlaetze = 1024;

quint64 lade64(const char16_t *z) noexcept
{
    quint64 w;
    std::memcpy(&w, z, sizeof w);
    return w;
}

// The two halves of the 128-bit product, folded.
quint64 mum(quint64 a, quint64 b) noexcept
{
#ifdef __SIZEOF_INT128__
    __extension__ using U128 = unsigned __int128;
    const U128 r = U128(a) * b;
    return quint64(r) ^ quint64(r >> 64);
#else
    const quint64 r = a * (b | 1);
    return r ^ (r >> 29) ^ (b * 0x94D049BB133111EBull);
#endif
}

constexpr quint64 P0 = 0xA0761D6478BD642Full;
constexpr quint64 P1 = 0xE7037ED1A0B428DBull;

// A fast mix of n UTF-16 units into h, eight at a time; the last eight (or
// four) overlap those before, so there is no loop unit by unit. Not a hash an
// adversary cannot steer, but the texts are the host's own forms, and the
// bounds limit how long a run of equal hashes can grow. The length is not
// mixed in here: the head that is hashed with the texts carries it.
quint64 mische(quint64 h, const char16_t *z, size_t n) noexcept
{
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            h = mum(lade64(z + i) ^ P0, lade64(z + i + 4) ^ h);
        return mum(lade64(z + n - 8) ^ P0, lade64(z + n - 4) ^ h);
    }
    if (n >= 4)
        return mum(lade64(z) ^ P1, lade64(z + n - 4) ^ h);
    if (n > 0)
        return mum((quint64(z[0]) | quint64(z[n / 2]) << 16 | quint64(z[n - 1]) << 32) ^ P0, h ^ P1);
    return h;
}

// True when the n units at a and at b are the same.
bool gleicheEinheiten(const char16_t *a, const char16_t *b, size_t n) noexcept
{
    if (n >= 4) {
        for (size_t i = 0; i + 4 < n; i += 4) {
            if (lade64(a + i) != lade64(b + i))
                return false;
        }
        return lade64(a + n - 4) == lade64(b + n - 4);
    }
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// The last mix, so that the low bits that choose a place depend on all bits.
quint64 ende(quint64 h) noexcept
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 33);
}

const char16_t *einheiten(const QString &text) noexcept
{
    return reinterpret_cast<const char16_t *>(text.constData());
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
        return {f.helpID,
                f.spalte,
                f.code,
                quint32(f.mitTooltip) << 1 | quint32(f.auchDeutsch),
                {quint32(f.gruppe.size()), quint32(f.name.size()), quint32(f.caption.size()),
                 quint32(f.toolTipText.size()), quint32(f.schluessel.size())}};
    }
    friend bool operator==(const Kopf &, const Kopf &) noexcept = default;
};
static_assert(sizeof(Kopf) == 36, "the head has no padding: it is hashed as it lies");

// One block: the answer's help number and text lengths, the inputs' head,
// then the five input texts' units one after another (group, name, caption,
// tool tip, button key) and the answer's caption and tool tip. A hit reads
// the answer from the block it has just compared, and hands out new strings
// made from it: the lines of strings kept elsewhere are never touched.
struct AntwortSpeicher::Eintrag {
    qint32 helpID;
    quint32 captionLaenge;
    quint32 tipLaenge;
    Kopf kopf;

    char16_t *texte() noexcept { return reinterpret_cast<char16_t *>(this + 1); }
    const char16_t *texte() const noexcept { return reinterpret_cast<const char16_t *>(this + 1); }
    const char16_t *antwort() const noexcept
    {
        size_t n = 0;
        for (quint32 l : kopf.laenge)
            n += l;
        return texte() + n;
    }

    bool gleich(const Kopf &k, const AntwortFrage &f) const noexcept
    {
        if (!(kopf == k))
            return false;
        const char16_t *z = texte();
        for (const QString *t : {&f.gruppe, &f.name, &f.caption, &f.toolTipText, &f.schluessel}) {
            const size_t n = size_t(t->size());
            if (!gleicheEinheiten(z, einheiten(*t), n))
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
    static const quint64 saat = quint64(size_t(QHashSeed::globalSeed())) ^ P1;
    const Kopf kopf = Kopf::aus(f);
    quint64 w[5] = {};
    std::memcpy(w, &kopf, sizeof kopf);
    quint64 h = mum(w[0] ^ saat, w[1] ^ P0);
    h = mum(w[2] ^ P1, w[3] ^ h);
    h = mum(w[4] ^ P0, h);
    for (const QString *t : {&f.gruppe, &f.name, &f.caption, &f.toolTipText, &f.schluessel})
        h = mische(h, einheiten(*t), size_t(t->size()));
    return size_t(ende(h));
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

namespace {
QString textAus(const char16_t *z, quint32 n)
{
    return n ? QString(reinterpret_cast<const QChar *>(z), qsizetype(n)) : QString();
}
} // namespace

bool AntwortSpeicher::finde(size_t h, const AntwortFrage &frage, GemerkteAntwort &antwort) const
{
    const Platz *p = suche(h, frage);
    if (!p || !p->eintrag)
        return false;
    const Eintrag &e = *p->eintrag;
    const char16_t *z = e.antwort();
    antwort.caption = textAus(z, e.captionLaenge);
    antwort.toolTipText = textAus(z + e.captionLaenge, e.tipLaenge);
    antwort.helpID = e.helpID;
    return true;
}

// Room for one entry. A large entry gets a block of its own, and the block
// being filled stays the one being filled, so that little room is left unused.
std::byte *AntwortSpeicher::nimmPlatz(size_t groesse)
{
    if (groesse > BlockGroesse / 4) {
        auto eigener = std::make_unique_for_overwrite<std::byte[]>(groesse);
        std::byte *z = eigener.get();
        m_bloecke.insert(m_bloecke.end() - (m_bloecke.empty() ? 0 : 1), std::move(eigener));
        return z;
    }
    if (groesse > m_rest) {
        m_bloecke.push_back(std::make_unique_for_overwrite<std::byte[]>(BlockGroesse));
        m_frei = m_bloecke.back().get();
        m_rest = BlockGroesse;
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
    size_t einheiten = size_t(antwort.caption.size()) + size_t(antwort.toolTipText.size());
    for (const QString *t : {&frage.gruppe, &frage.name, &frage.caption, &frage.toolTipText, &frage.schluessel})
        einheiten += size_t(t->size());
    const size_t groesse = aufgerundet(sizeof(Eintrag) + einheiten * sizeof(char16_t));
    const qsizetype bytes = qsizetype(groesse + sizeof(Platz) * 2);
    if (bytes > m_bytesGrenze)
        return;
    // Inputs kept already take the new answer in a new block; the old one stays unused until emptied.
    const Platz *gefunden = suche(h, frage);
    Platz *alt = gefunden && gefunden->eintrag ? &m_plaetze[size_t(gefunden - m_plaetze.data())] : nullptr;
    if ((!alt && m_anzahl >= m_zeilen) || m_bytes + bytes > m_bytesGrenze) {
        leere();
        alt = nullptr;
    }
    if (!alt && size_t(m_anzahl + 1) * 2 > m_plaetze.size())
        wachse();

    auto *e = new (nimmPlatz(groesse)) Eintrag{antwort.helpID, quint32(antwort.caption.size()),
                                               quint32(antwort.toolTipText.size()), Kopf::aus(frage)};
    char16_t *z = e->texte();
    for (const QString *t : {&frage.gruppe, &frage.name, &frage.caption, &frage.toolTipText, &frage.schluessel,
                             &antwort.caption, &antwort.toolTipText}) {
        const size_t n = size_t(t->size());
        if (n)
            std::memcpy(z, t->constData(), n * sizeof(char16_t));
        z += n;
    }
    m_bytes += bytes;
    if (alt) {
        alt->eintrag = e;
        return;
    }
    // Only now the place: an entry that was not made is not listed.
    const size_t maske = m_plaetze.size() - 1;
    size_t i = h & maske;
    while (m_plaetze[i].eintrag)
        i = (i + 1) & maske;
    m_plaetze[i] = {h, e};
    ++m_anzahl;
}

void AntwortSpeicher::leere() noexcept
{
    static_assert(std::is_trivially_destructible_v<Eintrag>, "entries are dropped with their blocks");
    std::vector<Platz>().swap(m_plaetze);
    std::vector<std::unique_ptr<std::byte[]>>().swap(m_bloecke);
    m_frei = nullptr;
    m_rest = 0;
    m_anzahl = 0;
    m_bytes = 0;
}

} // namespace Lexaro
