// Screen text lookup and learning.

#include "lexaro/store/bildschirm.h"

#include "lexaro/store/antwortspeicher_p.h"

#include "common/fehler.h"
#include "lexaro/store/felder.h"
#include "lexaro/store/schema.h"
#include "lexaro/store/sprachdatei.h"
#include "platform/steuerelement/beschriftungsmarke.h"

#include "lexaro/store/lerneinheit.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <utility>

namespace Lexaro {
namespace {

Q_LOGGING_CATEGORY(lcBildschirm, "lexaro.speicher.bildschirm")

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

    AntwortSpeicher &speicher() { return m_speicher; }

    void leere() noexcept
    {
        m_speicher.leere();
        m_stand = {};
    }

private:
    AntwortSpeicher m_speicher{AntwortenZeilen, AntwortenBytes};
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

// Keys cut to the key width: a row stored under a cut key belongs to the
// first whole key of this process that reached it. That key is looked up and
// learned as any other (its tool tip, its changed German); another whole key
// cut to the same is a collision: its texts are neither looked up nor
// learned (it shows its own), and it is reported once, as a warning of
// lcBildschirm.
bool gehoertGeschnittenerSchluessel(const QString &gruppe50, const QString &id50, const QString &gruppe,
                                    const QString &zeilenSchluessel)
{
    static QHash<QString, QString> besitzer;   // cut group and key -> the whole ones of the first
    static QSet<QString> gemeldet;             // cut and whole keys reported
    const QString geschnitten = gruppe50 + QChar(0) + id50;
    const QString ganz = gruppe + QChar(0) + zeilenSchluessel;
    const auto it = besitzer.constFind(geschnitten);
    if (it == besitzer.cend()) {
        besitzer.insert(geschnitten, ganz);
        return true;
    }
    if (*it == ganz)
        return true;
    if (!gemeldet.contains(geschnitten + QChar(1) + ganz)) {
        gemeldet.insert(geschnitten + QChar(1) + ganz);
        qCWarning(lcBildschirm,
                  "The screen key %s / %s is cut to \"%s / %s\", the key of %s / %s already: the control shows its own "
                  "texts, and nothing of it is learned. Give it a shorter name.",
                  qUtf8Printable(gruppe), qUtf8Printable(zeilenSchluessel), qUtf8Printable(gruppe50),
                  qUtf8Printable(id50), qUtf8Printable(it->section(QChar(0), 0, 0)),
                  qUtf8Printable(it->section(QChar(0), 1)));
    }
    return false;
}

// A learning lookup that found the file busy, with its inputs as they came.
struct Ausstehend {
    QString gruppe, name, caption, toolTipText, schluessel;
    qint32 helpID = 0;
    qint32 spalte = -1;
    bool mitTooltip = false;
};

struct AusstehendListe {
    QList<Ausstehend> eintraege;
    bool laeuft = false;    // kept lookups are being done again now
};

AusstehendListe &ausstehend()
{
    static AusstehendListe liste;
    return liste;
}

void merkeAusstehend(Ausstehend eintrag)
{
    auto &liste = ausstehend().eintraege;
    liste.removeIf([&](const Ausstehend &a) {
        return a.gruppe == eintrag.gruppe && a.name == eintrag.name && a.spalte == eintrag.spalte
               && a.schluessel == eintrag.schluessel;
    });
    if (liste.size() >= AusstehendGrenze)
        liste.removeFirst();
    liste.append(std::move(eintrag));
}

} // namespace

void LerneAusstehendeBildschirmTexte()
{
    AusstehendListe &liste = ausstehend();
    if (liste.laeuft || liste.eintraege.isEmpty() || !SprachdateiLernbar())
        return;
    liste.laeuft = true;
    const QList<Ausstehend> eintraege = std::exchange(liste.eintraege, {});
    {
        const LernEinheit einheit;
        for (qsizetype i = 0; i < eintraege.size(); ++i) {
            const Ausstehend &a = eintraege.at(i);
            QString caption = a.caption, toolTipText = a.toolTipText;
            qint32 helpID = a.helpID;
            try {
                SucheBildschirmText(1, true, a.mitTooltip, a.gruppe, a.name, caption, toolTipText, helpID, a.spalte,
                                    a.schluessel);
            } catch (const Tervani::Fehler &) {
                // Another failure than a busy file: dropped, as the lookup itself would have failed.
            } catch (const std::exception &) {
            }
            // A lookup that found the file busy again has kept itself; the rest waits with it.
            if (!liste.eintraege.isEmpty()) {
                for (qsizetype k = i + 1; k < eintraege.size(); ++k)
                    merkeAusstehend(eintraege.at(k));
                break;
            }
        }
    }
    liste.laeuft = false;
}

qsizetype AnzahlAusstehendeBildschirmTexte()
{
    return ausstehend().eintraege.size();
}

void VergissAusstehendeBildschirmTexte() noexcept
{
    ausstehend().eintraege.clear();
}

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
    // A lookup that must learn on a file opened read-only only because
    // learning was off opens it for writing (before any cursor is taken).
    const bool lernt = lernen && (SprachdateiLernbar() || OeffneZumLernen());
    if (lernt)
        LerneAusstehendeBildschirmTexte();
    // Only a lookup that learns nothing is answered from, and kept in, the
    // answers: learning writes rows.
    Antworten &speicher = antworten();
    Datenbank::TabellenCursor *rs = RsBildschirm();
    Datenbank::DateiStand stand;
    if (rs && !lernt)
        stand = rs->Stand();
    if (!speicher.nimmStand(stand)) {
        if (!lernt) {
            sucheInDatei(code, lernen, mitTooltip, gruppe, name, caption, toolTipText, helpID, spalte, schluessel,
                         auchDeutsch);
            return;
        }
        // The inputs as they came, kept when the file is busy.
        Ausstehend eingabe{gruppe, name, caption, toolTipText, schluessel, helpID, spalte, mitTooltip};
        if (!sucheInDatei(code, true, mitTooltip, gruppe, name, caption, toolTipText, helpID, spalte, schluessel,
                          auchDeutsch))
            merkeAusstehend(std::move(eingabe));
        return;
    }
    const AntwortFrage frage{gruppe, name, caption, toolTipText, schluessel, helpID, spalte, code, mitTooltip,
                             auchDeutsch};
    const size_t h = AntwortSpeicher::hash(frage);
    if (GemerkteAntwort a; speicher.speicher().finde(h, frage, a)) {
        caption = std::move(a.caption);
        toolTipText = std::move(a.toolTipText);
        helpID = a.helpID;
        return;
    }
    // The lookup changes caption, tool tip and help number (and so any input
    // the caller passed as one of them): the inputs are kept as they came.
    const QString texte[5] = {gruppe, name, caption, toolTipText, schluessel};
    const AntwortFrage eingabe{texte[0], texte[1], texte[2], texte[3], texte[4], helpID, spalte, code, mitTooltip,
                               auchDeutsch};
    if (sucheInDatei(code, false, mitTooltip, gruppe, name, caption, toolTipText, helpID, spalte, schluessel,
                     auchDeutsch))
        speicher.speicher().merke(h, eingabe, {caption, toolTipText, helpID});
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
    if (Steuerelement::MarkeVon(caption) != Steuerelement::Marke::Keine) {
        Steuerelement::MarkierteBeschriftung markiert = Steuerelement::OhneMarke(caption);
        caption = std::move(markiert.text);
        uebersetzbar = markiert.uebersetzbar();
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
    if (rs && !gruppe.isEmpty() && !name.isEmpty() && !gruppe50.isEmpty() && !id50.isEmpty()
        && ((gruppe50 == OhneRandLeerzeichen(gruppe) && id50 == OhneRandLeerzeichen(zeilenSchluessel))
            || gehoertGeschnittenerSchluessel(gruppe50, id50, gruppe, zeilenSchluessel))) {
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

        // A file that another process keeps busy answers from what was read;
        // the walk learns the row when it passes again.
        bool gelesen = false;
        try {
        for (int durchgang = 0; durchgang < 2; ++durchgang) {
            SeekeSchluessel(rs, gruppe50, id50);
            if (!rs->NoMatch()) {
                bool e = false;
                if (lernen) {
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
