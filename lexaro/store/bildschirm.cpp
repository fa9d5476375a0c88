// Screen text lookup and learning.

#include "lexaro/store/bildschirm.h"

#include "common/fehler.h"
#include "lexaro/store/felder.h"
#include "lexaro/store/schema.h"
#include "lexaro/store/sprachdatei.h"

#include <QCoreApplication>
#include <QHashFunctions>
#include <cstring>
#include <unordered_map>

namespace Lexaro {
namespace {

const QString Caption = QStringLiteral("Caption");
const QString Tooltip = QStringLiteral("Tooltip");
const QString HelpID = QStringLiteral("HelpID");

template<typename F>
void versuche(F &&schritt)
{
    try {
        schritt();
    } catch (const Tervani::Fehler &) {
    }
}

// Lets the host's pending events run after a row was stored, without user
// input, so that no click reaches a form while the walk is inside it.
void verarbeiteEreignisse()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// What lookups that learn nothing answered, by their inputs, for one state of
// the language file. Such a lookup is a function of its inputs and of the
// row the file holds for its key, so while the file's state is the same the
// same inputs get the same answer, without seeking, reading fields or
// cutting keys. Emptied when the state changes or cannot be told, when the
// file is closed, and when an answer would pass either bound.
class Antworten
{
public:
    struct Eingabe {
        QString gruppe, name, caption, toolTipText, schluessel;
        qint32 helpID = 0, spalte = -1;
        int code = 0;
        bool mitTooltip = false, auchDeutsch = false;
    };
    struct Antwort {
        QString caption, toolTipText;
        qint32 helpID = 0;
    };

    static size_t hash(int code, bool mitTooltip, const QString &gruppe, const QString &name, const QString &caption,
                       const QString &toolTipText, qint32 helpID, qint32 spalte, const QString &schluessel,
                       bool auchDeutsch)
    {
        static const quint64 saat = quint64(size_t(QHashSeed::globalSeed())) | 1;
        quint64 h = saat;
        for (const QString *t : {&gruppe, &name, &caption, &toolTipText, &schluessel})
            h = mische(h, *t);
        const quint64 schalter = quint64(quint32(code)) << 2 | quint64(mitTooltip) << 1 | quint64(auchDeutsch);
        const quint64 zahlen = (quint64(quint32(helpID)) << 32 | quint32(spalte)) ^ schalter * 0x9E3779B97F4A7C15ull;
        return size_t(ende(h ^ zahlen));
    }

    // Takes the file's state for the answers: those of another state are
    // dropped. False when the state is unknown; nothing is answered or kept then.
    bool nimmStand(const Datenbank::DateiStand &stand)
    {
        if (!stand.bekannt() || !(stand == m_stand)) {
            leere();
            m_stand = stand;
        }
        return stand.bekannt();
    }

    const Antwort *finde(size_t h, int code, bool mitTooltip, const QString &gruppe, const QString &name,
                         const QString &caption, const QString &toolTipText, qint32 helpID, qint32 spalte,
                         const QString &schluessel, bool auchDeutsch) const
    {
        const auto [anfang, ende] = m_eintraege.equal_range(h);
        for (auto it = anfang; it != ende; ++it) {
            const Eingabe &e = it->second.eingabe;
            if (e.code == code && e.mitTooltip == mitTooltip && e.auchDeutsch == auchDeutsch && e.helpID == helpID
                && e.spalte == spalte && gleich(e.name, name) && gleich(e.caption, caption)
                && gleich(e.toolTipText, toolTipText) && gleich(e.gruppe, gruppe) && gleich(e.schluessel, schluessel))
                return &it->second.antwort;
        }
        return nullptr;
    }

    void merke(size_t h, Eingabe eingabe, Antwort antwort)
    {
        const qsizetype bytes = groesse(eingabe, antwort);
        if (m_eintraege.size() >= size_t(AntwortenZeilen) || m_bytes + bytes > AntwortenBytes)
            leereEintraege();
        m_eintraege.emplace(h, Eintrag{std::move(eingabe), std::move(antwort)});
        m_bytes += bytes;
    }

