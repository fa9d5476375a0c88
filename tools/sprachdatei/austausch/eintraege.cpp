// The messages of a language file for one target language, and their state.

#include "austausch.h"
#include "austausch_p.h"

#include "lexaro/store/schema.h"
#include "platform/datenbank/server.h"
#include "tools/sprachdatei/kopie.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include <QHash>

namespace Tervani::Austausch {

// The text families of the three text tables, from the schema's one table of
// families (the replacement rules are lists per language, not translations).
const QList<Familie> &familien()
{
    // Built once on the first call: only families with a positive width in the three text tables,
    // the schema's `basis` becoming `feld`.
    static const QList<Familie> liste = [] {
        QList<Familie> l;
        for (const Lexaro::Schema::Familie &f : Lexaro::Schema::familien())
            if (f.breite > 0
                && (f.tabelle == QLatin1String("Bildschirm") || f.tabelle == QLatin1String("Meldung")
                    || f.tabelle == QLatin1String("Texte")))
                l << Familie{f.tabelle, f.basis, f.breite};
        return l;
    }();
    return liste;
}

namespace {

// The backslash is escaped first; otherwise the backslash added before "|" would itself be
// doubled. "a|b\c" becomes "a\|b\\c".
QString maskiere(QString teil)
{
    teil.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    teil.replace(QLatin1Char('|'), QLatin1String("\\|"));
    return teil;
}

// A NULL value (an invalid QVariant) gives an empty text.
QString wertText(const Datenbank::Datensatzgruppe &zeilen, const QString &feld)
{
    const QVariant wert = zeilen.Fields(feld).Wert();
    return wert.isValid() ? wert.toString() : QString();
}

} // namespace

QString schluessel(const QString &tabelle, const QString &gruppe, const QString &id, const QString &feld)
{
    return QStringList{maskiere(tabelle), maskiere(gruppe), maskiere(id), maskiere(feld)}.join(QLatin1Char('|'));
}

// A backslash takes the next character literally and an unescaped "|" starts a new part, so
// "Texte|Allg|A\|B|Text" gives Texte, Allg, "A|B", Text. A trailing lone backslash, a part count
// other than four or an empty part gives false, and the outputs are written only on success.
bool zerlegeSchluessel(const QString &text, QString *tabelle, QString *gruppe, QString *id, QString *feld)
{
    QStringList teile{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= text.size())
                return false;
            teile.last() += text.at(++i);
        } else if (c == QLatin1Char('|')) {
            teile << QString();
        } else {
            teile.last() += c;
        }
    }
    if (teile.size() != 4)
        return false;
    for (const QString &t : teile)
        if (t.isEmpty())
            return false;
    *tabelle = teile[0];
    *gruppe = teile[1];
    *id = teile[2];
    *feld = teile[3];
    return true;
}

QString Eintrag::schluessel() const
{
    return Austausch::schluessel(tabelle, gruppe, id, feld);
}

// 5 and any other number give an empty code, which makes the import skip its language check.
QString sprachKuerzel(int sprache)
{
    switch (sprache) {
    case 1: return QStringLiteral("de");
    case 2: return QStringLiteral("fr");
    case 3: return QStringLiteral("it");
    case 4: return QStringLiteral("en");
    default: return QString();
    }
}

// Only A to Z are lowered; other letters such as "Ä" keep their case, so "Ä" and "ä" stay
// different.
QString asciiKlein(const QString &text)
{
    QString s = text;
    for (QChar &c : s)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return s;
}

// Table and field keep their case. Keys made here serve only for lookups and comparisons, never
// for the exchange file.
QString zeilenKey(const QString &tabelle, const QString &gruppe, const QString &id, const QString &feld)
{
    return schluessel(tabelle, asciiKlein(gruppe), asciiKlein(id), feld);
}

std::unique_ptr<Datenbank::Datei> oeffneSprachdatei(const QString &ort, Datenbank::Datei::Zugriff zugriff)
{
    if (SprachdateiKopie::istServer(ort))
        return Datenbank::Server::Verbinde(ort, QString(), zugriff);
    return Datenbank::Datei::Oeffne(ort, zugriff);
}

QString titelVon(const QString &ort)
{
    if (!SprachdateiKopie::istServer(ort))
        return QFileInfo(ort).fileName();
    // Only the database's name: the host and the user stay out of a file handed to translators.
    static const QRegularExpression name(QStringLiteral("(?:^|\\s)dbname='((?:[^'\\\\]|\\\\.)*)'"));
    const QRegularExpressionMatch m = name.match(Datenbank::Server::OhnePasswort(ort));
    return m.hasMatch() ? m.captured(1).replace(QStringLiteral("\\'"), QStringLiteral("'")) : QString();
}

bool hatTabelle(Datenbank::Datei &db, const QString &tabelle)
{
    return db.Tabellen().contains(tabelle, Qt::CaseInsensitive);
}

