#include "sprachdateibefehle.h"

#include "csv_p.h"
#include "sprachdateibauer.h"
#include "sqlite_p.h"

#include "common/fehler.h"
#include "lexaro/store/schema.h"

#include <QFile>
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

using SprachdateiIntern::Anweisung;
using SprachdateiIntern::uebersetzt;
using SprachdateiIntern::Verbindung;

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

std::unique_ptr<Verbindung> oeffne(const QString &datei, Verbindung::Modus modus)
{
    auto verbindung = std::make_unique<Verbindung>(datei, modus);
    verbindung->pruefeDatenbank();
    return verbindung;
}

void pruefeTabelle(Verbindung &v, const QString &tabelle, const QString &datei)
{
    if (!v.hatTabelle(tabelle))
        throw Fehler(Datenbankfehler, uebersetzt("Tabelle %1 fehlt in %2", "Table %1 is missing in %2").arg(tabelle, datei));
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
    auto v = oeffne(datei, Verbindung::Modus::NurLesen);
    pruefeTabelle(*v, name, datei);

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

    Anweisung a(*v, sql);
    if (gruppe)
        a.bindeText(1, *gruppe);
    QStringList kopf;
    for (int i = 0; i < a.spaltenAnzahl(); ++i)
        kopf << a.spaltenName(i);
    aus << kopf.join(QLatin1Char('\t')) << '\n';
    int zeilen = 0;
    while (a.schritt()) {
        QStringList felder;
        for (int i = 0; i < a.spaltenAnzahl(); ++i)
            felder << fuerListe(a.text(i));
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
    auto v = oeffne(datei, Verbindung::Modus::NurLesen);
    for (const QString &t : texttabellen())
        pruefeTabelle(*v, t, datei);

    const QChar trenner = QLatin1Char(',');
    QString text = Csv::zeile(kopfzeile(), trenner);
    int saetze = 0;
    // One read transaction, so the export is one consistent state of the file.
    v->ausfuehren("BEGIN", uebersetzt("Lesen", "Reading"));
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
        Anweisung a(*v, sql);
        const int updateSpalte = 2 + 5 * int(fam.size());
        while (a.schritt()) {
            for (int k = 0; k < fam.size(); ++k) {
                QStringList felder{tabelle, a.text(0).value_or(QString()), a.text(1).value_or(QString()), fam[k].feld};
                for (int code = 1; code <= 5; ++code)
                    felder << a.text(2 + 5 * k + code - 1).value_or(QString());
                felder << a.text(updateSpalte).value_or(QString());
                // Cells a spreadsheet would run as formulas are written as text.
                for (QString &zelle : felder)
                    zelle = Csv::inZelle(zelle);
                text += Csv::zeile(felder, trenner);
                ++saetze;
            }
        }
    }
    v->ausfuehren("COMMIT", uebersetzt("Lesen", "Reading"));

    QSaveFile aus(csv);
    if (!aus.open(QIODevice::WriteOnly))
        throw Fehler(Datenbankfehler, uebersetzt("%1 nicht schreibbar: %2", "Cannot write %1: %2").arg(csv, aus.errorString()));
    aus.write(Csv::Bom);
    aus.write(text.toUtf8());
    if (!aus.commit())
        throw Fehler(Datenbankfehler, uebersetzt("%1 nicht schreibbar: %2", "Cannot write %1: %2").arg(csv, aus.errorString()));
    return saetze;
}

