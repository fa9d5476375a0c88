/*
 * Implements the built-in commands anlegen, liste, export and import on a language file or on a
 * server named by its connection string. Each command opens its database through oeffne, which
 * turns file problems into Fehler and returns null for an empty file, and then checks the tables
 * it needs with pruefeTabellen. The text families (table, column base, width) come from the
 * schema. They drive both export, which writes one CSV record per row and family, and import,
 * which reads those records back. Import runs plane twice: a read-only pass that checks everything
 * and stops early when nothing would change, then a pass with write access that checks again and
 * writes in one transaction.
 */
#include "sprachdateibefehle.h"

#include "csv_p.h"
#include "sprachdateibauer.h"
#include "uebersetzt_p.h"
#include "kopie.h"

#include "common/dateilesen.h"
#include "common/fehler.h"
#include "lexaro/store/schema.h"
#include "platform/datenbank/datenbank.h"
#include "platform/datenbank/server.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <memory>

namespace Tervani::SprachdateiBefehle {

using SprachdateiIntern::uebersetzt;
using Datenbank::Datei;

namespace {

// A text family of the exchange file: table, base name of its columns, width.
struct Familie {
    QString tabelle;
    QString feld;
    // The most characters a translation (Sprache2..Sprache5) of this family may hold; import
    // rejects a longer cell.
    int breite;
    QStringList spalten;    // <feld>_1 .. <feld>_5
};

// The text families of the three text tables, as the schema declares them.
const QList<Familie> &familien()
{
    // Built once, on first use, in the schema's order. Families without a width and those of
    // Ersetzen are left out, so only the exchanged text families remain.
    static const QList<Familie> liste = [] {
        QList<Familie> l;
        for (const Lexaro::Schema::Familie &f : Lexaro::Schema::familien())
            if (f.breite > 0 && f.tabelle != QLatin1String("Ersetzen"))
                l.append({f.tabelle, f.basis, f.breite,
                          {f.basis + QStringLiteral("_1"), f.basis + QStringLiteral("_2"), f.basis + QStringLiteral("_3"),
                           f.basis + QStringLiteral("_4"), f.basis + QStringLiteral("_5")}});
        return l;
    }();
    return liste;
}

const QStringList &texttabellen()
{
    // This is also the order in which export writes the tables.
    static const QStringList liste{QStringLiteral("Bildschirm"), QStringLiteral("Meldung"), QStringLiteral("Texte")};
    return liste;
}

const QList<Familie> &familienVon(const QString &tabelle)
{
    // The families are grouped by table once. An unknown table gets the shared empty list, so
    // callers can loop without a check; the returned reference stays valid for the whole run.
    static const QHash<QString, QList<Familie>> jeTabelle = [] {
        QHash<QString, QList<Familie>> h;
        for (const Familie &f : familien())
            h[f.tabelle] << f;
        return h;
    }();
    static const QList<Familie> keine;
    const auto it = jeTabelle.constFind(tabelle);
    return it == jeTabelle.constEnd() ? keine : it.value();
}

const QStringList &kopfzeile()
{
    // The ten header names. Import requires the same names in the same order, ignoring letter case
    // and the spaces around them.
    static const QStringList kopf{QStringLiteral("Tabelle"),  QStringLiteral("Gruppe"),   QStringLiteral("ID"),
                                  QStringLiteral("Feld"),     QStringLiteral("Sprache1"), QStringLiteral("Sprache2"),
                                  QStringLiteral("Sprache3"), QStringLiteral("Sprache4"), QStringLiteral("Sprache5"),
                                  QStringLiteral("Update")};
    return kopf;
}

QString spalte(const QString &basis, int code)
{
    // Quoted for SQL: spalte("Caption", 2) gives "Caption_2" in double quotes.
    return QStringLiteral("\"%1_%2\"").arg(basis).arg(code);
}

// The canonical spelling of `name` among `namen`, or an empty text.
QString kanonisch(const QString &name, const QStringList &namen)
{
    // The input is trimmed and compared without regard to letter case, so " texte " gives "Texte".
    // The first match in `namen` wins.
    for (const QString &n : namen)
        if (n.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

// The language file, opened through the engine layer. Anything but a
// regular file (a link is followed) is not found; a file that is no
// database, damaged or locked throws Datenbankfehler with a clear text. A
// regular file of no bytes is the engine's empty database, which holds no
// table: it is neither opened nor written, and null stands for it.
std::unique_ptr<Datei> oeffne(const QString &datei, Datei::Zugriff zugriff)
{
    // A database server named by its connection string (see kopie.h).
    if (SprachdateiKopie::istServer(datei))
        return Datenbank::Server::Verbinde(datei, QString(), zugriff);
    // isFile follows links, so a folder, a missing path or a device is reported as not found.
    const QFileInfo info(datei);
    if (!info.isFile())
        throw Fehler(DateiNichtGefunden, uebersetzt("Datei nicht gefunden: %1", "File not found: %1").arg(datei));
    // Null stands for an empty file. tabellenVon gives it no tables, so pruefeTabellen rejects it
    // before anything dereferences it.
    if (info.size() == 0)
        return nullptr;
    try {
        return Datei::Oeffne(datei, zugriff);
    } catch (const Datenbank::Fehler &f) {
        // keineDatenbank separates a file that is no database from other failures to open, such as
        // a lock or damage.
        if (f.keineDatenbank())
            throw Fehler(Datenbankfehler, uebersetzt("%1 ist keine Sprachdatei (keine SQLite-Datenbank)",
                                                  "%1 is not a language file (not an SQLite database)")
                                              .arg(datei));
        throw Fehler(Datenbankfehler, uebersetzt("%1 lässt sich nicht öffnen: %2", "Cannot open %1: %2")
                                          .arg(datei, f.beschreibung()));
    }
}

QStringList tabellenVon(Datei *db)
{
    // Null, the empty file, has no tables.
    return db ? db->Tabellen() : QStringList();
}

// Throws when the file lacks one of the tables (letter case ignored).
void pruefeTabellen(Datei *db, const QStringList &tabellen, const QString &datei)
{
    // Case is ignored: a file holding "texte" satisfies a need for "Texte".
    const QStringList vorhanden = tabellenVon(db);
    for (const QString &tabelle : tabellen)
        if (!vorhanden.contains(tabelle, Qt::CaseInsensitive))
            throw Fehler(Datenbankfehler, uebersetzt("Tabelle %1 fehlt in %2", "Table %1 is missing in %2")
                                              .arg(tabelle, datei));
}

// A value as text: nullopt for no value, dates in ISO 8601 as stored.
std::optional<QString> alsText(const QVariant &wert)
{
    // An invalid variant is NULL. Dates and date-times are written in ISO form, so the output does
    // not depend on the locale.
    if (!wert.isValid())
        return std::nullopt;
    if (wert.metaType().id() == QMetaType::QDate)
        return wert.toDate().toString(Qt::ISODate);
    if (wert.metaType().id() == QMetaType::QDateTime)
        return wert.toDateTime().toString(Qt::ISODate);
    return wert.toString();
}

QString feldText(const Datenbank::Datensatzgruppe &zeilen, const QString &feld)
{
    // NULL becomes an empty text, so NULL and an empty text cannot be told apart in the CSV.
    return alsText(zeilen.Fields(feld).Wert()).value_or(QString());
}

QString fuerListe(const std::optional<QString> &wert)
{
    if (!wert)
        return {};
    QString s = *wert;
    // The backslash is doubled first, so the escapes added after it are not doubled again: a, TAB,
    // b, backslash, c becomes a\tb\\c. Each row thus stays on one line with tabs only between the
    // columns.
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return s;
}

QString zeilenendenGleich(QString s)
{
    // The text is returned unchanged when it holds no CR. Otherwise CRLF is replaced before a lone
    // CR, so "a\r\nb\rc" becomes "a\nb\nc". The result is used only for comparing.
    if (!s.contains(QLatin1Char('\r')))
        return s;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

void anlegen(const QString &datei, bool ersetzen)
{
    // Builds and saves a file with every table and no rows. Any rows are added afterwards by the
    // caller.
    SprachdateiBauer bauer(datei, ersetzen ? SprachdateiBauer::Vorhanden::Ersetzen
                                           : SprachdateiBauer::Vorhanden::Verweigern);
    bauer.speichern();
}

int liste(const QString &datei, const QString &tabelle, const std::optional<QString> &gruppe, QTextStream &aus)
{
    // The table name is checked against the schema before the file is opened, so an unknown name
    // fails without touching the file.
    const QString name = kanonisch(tabelle, Lexaro::Schema::tabellen());
    if (name.isEmpty())
        throw Fehler(Datenbankfehler, uebersetzt("Unbekannte Tabelle %1 (bekannt: %2)", "Unknown table %1 (known: %2)")
                                          .arg(tabelle, Lexaro::Schema::tabellen().join(QStringLiteral(", "))));
    auto db = oeffne(datei, Datei::Zugriff::NurLesen);
    // This also rejects a foreign file that lacks the table, and an empty file, whose null never
    // reaches OpenSnapshot.
    pruefeTabellen(db.get(), {name}, datei);

    // Group column and order per table; names from this fixed table only.
    static const QHash<QString, QPair<QString, QString>> aufbau{
        {QStringLiteral("Bildschirm"), {QStringLiteral("\"Gruppe\""), QStringLiteral("\"Gruppe\", \"ID\"")}},
        {QStringLiteral("Meldung"), {QStringLiteral("\"Gruppe\""), QStringLiteral("\"Gruppe\", \"ID\"")}},
        {QStringLiteral("Texte"), {QStringLiteral("\"Gruppe\""), QStringLiteral("\"Gruppe\", \"ID\"")}},
        {QStringLiteral("TipGruppe"), {QStringLiteral("\"Zähler\""), QStringLiteral("\"Sprache\", \"Reihenfolge\", \"Zähler\"")}},
        {QStringLiteral("Tip"), {QStringLiteral("\"FK_TipGruppe\""), QStringLiteral("\"FK_TipGruppe\", \"Reihenfolge\", \"Zähler\"")}},
        {QStringLiteral("Ersetzen"), {QStringLiteral("\"ID\""), QStringLiteral("\"ID\", \"Reihenfolge\"")}},
    };
    // The group column and the sort order come only from the fixed table above, never from the
    // caller.
    const auto [gruppenSpalte, ordnung] = aufbau.value(name);
    QString sql = QStringLiteral("SELECT * FROM \"%1\"").arg(name);
    // The group value is bound as ?1, not written into the statement.
    if (gruppe)
        sql += QStringLiteral(" WHERE %1 = ?1").arg(gruppenSpalte);
    sql += QStringLiteral(" ORDER BY ") + ordnung;

    auto zeilenListe = db->OpenSnapshot(sql, gruppe ? QVariantList{*gruppe} : QVariantList{});
    // The header comes from the result's field names, so every column the table has is listed,
    // including columns beyond the schema.
    const QStringList kopf = zeilenListe->FeldNamen();
    aus << kopf.join(QLatin1Char('\t')) << '\n';
    int zeilen = 0;
    // Each NULL becomes an empty cell and every value is escaped; the return value counts data
    // rows, not the header.
    for (; !zeilenListe->Eof(); zeilenListe->MoveNext()) {
        QStringList felder;
        for (const QString &feld : kopf)
            felder << fuerListe(alsText(zeilenListe->Fields(feld).Wert()));
        aus << felder.join(QLatin1Char('\t')) << '\n';
        ++zeilen;
    }
    aus.flush();
    return zeilen;
}

namespace {

} // namespace

QByteArray liesEingabe(const QString &pfad, qint64 grenze)
{
    // Each outcome becomes a Fehler with DateiNichtGefunden. Unlesbar falls through to the last
    // throw, which adds the errno text; `grenze` is the size limit in bytes.
    const Library::Lesung l = Library::LiesEingabedatei(pfad, grenze);
    switch (l.ausgang) {
    case Library::Lesung::Gelesen:
        return l.inhalt;
    case Library::Lesung::Fehlt:
        throw Fehler(DateiNichtGefunden, uebersetzt("Datei nicht gefunden: %1", "File not found: %1").arg(pfad));
    case Library::Lesung::KeineGewoehnlicheDatei:
        throw Fehler(DateiNichtGefunden, uebersetzt("%1 ist keine gewöhnliche Datei", "%1 is not a regular file").arg(pfad));
    case Library::Lesung::ZuGross:
        throw Fehler(DateiNichtGefunden, uebersetzt("%1 ist größer als %2 Bytes", "%1 is larger than %2 bytes")
                                             .arg(pfad)
                                             .arg(grenze));
    case Library::Lesung::Unlesbar:
        break;
    }
    throw Fehler(DateiNichtGefunden, uebersetzt("%1 nicht lesbar: %2", "Cannot read %1: %2")
                                         .arg(pfad, QString::fromLocal8Bit(std::strerror(l.fehlernummer))));
}

bool hatSteuerzeichen(const QString &text)
{
    return Csv::hatSteuerzeichen(text);
}

int exportiere(const QString &datei, const QString &csv, bool nurMarkierte)
{
    auto db = oeffne(datei, Datei::Zugriff::NurLesen);
    pruefeTabellen(db.get(), texttabellen(), datei);

    // Export always uses a comma; import also accepts a semicolon.
    const QChar trenner = QLatin1Char(',');
    QString text = Csv::zeile(kopfzeile(), trenner);
    int saetze = 0;
    // One read transaction, so the export is one consistent state of the file.
    db->BeginTrans();
    try {
        for (const QString &tabelle : texttabellen()) {
            const QList<Familie> &fam = familienVon(tabelle);
            // Per table: Gruppe, ID, five columns for each family, then Update. A table with two
            // families selects 2 + 10 + 1 = 13 columns.
            QStringList spalten{QStringLiteral("\"Gruppe\""), QStringLiteral("\"ID\"")};
            for (const Familie &f : fam)
                for (int code = 1; code <= 5; ++code)
                    spalten << spalte(f.feld, code);
            spalten << QStringLiteral("\"Update\"");
            QString sql = QStringLiteral("SELECT %1 FROM \"%2\"").arg(spalten.join(QLatin1Char(',')), tabelle);
            if (nurMarkierte)
                sql += QStringLiteral(" WHERE \"Update\" IN (1, 2)");
            sql += QStringLiteral(" ORDER BY \"Gruppe\", \"ID\"");
            auto zeilen = db->OpenSnapshot(sql);
            for (; !zeilen->Eof(); zeilen->MoveNext()) {
                // Each row gives one CSV record per family. A Bildschirm row gives a Caption
                // record and a Tooltip record with the same Gruppe, ID and Update. `saetze` counts
                // records, not rows.
                for (const Familie &f : fam) {
                    QStringList felder{tabelle, feldText(*zeilen, QStringLiteral("Gruppe")),
                                       feldText(*zeilen, QStringLiteral("ID")), f.feld};
                    for (int code = 1; code <= 5; ++code)
                        felder << feldText(*zeilen, QStringLiteral("%1_%2").arg(f.feld).arg(code));
                    felder << feldText(*zeilen, QStringLiteral("Update"));
                    // Cells a spreadsheet would run as formulas are written as text.
                    for (QString &zelle : felder)
                        zelle = Csv::inZelle(zelle);
                    text += Csv::zeile(felder, trenner);
                    ++saetze;
                }
            }
        }
    } catch (...) {
        db->Rollback();
        throw;
    }
    // The read transaction is ended and the database closed before the CSV file is written.
    db->Rollback();
    db.reset();

    // QSaveFile writes beside the CSV and replaces it only on commit, so a failed write leaves an
    // existing CSV as it was. The UTF-8 BOM comes first.
    QSaveFile aus(csv);
    if (!aus.open(QIODevice::WriteOnly))
        throw Fehler(Datenbankfehler, uebersetzt("%1 nicht schreibbar: %2", "Cannot write %1: %2").arg(csv, aus.errorString()));
    aus.write(Csv::Bom);
    aus.write(text.toUtf8());
    if (!aus.commit())
        throw Fehler(Datenbankfehler, uebersetzt("%1 nicht schreibbar: %2", "Cannot write %1: %2").arg(csv, aus.errorString()));
    return saetze;
}

namespace {

// Letters folded as the keys' NOCASE collation folds them: ASCII only.
QString alsSchluessel(const QString &gruppe, const QString &id)
{
    // The unit separator 0x1f keeps "a"+"bc" apart from "ab"+"c". Only A to Z are lowered, so "Ä"
    // stays as it is.
    QString s = gruppe + QLatin1Char('\x1f') + id;
    for (QChar &c : s)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return s;
}

// A text table as the import reads it: a cursor on its key, and the keys
// that more than one row holds (the key index of a foreign file may not be unique).
struct Tabelle {
    // A cursor opened lazily by plane, one per table, on the Gruppe/ID index.
    std::shared_ptr<Datenbank::TabellenCursor> rs;
    QSet<QString> doppelt;
};

struct Plan {
    ImportErgebnis ergebnis;
    bool aendert = false;   // some cell or mark differs from the file
};

// Checks every record of the CSV file against the language file (null: a
// file without tables). With `schreiben` it stores each change at once in
// the caller's transaction (rolled back by the caller when this throws).
// Throws CsvUngueltig naming every bad line.
Plan plane(Datei *db, const Csv::Gelesen &gelesen, bool markierungLoeschen, const QString &csv, bool schreiben)
{
    const auto zeilenText = [](int zeile, const QString &text) {
        return uebersetzt("  Zeile %1: %2", "  line %1: %2").arg(zeile).arg(text);
    };
    // Read once. Null gives an empty list, so every record of an empty file is reported as a
    // missing table.
    const QStringList vorhanden = tabellenVon(db);
    Plan plan;
    ImportErgebnis &ergebnis = plan.ergebnis;
    QHash<QString, Tabelle> tabellen;
    QSet<QString> geaenderteZeilen;      // table + folded key
    QHash<QString, int> gesehen;         // table + folded key + field -> line
    QStringList fehler;
    // At most 50 messages are kept; the rest are counted and summed up as "… and N more".
    const int maxFehler = 50;
    int weitereFehler = 0;
    auto melde = [&](int zeile, const QString &text) {
        if (fehler.size() < maxFehler)
            fehler << zeilenText(zeile, text);
        else
            ++weitereFehler;
    };
    const QString gruppeFeld = QStringLiteral("Gruppe");
    const QString idFeld = QStringLiteral("ID");
    const QString updateFeld = QStringLiteral("Update");

    // Index 0 is the header, which importiere checks. `saetze` counts every data record, including
    // those rejected.
    for (qsizetype n = 1; n < gelesen.saetze.size(); ++n) {
        const Csv::Satz &satz = gelesen.saetze[n];
        ++ergebnis.saetze;
        QStringList f = satz.felder;
        bool steuerzeichen = false;
        for (QString &zelle : f) {
            // Each cell is freed from export's formula guard before any check.
            zelle = Csv::ausZelle(zelle);
            steuerzeichen = steuerzeichen || hatSteuerzeichen(zelle);
        }
        if (steuerzeichen) {
            melde(satz.zeile, uebersetzt("eine Zelle enthält ein Steuerzeichen (NUL und andere)",
                                         "a cell holds a control character (NUL and others)"));
            continue;
        }
        // Every record must have the ten columns of the header.
        if (f.size() != kopfzeile().size()) {
            melde(satz.zeile, uebersetzt("%1 Spalten statt %2", "%1 columns instead of %2").arg(f.size()).arg(kopfzeile().size()));
            continue;
        }
        const QString tabelle = kanonisch(f[0], texttabellen());
        if (tabelle.isEmpty()) {
            melde(satz.zeile, uebersetzt("unbekannte Tabelle „%1“ (erlaubt: %2)", "unknown table \"%1\" (allowed: %2)")
                                  .arg(f[0], texttabellen().join(QStringLiteral(", "))));
            continue;
        }
        const QList<Familie> &fam = familienVon(tabelle);
        // The field is matched trimmed and without regard to letter case; when several match, the
        // last one wins.
        int k = -1;
        for (int i = 0; i < fam.size(); ++i)
            if (fam[i].feld.compare(f[3].trimmed(), Qt::CaseInsensitive) == 0)
                k = i;
        if (k < 0) {
            QStringList erlaubt;
            for (const Familie &x : fam)
                erlaubt << x.feld;
            melde(satz.zeile, uebersetzt("unbekanntes Feld „%1“ für Tabelle %2 (erlaubt: %3)",
                                         "unknown field \"%1\" for table %2 (allowed: %3)")
                                  .arg(f[3], tabelle, erlaubt.join(QStringLiteral(", "))));
            continue;
        }
        const Familie &familie = fam[k];
        bool zuLang = false;
        // Only Sprache2..Sprache5 are checked, since Sprache1 is never written. Code 2 is f[5],
        // and the length is counted in QString units.
        for (int code = 2; code <= 5; ++code) {
            if (f[3 + code].size() > familie.breite) {
                melde(satz.zeile, uebersetzt("Sprache%1 hat %2 Zeichen, %3.%4 fasst %5",
                                             "Sprache%1 has %2 characters, %3.%4 holds %5")
                                      .arg(code).arg(f[3 + code].size()).arg(tabelle, familie.feld).arg(familie.breite));
                zuLang = true;
            }
        }
        bool updateOk = true;
        // An empty Update passes. The value is only checked: the CSV's Update is never stored.
        if (!f[9].trimmed().isEmpty())
            f[9].trimmed().toInt(&updateOk);
        if (!updateOk)
            melde(satz.zeile, uebersetzt("Update „%1“ ist keine Zahl", "Update \"%1\" is not a number").arg(f[9]));
        // Length and Update errors of one record are both reported before it is skipped.
        if (zuLang || !updateOk)
            continue;

        if (!vorhanden.contains(tabelle, Qt::CaseInsensitive)) {
            melde(satz.zeile, uebersetzt("Tabelle %1 fehlt in der Sprachdatei", "table %1 is missing in the language file").arg(tabelle));
            continue;
        }
        // The first time a table is met, its cursor is opened on the key index and its keys held
        // by more than one row are collected.
        Tabelle &t = tabellen[tabelle];
        if (!t.rs) {
            t.rs = db->OpenRecordset(tabelle);
            t.rs->Index(QStringLiteral("GruppeID"));
            // The table name comes from the fixed list; the grouping compares as the key index does.
            auto doppelt = db->OpenSnapshot(QStringLiteral("SELECT \"Gruppe\", \"ID\" FROM \"%1\" "
                                                           "GROUP BY \"Gruppe\", \"ID\" HAVING COUNT(*) > 1")
                                                .arg(tabelle));
            for (; !doppelt->Eof(); doppelt->MoveNext())
                t.doppelt.insert(alsSchluessel(feldText(*doppelt, gruppeFeld), feldText(*doppelt, idFeld)));
        }
        Datenbank::TabellenCursor &rs = *t.rs;
        // The row is sought with Gruppe and ID exactly as the CSV gives them.
        rs.Seek(QStringLiteral("="), {f[1], f[2]});
        if (rs.NoMatch()) {
            melde(satz.zeile, uebersetzt("%1 %2/%3 gibt es in der Sprachdatei nicht (der Import legt keine Zeilen an)",
                                         "%1 %2/%3 is not in the language file (import adds no rows)")
                                  .arg(tabelle, f[1], f[2]));
            continue;
        }
        // The key is built from the row's stored values, not from the CSV, so differently spelled
        // records that reach the same row meet in `gesehen`.
        const QString zeilenSchluessel = tabelle + QLatin1Char('\x1f')
                                         + alsSchluessel(feldText(rs, gruppeFeld), feldText(rs, idFeld));
        // mid drops the table and its separator, leaving the folded key in the form `t.doppelt`
        // holds.
        if (t.doppelt.contains(zeilenSchluessel.mid(tabelle.size() + 1))) {
            melde(satz.zeile, uebersetzt("%1 %2/%3 steht mehrfach in der Sprachdatei", "%1 %2/%3 is in the language file more than once")
                                  .arg(tabelle, f[1], f[2]));
            continue;
        }
        const QString schluessel = zeilenSchluessel + QLatin1Char('\x1f') + familie.feld;
        // The same row and field named twice: the later record is rejected and names the earlier
        // line.
        if (const auto it = gesehen.constFind(schluessel); it != gesehen.constEnd()) {
            melde(satz.zeile, uebersetzt("dieselbe Zeile wie Zeile %1", "the same row as line %1").arg(it.value()));
            continue;
        }
        gesehen.insert(schluessel, satz.zeile);
        // Sprache1 must equal the stored column 1 apart from line endings: a CSV "a\r\nb" matches
        // a stored "a\nb".
        if (zeilenendenGleich(f[4]) != zeilenendenGleich(feldText(rs, familie.spalten[0]))) {
            melde(satz.zeile, uebersetzt("Sprache1 stimmt nicht mit %1_1 der Sprachdatei überein "
                                         "(Spalte 1 wird nie geändert; hat sich der deutsche Text seit dem Export geändert?)",
                                         "Sprache1 differs from %1_1 in the language file "
                                         "(column 1 is never changed; has the German text changed since the export?)")
                                  .arg(familie.feld));
            continue;
        }
        QList<int> zellen;
        // The differing translations are listed by code. Code 3 compares f[6] with the column at
        // spalten[2], <feld>_3.
        for (int code = 2; code <= 5; ++code)
            if (zeilenendenGleich(f[3 + code]) != zeilenendenGleich(feldText(rs, familie.spalten[code - 1])))
                zellen << code;
        // A mark of no value stays so; any other than 0 is cleared.
        const QString mark = feldText(rs, updateFeld);
        // A NULL mark or 0 is left as it is.
        const bool markieren = markierungLoeschen && !mark.isEmpty() && mark != QLatin1String("0");
        // A record that would change nothing is not counted.
        if (zellen.isEmpty() && !markieren)
            continue;
        plan.aendert = true;
        // `zellen` counts changed cells. `zeilen` counts distinct rows, since one row can be named
        // by several records, one per field.
        ergebnis.zellen += int(zellen.size());
        if (!geaenderteZeilen.contains(zeilenSchluessel)) {
            geaenderteZeilen.insert(zeilenSchluessel);
            ++ergebnis.zeilen;
        }
        // The first pass only counts. In the second pass writing stops after the first error,
        // because the whole transaction is then rolled back.
        if (!schreiben || !fehler.isEmpty())
            continue;
        rs.Edit();
        for (int code : std::as_const(zellen)) {
            const QString &neu = f[3 + code];
            // An emptied cell is stored as NULL, which removes the translation.
            rs.Fields(familie.spalten[code - 1]).SetzeWert(neu.isEmpty() ? QVariant() : QVariant(neu));
        }
        if (markieren)
            rs.Fields(updateFeld).SetzeWert(0);
        rs.Update();
    }

    // The error is raised only after every record has been checked, so the message lists all of
    // them; the caller rolls back.
    if (!fehler.isEmpty()) {
        if (weitereFehler > 0)
            fehler << uebersetzt("  … und %1 weitere", "  … and %1 more").arg(weitereFehler);
        throw Fehler(CsvUngueltig, uebersetzt("%1 wird nicht geladen, die Sprachdatei bleibt unverändert:\n%2",
                                              "%1 is not loaded, the language file is unchanged:\n%2")
                                       .arg(csv, fehler.join(QLatin1Char('\n'))));
    }
    return plan;
}

} // namespace

ImportErgebnis importiere(const QString &datei, const QString &csv, bool markierungLoeschen,
                          const ImportSchritte &schritte)
{
    // Reads the CSV under the size limit CsvGrenze; a missing, oversized or unreadable file throws
    // here.
    const QByteArray daten = liesEingabe(csv, CsvGrenze);
    const auto ungueltig = [&](int zeile, const QString &text) {
        return Fehler(CsvUngueltig, uebersetzt("%1 wird nicht geladen, die Sprachdatei bleibt unverändert:\n%2",
                                               "%1 is not loaded, the language file is unchanged:\n%2")
                                        .arg(csv, uebersetzt("  Zeile %1: %2", "  line %1: %2").arg(zeile).arg(text)));
    };

    // The file is checked before the CSV file is parsed, as any command checks it first.
    std::unique_ptr<Datei> db = oeffne(datei, Datei::Zugriff::NurLesen);

    // The separator, comma or semicolon, is detected from the data.
    const Csv::Gelesen gelesen = Csv::lese(daten, Csv::erkenneTrenner(daten));
    if (!gelesen.ok())
        throw ungueltig(gelesen.fehlerZeile, gelesen.fehler);
    // A file with no records at all lacks even its header.
    if (gelesen.saetze.isEmpty())
        throw ungueltig(1, uebersetzt("die Kopfzeile fehlt", "the header line is missing"));
    {
        const Csv::Satz &kopf = gelesen.saetze.first();
        // The header must have the same count and the same names, ignoring letter case and the
        // spaces around them.
        bool passt = kopf.felder.size() == kopfzeile().size();
        for (int i = 0; passt && i < kopf.felder.size(); ++i)
            passt = kopf.felder[i].trimmed().compare(kopfzeile()[i], Qt::CaseInsensitive) == 0;
        if (!passt)
            throw ungueltig(kopf.zeile, uebersetzt("die Kopfzeile muss „%1“ lauten", "the header line must read \"%1\"")
                                            .arg(kopfzeile().join(QLatin1Char(','))));
    }

    // A first pass reads the file only, so that a bad CSV file or one that
    // changes nothing leaves the language file untouched, byte for byte.
    Plan plan;
    // An empty file gives null: no transaction is opened, and plane reports each record's table as
    // missing.
    if (db)
        db->BeginTrans();
    plan = plane(db.get(), gelesen, markierungLoeschen, csv, false);
    // The read access is closed before the file is opened again for writing.
    db.reset();
    // When nothing would change, the file is never opened for writing and stays untouched.
    if (!plan.aendert)
        return plan.ergebnis;

    // The second pass checks again under the write lock (another process may
    // have changed the file in between) and writes; one transaction holds
    // every change, and any failure leaves the file as it was.
    db = oeffne(datei, Datei::Zugriff::Schreiben);
    db->BeginTrans();
    try {
        // Both steps run inside the transaction, `nachher` only when something changes, and a
        // throw from either is rolled back like any other.
        if (schritte.vorher)
            schritte.vorher(*db);
        plan = plane(db.get(), gelesen, markierungLoeschen, csv, true);
        if (plan.aendert) {
            if (schritte.nachher)
                schritte.nachher(*db);
            db->CommitTrans();
        } else
            db->Rollback();
    } catch (...) {
        db->Rollback();
        throw;
    }
    // The counts come from the second pass, the one that wrote.
    return plan.ergebnis;
}

} // namespace Tervani::SprachdateiBefehle
