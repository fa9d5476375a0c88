// Fuzz target of the language file store: the input builds a small language
// file as another program might have made it and then drives the lookups.
//
// The input is read as a stream of choices:
//  - per table (Bildschirm, Meldung, Texte, TipGruppe, Tip, Ersetzen):
//    whether it exists, the declared type of each of its columns (every kind
//    the engine layer maps, a width, no type, or the column left out), the
//    collation of the keys and whether the key index is unique, plain or
//    missing; then a few rows whose cells are NULL, integers, reals, any
//    bytes as text, blobs, or keys from a small set so that seeks hit;
//  - whether one engine call (open, prepare or step, counted from the
//    start of the lookups) fails, and with which code;
//  - the lookups: texts and messages with and without learning in every
//    language, tips, the tip list, replacement rules and the command table.
// On every input:
//  - nothing crashes, hangs or throws anything but the library's error type;
//  - afterwards the file passes integrity_check;
//  - no row that was in the file before the lookups has disappeared;
//  - a text whose learning lookup returned without error is found again by
//    a lookup without learning.

#include "lexaro/store/felder.h"
#include "lexaro/store/sprachdatei.h"
#include "platform/datenbank/datenbank.h"
#include "platform/datenbank/naht.h"
#include "platform/dialoge/meldungsdienst.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

void pruefe(bool bedingung, const char *was)
{
    if (!bedingung) {
        std::fprintf(stderr, "violated: %s\n", was);
        std::abort();
    }
}

// The choices the input makes, one byte (or a few) at a time; zeros once it is used up.
class Eingabe
{
public:
    Eingabe(const uint8_t *daten, size_t groesse) : m_daten(daten), m_groesse(groesse) {}
    uint8_t byte() { return m_pos < m_groesse ? m_daten[m_pos++] : 0; }
    int wahl(int n) { return n <= 0 ? 0 : byte() % n; }
    bool leer() const { return m_pos >= m_groesse; }
    QByteArray bytes(int hoechstens)
    {
        const int n = wahl(hoechstens + 1);
        QByteArray b;
        for (int i = 0; i < n && !leer(); ++i)
            b += char(byte());
        return b;
    }

private:
    const uint8_t *m_daten;
    size_t m_groesse;
    size_t m_pos = 0;
};

const QStringList Schluessel = {QStringLiteral("G"), QStringLiteral("g"), QStringLiteral("MSG"),
                                QStringLiteral("1"), QStringLiteral("10006"), QStringLiteral("CommandAllgemein"),
                                QStringLiteral("Sprache"), QStringLiteral(" G "), QString()};

QString schluessel(Eingabe &e)
{
    return Schluessel.at(e.wahl(int(Schluessel.size())));
}

// A declared column type, or an empty text for a column left out.
QString typ(Eingabe &e, const QString &ueblich)
{
    static const QStringList typen = {
        QStringLiteral("TEXT"), QStringLiteral("INTEGER"), QStringLiteral("SMALLINT"), QStringLiteral("TINYINT"),
        QStringLiteral("BOOLEAN"), QStringLiteral("REAL"), QStringLiteral("CURRENCY"), QStringLiteral("SINGLE"),
        QStringLiteral("DATE"), QStringLiteral("BLOB"), QStringLiteral("BIGINT"), QStringLiteral("NUMERIC"),
        QStringLiteral("MEMO"), QStringLiteral("\"\"")};
    const int w = e.wahl(24);
    if (w < 8)
        return ueblich;
    if (w == 8)
        return QString();
    if (w < 11)
        return QStringLiteral("VARCHAR(%1)").arg(e.wahl(300));
    return typen.at(w - 11);
}

struct Tabelle {
    QString name;
    QStringList spalten;    // expected columns in order
    QStringList ueblich;    // their usual types
    bool schluessel = false;
};

