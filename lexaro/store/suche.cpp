// Lookups of messages and plain texts, learning what is missing.

#include "common/fehler.h"
#include "lexaro/store/felder.h"
#include "lexaro/store/reserviert.h"
#include "lexaro/store/schema.h"
#include "lexaro/store/sprachdatei.h"

#include <utility>

namespace Lexaro {
namespace {

const QString Text = QStringLiteral("Text");
const QString Titel = QStringLiteral("Titel");
const QString HelpID = QStringLiteral("HelpID");

template<typename F>
void versuche(F &&schritt)
{
    try {
        schritt();
    } catch (const Tervani::Fehler &) {
    }
}

// Starts a new row with its key and "Update" 1.
void beginneNeueZeile(Datenbank::TabellenCursor *rs, const QString &gruppe, const QString &id)
{
    rs->AddNew();
    rs->Fields(QStringLiteral("Gruppe")).SetzeWert(gruppe);
    rs->Fields(QStringLiteral("ID")).SetzeWert(id);
    rs->Fields(QStringLiteral("Update")).SetzeWert(1);
}

// The key as it is stored and sought: cleaned of lone surrogates
// (Datenbank::Gereinigt) and cut to the key width (SchneideAufBreite).
// `geschnitten` becomes true when the cut dropped more than blanks at its ends.
QString schluesselForm(const QString &roh, bool &geschnitten)
{
    const QString text = Datenbank::Gereinigt(roh);
    // The usual key is shorter than the width and has no blank at either end: it is its own cut form.
    const qsizetype n = text.size();
    if (n > 0 && n < Schema::BreiteSchluessel && text.at(0) != QLatin1Char(' ') && text.at(n - 1) != QLatin1Char(' '))
        return text;
    QString form = SchneideAufBreite(text, Schema::BreiteSchluessel);
    if (form != OhneRandLeerzeichen(text))
        geschnitten = true;
    return form;
}

// Seeks the key (in the cut form in which keys are stored) on the cursor.
// Found: `gefunden(geschnitten)` reads (and with learning updates) the row and
// says whether it answered; under a cut key it answers only when the row's
// source text is the caller's, and never writes the row's source columns. Not found
// and learning: a new row is started, `neu` fills and reads it, and it is
// stored; when another process stored the same key meanwhile, the key is
// sought again and taken as found. True when a row answered; false without
// a cursor, with an empty key, or when nothing was found and learning is off.
// Errors of the seek, of filling or of storing are thrown.
template<typename Gefunden, typename Neu>
bool sucheOderLerne(Datenbank::TabellenCursor *rs, bool lernen, const QString &gruppe, const QString &id,
                    Gefunden gefunden, Neu neu)
{
    // A cut key may share its row with another key of the same first 50 characters.
    bool geschnitten = false;
    const QString schluesselGruppe = schluesselForm(gruppe, geschnitten);
    const QString schluesselID = schluesselForm(id, geschnitten);
    if (!rs || schluesselGruppe.isEmpty() || schluesselID.isEmpty())
        return false;
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        SeekeSchluessel(rs, schluesselGruppe, schluesselID);
        if (!rs->NoMatch())
            return gefunden(geschnitten);
        if (!lernen)
            return false;
        beginneNeueZeile(rs, schluesselGruppe, schluesselID);
        neu();
        if (SpeichereNeueZeile(rs))
            return true;
    }
    return false;
}

// The first older row of the table whose Text_1 is `text`, or nullptr when
// there is none or the query fails. The text is a bound parameter.
std::unique_ptr<Datenbank::Schnappschuss> gleicherText(const QString &tabelle, const QString &text)
{
    Datenbank::Datei *db = DbSprache();
    if (!db)
        return nullptr;
    try {
        auto zeilen = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"%1\" WHERE \"Text_1\" = ?1 "
                                                      "AND \"Text_1\" <> '' ORDER BY rowid LIMIT 1")
                                           .arg(tabelle),
                                       {text});
        if (!zeilen->Eof())
            return zeilen;
    } catch (const Tervani::Fehler &) {
    }
    return nullptr;
}

// Copies column `basis`_2 to _4 of the found row into the new one; each copy that fails is skipped.
void uebernimm(Datenbank::TabellenCursor *rs, const Datenbank::Schnappschuss &quelle, const QString &basis)
{
    for (int code = 2; code <= 4; ++code)
        versuche([&] { rs->Fields(FeldName(basis, code)).SetzeWert(FeldWert(quelle.Fields(FeldName(basis, code)))); });
}