    void leere()
    {
        leereEintraege();
        m_stand = {};
    }

private:
    struct Eintrag {
        Eingabe eingabe;
        Antwort antwort;
    };
    void leereEintraege()
    {
        if (!m_eintraege.empty())
            m_eintraege = {};
        m_bytes = 0;
    }

    struct Identitaet {
        size_t operator()(size_t h) const noexcept { return h; }
    };

    // A fast mix of the text's UTF-16 units into h, four at a time. Not a
    // hash an adversary cannot steer, but the texts are the host's own
    // forms, and the bounds limit how long a run of equal hashes can grow.
    static quint64 mische(quint64 h, const QString &text)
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
    static quint64 ende(quint64 h)
    {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        return h ^ (h >> 33);
    }
    static bool gleich(const QString &a, const QString &b)
    {
        return a.size() == b.size()
               && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
    }

    // About the memory an answer takes: the entry, its node and the texts.
    static qsizetype groesse(const Eingabe &e, const Antwort &a)
    {
        qsizetype bytes = qsizetype(sizeof(Eintrag)) + 48;
        for (const QString *t : {&e.gruppe, &e.name, &e.caption, &e.toolTipText, &e.schluessel, &a.caption,
                                 &a.toolTipText})
            bytes += 32 + 2 * t->size();
        return bytes;
    }

    std::unordered_multimap<size_t, Eintrag, Identitaet> m_eintraege;
    qsizetype m_bytes = 0;
    Datenbank::DateiStand m_stand;
};

Antworten &antworten()
{
    static Antworten a;
    return a;
}

bool sucheInDatei(int code, bool lernen, bool mitTooltip, const QString &gruppe, const QString &name,
                  QString &caption, QString &toolTipText, qint32 &helpID, qint32 spalte, const QString &schluessel,
                  bool auchDeutsch);

} // namespace

void VergissBildschirmAntworten() noexcept
{
    antworten().leere();
}

QString BildschirmZeilenSchluessel(const QString &name, qint32 spalte, const QString &schluessel)
{
    QString id = name;
    if (spalte >= 0)
        id += QStringLiteral("--%1--").arg(spalte);
    if (!schluessel.isEmpty())
        id += QStringLiteral("--") + schluessel + QStringLiteral("--");
    return id;
}

void UebernehmeUebersetzungen(const QString &quelleCaption, const QString &quelleTooltip)
{
    Datenbank::TabellenCursor *rs = RsBildschirm();
    if (!rs)
        throw Tervani::Fehler(Tervani::Datenbankfehler, QStringLiteral("Die Tabelle Bildschirm ist nicht geöffnet."));
    const QString caption1 = SchneideAufBreite(quelleCaption, Schema::BreiteText);
    const QString tooltip1 = SchneideAufBreite(quelleTooltip, Schema::BreiteText);
    rs->Fields(FeldName(Caption, 1)).SetzeWert(caption1);
    rs->Fields(FeldName(Tooltip, 1)).SetzeWert(tooltip1);
    if (quelleCaption.isEmpty() && quelleTooltip.isEmpty())
        return;
    Datenbank::Datei *db = DbSprache();
    if (!db)
        return;
    const QString spalte = quelleCaption.isEmpty() ? FeldName(Tooltip, 1) : FeldName(Caption, 1);
    std::unique_ptr<Datenbank::Schnappschuss> quelle;
    versuche([&] {
        quelle = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"Bildschirm\" WHERE \"%1\" = ?1 AND \"%1\" <> '' "
                                                 "ORDER BY rowid LIMIT 1")
                                      .arg(spalte),
                                  {quelleCaption.isEmpty() ? quelleTooltip : quelleCaption});
    });
    if (!quelle || quelle->Eof())
        return;
    auto kopiere = [&](const QString &basis) {
        for (int code = 2; code <= 4; ++code)
            versuche([&] { rs->Fields(FeldName(basis, code)).SetzeWert(FeldWert(quelle->Fields(FeldName(basis, code)))); });
    };
    if (!quelleCaption.isEmpty()) {
        versuche([&] { rs->Fields(FeldName(Caption, 1)).SetzeWert(caption1); });
        kopiere(Caption);
    }
    versuche([&] { rs->Fields(FeldName(Tooltip, 1)).SetzeWert(tooltip1); });
    kopiere(Tooltip);
    versuche([&] { quelle->Close(); });
}