QList<Tabelle> tabellen()
{
    auto familie = [](const QString &basis, const QString &t, QStringList *spalten, QStringList *typen) {
        for (int code = 1; code <= 5; ++code) {
            *spalten << basis + QLatin1Char('_') + QString::number(code);
            *typen << t;
        }
    };
    QList<Tabelle> liste;
    Tabelle bildschirm{QStringLiteral("Bildschirm"), {QStringLiteral("Gruppe"), QStringLiteral("ID")},
                       {QStringLiteral("VARCHAR(50)"), QStringLiteral("VARCHAR(50)")}, true};
    familie(QStringLiteral("Caption"), QStringLiteral("VARCHAR(255)"), &bildschirm.spalten, &bildschirm.ueblich);
    familie(QStringLiteral("Tooltip"), QStringLiteral("VARCHAR(255)"), &bildschirm.spalten, &bildschirm.ueblich);
    familie(QStringLiteral("HelpID"), QStringLiteral("INTEGER"), &bildschirm.spalten, &bildschirm.ueblich);
    bildschirm.spalten << QStringLiteral("ListView") << QStringLiteral("Update");
    bildschirm.ueblich << QStringLiteral("INTEGER") << QStringLiteral("SMALLINT");
    Tabelle meldung{QStringLiteral("Meldung"), {QStringLiteral("Gruppe"), QStringLiteral("ID")},
                    {QStringLiteral("VARCHAR(50)"), QStringLiteral("VARCHAR(50)")}, true};
    familie(QStringLiteral("Text"), QStringLiteral("VARCHAR(255)"), &meldung.spalten, &meldung.ueblich);
    familie(QStringLiteral("Titel"), QStringLiteral("VARCHAR(128)"), &meldung.spalten, &meldung.ueblich);
    familie(QStringLiteral("HelpID"), QStringLiteral("INTEGER"), &meldung.spalten, &meldung.ueblich);
    meldung.spalten << QStringLiteral("Update");
    meldung.ueblich << QStringLiteral("SMALLINT");
    Tabelle texte{QStringLiteral("Texte"), {QStringLiteral("Gruppe"), QStringLiteral("ID")},
                  {QStringLiteral("VARCHAR(50)"), QStringLiteral("VARCHAR(50)")}, true};
    familie(QStringLiteral("Text"), QStringLiteral("VARCHAR(255)"), &texte.spalten, &texte.ueblich);
    texte.spalten << QStringLiteral("Update");
    texte.ueblich << QStringLiteral("SMALLINT");
    Tabelle gruppe{QStringLiteral("TipGruppe"),
                   {QStringLiteral("Zähler"), QStringLiteral("Sprache"), QStringLiteral("Bezeichnung"),
                    QStringLiteral("Reihenfolge")},
                   {QStringLiteral("INTEGER PRIMARY KEY"), QStringLiteral("SMALLINT"), QStringLiteral("VARCHAR(255)"),
                    QStringLiteral("INTEGER")},
                   false};
    Tabelle tip{QStringLiteral("Tip"),
                {QStringLiteral("Zähler"), QStringLiteral("FK_TipGruppe"), QStringLiteral("Bezeichnung"),
                 QStringLiteral("Reihenfolge"), QStringLiteral("Text"), QStringLiteral("Option")},
                {QStringLiteral("INTEGER PRIMARY KEY"), QStringLiteral("INTEGER"), QStringLiteral("VARCHAR(255)"),
                 QStringLiteral("INTEGER"), QStringLiteral("TEXT"), QStringLiteral("VARCHAR(255)")},
                false};
    Tabelle ersetzen{QStringLiteral("Ersetzen"), {QStringLiteral("ID"), QStringLiteral("Reihenfolge")},
                     {QStringLiteral("SMALLINT"), QStringLiteral("INTEGER")}, false};
    familie(QStringLiteral("Ersetze"), QStringLiteral("VARCHAR(255)"), &ersetzen.spalten, &ersetzen.ueblich);
    familie(QStringLiteral("Durch"), QStringLiteral("VARCHAR(255)"), &ersetzen.spalten, &ersetzen.ueblich);
    liste << bildschirm << meldung << texte << gruppe << tip << ersetzen;
    return liste;
}

// A cell value chosen by the input.
QVariant zelle(Eingabe &e)
{
    switch (e.wahl(7)) {
    case 0: return QVariant();
    case 1: return qlonglong(qint8(e.byte())) * (e.wahl(2) ? 1 : 100000000000LL);
    case 2: return double(qint8(e.byte())) / 3.0;
    case 3: return e.bytes(40);                              // a blob
    case 4: return QString::fromUtf8(e.bytes(40));           // any bytes as text
    case 5: return schluessel(e);
    default: return QStringLiteral("Text %1").arg(e.wahl(4));
    }
}

