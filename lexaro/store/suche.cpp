// Lookups of messages and plain texts, learning what is missing.

#include "common/fehler.h"
#include "lexaro/store/felder.h"
#include "lexaro/store/schema.h"
#include "lexaro/store/sprachdatei.h"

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

QString feldName(const QString &basis, int code)
{
    return basis + QLatin1Char('_') + QString::number(code);
}

// Starts a new row with its key and "Update" 1.
void beginneNeueZeile(Datenbank::TabellenCursor *rs, const QString &gruppe, const QString &id)
{
    rs->AddNew();
    rs->Fields(QStringLiteral("Gruppe")).SetzeWert(gruppe);
    rs->Fields(QStringLiteral("ID")).SetzeWert(id);
    rs->Fields(QStringLiteral("Update")).SetzeWert(1);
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
    const QString schluesselGruppe = SchneideAufBreite(gruppe, Schema::BreiteSchluessel);
    const QString schluesselID = SchneideAufBreite(id, Schema::BreiteSchluessel);
    if (!rs || schluesselGruppe.isEmpty() || schluesselID.isEmpty())
        return false;
    // A cut key may share its row with another key of the same first 50 characters.
    const bool geschnitten =
        schluesselGruppe != OhneRandLeerzeichen(gruppe) || schluesselID != OhneRandLeerzeichen(id);
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        rs->Seek(QStringLiteral("="), {schluesselGruppe, schluesselID});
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
        versuche([&] { rs->Fields(feldName(basis, code)).SetzeWert(FeldWert(quelle.Fields(feldName(basis, code)))); });
}

// True when column `basis`_1 of the cursor's row holds `text` in its stored (cut) form.
bool gleicheQuelle(const Datenbank::TabellenCursor *rs, const QString &basis, const QString &text)
{
    return OhneRandLeerzeichen(FeldWert(rs->Fields(feldName(basis, 1))).toString())
           == SchneideAufBreite(text, Schema::BreiteText);
}

} // namespace

void FuelleMeldung(const QString &text, const QString &titel)
{
    Datenbank::TabellenCursor *rs = RsMeldung();
    if (!rs)
        throw Tervani::Fehler(Tervani::Datenbankfehler, QStringLiteral("Die Tabelle Meldung ist nicht geöffnet."));
    rs->Fields(feldName(Text, 1)).SetzeWert(SchneideAufBreite(text, Schema::BreiteText));
    rs->Fields(feldName(Titel, 1)).SetzeWert(SchneideAufBreite(titel, Schema::BreiteText));
    auto quelle = gleicherText(QStringLiteral("Meldung"), text);
    if (!quelle)
        return;
    versuche([&] { rs->Fields(feldName(Text, 1)).SetzeWert(SchneideAufBreite(text, Schema::BreiteText)); });
    uebernimm(rs, *quelle, Text);
    versuche([&] { rs->Fields(feldName(Titel, 1)).SetzeWert(SchneideAufBreite(titel, Schema::BreiteText)); });
    uebernimm(rs, *quelle, Titel);
    versuche([&] { quelle->Close(); });
}

void FuelleText(const QString &text)
{
    Datenbank::TabellenCursor *rs = RsTexte();
    if (!rs)
        throw Tervani::Fehler(Tervani::Datenbankfehler, QStringLiteral("Die Tabelle Texte ist nicht geöffnet."));
    rs->Fields(feldName(Text, 1)).SetzeWert(SchneideAufBreite(text, Schema::BreiteText));
    auto quelle = gleicherText(QStringLiteral("Texte"), text);
    if (!quelle)
        return;
    versuche([&] { rs->Fields(feldName(Text, 1)).SetzeWert(SchneideAufBreite(text, Schema::BreiteText)); });
    uebernimm(rs, *quelle, Text);
    versuche([&] { quelle->Close(); });
}

void SucheMeldung(int code, bool lernen, const QString &gruppe, const QString &id,
                  QString &text, QString &titel, qint32 &helpID)
{
    if (text.isEmpty() && titel.isEmpty())
        return;
    Datenbank::TabellenCursor *rs = RsMeldung();
    QString neuText;
    QString neuTitel;
    qint32 neuHelpID = 0;
    auto lies = [&] {
        neuText = GibFeldText(rs, code, text, Text, false);
        neuTitel = GibFeldText(rs, code, titel, Titel, false);
        neuHelpID = GibFeldZahl(rs, code, helpID, HelpID);
    };
    const bool beantwortet = sucheOderLerne(
        rs, lernen, gruppe, id,
        [&](bool geschnitten) {
            if (geschnitten && !gleicheQuelle(rs, Text, text))
                return false;
            bool offen = false;
            if (lernen && !geschnitten) {
                offen = MerkeFeldWert(rs, text, Text, offen);
                offen = MerkeFeldWert(rs, titel, Titel, offen);
                offen = MerkeFeldWert(rs, helpID, HelpID, offen);
            }
            lies();
            if (offen)
                rs->Update();
            return true;
        },
        [&] {
            FuelleMeldung(SchneideAufBreite(text, Schema::BreiteText),
                          SchneideAufBreite(titel, Schema::BreiteTitel));
            rs->Fields(feldName(HelpID, 1)).SetzeWert(helpID);
            lies();
        });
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
    Datenbank::TabellenCursor *rs = RsTexte();
    QString neu;
    const bool beantwortet = sucheOderLerne(
        rs, lernen, gruppe, id,
        [&](bool geschnitten) {
            if (geschnitten && !gleicheQuelle(rs, Text, text))
                return false;
            const bool offen = lernen && !geschnitten && MerkeFeldWert(rs, text, Text, false);
            neu = GibFeldText(rs, code, text, Text, false);
            if (offen)
                rs->Update();
            return true;
        },
        [&] {
            FuelleText(SchneideAufBreite(text, Schema::BreiteText));
            neu = GibFeldText(rs, code, text, Text, false);
        });
    if (beantwortet)
        text = neu;
}

} // namespace Lexaro