ImportErgebnis importiere(const QString &datei, const QString &csv, bool markierungLoeschen)
{
    const QByteArray daten = leseCsvDatei(csv);

    auto v = oeffne(datei, Verbindung::Modus::Schreiben);

    const auto ungueltig = [&](const QStringList &zeilen) {
        return Fehler(CsvUngueltig, uebersetzt("%1 wird nicht geladen, die Sprachdatei bleibt unverändert:\n%2",
                                               "%1 is not loaded, the language file is unchanged:\n%2")
                                        .arg(csv, zeilen.join(QLatin1Char('\n'))));
    };
    const auto zeilenText = [](int zeile, const QString &text) {
        return uebersetzt("  Zeile %1: %2", "  line %1: %2").arg(zeile).arg(text);
    };

    const Csv::Gelesen gelesen = Csv::lese(daten, Csv::erkenneTrenner(daten));
    if (!gelesen.ok())
        throw ungueltig({zeilenText(gelesen.fehlerZeile, gelesen.fehler)});
    if (gelesen.saetze.isEmpty())
        throw ungueltig({zeilenText(1, uebersetzt("die Kopfzeile fehlt", "the header line is missing"))});
    {
        const Csv::Satz &kopf = gelesen.saetze.first();
        bool passt = kopf.felder.size() == kopfzeile().size();
        for (int i = 0; passt && i < kopf.felder.size(); ++i)
            passt = kopf.felder[i].trimmed().compare(kopfzeile()[i], Qt::CaseInsensitive) == 0;
        if (!passt)
            throw ungueltig({zeilenText(kopf.zeile, uebersetzt("die Kopfzeile muss „%1“ lauten",
                                                               "the header line must read \"%1\"")
                                                        .arg(kopfzeile().join(QLatin1Char(','))))});
    }

    // Everything is checked and written under one write lock, so no one changes the file in between.
    v->ausfuehren("BEGIN IMMEDIATE", uebersetzt("Sperren von %1", "Locking %1").arg(datei));

    struct Aenderung {
        QString tabelle;
        qint64 rowid;
        QString spalte; // "Text_3", from the fixed family list
        std::optional<QString> wert;
    };
    QList<Aenderung> aenderungen;
    QList<QPair<QString, qint64>> markierte;
    QSet<QPair<QString, qint64>> markiertGesehen;
    QSet<QPair<QString, qint64>> gesehenZeile;
    QHash<QString, int> gesehen; // table|rowid|field -> line
    QHash<QString, std::shared_ptr<Anweisung>> suchen;
    QStringList fehler;
    const int maxFehler = 50;
    int weitereFehler = 0;
    auto melde = [&](int zeile, const QString &text) {
        if (fehler.size() < maxFehler)
            fehler << zeilenText(zeile, text);
        else
            ++weitereFehler;
    };

    ImportErgebnis ergebnis;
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

        if (!suchen.contains(tabelle)) {
            if (!v->hatTabelle(tabelle)) {
                melde(satz.zeile, uebersetzt("Tabelle %1 fehlt in der Sprachdatei", "table %1 is missing in the language file").arg(tabelle));
                continue;
            }
            QStringList spalten{QStringLiteral("rowid")};
            for (const Familie &x : fam)
                for (int code = 1; code <= 5; ++code)
                    spalten << spalte(x.feld, code);
            suchen.insert(tabelle, std::make_shared<Anweisung>(
                                       *v, QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"Gruppe\" = ?1 AND \"ID\" = ?2")
                                               .arg(spalten.join(QLatin1Char(',')), tabelle)));
        }
        Anweisung &suche = *suchen.value(tabelle);
        suche.zuruecksetzen();
        suche.bindeText(1, f[1]);
        suche.bindeText(2, f[2]);
        if (!suche.schritt()) {
            melde(satz.zeile, uebersetzt("%1 %2/%3 gibt es in der Sprachdatei nicht (der Import legt keine Zeilen an)",
                                         "%1 %2/%3 is not in the language file (import adds no rows)")
                                  .arg(tabelle, f[1], f[2]));
            continue;
        }
        const qint64 rowid = suche.zahl(0);
        std::array<std::optional<QString>, 5> gespeichert;
        for (int code = 1; code <= 5; ++code)
            gespeichert[code - 1] = suche.text(1 + 5 * k + code - 1);
        if (suche.schritt()) {
            melde(satz.zeile, uebersetzt("%1 %2/%3 steht mehrfach in der Sprachdatei", "%1 %2/%3 is in the language file more than once")
                                  .arg(tabelle, f[1], f[2]));
            continue;
        }
        const QString schluessel = QStringLiteral("%1|%2|%3").arg(tabelle).arg(rowid).arg(familie.feld);
        if (gesehen.contains(schluessel)) {
            melde(satz.zeile, uebersetzt("dieselbe Zeile wie Zeile %1", "the same row as line %1").arg(gesehen.value(schluessel)));
            continue;
        }
        gesehen.insert(schluessel, satz.zeile);
        if (zeilenendenGleich(f[4]) != zeilenendenGleich(gespeichert[0].value_or(QString()))) {
            melde(satz.zeile, uebersetzt("Sprache1 stimmt nicht mit %1_1 der Sprachdatei überein "
                                         "(Spalte 1 wird nie geändert; hat sich der deutsche Text seit dem Export geändert?)",
                                         "Sprache1 differs from %1_1 in the language file "
                                         "(column 1 is never changed; has the German text changed since the export?)")
                                  .arg(familie.feld));
            continue;
        }
        bool zeileGeaendert = false;
        for (int code = 2; code <= 5; ++code) {
            const QString &neu = f[3 + code];
            if (zeilenendenGleich(neu) == zeilenendenGleich(gespeichert[code - 1].value_or(QString())))
                continue;
            aenderungen.append({tabelle, rowid, QStringLiteral("%1_%2").arg(familie.feld).arg(code),
                                neu.isEmpty() ? std::nullopt : std::optional<QString>(neu)});
            zeileGeaendert = true;
        }
        const QPair<QString, qint64> zeile{tabelle, rowid};
        if (zeileGeaendert && !gesehenZeile.contains(zeile)) {
            gesehenZeile.insert(zeile);
            ++ergebnis.zeilen;
        }
        if (markierungLoeschen && !markiertGesehen.contains(zeile)) {
            markiertGesehen.insert(zeile);
            markierte.append(zeile);
        }
    }
    suchen.clear();

    if (!fehler.isEmpty()) {
        v->ausfuehren("ROLLBACK", uebersetzt("Zurücknehmen", "Rollback"));
        if (weitereFehler > 0)
            fehler << uebersetzt("  … und %1 weitere", "  … and %1 more").arg(weitereFehler);
        throw ungueltig(fehler);
    }

    try {
        QHash<QString, std::shared_ptr<Anweisung>> schreibAnweisungen;
        for (const Aenderung &a : aenderungen) {
            auto &platz = schreibAnweisungen[a.tabelle + QLatin1Char('.') + a.spalte];
            if (!platz)
                platz = std::make_shared<Anweisung>(
                    *v, QStringLiteral("UPDATE \"%1\" SET \"%2\" = ?1 WHERE rowid = ?2").arg(a.tabelle, a.spalte));
            Anweisung &schreiben = *platz;
            schreiben.zuruecksetzen();
            schreiben.bindeText(1, a.wert);
            schreiben.bindeZahl(2, a.rowid);
            schreiben.schritt();
            ++ergebnis.zellen;
        }
        for (const auto &[tabelle, rowid] : markierte) {
            auto &platz = schreibAnweisungen[tabelle + QStringLiteral(".Update")];
            if (!platz)
                platz = std::make_shared<Anweisung>(
                    *v, QStringLiteral("UPDATE \"%1\" SET \"Update\" = 0 WHERE rowid = ?1 AND \"Update\" <> 0").arg(tabelle));
            Anweisung &schreiben = *platz;
            schreiben.zuruecksetzen();
            schreiben.bindeZahl(1, rowid);
            schreiben.schritt();
            if (v->aenderungen() > 0 && !gesehenZeile.contains({tabelle, rowid})) {
                gesehenZeile.insert({tabelle, rowid});
                ++ergebnis.zeilen;
            }
        }
        schreibAnweisungen.clear();
        v->ausfuehren(ergebnis.zeilen > 0 ? "COMMIT" : "ROLLBACK",
                      uebersetzt("Speichern von %1", "Saving %1").arg(datei));
    } catch (...) {
        try {
            v->ausfuehren("ROLLBACK", uebersetzt("Zurücknehmen", "Rollback"));
        } catch (const Fehler &) {
            // The engine has already rolled back; nothing is left to undo.
        }
        throw;
    }
    return ergebnis;
}

} // namespace Tervani::SprachdateiBefehle