// Builds the file; false when the engine refused the schema (the input is then of no use).
bool baue(const QString &pfad, Eingabe &e, QList<std::pair<QString, QList<qint64>>> *zeilen)
{
    auto db = Datenbank::Datei::Anlegen(pfad);
    if (e.wahl(4) == 0)
        db->Execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
    for (const Tabelle &t : tabellen()) {
        if (e.wahl(8) == 0)
            continue;
        QStringList spalten;
        QStringList vorhanden;
        for (int i = 0; i < t.spalten.size(); ++i) {
            const QString ty = typ(e, t.ueblich.at(i));
            if (ty.isEmpty() && i > 0)
                continue;
            QString s = QLatin1Char('"') + t.spalten.at(i) + QStringLiteral("\" ") + ty;
            if (t.schluessel && i < 2 && e.wahl(3) > 0)
                s += QStringLiteral(" COLLATE NOCASE");
            spalten << s;
            vorhanden << t.spalten.at(i);
        }
        db->Execute(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(t.name, spalten.join(QStringLiteral(", "))));
        if (qEnvironmentVariableIsSet("FUZZ_ZEIGE"))
            std::fprintf(stderr, "%s: %s\n", qPrintable(t.name), qPrintable(spalten.join(QStringLiteral(", "))));
        if (t.schluessel && vorhanden.contains(QStringLiteral("Gruppe")) && vorhanden.contains(QStringLiteral("ID"))) {
            const int art = e.wahl(3);
            if (art < 2)
                db->Execute(QStringLiteral("CREATE %1INDEX \"%2_GruppeID\" ON \"%2\" (\"Gruppe\", \"ID\")")
                                .arg(art == 0 ? QStringLiteral("UNIQUE ") : QString(), t.name));
        }
        const int anzahl = e.wahl(6);
        for (int r = 0; r < anzahl; ++r) {
            QStringList namen, platz;
            QVariantList werte;
            for (const QString &spalte : vorhanden) {
                if (e.wahl(3) == 0)
                    continue;
                namen << QLatin1Char('"') + spalte + QLatin1Char('"');
                platz << QStringLiteral("?%1").arg(platz.size() + 1);
                werte << (spalte == QLatin1String("Gruppe") || spalte == QLatin1String("ID") ? QVariant(schluessel(e))
                                                                                            : zelle(e));
            }
            try {
                db->Execute(namen.isEmpty() ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(t.name)
                                            : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                                  .arg(t.name, namen.join(QLatin1Char(',')), platz.join(QLatin1Char(','))),
                            werte);
            } catch (const Tervani::Fehler &) {
                // A duplicate key or a value the column refuses: the row is left out.
            }
        }
    }
    // The rows now in the file, by table.
    for (const Tabelle &t : tabellen()) {
        try {
            auto s = db->OpenSnapshot(QStringLiteral("SELECT rowid FROM \"%1\"").arg(t.name));
            QList<qint64> ids;
            for (; !s->Eof(); s->MoveNext())
                ids << s->Fields(QStringLiteral("rowid")).Wert().toLongLong();
            zeilen->append({t.name, ids});
        } catch (const Tervani::Fehler &) {
        }
    }
    return true;
}

// Fails the engine call numbered `nummer` (counted over open, prepare and step) with `code`.
struct Stoerung {
    static inline int zaehler = 0;
    static inline int nummer = -1;
    static inline int code = SQLITE_IOERR;
    static bool jetzt() { return nummer >= 0 && zaehler++ == nummer; }
    static int oeffne(const char *datei, sqlite3 **db, int flags, const char *vfs)
    {
        if (jetzt()) {
            *db = nullptr;
            return code;
        }
        return sqlite3_open_v2(datei, db, flags, vfs);
    }
    static int bereite(sqlite3 *db, const char *sql, int n, unsigned int f, sqlite3_stmt **s, const char **r)
    {
        if (jetzt()) {
            *s = nullptr;
            return code;
        }
        return sqlite3_prepare_v3(db, sql, n, f, s, r);
    }
    static int schritt(sqlite3_stmt *s)
    {
        return jetzt() ? code : sqlite3_step(s);
    }
};

// Answers every message box at once.
class StilleMeldungen final : public Dialoge::MeldungsDienst
{
public:
    int zeigeMeldung(const Dialoge::MeldungsAnfrage &) override { return Dialoge::Ok; }
    std::optional<QString> zeigeEingabe(const Dialoge::EingabeAnfrage &) override { return std::nullopt; }
};