void SucheBildschirmText(int code, bool lernen, bool mitTooltip, const QString &gruppe, const QString &name,
                         QString &caption, QString &toolTipText, qint32 &helpID, qint32 spalte,
                         const QString &schluessel, bool auchDeutsch)
{
    // Only a lookup that learns nothing is answered from, and kept in, the
    // answers: learning writes rows.
    Antworten &speicher = antworten();
    Datenbank::TabellenCursor *rs = RsBildschirm();
    Datenbank::DateiStand stand;
    if (rs && !(lernen && SprachdateiLernbar()))
        stand = rs->Stand();
    if (!speicher.nimmStand(stand)) {
        sucheInDatei(code, lernen, mitTooltip, gruppe, name, caption, toolTipText, helpID, spalte, schluessel,
                     auchDeutsch);
        return;
    }
    const size_t h = Antworten::hash(code, mitTooltip, gruppe, name, caption, toolTipText, helpID, spalte,
                                     schluessel, auchDeutsch);
    if (const Antworten::Antwort *a = speicher.finde(h, code, mitTooltip, gruppe, name, caption, toolTipText,
                                                     helpID, spalte, schluessel, auchDeutsch)) {
        caption = a->caption;
        toolTipText = a->toolTipText;
        helpID = a->helpID;
        return;
    }
    Antworten::Eingabe eingabe{gruppe, name, caption, toolTipText, schluessel, helpID, spalte, code, mitTooltip,
                               auchDeutsch};
    if (sucheInDatei(code, false, mitTooltip, gruppe, name, caption, toolTipText, helpID, spalte, schluessel,
                     auchDeutsch))
        speicher.merke(h, std::move(eingabe), {caption, toolTipText, helpID});
}

