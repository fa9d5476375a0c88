// bench_suchetext: the text lookup of the language file store against what
// a host could use instead, in one run on the same data (a file of 100,000
// texts, language 2), one row per figure with its ratio and target:
//
//  1. The remembered hit: a working set of 10,000 texts looked up again and
//     again with Lexaro::SucheText (the file opened for learning, so in WAL
//     mode; for comparison also read-only in its rollback journal), against
//     gettext's dgettext on a catalog of the same texts. Measured first, so that neither side has seen the
//     other 90,000 keys (gettext slows with every distinct text it was asked
//     for, the store forgets what does not fit).
//  2. The same through Spr::sText, which hosts call (a Spr object after
//     sInit, learning off), against dgettext.
//  3. Every one of the 100,000 texts once per round (more keys than a cursor
//     remembers) against a raw SQLite point query with the same page cache.
//  4. Learning 10,000 new texts with SucheText(1, true, ...) from a handler of
//     the running event loop, as a host learns, against the same rows
//     inserted by raw SQLite in one transaction (each side on a fresh copy of
//     the file; ours three times, the raw side five times; medians).
//  5. Start-up on the file (warm): a new Spr object, sInit and its first
//     sText, against an in-process SQLite open, prepare and one query.
//  Memory: the heap (mallinfo2) and resident memory (/proc/self/statm) that
//  the remembered rows take per row (less the engine's page cache, told apart
//  by SQLITE_DBSTATUS_CACHE_USED), and the page cache the open file takes
//  once every text was read.
//
// Each lookup takes the key as QString and gives the text as QString, as a
// Qt host would; the results of all sides are compared before timing. Exit
// code 1 when they disagree or a step fails. Absolute times are machine
// noise; the ratios are the result.

#include "lexaro/spr.h"
#include "lexaro/store/felder.h"
#include "lexaro/store/sprachdatei.h"
#include "platform/datenbank/datenbank.h"
#include "platform/datenbank/naht.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include "common/fehler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <libintl.h>
#include <locale.h>
#include <malloc.h>
#include <time.h>
#include <random>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int AnzahlTexte = 100000;
constexpr int TexteProGruppe = 100;
constexpr int AnzahlGelernt = 10000;
constexpr int Arbeitsmenge = 10000;
constexpr int Runden = 5;
constexpr int StartRunden = 15;
constexpr int LernLaeufe = 3;
constexpr int RohLernLaeufe = 5;
const char *const Domaene = "lexarobench";

QTextStream aus(stdout);

struct Eintrag {
    QString gruppe, id, deutsch, franzoesisch, gettextSchluessel;
};

std::vector<Eintrag> erzeugeEintraege()
{
    std::vector<Eintrag> eintraege;
    eintraege.reserve(AnzahlTexte);
    for (int k = 0; k < AnzahlTexte; ++k) {
        Eintrag e;
        e.gruppe = QStringLiteral("frmGruppe%1").arg(k / TexteProGruppe, 4, 10, QLatin1Char('0'));
        e.id = QString::number(10000 + k);
        e.deutsch = QStringLiteral("Deutscher Text Nummer %1 – Größe ändern").arg(k);
        e.franzoesisch = QStringLiteral("Texte français numéro %1 – modifier la taille").arg(k);
        e.gettextSchluessel = e.gruppe + QChar(4) + e.deutsch;
        eintraege.push_back(std::move(e));
    }
    return eintraege;
}

// Median and best of the rounds, in nanoseconds per operation.
struct Messung {
    double median = 0, beste = 0;
};

Messung auswerten(std::vector<qint64> runden, int operationen)
{
    std::sort(runden.begin(), runden.end());
    return {double(runden[runden.size() / 2]) / operationen, double(runden.front()) / operationen};
}

bool fehlschlag(const QString &text)
{
    aus << "FEHLER: " << text << Qt::endl;
    return false;
}

