// Reading and rewriting profile files as bytes.

#include "common/profil_p.h"

#include <cstring>

namespace Library::Profil {
namespace {

using Kodierung::Art;

// Each decoded line is judged by its trimmed text: empty is Leer, a leading ";" is Kommentar, a
// leading "[" is Sektion only when a "]" follows it and Sonstiges otherwise, and any other line is
// Eintrag when it holds "=" and Sonstiges when not.
enum class ZeilenArt { Leer, Kommentar, Sektion, Eintrag, Sonstiges };

struct Einordnung {
    ZeilenArt art = ZeilenArt::Leer;
    QString text;           // the decoded line
    QString name;           // section name or key, trimmed
    // Indexes the untrimmed text, so the value is always taken from text.sliced(gleich + 1); it
    // stays -1 unless art is Eintrag.
    qsizetype gleich = -1;  // position of the first "=" of an entry in text
};

QByteArrayView zeilenBytes(const QByteArray &inhalt, const Zeile &zeile)
{
    // anfang and laenge come from teileAuf over the same bytes, so the slice stays inside inhalt.
    return QByteArrayView(inhalt).sliced(zeile.anfang, zeile.laenge);
}

QByteArrayView umbruchBytes(const QByteArray &inhalt, const Zeile &zeile)
{
    // The 0, 1 or 2 bytes of the line break that follow the line's text.
    return QByteArrayView(inhalt).sliced(zeile.anfang + zeile.laenge, zeile.umbruch);
}

Einordnung ordneEin(const QByteArray &inhalt, const Zeile &zeile, Art kodierung)
{
    Einordnung e;
    e.text = Kodierung::dekodiere(zeilenBytes(inhalt, zeile), kodierung);
    const QStringView getrimmt = QStringView(e.text).trimmed();
    if (getrimmt.isEmpty()) {
        e.art = ZeilenArt::Leer;
    } else if (getrimmt.front() == u';') {
        e.art = ZeilenArt::Kommentar;
    } else if (getrimmt.front() == u'[') {
        // The last "]" closes the name, so "[a]b]" names section "a]b". ende > 0 holds whenever
        // one exists, because index 0 is the "[". "[]" gives a section with an empty name, which
        // no trimmed, non-empty request matches.
        const qsizetype ende = getrimmt.lastIndexOf(u']');
        if (ende > 0) {
            e.art = ZeilenArt::Sektion;
            e.name = getrimmt.sliced(1, ende - 1).trimmed().toString();
        } else {
            e.art = ZeilenArt::Sonstiges;
        }
    } else {
        // Only the first "=" splits, so "k=a=b" has key "k" and value "a=b". "=x" is an entry with
        // an empty key.
        e.gleich = e.text.indexOf(u'=');
        if (e.gleich >= 0) {
            e.art = ZeilenArt::Eintrag;
            e.name = QStringView(e.text).first(e.gleich).trimmed().toString();
        } else {
            e.art = ZeilenArt::Sonstiges;
        }
    }
    return e;
}

bool gleicherName(const QString &a, QStringView b)
{
    return QStringView(a).compare(b, Qt::CaseInsensitive) == 0;
}

QString gekuerzt(QStringView wert)
{
    // MaxWertLaenge counts UTF-16 units.
    if (wert.size() <= MaxWertLaenge)
        return wert.toString();
    qsizetype laenge = MaxWertLaenge;
    // A cut that would end on a high surrogate drops it as well, so no half pair is returned.
    if (wert[laenge - 1].isHighSurrogate())
        --laenge;
    return wert.first(laenge).toString();
}

bool hatUmbruch(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Where the entry lives: the first matching section, the first matching entry
// in it, and the last line of the section that is neither blank nor a comment.
struct Fundstelle {
    qsizetype sektion = -1;
    qsizetype eintrag = -1;
    qsizetype letzte = -1;
    Einordnung eintragsZeile;
};

// Lines before the first matching section are skipped. The scan stops at the next section line
// after it, so a later section of the same name is never searched. It also stops at the first
// matching key. Blank and comment lines do not move letzte, so a new entry goes before the blank
// lines and comments that end the section. "[a]\nx=1\n\n[b]" with key y gives sektion 0, letzte 1,
// eintrag -1.
Fundstelle suche(const QByteArray &inhalt, const Aufteilung &aufteilung, QStringView sektion,
                 QStringView schluessel)
{
    Fundstelle f;
    for (qsizetype i = 0; i < aufteilung.zeilen.size(); ++i) {
        Einordnung e = ordneEin(inhalt, aufteilung.zeilen[i], aufteilung.kodierung);
        if (e.art == ZeilenArt::Sektion) {
            if (f.sektion >= 0)
                break;
            if (gleicherName(e.name, sektion)) {
                f.sektion = i;
                f.letzte = i;
            }
            continue;
        }
        if (f.sektion < 0)
            continue;
        if (e.art == ZeilenArt::Eintrag && gleicherName(e.name, schluessel)) {
            f.eintrag = i;
            f.letzte = i;
            f.eintragsZeile = std::move(e);
            break;
        }
        if (e.art == ZeilenArt::Eintrag || e.art == ZeilenArt::Sonstiges)
            f.letzte = i;
    }
    return f;
}

// The line break of the file's first line that has one, LF when none has.
QByteArray ersterUmbruch(const QByteArray &inhalt, const Aufteilung &aufteilung)
{
    for (const Zeile &zeile : aufteilung.zeilen) {
        if (zeile.umbruch > 0)
            return umbruchBytes(inhalt, zeile).toByteArray();
    }
    return QByteArrayLiteral("\n");
}

} // namespace

Aufteilung teileAuf(const QByteArray &inhalt)
{
    Aufteilung a;
    a.kodierung = Kodierung::erkenne(inhalt);
    const qsizetype n = inhalt.size();
    const char *p = inhalt.constData();
    qsizetype i = 0;
    // The mark is skipped only for valid UTF-8; in a Windows-1252 file those bytes stay text of
    // the first line.
    if (a.kodierung == Art::Utf8 && inhalt.startsWith("\xEF\xBB\xBF")) {
        a.bom = 3;
        i = 3;
    }
    // Next LF and CR at or after i (n when there is none), each searched once per pass.
    const auto naechstes = [&](char zeichen, qsizetype ab) {
        const void *fund = std::memchr(p + ab, zeichen, std::size_t(n - ab));
        return fund ? qsizetype(static_cast<const char *>(fund) - p) : n;
    };
    // The cached hits are searched again only once i has passed them, so each byte is scanned at
    // most once for LF and once for CR.
    qsizetype lf = -1, cr = -1;
    while (i < n) {
        if (lf < i)
            lf = naechstes('\n', i);
        if (cr < i)
            cr = naechstes('\r', i);
        // A line ends at the earlier of LF and CR; CR LF counts as one break of 2 bytes. "a\r\nb"
        // gives {0,1,2} and {3,1,0}. A final break adds no empty last line.
        const qsizetype j = qMin(lf, cr);
        Zeile zeile{i, j - i, 0};
        if (j < n)
            zeile.umbruch = (p[j] == '\r' && j + 1 < n && p[j + 1] == '\n') ? 2 : 1;
        a.zeilen.append(zeile);
        i = j + zeile.umbruch;
    }
    return a;
}

std::optional<QString> lies(const QByteArray &inhalt, QStringView sektion, QStringView schluessel)
{
    sektion = sektion.trimmed();
    schluessel = schluessel.trimmed();
    if (sektion.isEmpty() || schluessel.isEmpty())
        return std::nullopt;
    const Aufteilung aufteilung = teileAuf(inhalt);
    const Fundstelle f = suche(inhalt, aufteilung, sektion, schluessel);
    if (f.eintrag < 0)
        return std::nullopt;
    const Einordnung &e = f.eintragsZeile;
    return gekuerzt(QStringView(e.text).sliced(e.gleich + 1).trimmed());
}

Eintraege::Eintraege(QByteArray inhalt)
    : m_inhalt(std::move(inhalt))
    , m_aufteilung(teileAuf(m_inhalt))
{
    // A section line holds a "[" byte in either encoding; no other line is decoded here.
    Sektion *offen = nullptr;
    const QList<Zeile> &zeilen = m_aufteilung.zeilen;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        // "[" is byte 0x5B in both encodings and never part of a multibyte UTF-8 sequence, so
        // skipping lines without it cannot miss a section.
        if (!zeilenBytes(m_inhalt, zeilen[i]).contains('['))
            continue;
        const Einordnung e = ordneEin(m_inhalt, zeilen[i], m_aufteilung.kodierung);
        if (e.art != ZeilenArt::Sektion)
            continue;
        // Every section line ends the open range, even one skipped below, just as suche stops at
        // any section line.
        if (offen) {
            offen->ende = i;
            offen = nullptr;
        }
        const QString name = e.name.toCaseFolded();
        // A later section of a name met before is never read, as in lies().
        if (name.isEmpty() || m_sektionen.contains(name))
            continue;
        // offen is cleared before any further insertion, so the pointer never outlives the next
        // change to m_sektionen.
        offen = &m_sektionen[name];
        offen->anfang = i + 1;
        // Until a later section line closes it, a section runs to the end of the file.
        offen->ende = zeilen.size();
    }
}

std::optional<QString> Eintraege::finde(QStringView sektion, QStringView schluessel) const
{
    sektion = sektion.trimmed();
    schluessel = schluessel.trimmed();
    if (sektion.isEmpty() || schluessel.isEmpty())
        return std::nullopt;
    const auto s = m_sektionen.constFind(sektion.toString().toCaseFolded());
    if (s == m_sektionen.cend())
        return std::nullopt;
    // The first lookup in a section fills its map from its lines; later lookups only search the
    // map.
    if (!s->gelesen) {
        s->gelesen = true;
        for (qsizetype i = s->anfang; i < s->ende; ++i) {
            const Einordnung e = ordneEin(m_inhalt, m_aufteilung.zeilen[i], m_aufteilung.kodierung);
            if (e.art != ZeilenArt::Eintrag || e.name.isEmpty())
                continue;
            const QString name = e.name.toCaseFolded();
            // The first entry of a key wins, matching suche.
            if (!s->werte.contains(name))
                s->werte.insert(name, gekuerzt(QStringView(e.text).sliced(e.gleich + 1).trimmed()));
        }
    }
    const auto k = s->werte.constFind(schluessel.toString().toCaseFolded());
    if (k == s->werte.cend())
        return std::nullopt;
    return *k;
}

std::optional<QByteArray> schreibe(const QByteArray &inhalt, QStringView sektion,
                                   QStringView schluessel, QStringView wert)
{
    sektion = sektion.trimmed();
    schluessel = schluessel.trimmed();
    wert = wert.trimmed();
    if (sektion.isEmpty() || schluessel.isEmpty())
        return std::nullopt;
    if (hatUmbruch(sektion) || hatUmbruch(schluessel) || hatUmbruch(wert))
        return std::nullopt;
    // A key with "=" would split at a different place when read back. A leading ";" or "[" would
    // make the line read back as a comment or a section.
    if (schluessel.contains(u'=') || schluessel.front() == u';' || schluessel.front() == u'[')
        return std::nullopt;

    const Aufteilung aufteilung = teileAuf(inhalt);
    const Art kodierung = aufteilung.kodierung;
    // Every text must survive encoding in the file's own encoding, so the file is never
    // re-encoded.
    if (!Kodierung::darstellbar(sektion, kodierung) || !Kodierung::darstellbar(schluessel, kodierung)
        || !Kodierung::darstellbar(wert, kodierung))
        return std::nullopt;

    const auto eintragsZeile = [&](QStringView name) {
        QString zeile = name.toString();
        zeile += u'=';
        zeile += wert;
        return Kodierung::kodiere(zeile, kodierung);
    };

    const Fundstelle f = suche(inhalt, aufteilung, sektion, schluessel);
    QByteArray neu;
    if (f.eintrag >= 0) {
        // Replace the text of the entry's line, keep its line break.
        const Zeile &zeile = aufteilung.zeilen[f.eintrag];
        neu = inhalt.first(zeile.anfang);
        // The old line is replaced by key=value with no blanks. The key keeps the spelling stored
        // in the file, not the caller's letter case.
        neu += eintragsZeile(f.eintragsZeile.name);
        neu += QByteArrayView(inhalt).sliced(zeile.anfang + zeile.laenge);
    } else if (f.sektion >= 0) {
        // Add the entry after the section's last line of content.
        const Zeile &zeile = aufteilung.zeilen[f.letzte];
        // After the file's last line, which has no break, the file's first break is used.
        // "[a]\r\nx=1" with y=v gives "[a]\r\nx=1\r\ny=v\r\n".
        const QByteArray umbruch = zeile.umbruch > 0 ? umbruchBytes(inhalt, zeile).toByteArray()
                                                     : ersterUmbruch(inhalt, aufteilung);
        const qsizetype ende = zeile.anfang + zeile.laenge;
        neu = inhalt.first(ende);
        neu += umbruch;
        neu += eintragsZeile(schluessel);
        neu += umbruch;
        // The old break of that line is skipped because one was written before the entry and one
        // after it.
        neu += QByteArrayView(inhalt).sliced(ende + zeile.umbruch);
    } else {
        // Append the section.
        neu = inhalt;
        QByteArray umbruch = ersterUmbruch(inhalt, aufteilung);
        if (!aufteilung.zeilen.isEmpty()) {
            const Zeile &letzte = aufteilung.zeilen.last();
            // A last line without a break gets one first. A last line that is not blank then gets
            // one more, so a blank line separates the new section. An empty file gives
            // "[s]\ny=v\n".
            if (letzte.umbruch > 0)
                umbruch = umbruchBytes(inhalt, letzte).toByteArray();
            else
                neu += umbruch;
            if (ordneEin(inhalt, letzte, kodierung).art != ZeilenArt::Leer)
                neu += umbruch;
        }
        neu += Kodierung::kodiere(u'[' + sektion.toString() + u']', kodierung);
        neu += umbruch;
        neu += eintragsZeile(schluessel);
        neu += umbruch;
    }

    // A Windows-1252 file whose new bytes form valid non-ASCII UTF-8 would be detected as UTF-8 on
    // its next read and decode to different text, so it is not written.
    if (kodierung == Art::Windows1252 && Kodierung::istUtf8(neu) && !Kodierung::istAscii(neu))
        return std::nullopt;
    return neu;
}

} // namespace Library::Profil