QHash<QString, GespeicherterStand> leseStaende(Datenbank::Datei &db, int sprache)
{
    QHash<QString, GespeicherterStand> staende;
    // Without the state table every translation falls back on its Update mark in standVon.
    if (!hatTabelle(db, QLatin1String(StandTabelle)))
        return staende;
    auto s = db.OpenSnapshot(QStringLiteral("SELECT \"Tabelle\", \"Gruppe\", \"ID\", \"Feld\", \"Quelle\", \"Fertig\" "
                                            "FROM \"%1\" WHERE \"Sprache\" = ?1")
                                 .arg(QLatin1String(StandTabelle)),
                             {sprache});
    for (; !s->Eof(); s->MoveNext()) {
        GespeicherterStand st;
        const QVariant quelle = s->Fields(QStringLiteral("Quelle")).Wert();
        // A NULL Quelle means the German was not known (sichereStand writes that for mark 2),
        // which is different from an empty text.
        st.quelleBekannt = quelle.isValid();
        st.quelle = quelle.toString();
        st.fertig = s->Fields(QStringLiteral("Fertig")).Wert().toInt() != 0;
        staende.insert(zeilenKey(wertText(*s, QStringLiteral("Tabelle")), wertText(*s, QStringLiteral("Gruppe")),
                                 wertText(*s, QStringLiteral("ID")), wertText(*s, QStringLiteral("Feld"))),
                       st);
    }
    return staende;
}

Stand standVon(const QString &deutsch, const QString &uebersetzung, int update, const GespeicherterStand *st,
               QString *vorher)
{
    if (uebersetzung.isEmpty())
        return Stand::Offen;
    // With no stored state, the Update mark decides: 2 needs review, anything else counts as
    // finished.
    if (!st)
        return update == 2 ? Stand::Pruefen : Stand::Fertig;
    // `vorher` is set only when the stored German is known and differs from the current one.
    if (st->quelleBekannt && st->quelle != deutsch && vorher)
        *vorher = st->quelle;
    // Finished needs all three: the finished flag, a known source and that source equal to the
    // current German. A state with Fertig 1 but a NULL Quelle needs review.
    return st->fertig && st->quelleBekannt && st->quelle == deutsch ? Stand::Fertig : Stand::Pruefen;
}

QList<Eintrag> leseEintraege(Datenbank::Datei &db, int sprache)
{
    const QHash<QString, GespeicherterStand> staende = leseStaende(db, sprache);
    QList<Eintrag> eintraege;
    for (const QString &tabelle : {QStringLiteral("Bildschirm"), QStringLiteral("Meldung"), QStringLiteral("Texte")}) {
        if (!hatTabelle(db, tabelle))
            throw Fehler(Datenbankfehler, uebersetzt("Tabelle %1 fehlt in %2", "Table %1 is missing in %2")
                                              .arg(tabelle, db.Pfad()));
        QList<Familie> fam;
        for (const Familie &f : familien())
            if (f.tabelle == tabelle)
                fam << f;
        // Texte rows have no HelpID_1, so their `hilfe` stays 0.
        const bool mitHilfe = tabelle != QLatin1String("Texte");
        QStringList spalten{QStringLiteral("\"Gruppe\""), QStringLiteral("\"ID\""), QStringLiteral("\"Update\"")};
        if (mitHilfe)
            spalten << QStringLiteral("\"HelpID_1\"");
        for (const Familie &f : fam)
            spalten << QStringLiteral("\"%1_1\"").arg(f.feld) << QStringLiteral("\"%1_%2\"").arg(f.feld).arg(sprache);
        // The stored length is asked of the engine: a value is cut to its width when read.
        for (const Familie &f : fam)
            spalten << QStringLiteral("length(\"%1_%2\") AS \"%1_%2_Laenge\"").arg(f.feld).arg(sprache);
        auto s = db.OpenSnapshot(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY \"Gruppe\", \"ID\"")
                                     .arg(spalten.join(QLatin1Char(',')), tabelle));
        for (; !s->Eof(); s->MoveNext()) {
            const QString gruppe = wertText(*s, QStringLiteral("Gruppe"));
            const QString id = wertText(*s, QStringLiteral("ID"));
            bool ok = false;
            // `ok` is false for a NULL or non-numeric Update, and such a row then counts with mark
            // 0.
            const int update = s->Fields(QStringLiteral("Update")).Wert().toInt(&ok);
            qint32 hilfe = 0;
            if (mitHilfe)
                hilfe = s->Fields(QStringLiteral("HelpID_1")).Wert().toInt();
            for (const Familie &f : fam) {
                Eintrag e;
                e.tabelle = tabelle;
                e.gruppe = gruppe;
                e.id = id;
                e.feld = f.feld;
                e.breite = f.breite;
                e.deutsch = wertText(*s, QStringLiteral("%1_1").arg(f.feld));
                // A family without German text, or a row without group or ID, gives no message;
                // its translation is not read.
                if (e.deutsch.isEmpty() || gruppe.isEmpty() || id.isEmpty())
                    continue;
                e.uebersetzung = wertText(*s, QStringLiteral("%1_%2").arg(f.feld).arg(sprache));
                e.gespeicherteLaenge = s->Fields(QStringLiteral("%1_%2_Laenge").arg(f.feld).arg(sprache)).Wert().toInt();
                e.hilfe = hilfe;
                e.update = ok ? update : 0;
                const auto it = staende.constFind(zeilenKey(tabelle, gruppe, id, f.feld));
                e.stand = standVon(e.deutsch, e.uebersetzung, e.update, it == staende.constEnd() ? nullptr : &it.value(),
                                   &e.vorher);
                eintraege << e;
            }
        }
    }
    // Ordered here rather than by the engine: a server orders by its own
    // collation, the file by NOCASE; both give this order, as the file did.
    static const QStringList reihe{QStringLiteral("Bildschirm"), QStringLiteral("Meldung"), QStringLiteral("Texte")};
    // A stable sort keeps the schema's family order for the families of one row, whose table,
    // group and ID are equal.
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const Eintrag &a, const Eintrag &b) {
        const qsizetype ta = reihe.indexOf(a.tabelle), tb = reihe.indexOf(b.tabelle);
        if (ta != tb)
            return ta < tb;
        if (const int c = asciiKlein(a.gruppe).compare(asciiKlein(b.gruppe)); c != 0)
            return c < 0;
        return asciiKlein(a.id).compare(asciiKlein(b.id)) < 0;
    });
    return eintraege;
}