// A learning lookup that found the file busy, kept to be done again.
struct Ausstehend {
    bool meldung = false;
    QString gruppe, id, text, titel;
    qint32 helpID = 0;
};

// The kept lookups in their order, at most one per table and key (the newest wins).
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
        return a.meldung == eintrag.meldung && a.gruppe == eintrag.gruppe && a.id == eintrag.id;
    });
    if (liste.size() >= AusstehendGrenze)
        liste.removeFirst();
    liste.append(std::move(eintrag));
}

// True when the failure is another process holding the lock.
bool besetzt(const Tervani::Fehler &fehler)
{
    const auto *f = dynamic_cast<const Datenbank::Fehler *>(&fehler);
    return f && f->besetzt();
}

// True when column `basis`_1 of the cursor's row holds `text` in its stored (cut) form.
bool gleicheQuelle(const Datenbank::TabellenCursor *rs, const QString &basis, const QString &text)
{
    return OhneRandLeerzeichen(FeldWert(rs->Fields(FeldName(basis, 1))).toString())
           == SchneideAufBreite(text, Schema::BreiteText);
}

// Before learning overwrites the German of a found row: a text of the
// caller under a key the library uses itself is reported (once per key).
void pruefeReserviert(Datenbank::TabellenCursor *rs, const QString &tabelle, const QString &gruppe, const QString &id,
                      const QString &text)
{
    if (!IstReserviert(tabelle, gruppe, id))
        return;
    const QString gespeichert = FeldWert(rs->Fields(FeldName(Text, 1))).toString();
    if (!gespeichert.isEmpty() && gespeichert != text && gespeichert != SchneideAufBreite(text, Schema::BreiteText))
        MeldeReserviertenSchluessel(tabelle, gruppe, id, gespeichert, text);
}

} // namespace

void LerneAusstehende()
{
    AusstehendListe &liste = ausstehend();
    if (liste.laeuft || liste.eintraege.isEmpty() || !SprachdateiLernbar())
        return;
    liste.laeuft = true;
    const QList<Ausstehend> eintraege = std::exchange(liste.eintraege, {});
    for (qsizetype i = 0; i < eintraege.size(); ++i) {
        const Ausstehend &a = eintraege.at(i);
        try {
            if (a.meldung) {
                QString text = a.text, titel = a.titel;
                qint32 helpID = a.helpID;
                SucheMeldung(1, true, a.gruppe, a.id, text, titel, helpID);
            } else {
                QString text = a.text;
                SucheText(1, true, a.gruppe, a.id, text);
            }
        } catch (const Tervani::Fehler &) {
            // Another failure than a busy file: the kept lookup is dropped,
            // as the lookup itself would have failed.
        }
        // A lookup that found the file busy again has kept itself; the rest waits with it.
        if (!liste.eintraege.isEmpty()) {
            for (qsizetype k = i + 1; k < eintraege.size(); ++k)
                merkeAusstehend(eintraege.at(k));
            break;
        }
    }
    liste.laeuft = false;
}

qsizetype AnzahlAusstehende()
{
    return ausstehend().eintraege.size();
}

void VergissAusstehende()
{
    ausstehend().eintraege.clear();
}

void FuelleMeldung(const QString &text, const QString &titel)
{
    Datenbank::TabellenCursor *rs = RsMeldung();
    if (!rs)
        throw Tervani::Fehler(Tervani::Datenbankfehler, QStringLiteral("Die Tabelle Meldung ist nicht geöffnet."));
    rs->Fields(FeldName(Text, 1)).SetzeWert(SchneideAufBreite(text, Schema::BreiteText));
    rs->Fields(FeldName(Titel, 1)).SetzeWert(SchneideAufBreite(titel, Schema::BreiteTitel));
    auto quelle = gleicherText(QStringLiteral("Meldung"), text);
    if (!quelle)
        return;
    versuche([&] { rs->Fields(FeldName(Text, 1)).SetzeWert(SchneideAufBreite(text, Schema::BreiteText)); });
    uebernimm(rs, *quelle, Text);
    versuche([&] { rs->Fields(FeldName(Titel, 1)).SetzeWert(SchneideAufBreite(titel, Schema::BreiteTitel)); });
    uebernimm(rs, *quelle, Titel);
    versuche([&] { quelle->Close(); });
}

