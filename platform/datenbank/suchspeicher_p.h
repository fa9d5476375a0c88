#pragma once
// The memory of a table cursor's seeks on one index (see the header comment
// of datenbank.h, "Remembered seeks").

#include "platform/datenbank/datenbank.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QVariantList>
#include <algorithm>
#include <vector>

namespace Datenbank {

// What a seek found: the row (rowid and every column), or no row.
struct Fund {
    qint64 rowid = 0;
    QVariantList werte;
    bool gefunden = false;
    qsizetype groesse = 0;      // estimated bytes held, key included
};

// Bytes a find holds, estimated: the key, the values and the texts they carry.
inline qsizetype geschaetzteGroesse(const QByteArray &schluessel, const QVariantList &werte)
{
    qsizetype n = 96 + schluessel.size() + werte.size() * qsizetype(sizeof(QVariant));
    for (const QVariant &w : werte) {
        const int id = w.metaType().id();
        if (id == QMetaType::QString)
            n += 32 + w.toString().size() * qsizetype(sizeof(char16_t));
        else if (id == QMetaType::QByteArray)
            n += 32 + w.toByteArray().size();
    }
    return n;
}

// A set of key hashes in one flat table (at most SuchspeicherZeilen of them
// in twice as many places of 8 bytes, made when the first is taken in): one
// read of memory per question, where the seeks that ask go through more keys
// than fit in the processor's cache. Hashes 0 and 1 count as one.
class Hashmenge
{
public:
    bool enthaelt(size_t hash) const
    {
        if (m_plaetze.empty())
            return false;
        const quint64 h = belegbar(hash);
        for (size_t i = anfang(h);; i = (i + 1) & (m_plaetze.size() - 1)) {
            if (m_plaetze[i] == h)
                return true;
            if (m_plaetze[i] == 0)
                return false;
        }
    }

    // Takes in a hash not yet held; the caller keeps anzahl() below SuchspeicherZeilen.
    void nimmAuf(size_t hash)
    {
        if (m_plaetze.empty())
            m_plaetze.assign(2 * size_t(SuchspeicherZeilen), 0);
        const quint64 h = belegbar(hash);
        size_t i = anfang(h);
        while (m_plaetze[i] != 0 && m_plaetze[i] != h)
            i = (i + 1) & (m_plaetze.size() - 1);
        if (m_plaetze[i] == 0)
            ++m_anzahl;
        m_plaetze[i] = h;
    }

    qsizetype anzahl() const { return m_anzahl; }

    void leere()
    {
        std::fill(m_plaetze.begin(), m_plaetze.end(), 0);
        m_anzahl = 0;
    }

    void ladeVor(size_t hash) const
    {
        if (!m_plaetze.empty())
            __builtin_prefetch(&m_plaetze[anfang(belegbar(hash))]);
    }

private:
    static quint64 belegbar(size_t hash) { return hash == 0 ? 1 : quint64(hash); }
    size_t anfang(quint64 h) const
    {
        return size_t((h ^ (h >> 29)) * 0xC2B2AE3D27D4EB4Full >> 20) & (m_plaetze.size() - 1);
    }

    std::vector<quint64> m_plaetze;     // 0: free
    qsizetype m_anzahl = 0;
};

// The finds of the seeks on one index, valid while the file keeps data
// version `version`. Holds at most SuchspeicherZeilen finds and about
// SuchspeicherBytes bytes; a find that would pass either bound empties it
// first. When it fills up having answered fewer seeks than an eighth of the
// finds it held, the seeks at hand go through more keys than it can hold and
// remembering rows only costs: it then rests, noting just a hash of each key
// sought (again at most SuchspeicherZeilen of them, dropped when full), and
// remembers rows again once an eighth as many keys have come back.
class Suchspeicher
{
public:
    qint64 version = -1;

    bool leer() const { return m_funde.isEmpty(); }
    // True while it rests: it holds no finds then.
    bool ruht() const { return m_ruht; }

    // Whether the seek for `schluessel` may use and fill the memory; false while it rests.
    bool nimmtAuf(const QByteArray &schluessel) { return nimmtAufHash(qHash(schluessel)); }