void legeStandAn(Datenbank::Datei &db)
{
    Lexaro::Schema::legeUebersetzungsstandAn(db);
}

std::unique_ptr<Datenbank::TabellenCursor> standCursor(Datenbank::Datei &db)
{
    auto rs = db.OpenRecordset(QLatin1String(StandTabelle));
    // The index "Schluessel" must be set for the Seek in merkeStand.
    rs->Index(QStringLiteral("Schluessel"));
    return rs;
}

void merkeStand(Datenbank::TabellenCursor &rs, const QString &tabelle, const QString &gruppe, const QString &id,
                const QString &feld, int sprache, const QVariant &deutsch, bool fertig)
{
    // A seek on the unique key and a new or changed row: the same on either engine.
    rs.Seek(QStringLiteral("="), {tabelle, gruppe, id, feld, sprache});
    if (rs.NoMatch()) {
        rs.AddNew();
        rs.Fields(QStringLiteral("Tabelle")).SetzeWert(tabelle);
        rs.Fields(QStringLiteral("Gruppe")).SetzeWert(gruppe);
        rs.Fields(QStringLiteral("ID")).SetzeWert(id);
        rs.Fields(QStringLiteral("Feld")).SetzeWert(feld);
        rs.Fields(QStringLiteral("Sprache")).SetzeWert(sprache);
    } else {
        rs.Edit();
    }
    // An invalid QVariant stores NULL, which leseStaende reads back as a German text not known.
    rs.Fields(QStringLiteral("Quelle")).SetzeWert(deutsch);
    rs.Fields(QStringLiteral("Fertig")).SetzeWert(fertig ? 1 : 0);
    rs.Update();
}

void merkeStand(Datenbank::Datei &db, const QString &tabelle, const QString &gruppe, const QString &id,
                const QString &feld, int sprache, const QVariant &deutsch, bool fertig)
{
    // Opens a new cursor for each call; many rows go through the cursor overload instead.
    merkeStand(*standCursor(db), tabelle, gruppe, id, feld, sprache, deutsch, fertig);
}

int sichereStand(Datenbank::Datei &db)
{
    legeStandAn(db);
    auto rs = standCursor(db);
    int geschrieben = 0;
    for (int sprache = 2; sprache <= 5; ++sprache) {
        // The states are read before anything is written, so the check below sees only states that
        // were there when this language started.
        const QHash<QString, GespeicherterStand> staende = leseStaende(db, sprache);
        for (const Eintrag &e : leseEintraege(db, sprache)) {
            // Empty translations and those that have a state are skipped, so a second run writes 0
            // states.
            if (e.uebersetzung.isEmpty() || staende.contains(zeilenKey(e.tabelle, e.gruppe, e.id, e.feld)))
                continue;
            // Mark 2 gives an unknown source, not finished, so the translation needs review and
            // has no `vorher`; any other mark gives finished from the current German.
            if (e.update == 2)
                merkeStand(*rs, e.tabelle, e.gruppe, e.id, e.feld, sprache, QVariant(), false);
            else
                merkeStand(*rs, e.tabelle, e.gruppe, e.id, e.feld, sprache, e.deutsch, true);
            ++geschrieben;
        }
    }
    return geschrieben;
}

} // namespace Tervani::Austausch