void FuelleText(const QString &text)
{
    Datenbank::TabellenCursor *rs = RsTexte();
    if (!rs)
        throw Tervani::Fehler(Tervani::Datenbankfehler, QStringLiteral("Die Tabelle Texte ist nicht geöffnet."));
    rs->Fields(FeldName(Text, 1)).SetzeWert(SchneideAufBreite(text, Schema::BreiteText));
    auto quelle = gleicherText(QStringLiteral("Texte"), text);
    if (!quelle)
        return;
    versuche([&] { rs->Fields(FeldName(Text, 1)).SetzeWert(SchneideAufBreite(text, Schema::BreiteText)); });
    uebernimm(rs, *quelle, Text);
    versuche([&] { quelle->Close(); });
}

void SucheMeldung(int code, bool lernen, const QString &gruppe, const QString &id,
                  QString &text, QString &titel, qint32 &helpID)
{
    if (text.isEmpty() && titel.isEmpty())
        return;
    text = Datenbank::Gereinigt(text);
    titel = Datenbank::Gereinigt(titel);
    lernen = lernen && SprachdateiLernbar();
    if (lernen)
        LerneAusstehende();
    Datenbank::TabellenCursor *rs = RsMeldung();
    QString neuText;
    QString neuTitel;
    qint32 neuHelpID = 0;
    bool gelesen = false;
    auto lies = [&] {
        neuText = GibFeldText(rs, code, text, Text, false);
        neuTitel = GibFeldText(rs, code, titel, Titel, false);
        neuHelpID = GibFeldZahl(rs, code, helpID, HelpID);
        gelesen = true;
    };
    bool beantwortet = false;
    try {
        beantwortet = sucheOderLerne(
            rs, lernen, gruppe, id,
            [&](bool geschnitten) {
                if (geschnitten && !gleicheQuelle(rs, Text, text))
                    return false;
                bool offen = false;
                if (lernen && !geschnitten) {
                    pruefeReserviert(rs, QStringLiteral("Meldung"), gruppe, id, text);
                    offen = MerkeFeldWert(rs, text, Text, offen);
                    offen = MerkeFeldWert(rs, titel, Titel, offen);
                    offen = MerkeFeldWert(rs, helpID, HelpID, offen);
                }
                lies();
                if (offen)
                    SpeichereZeile(rs);
                return true;
            },
            [&] {
                FuelleMeldung(SchneideAufBreite(text, Schema::BreiteText),
                              SchneideAufBreite(titel, Schema::BreiteTitel));
                rs->Fields(FeldName(HelpID, 1)).SetzeWert(helpID);
                lies();
            });
    } catch (const Tervani::Fehler &fehler) {
        if (!besetzt(fehler))
            throw;
        // Answered from what was read; the learning is done later.
        if (rs)
            versuche([&] { rs->CancelUpdate(); });
        beantwortet = gelesen;
        if (lernen)
            merkeAusstehend({true, gruppe, id, text, titel, helpID});
    }
    if (beantwortet) {
        text = neuText;
        titel = neuTitel;
        helpID = neuHelpID;
    }
}

void SucheText(int code, bool lernen, const QString &gruppe, const QString &id, QString &text)
{
    if (text.isEmpty())
        return;
    lernen = lernen && SprachdateiLernbar();
    // Learning compares and stores the caller's text, so it is cleaned at
    // once; a lookup alone needs it only where it stands as the answer, and
    // cleans it there (texts read from the file hold no lone surrogate).
    if (lernen) {
        text = Datenbank::Gereinigt(text);
        LerneAusstehende();
    }
    Datenbank::TabellenCursor *rs = RsTexte();
    QString neu;
    bool gelesen = false;
    bool beantwortet = false;
    try {
        beantwortet = sucheOderLerne(
            rs, lernen, gruppe, id,
            [&](bool geschnitten) {
                if (geschnitten && !gleicheQuelle(rs, Text, Datenbank::Gereinigt(text)))
                    return false;
                if (lernen && !geschnitten)
                    pruefeReserviert(rs, QStringLiteral("Texte"), gruppe, id, text);
                const bool offen = lernen && !geschnitten && MerkeFeldWert(rs, text, Text, false);
                neu = GibFeldText(rs, code, text, Text, false);
                gelesen = true;
                if (offen)
                    SpeichereZeile(rs);
                return true;
            },
            [&] {
                FuelleText(SchneideAufBreite(text, Schema::BreiteText));
                neu = GibFeldText(rs, code, text, Text, false);
                gelesen = true;
            });
    } catch (const Tervani::Fehler &fehler) {
        if (!besetzt(fehler))
            throw;
        if (rs)
            versuche([&] { rs->CancelUpdate(); });
        beantwortet = gelesen;
        if (lernen)
            merkeAusstehend({false, gruppe, id, text, QString(), 0});
    }
    text = Datenbank::Gereinigt(beantwortet ? neu : text);
}

} // namespace Lexaro