// A raw point query on the same file: key in as QString, text out as QString.
class RoheAbfrage
{
public:
    // cacheKiB 0 keeps the engine's default page cache (2 MB).
    explicit RoheAbfrage(const QString &datei, int cacheKiB = 0)
    {
        sqlite3_open_v2(QFile::encodeName(datei).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        if (cacheKiB > 0)
            sqlite3_exec(m_db, QByteArray("PRAGMA cache_size = -" + QByteArray::number(cacheKiB)).constData(), nullptr,
                         nullptr, nullptr);
        sqlite3_prepare_v2(m_db, "SELECT Text_2 FROM Texte WHERE Gruppe = ?1 AND ID = ?2", -1, &m_stmt, nullptr);
    }
    ~RoheAbfrage()
    {
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
    }
    bool ok() const { return m_stmt != nullptr; }

    QString suche(const QString &gruppe, const QString &id)
    {
        sqlite3_bind_text16(m_stmt, 1, gruppe.utf16(), int(gruppe.size() * 2), SQLITE_STATIC);
        sqlite3_bind_text16(m_stmt, 2, id.utf16(), int(id.size() * 2), SQLITE_STATIC);
        QString ergebnis;
        if (sqlite3_step(m_stmt) == SQLITE_ROW) {
            const void *daten = sqlite3_column_text16(m_stmt, 0);
            ergebnis = QString(static_cast<const QChar *>(daten), sqlite3_column_bytes16(m_stmt, 0) / 2);
        }
        sqlite3_reset(m_stmt);
        return ergebnis;
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

QString poText(const QString &s)
{
    QString t = s;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Writes the catalog, compiles it with msgfmt and binds the domain. False
// (with a message) when gettext is not usable here.
bool bereiteGettext(const QTemporaryDir &ordner, const std::vector<Eintrag> &eintraege)
{
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    if (msgfmt.isEmpty())
        return fehlschlag(QStringLiteral("msgfmt not found (package gettext)"));
    const QString po = ordner.filePath(QStringLiteral("bench.po"));
    {
        QFile f(po);
        if (!f.open(QIODevice::WriteOnly))
            return fehlschlag(QStringLiteral("cannot write %1").arg(po));
        QString text = QStringLiteral("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n");
        for (const Eintrag &e : eintraege)
            text += QStringLiteral("msgctxt %1\nmsgid %2\nmsgstr %3\n\n")
                        .arg(poText(e.gruppe), poText(e.deutsch), poText(e.franzoesisch));
        f.write(text.toUtf8());
    }
    QDir(ordner.path()).mkpath(QStringLiteral("fr/LC_MESSAGES"));
    QProcess p;
    p.start(msgfmt, {QStringLiteral("-o"), ordner.filePath(QStringLiteral("fr/LC_MESSAGES/%1.mo").arg(QLatin1String(Domaene))), po});
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fehlschlag(QStringLiteral("msgfmt failed: %1").arg(QString::fromLocal8Bit(p.readAllStandardError())));

    // gettext ignores LANGUAGE only in the plain "C" locale; C.UTF-8 exists on every glibc system.
    qputenv("LANGUAGE", "fr");
    if (!setlocale(LC_ALL, "C.UTF-8"))
        return fehlschlag(QStringLiteral("locale C.UTF-8 not available"));
    bindtextdomain(Domaene, QFile::encodeName(ordner.path()).constData());
    bind_textdomain_codeset(Domaene, "UTF-8");
    return true;
}

QString gettextSuche(const QString &schluessel)
{
    return QString::fromUtf8(dgettext(Domaene, schluessel.toUtf8().constData()));
}

qint64 zaehle(const QString &datei, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    qint64 n = -1;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// Counts, through the engine layer's seam, the statements the store runs:
// seeks read from the file, and reads of the data version.
struct Zaehler {
    static inline qint64 seeks = 0, versionen = 0;
    static int schritt(sqlite3_stmt *s)
    {
        if (!sqlite3_stmt_busy(s)) {
            const char *sql = sqlite3_sql(s);
            if (std::strncmp(sql, "SELECT rowid", 12) == 0)
                ++seeks;
            else if (std::strncmp(sql, "PRAGMA data_version", 19) == 0)
                ++versionen;
        }
        return sqlite3_step(s);
    }
    Zaehler()
    {
        seeks = versionen = 0;
        Datenbank::Naht::aufrufe().schritt = schritt;
    }
    ~Zaehler() { Datenbank::Naht::setzeZurueck(); }
};

// CPU time the calling thread has used, in nanoseconds: unlike the clock on
// the wall it leaves out the time other processes of a shared machine took.
qint64 cpuZeit()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Resident memory of the process in bytes.
qint64 resident()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> felder = f.readAll().split(' ');
    return felder.size() > 1 ? felder.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

// Bytes of the heap in use (the engine's page cache included). The resident
// size alone hides what the heap reuses of memory freed before.
qint64 heapInGebrauch()
{
    return qint64(mallinfo2().uordblks);
}

// Bytes the page cache of the store's connection holds.
qint64 seitenspeicher()
{
    Datenbank::Datei *db = Lexaro::DbSprache();
    int jetzt = 0, hoechst = 0;
    if (!db || sqlite3_db_status(db->handle(), SQLITE_DBSTATUS_CACHE_USED, &jetzt, &hoechst, 0) != SQLITE_OK)
        return 0;
    return jetzt;
}

double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

// One printed row: both sides, their ratio and the target.
void zeile(const QString &titel, const QString &unsere, double u, const QString &andere, double a,
           const QString &einheit, double ziel)
{
    aus << "\n" << titel << "\n";
    aus << QStringLiteral("  %1 %2 %3\n").arg(unsere, -34).arg(u, 10, 'f', 1).arg(einheit);
    aus << QStringLiteral("  %1 %2 %3\n").arg(andere, -34).arg(a, 10, 'f', 1).arg(einheit);
    aus << QStringLiteral("  ratio %1   (target <= %2)\n").arg(u / a, 0, 'f', 2).arg(ziel, 0, 'f', 1);
    aus.flush();
}

bool schreibeIni(const QString &pfad, const QString &ordner, bool lernen)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(QStringLiteral("[Sprache]\nPfad=%1\nName=Bench\nAktualisieren=%2\nTooltip=1\nMeldung=0\n")
                .arg(ordner)
                .arg(lernen ? 1 : 0)
                .toUtf8());
    return true;
}

// Rows 1 to 3 and the memory figures; row 3 alone, for `runden` rounds, when `nurJeder`.
bool suchenMessen(const QString &datei, const QTemporaryDir &ordner, const std::vector<Eintrag> &eintraege,
                  bool nurJeder = false, int runden = Runden)
{
    if (!nurJeder && !bereiteGettext(ordner, eintraege))
        return false;

    // One shuffled order, the same for every side; the working set is its first keys.
    std::vector<int> folge(eintraege.size());
    for (size_t i = 0; i < folge.size(); ++i)
        folge[i] = int(i);
    std::shuffle(folge.begin(), folge.end(), std::mt19937(20240611));
    const std::vector<int> menge(folge.begin(), folge.begin() + Arbeitsmenge);

    // A copy in the rollback journal the file was built with, for a read-only open.
    const QString nurLesenDatei = ordner.filePath(QStringLiteral("NurLesen.MDB"));
    if (!QFile::copy(datei, nurLesenDatei))
        return fehlschlag(QStringLiteral("cannot copy the language file"));
    const qint64 rssVorher = resident();
    const qint64 heapVorher = heapInGebrauch();
    if (!Lexaro::OeffneSprachdatei(datei, QString(), QString()))
        return fehlschlag(QStringLiteral("OeffneSprachdatei failed"));
    RoheAbfrage roh(datei, Datenbank::SeitenspeicherKiB);
    if (!roh.ok())
        return fehlschlag(QStringLiteral("raw query could not be prepared"));

    auto unsere = [](const Eintrag &e) {
        QString text = e.deutsch;
        Lexaro::SucheText(2, false, e.gruppe, e.id, text);
        return text;
    };
    auto rohSuche = [&](const Eintrag &e) { return roh.suche(e.gruppe, e.id); };
    auto gettextEins = [](const Eintrag &e) { return gettextSuche(e.gettextSchluessel); };
    auto pruefe = [&](const std::vector<int> &auswahl, auto &&weitere) {
        for (int i : auswahl) {
            const Eintrag &e = eintraege[i];
            if (unsere(e) != e.franzoesisch || roh.suche(e.gruppe, e.id) != e.franzoesisch || !weitere(e))
                return fehlschlag(QStringLiteral("results differ for %1/%2").arg(e.gruppe, e.id));
        }
        return true;
    };

    qsizetype pruefsumme = 0; // keeps the loops from being optimised away
    std::vector<double> besteRunden; // of the last measurement, per side
    std::vector<double> rechenzeit;  // of the last measurement, per side: median of the thread's CPU time
    // Times `runden` rounds of each side over the keys, the sides taking turns.
    auto messe = [&](const std::vector<int> &auswahl, std::vector<std::function<QString(const Eintrag &)>> seiten) {
        std::vector<std::vector<qint64>> zeiten(seiten.size()), cpu(seiten.size());
        QElapsedTimer uhr;
        for (int r = 0; r < runden; ++r) {
            for (size_t k = 0; k < seiten.size(); ++k) {
                const qint64 cpuVorher = cpuZeit();
                uhr.start();
                for (int i : auswahl)
                    pruefsumme += seiten[k](eintraege[i]).size();
                zeiten[k].push_back(uhr.nsecsElapsed());
                cpu[k].push_back(cpuZeit() - cpuVorher);
            }
        }
        std::vector<double> ergebnis;
        besteRunden.clear();
        rechenzeit.clear();
        for (size_t k = 0; k < zeiten.size(); ++k) {
            const Messung m = auswerten(zeiten[k], int(auswahl.size()));
            ergebnis.push_back(m.median);
            besteRunden.push_back(m.beste);
            rechenzeit.push_back(auswerten(cpu[k], int(auswahl.size())).median);
        }
        return ergebnis;
    };

    // 1. The working set, remembered. The first round of the store alone
    // fills its memory; what it took is read before anything else runs.
    if (!nurJeder) {
        for (int i : menge)
            pruefsumme += unsere(eintraege[i]).size();
        const qint64 rss = resident() - rssVorher;
        const qint64 heap = heapInGebrauch() - heapVorher;
        const qint64 seiten = seitenspeicher();
        if (!pruefe(menge, [](const Eintrag &e) { return gettextSuche(e.gettextSchluessel) == e.franzoesisch; }))
            return false;
        {
            qint64 seeks = 0, versionen = 0;
            {
                Zaehler zaehler;
                for (int i : menge)
                    pruefsumme += unsere(eintraege[i]).size();
                seeks = Zaehler::seeks;
                versionen = Zaehler::versionen;
            }
            const auto t = messe(menge, {unsere, gettextEins, rohSuche});
            zeile(QStringLiteral("1. Remembered hit of SucheText, working set of %1 keys, %2 rounds (ns per lookup, median)")
                      .arg(Arbeitsmenge)
                      .arg(Runden),
                  QStringLiteral("Lexaro::SucheText"), t[0], QStringLiteral("gettext dgettext"), t[1], QStringLiteral("ns"),
                  1.0);
            aus << QStringLiteral("  (raw SQLite point query, same page cache: %1 ns; in a round of the store %2 seeks\n"
                                  "  read the file and %3 read transactions checked the data version)\n")
                       .arg(t[2], 0, 'f', 1)
                       .arg(seeks)
                       .arg(versionen);
            aus << QStringLiteral("  memory after the store's first round: %1 KiB more heap in use (%2 KiB more resident),\n"
                                  "  of which %3 KiB page cache; about %4 bytes per remembered row\n")
                       .arg(heap / 1024)
                       .arg(rss / 1024)
                       .arg(seiten / 1024)
                       .arg(double(heap - seiten) / Arbeitsmenge, 0, 'f', 0);
            // For comparison: the file opened read-only (learning off) in its rollback journal.
            if (!Lexaro::OeffneSprachdatei(nurLesenDatei, QString(), QString(), false))
                return fehlschlag(QStringLiteral("read-only open failed"));
            if (!pruefe(menge, [](const Eintrag &) { return true; }))
                return false;
            const auto n = messe(menge, {unsere, gettextEins});
            aus << QStringLiteral("  (opened read-only in a rollback journal: %1 ns against %2 ns, ratio %3)\n")
                       .arg(n[0], 0, 'f', 1)
                       .arg(n[1], 0, 'f', 1)
                       .arg(n[0] / n[1], 0, 'f', 2);
        }

        // 2. The same through Spr::sText.
        {
            const QString ini = ordner.filePath(QStringLiteral("Bench.ini"));
            if (!schreibeIni(ini, ordner.path(), false))
                return fehlschlag(QStringLiteral("cannot write the INI file"));
            Spr spr;
            spr.sInit(2, nullptr, ini);
            auto sText = [&spr](const Eintrag &e) { return spr.sText(e.id, e.deutsch, e.gruppe); };
            for (int i : menge) {
                if (sText(eintraege[i]) != eintraege[i].franzoesisch)
                    return fehlschlag(QStringLiteral("sText differs for %1/%2").arg(eintraege[i].gruppe, eintraege[i].id));
            }
            const auto t = messe(menge, {sText, gettextEins});
            zeile(QStringLiteral("2. The same through Spr::sText (learning off), %1 rounds (ns per lookup, median)").arg(Runden),
                  QStringLiteral("Spr::sText"), t[0], QStringLiteral("gettext dgettext"), t[1], QStringLiteral("ns"), 2.0);
        }
    }

    // 3. Every key: more than a cursor remembers, so each lookup reads the file.
    if (!Lexaro::OeffneSprachdatei(datei, QString(), QString()))
        return fehlschlag(QStringLiteral("OeffneSprachdatei failed"));
    if (!pruefe(folge, [](const Eintrag &) { return true; }))
        return false;
    {
        const qint64 seiten = seitenspeicher();
        const auto t = messe(folge, {unsere, rohSuche});
        zeile(QStringLiteral("3. Lookup of every one of %1 keys, each once per round, %2 rounds (ns per lookup, median)")
                  .arg(folge.size())
                  .arg(runden),
              QStringLiteral("Lexaro::SucheText"), t[0],
              QStringLiteral("raw point query, %1 MiB cache").arg(Datenbank::SeitenspeicherKiB / 1024), t[1],
              QStringLiteral("ns"), 1.0);
        aus << QStringLiteral("  (best rounds: %1 ns against %2 ns, ratio %3;\n"
                              "  CPU time of the thread, median: %4 ns against %5 ns, ratio %6)\n")
                   .arg(besteRunden[0], 0, 'f', 1)
                   .arg(besteRunden[1], 0, 'f', 1)
                   .arg(besteRunden[0] / besteRunden[1], 0, 'f', 2)
                   .arg(rechenzeit[0], 0, 'f', 1)
                   .arg(rechenzeit[1], 0, 'f', 1)
                   .arg(rechenzeit[0] / rechenzeit[1], 0, 'f', 2);
        aus << QStringLiteral("  memory: the file of %1 texts (%2 KiB), once every text was read: %3 KiB of page cache,\n"
                              "  and the rows remembered (at most %4 per cursor, the size per row as in row 1)\n")
                   .arg(AnzahlTexte)
                   .arg(QFileInfo(datei).size() / 1024)
                   .arg(seiten / 1024)
                   .arg(Datenbank::SuchspeicherZeilen);
    }
    Lexaro::SchliesseSprachdatei();
    aus << "  (checksum " << pruefsumme << ")" << Qt::endl;
    return true;
}

// Row 4. Runs inside the application's event loop.
bool lernenMessen(const QString &vorlage, const QTemporaryDir &ordner)
{
    const QString unsereDatei = ordner.filePath(QStringLiteral("LernenUnsere.MDB"));
    const QString roheDatei = ordner.filePath(QStringLiteral("LernenRoh.MDB"));
    auto frisch = [&](const QString &ziel) {
        for (const char *endung : {"", "-wal", "-shm"})
            QFile::remove(ziel + QLatin1String(endung));
        return QFile::copy(vorlage, ziel);
    };
    auto gruppe = [](int k) { return QStringLiteral("frmGelernt%1").arg(k / TexteProGruppe, 3, 10, QLatin1Char('0')); };
    auto id = [](int k) { return QString::number(k); };
    auto text = [](int k) { return QStringLiteral("Gelernter Text %1 – noch ohne Übersetzung").arg(k); };
    const char *pruefung = "SELECT count(*) FROM Texte WHERE Gruppe LIKE 'frmGelernt%' AND \"Update\" = 1 "
                           "AND Text_1 LIKE 'Gelernter Text %'";

    std::vector<double> unsere, rohe;
    QElapsedTimer uhr;
    for (int lauf = 0; lauf < LernLaeufe; ++lauf) {
        if (!frisch(unsereDatei) || !Lexaro::OeffneSprachdatei(unsereDatei, QString(), QString()))
            return fehlschlag(QStringLiteral("cannot open a fresh copy for learning"));
        uhr.start();
        for (int k = 0; k < AnzahlGelernt; ++k) {
            QString t = text(k);
            Lexaro::SucheText(1, true, gruppe(k), id(k), t);
        }
        // What the last turn holds is committed when the file is closed.
        Lexaro::SchliesseSprachdatei();
        unsere.push_back(double(uhr.nsecsElapsed()));
        if (zaehle(unsereDatei, pruefung) != AnzahlGelernt)
            return fehlschlag(QStringLiteral("SucheText learned %1 rows").arg(zaehle(unsereDatei, pruefung)));
    }
    for (int lauf = 0; lauf < RohLernLaeufe; ++lauf) {
        if (!frisch(roheDatei))
            return fehlschlag(QStringLiteral("cannot copy the language file"));
        sqlite3 *db = nullptr;
        sqlite3_stmt *st = nullptr;
        sqlite3_open_v2(QFile::encodeName(roheDatei).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        uhr.start();
        bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
                  && sqlite3_prepare_v2(db, "INSERT INTO Texte (Gruppe, ID, Text_1, \"Update\") VALUES (?1, ?2, ?3, 1)",
                                        -1, &st, nullptr)
                         == SQLITE_OK;
        for (int k = 0; ok && k < AnzahlGelernt; ++k) {
            const QString g = gruppe(k), i = id(k), t = text(k);
            sqlite3_bind_text16(st, 1, g.utf16(), int(g.size() * 2), SQLITE_STATIC);
            sqlite3_bind_text16(st, 2, i.utf16(), int(i.size() * 2), SQLITE_STATIC);
            sqlite3_bind_text16(st, 3, t.utf16(), int(t.size() * 2), SQLITE_STATIC);
            ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        rohe.push_back(double(uhr.nsecsElapsed()));
        if (!ok || zaehle(roheDatei, pruefung) != AnzahlGelernt)
            return fehlschlag(QStringLiteral("raw inserts failed"));
    }
    const double bestRoh = *std::min_element(rohe.begin(), rohe.end());
    zeile(QStringLiteral("4. Learning %1 new texts into the file of %2 texts, from an event handler (us per text, "
                         "median of %3 and %4 runs)")
              .arg(AnzahlGelernt)
              .arg(AnzahlTexte)
              .arg(LernLaeufe)
              .arg(RohLernLaeufe),
          QStringLiteral("Lexaro::SucheText(1, true)"), median(unsere) / 1e3 / AnzahlGelernt,
          QStringLiteral("raw inserts, one transaction"), median(rohe) / 1e3 / AnzahlGelernt, QStringLiteral("us"), 5.0);
    aus << QStringLiteral("  (against the best raw run: ratio %1)\n").arg(median(unsere) / bestRoh, 0, 'f', 2);
    return true;
}

// Row 5: start-up on the warm file.
bool startMessen(const QString &datei, const QTemporaryDir &ordner, const std::vector<Eintrag> &eintraege)
{
    const QString ini = ordner.filePath(QStringLiteral("Start.ini"));
    if (!schreibeIni(ini, ordner.path(), false))
        return fehlschlag(QStringLiteral("cannot write the INI file"));
    const Eintrag &e = eintraege[AnzahlTexte / 2];
    std::vector<double> unsere, rohe;
    QElapsedTimer uhr;
    // One untimed start each, so that both read a warm file.
    // The clock stops at the answer; the objects are closed after it.
    for (int r = -1; r < StartRunden; ++r) {
        double zeit = 0, rohZeit = 0;
        QString text;
        {
            uhr.start();
            Spr spr;
            spr.sInit(2, nullptr, ini);
            text = spr.sText(e.id, e.deutsch, e.gruppe);
            zeit = double(uhr.nsecsElapsed());
        }
        if (text != e.franzoesisch)
            return fehlschlag(QStringLiteral("sText after sInit gave \"%1\"").arg(text));
        QString rohText;
        {
            uhr.start();
            RoheAbfrage roh(datei);
            rohText = roh.suche(e.gruppe, e.id);
            rohZeit = double(uhr.nsecsElapsed());
        }
        if (rohText != e.franzoesisch)
            return fehlschlag(QStringLiteral("raw start gave \"%1\"").arg(rohText));
        if (r >= 0) {
            unsere.push_back(zeit);
            rohe.push_back(rohZeit);
        }
    }
    zeile(QStringLiteral("5. Start-up on the file of %1 texts (warm), median of %2 (us)").arg(AnzahlTexte).arg(StartRunden),
          QStringLiteral("new Spr, sInit + first sText (learning off)"), median(unsere) / 1e3,
          QStringLiteral("SQLite open + prepare + one query"), median(rohe) / 1e3, QStringLiteral("us"), 5.0);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The store may show a message box on a damaged field; a benchmark needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir ordner;
    if (!ordner.isValid()) {
        fehlschlag(QStringLiteral("no temporary folder"));
        return 1;
    }
    aus << "bench_suchetext: building a language file of " << AnzahlTexte << " texts in " << ordner.path() << Qt::endl;
    const std::vector<Eintrag> eintraege = erzeugeEintraege();
    const QString datei = ordner.filePath(QStringLiteral("BenchSpr.MDB"));
    try {
        Tervani::SprachdateiBauer bauer(datei);
        for (const Eintrag &e : eintraege)
            bauer.text(e.gruppe, e.id, {e.deutsch, e.franzoesisch});
        bauer.speichern();
    } catch (const Tervani::Fehler &f) {
        fehlschlag(f.beschreibung());
        return 1;
    }

    // Everything runs from a handler of the event loop, as in a host.
    int ergebnis = 1;
    QTimer::singleShot(0, &app, [&] {
        try {
            // "bench_suchetext start" measures the start-up alone, "bench_suchetext jeder [N]"
            // row 3 alone for N rounds (for a profiler).
            const QStringList argumente = app.arguments();
            const bool nurStart = argumente.contains(QStringLiteral("start"));
            const qsizetype jeder = argumente.indexOf(QStringLiteral("jeder"));
            if (jeder > 0) {
                const int runden = qMax(1, argumente.value(jeder + 1, QString::number(Runden)).toInt());
                if (suchenMessen(datei, ordner, eintraege, true, runden))
                    ergebnis = 0;
            } else if ((nurStart || suchenMessen(datei, ordner, eintraege)) && startMessen(datei, ordner, eintraege)
                       && (nurStart || lernenMessen(datei, ordner))) {
                ergebnis = 0;
            }
        } catch (const Tervani::Fehler &f) {
            fehlschlag(QStringLiteral("the store threw: %1").arg(f.beschreibung()));
        }
        app.quit();
    });
    app.exec();
    return ergebnis;
}