    // The same for the key of hash `h` (qHash of the key).
    bool nimmtAufHash(size_t h)
    {
        if (!m_ruht)
            return true;
        if (m_geister.enthaelt(h)) {
            if (++m_wiederholt >= SuchspeicherZeilen / 8) {
                m_ruht = false;
                m_geister.leere();
                return true;
            }
        } else {
            if (m_geister.anzahl() >= SuchspeicherZeilen) {
                m_geister.leere();
                m_wiederholt = 0;
            }
            m_geister.nimmAuf(h);
        }
        return false;
    }

    // Starts loading what nimmtAufHash(h) reads into the processor's cache.
    void ladeVor(size_t h) const
    {
        if (m_ruht)
            m_geister.ladeVor(h);
    }

    const Fund *finde(const QByteArray &schluessel) const
    {
        const auto it = m_funde.constFind(schluessel);
        return it == m_funde.constEnd() ? nullptr : &it.value();
    }

    // Counts a seek answered from it.
    void getroffen() { ++m_treffer; }

    void merke(const QByteArray &schluessel, Fund fund)
    {
        vergiss(schluessel);
        fund.groesse = geschaetzteGroesse(schluessel, fund.werte);
        if (m_funde.size() >= SuchspeicherZeilen || m_groesse + fund.groesse > SuchspeicherBytes) {
            const bool vergeblich = m_treffer < m_funde.size() / 8;
            leere();
            if (vergeblich) {
                m_ruht = true;
                m_wiederholt = 0;
                return;
            }
        }
        if (fund.gefunden)
            m_zeilen.insert(fund.rowid, schluessel);
        else
            m_fehlende.insert(schluessel);
        m_groesse += fund.groesse;
        m_funde.insert(schluessel, std::move(fund));
    }

    void leere()
    {
        m_funde.clear();
        m_fehlende.clear();
        m_zeilen.clear();
        m_groesse = 0;
        m_treffer = 0;
    }

    // Drops every find of no row.
    void vergissFehlende()
    {
        for (const QByteArray &schluessel : std::as_const(m_fehlende)) {
            const auto it = m_funde.find(schluessel);
            if (it != m_funde.end()) {
                m_groesse -= it->groesse;
                m_funde.erase(it);
            }
        }
        m_fehlende.clear();
    }

    // Drops the finds of row `rowid`.
    void vergissZeile(qint64 rowid)
    {
        const QList<QByteArray> schluessel = m_zeilen.values(rowid);
        for (const QByteArray &s : schluessel) {
            const auto it = m_funde.find(s);
            if (it != m_funde.end()) {
                m_groesse -= it->groesse;
                m_funde.erase(it);
            }
        }
        m_zeilen.remove(rowid);
    }

    // Gives the finds of row `rowid` its new values.
    void erneuereZeile(qint64 rowid, const QVariantList &werte)
    {
        const QList<QByteArray> schluessel = m_zeilen.values(rowid);
        for (const QByteArray &s : schluessel) {
            const auto it = m_funde.find(s);
            if (it == m_funde.end())
                continue;
            m_groesse -= it->groesse;
            it->werte = werte;
            it->groesse = geschaetzteGroesse(s, werte);
            m_groesse += it->groesse;
        }
    }

private:
    void vergiss(const QByteArray &schluessel)
    {
        const auto it = m_funde.find(schluessel);
        if (it == m_funde.end())
            return;
        m_groesse -= it->groesse;
        if (it->gefunden)
            m_zeilen.remove(it->rowid, schluessel);
        else
            m_fehlende.remove(schluessel);
        m_funde.erase(it);
    }

    QHash<QByteArray, Fund> m_funde;
    QSet<QByteArray> m_fehlende;                // keys of finds of no row
    QMultiHash<qint64, QByteArray> m_zeilen;    // rowid -> keys of its finds
    qsizetype m_groesse = 0;
    qsizetype m_treffer = 0;                    // seeks answered since it was last emptied
    bool m_ruht = false;
    Hashmenge m_geister;                        // while resting: hashes of the keys sought
    qsizetype m_wiederholt = 0;                 // keys among them sought again
};


} // namespace Datenbank