// Runs one lookup; false when it threw the library's error.
template<typename F>
bool versuche(F &&f)
{
    try {
        f();
        return true;
    } catch (const Tervani::Fehler &) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    static QTemporaryDir ordner;
    static StilleMeldungen meldungen;
    static const bool eingerichtet = [] {
        Dialoge::setzeMeldungsDienst(&meldungen);
        return true;
    }();
    (void)eingerichtet;
    const QString pfad = ordner.filePath(QStringLiteral("KolviSpr.MDB"));
    for (const char *endung : {"", "-wal", "-shm", "-journal"})
        QFile::remove(pfad + QLatin1String(endung));

    Eingabe e(daten, groesse);
    QList<std::pair<QString, QList<qint64>>> vorher;
    try {
        baue(pfad, e, &vorher);
    } catch (const Tervani::Fehler &) {
        return 0;
    }

    // A share of the inputs fails one engine call from here on.
    const bool gestoert = e.wahl(4) == 0;
    if (gestoert) {
        static const int codes[] = {SQLITE_IOERR, SQLITE_BUSY, SQLITE_CORRUPT, SQLITE_NOMEM, SQLITE_FULL,
                                    SQLITE_IOERR_WRITE, SQLITE_CONSTRAINT_UNIQUE};
        Stoerung::zaehler = 0;
        Stoerung::nummer = e.wahl(64);
        Stoerung::code = codes[e.wahl(int(std::size(codes)))];
        Datenbank::Naht::aufrufe().oeffne = Stoerung::oeffne;
        Datenbank::Naht::aufrufe().bereite = Stoerung::bereite;
        Datenbank::Naht::aufrufe().schritt = Stoerung::schritt;
    }

    const bool lernenBeimOeffnen = e.wahl(4) != 0;
    QList<std::pair<QString, QString>> gelernt;     // (ID, text) of learning lookups that succeeded
    if (Lexaro::OeffneSprachdatei(pfad, QString(), QString(), lernenBeimOeffnen)) {
        versuche([] { Lexaro::LadeAllgemeineBefehle(); });
        const int schritte = 1 + e.wahl(12);
        for (int i = 0; i < schritte; ++i) {
            const int code = 1 + e.wahl(5);
            const bool lernen = e.wahl(2) == 1;
            const QString gruppe = schluessel(e);
            const QString id = schluessel(e);
            switch (e.wahl(6)) {
            case 0: {
                QString text = QStringLiteral("T") + QString::fromUtf8(e.bytes(20));
                const QString gegeben = text;
                const bool ok = versuche([&] { Lexaro::SucheText(code, lernen, gruppe, id, text); });
                if (qEnvironmentVariableIsSet("FUZZ_ZEIGE"))
                    std::fprintf(stderr, "SucheText(%d, %d, '%s', '%s', '%s') -> '%s' ok %d\n", code, lernen,
                                 qPrintable(gruppe), qPrintable(id), qPrintable(gegeben), qPrintable(text), ok);
                pruefe(text.size() <= 2 * 255 + 64, "a text answer holds to its width");
                if (ok && lernen && !gestoert && gruppe == QLatin1String("G") && Lexaro::SprachdateiLernbar() && Lexaro::RsTexte()
                    && Lexaro::AnzahlAusstehende() == 0)
                    gelernt.append({id, gegeben});
                break;
            }
            case 1: {
                QString text = QString::fromUtf8(e.bytes(20)), titel = QString::fromUtf8(e.bytes(8));
                qint32 hilfe = qint8(e.byte());
                versuche([&] { Lexaro::SucheMeldung(code, lernen, gruppe, id, text, titel, hilfe); });
                break;
            }
            case 2:
                versuche([&] { Lexaro::GibTipText(qint8(e.byte())); });
                break;
            case 3:
                versuche([&] { Lexaro::GibTipListe(code, QString::fromUtf8(e.bytes(2))); });
                break;
            case 4:
                versuche([&] { Lexaro::LadeErsetzenRegeln(e.wahl(4)); });
                break;
            default:
                versuche([] { Lexaro::LadeAllgemeineBefehle(); });
                break;
            }
        }
        // What was learned is found again (the key in its stored form).
        for (const auto &[id, text] : gelernt) {
            if (id.trimmed().isEmpty())
                continue;
            QString wieder = QStringLiteral("\u00a7");
            if (versuche([&, id = id] { Lexaro::SucheText(2, false, QStringLiteral("G"), id, wieder); }))
                pruefe(wieder != QStringLiteral("\u00a7"), "a learned text is found again");
        }
    }
    Lexaro::SchliesseSprachdatei();
    Datenbank::Naht::setzeZurueck();

    // The file is whole and no row that was there has gone.
    auto db = Datenbank::Datei::Oeffne(pfad, Datenbank::Datei::Zugriff::NurLesen);
    auto pruefung = db->OpenSnapshot(QStringLiteral("SELECT * FROM pragma_integrity_check"));
    pruefe(!pruefung->Eof() && pruefung->Fields(pruefung->FeldNamen().at(0)).Wert().toString() == QLatin1String("ok"),
           "integrity_check is ok");
    for (const auto &[tabelle, ids] : vorher) {
        auto s = db->OpenSnapshot(QStringLiteral("SELECT rowid FROM \"%1\"").arg(tabelle));
        QSet<qint64> jetzt;
        for (; !s->Eof(); s->MoveNext())
            jetzt.insert(s->Fields(QStringLiteral("rowid")).Wert().toLongLong());
        for (const qint64 id : ids)
            pruefe(jetzt.contains(id), "no row disappears");
    }
    return 0;
}