namespace {

// The lookup itself. False when the file was busy and the answer is the
// control's own values instead of the file's.
bool sucheInDatei(int code, bool lernen, bool mitTooltip, const QString &gruppe, const QString &name,
                  QString &caption, QString &toolTipText, qint32 &helpID, qint32 spalte, const QString &schluessel,
                  bool auchDeutsch)
{
    // 1. Caption markers.
    bool uebersetzbar = true;
    if (caption.startsWith(QStringLiteral("$$"))) {
        caption = OhneRandLeerzeichen(caption.mid(2));
        uebersetzbar = false;
    } else if (caption.startsWith(QLatin1Char('$'))) {
        caption.clear();
        uebersetzbar = false;
    } else if (caption.startsWith(QChar(0x00A3))) {
        caption = OhneRandLeerzeichen(caption.mid(1));
    }

    // 2. Nothing to look up.
    if (caption.isEmpty() && toolTipText.isEmpty() && helpID == 0)
        return true;
    caption = Datenbank::Gereinigt(caption);
    toolTipText = Datenbank::Gereinigt(toolTipText);
    // Nothing is learned into a file opened read-only.
    lernen = lernen && SprachdateiLernbar();

    Datenbank::TabellenCursor *rs = RsBildschirm();
    bool besetzt = false;
    const QString zeilenSchluessel = BildschirmZeilenSchluessel(name, spalte, schluessel);
    const QString gruppe50 = SchneideAufBreite(Datenbank::Gereinigt(gruppe), Schema::BreiteSchluessel);
    const QString id50 = SchneideAufBreite(Datenbank::Gereinigt(zeilenSchluessel), Schema::BreiteSchluessel);
    if (rs && !gruppe.isEmpty() && !name.isEmpty() && !gruppe50.isEmpty() && !id50.isEmpty()) {
        const bool geschnitten = gruppe50 != OhneRandLeerzeichen(gruppe) || id50 != OhneRandLeerzeichen(zeilenSchluessel);
        const QString quelleCaption = uebersetzbar ? SchneideAufBreite(caption, Schema::BreiteText) : QString();
        const QString quelleTooltip = SchneideAufBreite(toolTipText, Schema::BreiteText);

        // The three reads of the row the cursor stands on (found or being added).
        auto lies = [&] {
            QString neuCaption = caption;
            if (uebersetzbar)
                neuCaption = GibFeldText(rs, code, caption, Caption, auchDeutsch);
            const QString neuTooltip = GibFeldText(rs, code, mitTooltip ? toolTipText : QString(), Tooltip, auchDeutsch);
            const qint32 neuHelpID = GibFeldZahl(rs, code, helpID, HelpID);
            caption = neuCaption;
            toolTipText = neuTooltip;
            helpID = neuHelpID;
        };
        // A row under a cut key belongs to the caller when its source is the caller's.
        auto gehoertZu = [&] {
            if (!quelleCaption.isEmpty())
                return OhneRandLeerzeichen(FeldWert(rs->Fields(FeldName(Caption, 1))).toString()) == quelleCaption;
            if (!quelleTooltip.isEmpty())
                return OhneRandLeerzeichen(FeldWert(rs->Fields(FeldName(Tooltip, 1))).toString()) == quelleTooltip;
            return true;
        };

        // A file that another process keeps busy answers from what was read;
        // the walk learns the row when it passes again.
        bool gelesen = false;
        try {
        for (int durchgang = 0; durchgang < 2; ++durchgang) {
            SeekeSchluessel(rs, gruppe50, id50);
            if (!rs->NoMatch()) {
                if (geschnitten && !gehoertZu())
                    break;
                bool e = false;
                if (lernen && !geschnitten) {
                    if (uebersetzbar)
                        e = MerkeFeldWert(rs, caption, Caption, e);
                    e = MerkeFeldWert(rs, toolTipText, Tooltip, e);
                    e = MerkeFeldWert(rs, helpID, HelpID, e);
                }
                lies();
                gelesen = true;
                if (e) {
                    if (spalte >= 0)
                        rs->Fields(QStringLiteral("ListView")).SetzeWert(spalte);
                    SpeichereZeile(rs);
                    verarbeiteEreignisse();
                }
                return true;
            }
            if (!lernen)
                break;
            rs->AddNew();
            rs->Fields(QStringLiteral("Gruppe")).SetzeWert(gruppe50);
            rs->Fields(QStringLiteral("ID")).SetzeWert(id50);
            rs->Fields(QStringLiteral("Update")).SetzeWert(1);
            if (uebersetzbar)
                UebernehmeUebersetzungen(quelleCaption, QString());
            else
                UebernehmeUebersetzungen(QString(), quelleTooltip);
            rs->Fields(FeldName(HelpID, 1)).SetzeWert(helpID);
            const QString alteCaption = caption, alterTooltip = toolTipText;
            const qint32 alteHelpID = helpID;
            lies();
            gelesen = true;
            if (spalte >= 0)
                rs->Fields(QStringLiteral("ListView")).SetzeWert(spalte);
            if (SpeichereNeueZeile(rs)) {
                verarbeiteEreignisse();
                return true;
            }
            // Another process stored the key meanwhile: seek it again.
            caption = alteCaption;
            toolTipText = alterTooltip;
            helpID = alteHelpID;
            gelesen = false;
        }
        } catch (const Datenbank::Fehler &fehler) {
            if (!fehler.besetzt())
                throw;
            versuche([&] { rs->CancelUpdate(); });
            if (gelesen)
                return false;
            besetzt = true;
        }
    }

    // 4. No row answers: the control's own values.
    if (!mitTooltip)
        toolTipText.clear();
    return !besetzt;
}

} // namespace

} // namespace Lexaro
