#include "sprachdateibefehle.h"

#include "csv_p.h"
#include "sprachdateibauer.h"
#include "uebersetzt_p.h"

#include "common/fehler.h"
#include "lexaro/store/schema.h"
#include "platform/datenbank/datenbank.h"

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
    int breite;
};

// The text families of the three text tables, as the schema declares them.
const QList<Familie> &familien()
{
    static const QList<Familie> liste = [] {
        QList<Familie> l;
        for (const Lexaro::Schema::Familie &f : Lexaro::Schema::familien())
            if (f.breite > 0 && f.tabelle != QLatin1String("Ersetzen"))
                l.append({f.tabelle, f.basis, f.breite});
        return l;
    }();
    return liste;
}

const QStringList &texttabellen()
{
    static const QStringList liste{QStringLiteral("Bildschirm"), QStringLiteral("Meldung"), QStringLiteral("Texte")};
    return liste;
}

QList<Familie> familienVon(const QString &tabelle)
{
    QList<Familie> ergebnis;
    for (const Familie &f : familien())
        if (f.tabelle == tabelle)
            ergebnis << f;
    return ergebnis;
}

const QStringList &kopfzeile()
{
    static const QStringList kopf{QStringLiteral("Tabelle"),  QStringLiteral("Gruppe"),   QStringLiteral("ID"),
                                  QStringLiteral("Feld"),     QStringLiteral("Sprache1"), QStringLiteral("Sprache2"),
                                  QStringLiteral("Sprache3"), QStringLiteral("Sprache4"), QStringLiteral("Sprache5"),
                                  QStringLiteral("Update")};
    return kopf;
}

QString spalte(const QString &basis, int code)
{
    return QStringLiteral("\"%1_%2\"").arg(basis).arg(code);
}

