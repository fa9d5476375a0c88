// Tips and replacement rules: plain reads of the language file.

#include "common/fehler.h"
#include "lexaro/store/felder.h"
#include "lexaro/store/sprachdatei.h"
#include "lexaro/store/sprachdatei_p.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcErsetzen, "lexaro.speicher.ersetzen")

namespace Lexaro {
namespace {

// The join of tips and their groups of one language, in the order of the list.
// The four cells of the list are named with their table; "Option" is reached
// by its bare name, whichever of the two tables holds it.
const QString TipAbfrage = QStringLiteral(
    "SELECT \"TipGruppe\".\"Bezeichnung\" AS \"TipGruppe.Bezeichnung\", "
    "\"TipGruppe\".\"Zähler\" AS \"TipGruppe.Zähler\", "
    "\"Tip\".\"Zähler\" AS \"Tip.Zähler\", "
    "\"Tip\".\"Bezeichnung\" AS \"Tip.Bezeichnung\", "
    "\"TipGruppe\".*, \"Tip\".* "
    "FROM \"Tip\" INNER JOIN \"TipGruppe\" ON \"Tip\".\"FK_TipGruppe\" = \"TipGruppe\".\"Zähler\" "
    "WHERE \"TipGruppe\".\"Sprache\" = ?1 "
    "ORDER BY \"TipGruppe\".\"Reihenfolge\", \"TipGruppe\".\"Bezeichnung\" COLLATE NOCASE, "
    "\"Tip\".\"Reihenfolge\", \"Tip\".\"Bezeichnung\" COLLATE NOCASE, \"Tip\".\"Zähler\"");

TipListe einzeiligeListe(qsizetype zeilen = 1)
{
    TipListe liste;
    for (QStringList &spalte : liste)
        spalte = QStringList(zeilen, QString(QLatin1String("")));
    return liste;
}

// The field's value as text; an empty text for no value or a failing read.
QString zelle(const Datenbank::Datensatzgruppe &zeilen, const QString &name, bool alsZahl)
{
    try {
        const Datenbank::Feld feld = zeilen.Fields(name);
        if (!feld.HatWert())
            return QString();
        return alsZahl ? ZahlAlsText(feld.Wert()) : feld.Wert().toString();
    } catch (const Tervani::Fehler &) {
        return QString();
    }
}

} // namespace

QString GibTipText(qint32 zaehler)
{
    Datenbank::TabellenCursor *rs = RsTip();
    if (!rs)
        return QString();
    rs->Seek(QStringLiteral("="), {zaehler});
    if (rs->NoMatch())
        return QString();
    return FeldWert(rs->Fields(QStringLiteral("Text"))).toString();
}

TipListe GibTipListe(int code, const QString &option)
{
    Datenbank::Datei *db = DbSprache();
    if (!RsTip() || !db)
        return einzeiligeListe();
    auto zeilen = db->OpenSnapshot(TipAbfrage, {code});
    if (zeilen->Eof())
        return einzeiligeListe();
    zeilen->MoveLast();
    zeilen->MoveFirst();
    TipListe liste = einzeiligeListe(zeilen->RecordCount());
    int naechste = 0;
    for (; !zeilen->Eof(); zeilen->MoveNext()) {
        // A row is taken when its Option holds the filter anywhere (exact
        // comparison) or holds no value; an Option that cannot be read at all
        // counts as one without value.
        bool nehmen = true;
        if (!option.isEmpty()) {
            try {
                const Datenbank::Feld feld = zeilen->Fields(QStringLiteral("Option"));
                nehmen = !feld.HatWert() || feld.Wert().toString().contains(option, Qt::CaseSensitive);
            } catch (const Tervani::Fehler &) {
                nehmen = true;
            }
        }
        if (!nehmen)
            continue;
        liste[0][naechste] = zelle(*zeilen, QStringLiteral("TipGruppe.Bezeichnung"), false);
        liste[1][naechste] = zelle(*zeilen, QStringLiteral("TipGruppe.Zähler"), true);
        liste[2][naechste] = zelle(*zeilen, QStringLiteral("Tip.Zähler"), true);
        liste[3][naechste] = zelle(*zeilen, QStringLiteral("Tip.Bezeichnung"), false);
        ++naechste;
    }
    zeilen->Close();
    return liste;
}

ErsetzenRegelTabelle LadeErsetzenRegeln(int id)
{
    ErsetzenRegelTabelle regeln;
    Datenbank::Datei *db = DbSprache();
    if (id <= 0 || !db)
        return regeln;
    std::unique_ptr<Datenbank::Schnappschuss> zeilen;
    try {
        // One row past the bound tells that the set has more.
        zeilen = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"Ersetzen\" WHERE \"ID\" = ?1 "
                                                 "ORDER BY \"Reihenfolge\" LIMIT ?2"),
                                  {id, ErsetzenRegelGrenze + 1});
        if (zeilen->Eof())
            return regeln;
        zeilen->MoveLast();
        zeilen->MoveFirst();
        const int anzahl = zeilen->RecordCount();
        if (anzahl > ErsetzenRegelGrenze)
            qCWarning(lcErsetzen, "Rule set %d of table Ersetzen has more than %d rules; only the first %d are applied.",
                      id, ErsetzenRegelGrenze, ErsetzenRegelGrenze);
        regeln.resize(qMin(anzahl, ErsetzenRegelGrenze));
    } catch (const Tervani::Fehler &) {
        return regeln;
    }
    try {
        for (int k = 0; k < regeln.size() && !zeilen->Eof(); ++k, zeilen->MoveNext()) {
            for (int code = 1; code <= 5; ++code) {
                regeln[k].ersetze[code - 1] = zelle(*zeilen, QStringLiteral("Ersetze_%1").arg(code), false);
                regeln[k].durch[code - 1] = zelle(*zeilen, QStringLiteral("Durch_%1").arg(code), false);
            }
        }
    } catch (const Tervani::Fehler &) {
    }
    return regeln;
}

} // namespace Lexaro
