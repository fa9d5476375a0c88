#pragma once
// What the Qt adapter remembers of the properties it wrote: per object and
// property the design value (what the object showed before the first write
// that changed it) and the value written last.

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <new>
#include <utility>
#include <unordered_map>
#include <vector>

namespace Steuerelement::Qt {

// A remembered property: its design value and the value written last.
template<typename T>
struct Merkwert {
    T entwurf{};
    T zuletzt{};
    bool da = false;
};

// One object's record. It holds the object weakly: the record of a
// destroyed object is never read again (a new object at the same address
// starts afresh). The properties every walk writes are held typed in places
// of their own; the others (tab captions, column headers) by key.
struct Gedaechtnis {
    QPointer<QObject> objekt;
    const QObject *adresse = nullptr;   // where the object lived, also once it is gone
    Merkwert<QString> caption, tip;
    Merkwert<qint32> whatsThis, kontext;
    struct Eintrag {
        quint64 schluessel;
        QVariant entwurf;
        QVariant zuletzt;
    };
    QList<Eintrag> weitere;

    Eintrag *finde(quint64 schluessel);
};

// A list that grows in blocks: an element never moves when one is added.
template<typename T, size_t Block = 32>
class Blockliste
{
public:
    Blockliste() = default;
    Blockliste(const Blockliste &) = delete;
    Blockliste &operator=(const Blockliste &) = delete;
    ~Blockliste() { kuerze(0); }

    size_t size() const { return m_anzahl; }
    T &operator[](size_t i) { return *zeiger(i); }
    const T &operator[](size_t i) const { return *zeiger(i); }

    T &emplace_back()
    {
        if (m_anzahl == m_bloecke.size() * Block)
            m_bloecke.push_back(std::make_unique<Platz[]>(Block));
        T *neu = new (zeiger(m_anzahl)) T();
        ++m_anzahl;
        return *neu;
    }

    // Keeps the elements for which `behalten` holds, in their order.
    template<typename F>
    void behalteNur(F behalten)
    {
        size_t ziel = 0;
        for (size_t i = 0; i < m_anzahl; ++i) {
            if (!behalten(std::as_const(*zeiger(i))))
                continue;
            if (ziel != i)
                *zeiger(ziel) = std::move(*zeiger(i));
            ++ziel;
        }
        kuerze(ziel);
    }

private:
    struct Platz {
        alignas(T) unsigned char roh[sizeof(T)];
    };
    T *zeiger(size_t i) const { return std::launder(reinterpret_cast<T *>(m_bloecke[i / Block][i % Block].roh)); }
    void kuerze(size_t anzahl)
    {
        while (m_anzahl > anzahl)
            zeiger(--m_anzahl)->~T();
        m_bloecke.resize((anzahl + Block - 1) / Block);
    }

    std::vector<std::unique_ptr<Platz[]>> m_bloecke;
    size_t m_anzahl = 0;
};

// Every object's record, on the user-interface thread.
//
// The records are kept by window: those of the objects of one window (for a
// widget its window(), for another object the window of its nearest widget
// ancestor, else its topmost ancestor) lie together, and are released all
// at once when that window is destroyed, so that their upkeep falls where
// the host destroys its forms, not into the next walk. An object that was
// moved to another window meanwhile keeps its record. The records of objects
// destroyed one by one while their window lives are dropped when the table
// of addresses is rebuilt (at half full).
//
// The table of addresses is open, small per object (no allocation per
// record), and holds no record of its own.
class Gedaechtnisse
{
public:
    // The records of this process; null once it has been torn down at exit.
    static Gedaechtnisse *alle();

    // The living object's record, or null.
    Gedaechtnis *finde(const QObject *o);

    // A new, empty record for the living object `o`, which has none.
    Gedaechtnis &neu(QObject *o);

    // Releases the records of the window (or topmost object) `besitzer`,
    // which is being destroyed; those of objects that live on in another
    // window move there.
    void vergiss(const QObject *besitzer);

    // How many records and windows are held (for tests).
    size_t anzahlGedaechtnisse() const;
    size_t anzahlFenster() const { return m_buendel.size(); }

private:
    struct Buendel {
        QPointer<QObject> besitzer;
        Blockliste<Gedaechtnis> gedaechtnisse;
    };
    struct Platz {
        const QObject *schluessel = nullptr;   // null: free
        Gedaechtnis *gedaechtnis = nullptr;    // in the Blockliste of its window
    };
    size_t anfang(const QObject *o) const;
    size_t naechster(size_t i) const { return (i + 1) & (m_plaetze.size() - 1); }
    Buendel &buendelVon(QObject *besitzer);
    void trageEin(const QObject *o, Gedaechtnis *g);
    void entferne(size_t i);
    Platz *platzVon(const Gedaechtnis *g);
    void baueNeu();

    bool belegt(size_t i) const { return (m_bits[i / 64] >> (i % 64)) & 1; }

    std::vector<Platz> m_plaetze;   // a power of two of places, or none
    std::vector<quint64> m_bits;    // one bit per place: taken
    size_t m_belegt = 0;
    std::unordered_map<const QObject *, std::unique_ptr<Buendel>> m_buendel;
    Buendel *m_letztes = nullptr;   // the window asked for last
};

} // namespace Steuerelement::Qt