// The canonical spelling of `name` among `namen`, or an empty text.
QString kanonisch(const QString &name, const QStringList &namen)
{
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
    const QFileInfo info(datei);
    if (!info.isFile())
        throw Fehler(DateiNichtGefunden, uebersetzt("Datei nicht gefunden: %1", "File not found: %1").arg(datei));
    if (info.size() == 0)
        return nullptr;
    try {
        return Datei::Oeffne(datei, zugriff);
    } catch (const Datenbank::Fehler &f) {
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
    return db ? db->Tabellen() : QStringList();
}

// Throws when the file lacks one of the tables (letter case ignored).
void pruefeTabellen(Datei *db, const QStringList &tabellen, const QString &datei)
{
    const QStringList vorhanden = tabellenVon(db);
    for (const QString &tabelle : tabellen)
        if (!vorhanden.contains(tabelle, Qt::CaseInsensitive))
            throw Fehler(Datenbankfehler, uebersetzt("Tabelle %1 fehlt in %2", "Table %1 is missing in %2")
                                              .arg(tabelle, datei));
}

// A value as text: nullopt for no value, dates in ISO 8601 as stored.
std::optional<QString> alsText(const QVariant &wert)
{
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
    return alsText(zeilen.Fields(feld).Wert()).value_or(QString());
}

QString fuerListe(const std::optional<QString> &wert)
{
    if (!wert)
        return {};
    QString s = *wert;
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return s;
}

QString zeilenendenGleich(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

void anlegen(const QString &datei, bool ersetzen)
{
    SprachdateiBauer bauer(datei, ersetzen ? SprachdateiBauer::Vorhanden::Ersetzen
                                           : SprachdateiBauer::Vorhanden::Verweigern);
    bauer.speichern();
}

int liste(const QString &datei, const QString &tabelle, const std::optional<QString> &gruppe, QTextStream &aus)
{
    const QString name = kanonisch(tabelle, Lexaro::Schema::tabellen());
    if (name.isEmpty())
        throw Fehler(Datenbankfehler, uebersetzt("Unbekannte Tabelle %1 (bekannt: %2)", "Unknown table %1 (known: %2)")
                                          .arg(tabelle, Lexaro::Schema::tabellen().join(QStringLiteral(", "))));
    auto db = oeffne(datei, Datei::Zugriff::NurLesen);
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
    const auto [gruppenSpalte, ordnung] = aufbau.value(name);
    QString sql = QStringLiteral("SELECT * FROM \"%1\"").arg(name);
    if (gruppe)
        sql += QStringLiteral(" WHERE %1 = ?1").arg(gruppenSpalte);
    sql += QStringLiteral(" ORDER BY ") + ordnung;

    auto zeilenListe = db->OpenSnapshot(sql, gruppe ? QVariantList{*gruppe} : QVariantList{});
    const QStringList kopf = zeilenListe->FeldNamen();
    aus << kopf.join(QLatin1Char('\t')) << '\n';
    int zeilen = 0;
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

// The bytes of the CSV file: only a regular file (a link is followed) of at
// most CsvGrenze bytes, opened so that a FIFO never blocks and a device is
// never read. Throws DateiNichtGefunden when it is missing, not regular,
// unreadable or too large.
QByteArray leseCsvDatei(const QString &csv)
{
    const int fd = ::open(QFile::encodeName(csv).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            throw Fehler(DateiNichtGefunden, uebersetzt("Datei nicht gefunden: %1", "File not found: %1").arg(csv));
        throw Fehler(DateiNichtGefunden, uebersetzt("%1 nicht lesbar: %2", "Cannot read %1: %2")
                                             .arg(csv, QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw Fehler(DateiNichtGefunden, uebersetzt("%1 ist keine gewöhnliche Datei", "%1 is not a regular file").arg(csv));
    }
    QFile eingabe;
    if (!eingabe.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Fehler(DateiNichtGefunden, uebersetzt("%1 nicht lesbar: %2", "Cannot read %1: %2").arg(csv, eingabe.errorString()));
    }
    const QByteArray daten = eingabe.read(CsvGrenze + 1);
    if (eingabe.error() != QFileDevice::NoError)
        throw Fehler(DateiNichtGefunden, uebersetzt("%1 nicht lesbar: %2", "Cannot read %1: %2").arg(csv, eingabe.errorString()));
    if (daten.size() > CsvGrenze)
        throw Fehler(DateiNichtGefunden, uebersetzt("%1 ist größer als %2 Bytes", "%1 is larger than %2 bytes")
                                             .arg(csv).arg(CsvGrenze));
    return daten;
}

} // namespace

int exportiere(const QString &datei, const QString &csv, bool nurMarkierte)
{
    auto db = oeffne(datei, Datei::Zugriff::NurLesen);
    pruefeTabellen(db.get(), texttabellen(), datei);

    const QChar trenner = QLatin1Char(',');
    QString text = Csv::zeile(kopfzeile(), trenner);
    int saetze = 0;
    // One read transaction, so the export is one consistent state of the file.
    db->BeginTrans();
    try {
        for (const QString &tabelle : texttabellen()) {
            const QList<Familie> fam = familienVon(tabelle);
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
    db->Rollback();
    db.reset();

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

// A row of the language file that the import changes: its stored key, the
// cells to write (column "Text_3" from the fixed family list -> text, or no
// value for an emptied cell) and whether its Update mark is to be cleared.
struct ZeilenAenderung {
    QString tabelle;
    QString gruppe;
    QString id;
    QList<QPair<QString, QVariant>> zellen;
    bool markierungLoeschen = false;
};

struct Plan {
    ImportErgebnis ergebnis;
    QList<ZeilenAenderung> zeilen;  // only rows that change
};

// Checks every record of the CSV file against the language file (null: a
// file without tables) and plans the changes. Throws CsvUngueltig naming
// every bad line.
Plan plane(Datei *db, const Csv::Gelesen &gelesen, bool markierungLoeschen, const QString &csv)
{
    const auto zeilenText = [](int zeile, const QString &text) {
        return uebersetzt("  Zeile %1: %2", "  line %1: %2").arg(zeile).arg(text);
    };
    const QStringList vorhanden = tabellenVon(db);
    Plan plan;
    ImportErgebnis &ergebnis = plan.ergebnis;
    QHash<QString, qsizetype> zeileNr;   // table|stored group|stored key -> index in plan.zeilen
    QHash<QString, int> gesehen;         // table|stored group|stored key|field -> line
    QStringList fehler;
    const int maxFehler = 50;
    int weitereFehler = 0;
    auto melde = [&](int zeile, const QString &text) {
        if (fehler.size() < maxFehler)
            fehler << zeilenText(zeile, text);
        else
            ++weitereFehler;
    };

    for (qsizetype n = 1; n < gelesen.saetze.size(); ++n) {
        const Csv::Satz &satz = gelesen.saetze[n];
        ++ergebnis.saetze;
        QStringList f = satz.felder;
        bool steuerzeichen = false;
        for (QString &zelle : f) {
            zelle = Csv::ausZelle(zelle);
            steuerzeichen = steuerzeichen || Csv::hatSteuerzeichen(zelle);
        }
        if (steuerzeichen) {
            melde(satz.zeile, uebersetzt("eine Zelle enthält ein Steuerzeichen (NUL und andere)",
                                         "a cell holds a control character (NUL and others)"));
            continue;
        }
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
        const QList<Familie> fam = familienVon(tabelle);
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
        for (int code = 2; code <= 5; ++code) {
            if (f[3 + code].size() > familie.breite) {
                melde(satz.zeile, uebersetzt("Sprache%1 hat %2 Zeichen, %3.%4 fasst %5",
                                             "Sprache%1 has %2 characters, %3.%4 holds %5")
                                      .arg(code).arg(f[3 + code].size()).arg(tabelle, familie.feld).arg(familie.breite));
                zuLang = true;
            }
        }
        bool updateOk = true;
        if (!f[9].trimmed().isEmpty())
            f[9].trimmed().toInt(&updateOk);
        if (!updateOk)
            melde(satz.zeile, uebersetzt("Update „%1“ ist keine Zahl", "Update \"%1\" is not a number").arg(f[9]));
        if (zuLang || !updateOk)
            continue;

        if (!vorhanden.contains(tabelle, Qt::CaseInsensitive)) {
            melde(satz.zeile, uebersetzt("Tabelle %1 fehlt in der Sprachdatei", "table %1 is missing in the language file").arg(tabelle));
            continue;
        }
        QStringList spalten{QStringLiteral("\"Gruppe\""), QStringLiteral("\"ID\""), QStringLiteral("\"Update\"")};
        for (int code = 1; code <= 5; ++code)
            spalten << spalte(familie.feld, code);
        // Table and columns come from the fixed family list; the key is bound.
        auto gefunden = db->OpenSnapshot(QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"Gruppe\" = ?1 AND \"ID\" = ?2")
                                             .arg(spalten.join(QLatin1Char(',')), tabelle),
                                         {f[1], f[2]});
        if (gefunden->Eof()) {
            melde(satz.zeile, uebersetzt("%1 %2/%3 gibt es in der Sprachdatei nicht (der Import legt keine Zeilen an)",
                                         "%1 %2/%3 is not in the language file (import adds no rows)")
                                  .arg(tabelle, f[1], f[2]));
            continue;
        }
        if (gefunden->RecordCount() > 1) {
            melde(satz.zeile, uebersetzt("%1 %2/%3 steht mehrfach in der Sprachdatei", "%1 %2/%3 is in the language file more than once")
                                  .arg(tabelle, f[1], f[2]));
            continue;
        }
        const QString gruppe = feldText(*gefunden, QStringLiteral("Gruppe"));
        const QString id = feldText(*gefunden, QStringLiteral("ID"));
        std::array<QString, 5> gespeichert;
        for (int code = 1; code <= 5; ++code)
            gespeichert[code - 1] = feldText(*gefunden, QStringLiteral("%1_%2").arg(familie.feld).arg(code));

        const QString zeilenSchluessel = QStringList{tabelle, gruppe, id}.join(QLatin1Char('|'));
        const QString schluessel = zeilenSchluessel + QLatin1Char('|') + familie.feld;
        if (gesehen.contains(schluessel)) {
            melde(satz.zeile, uebersetzt("dieselbe Zeile wie Zeile %1", "the same row as line %1").arg(gesehen.value(schluessel)));
            continue;
        }
        gesehen.insert(schluessel, satz.zeile);
        if (zeilenendenGleich(f[4]) != zeilenendenGleich(gespeichert[0])) {
            melde(satz.zeile, uebersetzt("Sprache1 stimmt nicht mit %1_1 der Sprachdatei überein "
                                         "(Spalte 1 wird nie geändert; hat sich der deutsche Text seit dem Export geändert?)",
                                         "Sprache1 differs from %1_1 in the language file "
                                         "(column 1 is never changed; has the German text changed since the export?)")
                                  .arg(familie.feld));
            continue;
        }
        QList<QPair<QString, QVariant>> zellen;
        for (int code = 2; code <= 5; ++code) {
            const QString &neu = f[3 + code];
            if (zeilenendenGleich(neu) != zeilenendenGleich(gespeichert[code - 1]))
                zellen.append({QStringLiteral("%1_%2").arg(familie.feld).arg(code),
                               neu.isEmpty() ? QVariant() : QVariant(neu)});
        }
        // A mark of no value stays so; any other than 0 is cleared.
        const QString mark = feldText(*gefunden, QStringLiteral("Update"));
        const bool markieren = markierungLoeschen && !mark.isEmpty() && mark != QLatin1String("0");
        if (zellen.isEmpty() && !markieren)
            continue;
        qsizetype nr = zeileNr.value(zeilenSchluessel, -1);
        if (nr < 0) {
            nr = plan.zeilen.size();
            zeileNr.insert(zeilenSchluessel, nr);
            plan.zeilen.append({tabelle, gruppe, id, {}, false});
            ++ergebnis.zeilen;
        }
        plan.zeilen[nr].zellen << zellen;
        plan.zeilen[nr].markierungLoeschen = plan.zeilen[nr].markierungLoeschen || markieren;
        ergebnis.zellen += int(zellen.size());
    }

    if (!fehler.isEmpty()) {
        if (weitereFehler > 0)
            fehler << uebersetzt("  … und %1 weitere", "  … and %1 more").arg(weitereFehler);
        throw Fehler(CsvUngueltig, uebersetzt("%1 wird nicht geladen, die Sprachdatei bleibt unverändert:\n%2",
                                              "%1 is not loaded, the language file is unchanged:\n%2")
                                       .arg(csv, fehler.join(QLatin1Char('\n'))));
    }
    return plan;
}

// Stores the planned rows, each once with all its cells and its mark.
void schreibe(Datei &db, const Plan &plan)
{
    QHash<QString, std::shared_ptr<Datenbank::TabellenCursor>> cursor;
    for (const ZeilenAenderung &z : plan.zeilen) {
        auto &rs = cursor[z.tabelle];
        if (!rs) {
            rs = db.OpenRecordset(z.tabelle);
            rs->Index(QStringLiteral("GruppeID"));
        }
        rs->Seek(QStringLiteral("="), {z.gruppe, z.id});
        if (rs->NoMatch())
            throw Fehler(Datenbankfehler, uebersetzt("%1 %2/%3 ist beim Schreiben nicht mehr zu finden",
                                                  "%1 %2/%3 cannot be found any more when writing")
                                              .arg(z.tabelle, z.gruppe, z.id));
        rs->Edit();
        for (const auto &[name, wert] : z.zellen)
            rs->Fields(name).SetzeWert(wert);
        if (z.markierungLoeschen)
            rs->Fields(QStringLiteral("Update")).SetzeWert(0);
        rs->Update();
    }
}

} // namespace

ImportErgebnis importiere(const QString &datei, const QString &csv, bool markierungLoeschen)
{
    const QByteArray daten = leseCsvDatei(csv);
    const auto ungueltig = [&](int zeile, const QString &text) {
        return Fehler(CsvUngueltig, uebersetzt("%1 wird nicht geladen, die Sprachdatei bleibt unverändert:\n%2",
                                               "%1 is not loaded, the language file is unchanged:\n%2")
                                        .arg(csv, uebersetzt("  Zeile %1: %2", "  line %1: %2").arg(zeile).arg(text)));
    };

    // The file is checked before the CSV file is parsed, as any command checks it first.
    std::unique_ptr<Datei> db = oeffne(datei, Datei::Zugriff::NurLesen);

    const Csv::Gelesen gelesen = Csv::lese(daten, Csv::erkenneTrenner(daten));
    if (!gelesen.ok())
        throw ungueltig(gelesen.fehlerZeile, gelesen.fehler);
    if (gelesen.saetze.isEmpty())
        throw ungueltig(1, uebersetzt("die Kopfzeile fehlt", "the header line is missing"));
    {
        const Csv::Satz &kopf = gelesen.saetze.first();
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
    if (db) {
        db->BeginTrans();
        plan = plane(db.get(), gelesen, markierungLoeschen, csv);
    } else {
        plan = plane(nullptr, gelesen, markierungLoeschen, csv);
    }
    db.reset();
    if (plan.zeilen.isEmpty())
        return plan.ergebnis;

    // The changes are planned again under the write lock (another process may
    // have changed the file in between) and go in one transaction.
    db = oeffne(datei, Datei::Zugriff::Schreiben);
    db->BeginTrans();
    try {
        plan = plane(db.get(), gelesen, markierungLoeschen, csv);
        schreibe(*db, plan);
        if (plan.zeilen.isEmpty())
            db->Rollback();
        else
            db->CommitTrans();
    } catch (...) {
        db->Rollback();
        throw;
    }
    return plan.ergebnis;
}

} // namespace Tervani::SprachdateiBefehle
