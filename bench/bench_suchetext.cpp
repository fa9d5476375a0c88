// bench_suchetext: the text lookup of the language file store against what
// a host could use instead, in one run on the same data, at three sizes of
// file (1,000, 10,000 and 100,000 texts, language 2). Every figure is the
// median of at least Bench::MindestRunden rounds, the sides taking turns
// round by round, printed with its least and greatest round; no best round
// counts. Lookups are timed in CPU time of the thread (so that other
// processes of a shared machine do not count), starts and learning on the
// clock on the wall (they wait for the disk). At each size:
//
//  1. The remembered hit: a working set (every text, at most 10,000) looked
//     up again and again with Lexaro::SucheText (the file opened for
//     learning, so in WAL mode), against gettext's dgettext on a catalog of
//     the same texts, given its key in UTF-8 as a gettext host has it and its
//     answer made a QString as a Qt host needs it; plain C dgettext (key and
//     answer left in UTF-8) is printed beside it. The working set is asked
//     for first, so that neither side has seen the other keys (gettext slows
//     with every distinct text it was asked for; the store forgets what does
//     not fit).
//  2. The same through Spr::sText, which hosts call (a Spr object after
//     sInit, learning off), against the same dgettext.
//  3. Every text once per round (at 100,000 more keys than a cursor
//     remembers) against a raw SQLite point query with the same page cache,
//     opened without the connection mutex as the store opens its file.
//  4. Start-up: a new Spr object, sInit and its first sText, against an
//     SQLite open (no mutex), prepare and one query; warm (the file as the
//     last start left it), and cold: each start after another process
//     changed one row of the file (learning on, as a host that learns starts),
//     that process a raw SQLite writer (a change of others: the whole file
//     is checked again) or a host of this library that learned one text
//     (its own change: no new check).
// On the file of 100,000 texts:
//  5. Learning 10,000 new texts with SucheText(1, true, ...) from a handler
//     of the running event loop, as a host learns, against the same rows
//     inserted by raw SQLite in one transaction in WAL mode at synchronous
//     NORMAL, as the store writes (each round on a fresh copy of the file,
//     both sides timed until their file is closed).
//  Memory: the heap (mallinfo2) that the remembered rows take per row (less
//  the engine's page cache, told apart by SQLITE_DBSTATUS_CACHE_USED).
//
// The results of all sides are compared before timing. Exit code 1 when they
// disagree or a step fails; a missed target is a result, not a failure.
// Absolute times are machine noise; the ratios are the result.
//
// "bench_suchetext aendere DATEI ZAHL" is the other process of row 4: it
// writes ZAHL into one row of DATEI and ends; "bench_suchetext lerne DATEI
// ZAHL" learns the text ZAHL through the store instead, as a host does.

#include "kennzahl.h"
#include "lexaro/spr.h"
#include "lexaro/store/felder.h"
#include "lexaro/store/sprachdatei.h"
#include "platform/datenbank/datenbank.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include "common/fehler.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <libintl.h>
#include <locale.h>
#include <malloc.h>
#include <random>
#include <sqlite3.h>
#include <time.h>
#include <vector>

namespace {

constexpr int Groessen[] = {1000, 10000, 100000};
constexpr int GroessteZahl = 100000;
constexpr int TexteProGruppe = 100;
constexpr int AnzahlGelernt = 10000;
constexpr int Arbeitsmenge = 10000;
constexpr int Runden = Bench::MindestRunden;

QTextStream aus(stdout);

struct Eintrag {
    QString gruppe, id, deutsch, franzoesisch;
    QByteArray gettextSchluessel;   // context, EOT and source text in UTF-8, as a gettext host holds it
};

std::vector<Eintrag> erzeugeEintraege()
{
    std::vector<Eintrag> eintraege;
    eintraege.reserve(GroessteZahl);
    for (int k = 0; k < GroessteZahl; ++k) {
        Eintrag e;
        e.gruppe = QStringLiteral("frmGruppe%1").arg(k / TexteProGruppe, 4, 10, QLatin1Char('0'));
        e.id = QString::number(10000 + k);
        e.deutsch = QStringLiteral("Deutscher Text Nummer %1 – Größe ändern").arg(k);
        e.franzoesisch = QStringLiteral("Texte français numéro %1 – modifier la taille").arg(k);
        e.gettextSchluessel = (e.gruppe + QChar(4) + e.deutsch).toUtf8();
        eintraege.push_back(std::move(e));
    }
    return eintraege;
}

bool fehlschlag(const QString &text)
{
    aus << "FEHLER: " << text << Qt::endl;
    return false;
}

// The engine's flags of every raw connection: the store opens its file
// without the connection mutex too.
constexpr int RohFlags = SQLITE_OPEN_NOMUTEX;

// A raw point query on the same file: key in as QString, text out as QString.
class RoheAbfrage
{
public:
    // cacheKiB 0 keeps the engine's default page cache (2 MB).
    explicit RoheAbfrage(const QString &datei, int cacheKiB = 0)
    {
        sqlite3_open_v2(QFile::encodeName(datei).constData(), &m_db, SQLITE_OPEN_READONLY | RohFlags, nullptr);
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

QByteArray domaene(int anzahl)
{
    return "lexarobench" + QByteArray::number(anzahl);
}

// Writes the catalog of the first `anzahl` entries, compiles it with msgfmt
// and binds its domain. False (with a message) when gettext is not usable here.
bool bereiteGettext(const QTemporaryDir &ordner, const std::vector<Eintrag> &eintraege, int anzahl)
{
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    if (msgfmt.isEmpty())
        return fehlschlag(QStringLiteral("msgfmt not found (package gettext)"));
    const QString dom = QString::fromLatin1(domaene(anzahl));
    const QString po = ordner.filePath(dom + QStringLiteral(".po"));
    {
        QFile f(po);
        if (!f.open(QIODevice::WriteOnly))
            return fehlschlag(QStringLiteral("cannot write %1").arg(po));
        QString text = QStringLiteral("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n");
        for (int k = 0; k < anzahl; ++k) {
            const Eintrag &e = eintraege[k];
            text += QStringLiteral("msgctxt %1\nmsgid %2\nmsgstr %3\n\n")
                        .arg(poText(e.gruppe), poText(e.deutsch), poText(e.franzoesisch));
        }
        f.write(text.toUtf8());
    }
    QDir(ordner.path()).mkpath(QStringLiteral("fr/LC_MESSAGES"));
    QProcess p;
    p.start(msgfmt, {QStringLiteral("-o"), ordner.filePath(QStringLiteral("fr/LC_MESSAGES/%1.mo").arg(dom)), po});
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fehlschlag(QStringLiteral("msgfmt failed: %1").arg(QString::fromLocal8Bit(p.readAllStandardError())));

    // gettext ignores LANGUAGE only in the plain "C" locale; C.UTF-8 exists on every glibc system.
    qputenv("LANGUAGE", "fr");
    if (!setlocale(LC_ALL, "C.UTF-8"))
        return fehlschlag(QStringLiteral("locale C.UTF-8 not available"));
    bindtextdomain(domaene(anzahl).constData(), QFile::encodeName(ordner.path()).constData());
    bind_textdomain_codeset(domaene(anzahl).constData(), "UTF-8");
    return true;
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

// Bytes of the heap in use (the engine's page cache included).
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

bool schreibeIni(const QString &pfad, const QString &ordner, const QString &name, bool lernen)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(QStringLiteral("[Sprache]\nPfad=%1\nName=%2\nAktualisieren=%3\nTooltip=1\nMeldung=0\n")
                .arg(ordner, name)
                .arg(lernen ? 1 : 0)
                .toUtf8());
    return true;
}

// The language file of the first `anzahl` entries, named as Spr finds it
// under the program name "Bench<anzahl>".
QString baueDatei(const QTemporaryDir &ordner, const std::vector<Eintrag> &eintraege, int anzahl)
{
    const QString datei = ordner.filePath(QStringLiteral("Bench%1Spr.MDB").arg(anzahl));
    Tervani::SprachdateiBauer bauer(datei);
    for (int k = 0; k < anzahl; ++k)
        bauer.text(eintraege[k].gruppe, eintraege[k].id, {eintraege[k].deutsch, eintraege[k].franzoesisch});
    bauer.speichern();
    return datei;
}

qsizetype g_pruefsumme = 0;   // keeps the loops from being optimised away

// CPU time the calling thread has used, in nanoseconds: unlike the clock on
// the wall it leaves out the time other processes of a shared machine took
// (the reading of the file's pages from the system's cache is in it).
qint64 cpuZeit()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Times the sides over the keys of `auswahl`, taking turns: ns of CPU time per lookup.
std::vector<Bench::Reihe> messe(const std::vector<Eintrag> &eintraege, const std::vector<int> &auswahl,
                                const std::vector<std::function<qsizetype(const Eintrag &)>> &seiten)
{
    const auto reihen = Bench::abwechselnd(Runden, seiten.size(), [&](size_t k) {
        const auto &seite = seiten[k];
        const qint64 anfang = cpuZeit();
        for (int i : auswahl)
            g_pruefsumme += seite(eintraege[i]);
        return double(cpuZeit() - anfang);
    });
    std::vector<Bench::Reihe> proOperation;
    for (const Bench::Reihe &r : reihen)
        proOperation.push_back(r.geteilt(double(auswahl.size())));
    return proOperation;
}

std::string titel(const char *was, int anzahl)
{
    return std::string(was) + ", " + std::to_string(anzahl) + " texts";
}

// Rows 1 to 3 on the file of `anzahl` texts.
bool suchenMessen(const QString &datei, const QTemporaryDir &ordner, const std::vector<Eintrag> &eintraege, int anzahl)
{
    if (!bereiteGettext(ordner, eintraege, anzahl))
        return false;
    const QByteArray dom = domaene(anzahl);

    // One shuffled order, the same for every side; the working set is its first keys.
    std::vector<int> folge(anzahl);
    for (int i = 0; i < anzahl; ++i)
        folge[i] = i;
    std::shuffle(folge.begin(), folge.end(), std::mt19937(20240611));
    const std::vector<int> menge(folge.begin(), folge.begin() + std::min(anzahl, Arbeitsmenge));

    const qint64 heapVorher = heapInGebrauch();
    if (!Lexaro::OeffneSprachdatei(datei, QString(), QString()))
        return fehlschlag(QStringLiteral("OeffneSprachdatei failed"));
    RoheAbfrage roh(datei, Datenbank::SeitenspeicherKiB);
    if (!roh.ok())
        return fehlschlag(QStringLiteral("raw query could not be prepared"));

    const char *d = dom.constData();
    auto unsere = [](const Eintrag &e) {
        QString text = e.deutsch;
        Lexaro::SucheText(2, false, e.gruppe, e.id, text);
        return text;
    };
    auto gettextQt = [d](const Eintrag &e) { return QString::fromUtf8(dgettext(d, e.gettextSchluessel.constData())); };
    auto rohSuche = [&](const Eintrag &e) { return roh.suche(e.gruppe, e.id); };
    auto pruefe = [&](const std::vector<int> &auswahl) {
        for (int i : auswahl) {
            const Eintrag &e = eintraege[i];
            if (unsere(e) != e.franzoesisch || rohSuche(e) != e.franzoesisch)
                return fehlschlag(QStringLiteral("results differ for %1/%2").arg(e.gruppe, e.id));
        }
        return true;
    };
    const std::function<qsizetype(const Eintrag &)> seiteUnsere = [&](const Eintrag &e) { return unsere(e).size(); };
    const std::function<qsizetype(const Eintrag &)> seiteGettextQt = [&](const Eintrag &e) { return gettextQt(e).size(); };
    const std::function<qsizetype(const Eintrag &)> seiteGettextC = [d](const Eintrag &e) {
        return qsizetype(*dgettext(d, e.gettextSchluessel.constData()));
    };

    aus << "\nFile of " << anzahl << " texts; working set " << menge.size() << " keys (CPU time per lookup)" << Qt::endl;

    // 1. The working set, remembered. The first round of the store alone
    // fills its memory; what it took is read before anything else runs.
    for (int i : menge)
        g_pruefsumme += unsere(eintraege[i]).size();
    const qint64 heap = heapInGebrauch() - heapVorher;
    const qint64 seiten = seitenspeicher();
    for (int i : menge) {
        if (gettextQt(eintraege[i]) != eintraege[i].franzoesisch)
            return fehlschlag(QStringLiteral("gettext differs for %1").arg(eintraege[i].id));
    }
    if (!pruefe(menge))
        return false;
    {
        const auto t = messe(eintraege, menge, {seiteUnsere, seiteGettextQt, seiteGettextC});
        Bench::kennzahl(titel("remembered hit, SucheText against dgettext (UTF-8 key, QString answer)", anzahl),
                        t[0], t[1], "ns", Bench::Ziel::hoechstens(1.0));
        Bench::kennzahl(titel("remembered hit, SucheText against plain C dgettext", anzahl), t[0], t[2], "ns",
                        Bench::Ziel::keins());
        aus << QStringLiteral("  memory after the store's first round: %1 KiB more heap in use, of which %2 KiB page "
                              "cache; about %3 bytes per remembered row\n")
                   .arg(heap / 1024)
                   .arg(seiten / 1024)
                   .arg(double(heap - seiten) / double(menge.size()), 0, 'f', 0);
        aus.flush();
    }

    // 2. The same through Spr::sText.
    {
        const QString name = QStringLiteral("Bench%1").arg(anzahl);
        const QString ini = ordner.filePath(name + QStringLiteral(".ini"));
        if (!schreibeIni(ini, ordner.path(), name, false))
            return fehlschlag(QStringLiteral("cannot write the INI file"));
        Spr spr;
        spr.sInit(2, nullptr, ini);
        auto sText = [&spr](const Eintrag &e) { return spr.sText(e.id, e.deutsch, e.gruppe); };
        for (int i : menge) {
            if (sText(eintraege[i]) != eintraege[i].franzoesisch)
                return fehlschlag(QStringLiteral("sText differs for %1/%2").arg(eintraege[i].gruppe, eintraege[i].id));
        }
        const std::function<qsizetype(const Eintrag &)> seiteSText = [&](const Eintrag &e) { return sText(e).size(); };
        const auto t = messe(eintraege, menge, {seiteSText, seiteGettextQt, seiteGettextC});
        Bench::kennzahl(titel("Spr::sText (learning off) against dgettext (UTF-8 key, QString answer)", anzahl), t[0],
                        t[1], "ns", Bench::Ziel::hoechstens(1.5));
        Bench::kennzahl(titel("Spr::sText (learning off) against plain C dgettext", anzahl), t[0], t[2], "ns",
                        Bench::Ziel::keins());
    }

    // 3. Every key once per round; the raw side on a connection opened after
    // the store's, so that neither reads the file in another state.
    if (!Lexaro::OeffneSprachdatei(datei, QString(), QString()))
        return fehlschlag(QStringLiteral("OeffneSprachdatei failed"));
    {
        RoheAbfrage neuRoh(datei, Datenbank::SeitenspeicherKiB);
        if (!neuRoh.ok())
            return fehlschlag(QStringLiteral("raw query could not be prepared"));
        for (int i : folge) {
            const Eintrag &e = eintraege[i];
            if (unsere(e) != e.franzoesisch || neuRoh.suche(e.gruppe, e.id) != e.franzoesisch)
                return fehlschlag(QStringLiteral("results differ for %1/%2").arg(e.gruppe, e.id));
        }
        const std::function<qsizetype(const Eintrag &)> seiteNeuRoh = [&](const Eintrag &e) {
            return neuRoh.suche(e.gruppe, e.id).size();
        };
        const auto t = messe(eintraege, folge, {seiteUnsere, seiteNeuRoh});
        Bench::kennzahl(titel("every key once per round, SucheText against a raw point query (no mutex)", anzahl), t[0],
                        t[1], "ns", Bench::Ziel::hoechstens(1.0));
    }
    Lexaro::SchliesseSprachdatei();
    return true;
}

// Writes `zahl` into the French text of one row of `datei`, as another
// program would (raw SQLite, its own process). True when it was stored.
bool aendereAlsAndererProzess(const QString &datei, int zahl)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt *st = nullptr;
    ok = ok && sqlite3_busy_timeout(db, 5000) == SQLITE_OK
         && sqlite3_prepare_v2(db, "UPDATE Texte SET Text_3 = ?1 WHERE rowid = 1", -1, &st, nullptr) == SQLITE_OK
         && sqlite3_bind_int(st, 1, zahl) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// Learns a new text named `zahl` in `datei` through the store, as a host
// that learns does in a session of its own. True when it was stored.
bool lerneAlsAndererProzess(const QString &datei, int zahl)
{
    if (!Lexaro::OeffneSprachdatei(datei, QString(), QString()))
        return false;
    QString text = QStringLiteral("Gelernt beim Start %1").arg(zahl);
    Lexaro::SucheText(1, true, QStringLiteral("frmStart"), QString::number(zahl), text);
    Lexaro::SchliesseSprachdatei();
    return zaehle(datei, "SELECT count(*) FROM Texte WHERE Gruppe = 'frmStart'") == zahl;
}

// Row 4 on the file of `anzahl` texts: warm, and after another process changed it.
bool startMessen(const QString &datei, const QTemporaryDir &ordner, const std::vector<Eintrag> &eintraege, int anzahl)
{
    const Eintrag &e = eintraege[anzahl / 2];
    const QString name = QStringLiteral("Bench%1").arg(anzahl);
    const QString ini = ordner.filePath(QStringLiteral("Start%1.ini").arg(anzahl));
    const QString lernIni = ordner.filePath(QStringLiteral("StartLernen%1.ini").arg(anzahl));
    if (!schreibeIni(ini, ordner.path(), name, false) || !schreibeIni(lernIni, ordner.path(), name, true))
        return fehlschlag(QStringLiteral("cannot write the INI file"));
    bool richtig = true;
    QElapsedTimer uhr;
    // The clock stops at the answer; the objects are closed after it.
    auto unsere = [&](const QString &welche) {
        double zeit = 0;
        QString text;
        {
            uhr.start();
            Spr spr;
            spr.sInit(2, nullptr, welche);
            text = spr.sText(e.id, e.deutsch, e.gruppe);
            zeit = double(uhr.nsecsElapsed());
        }
        richtig = richtig && text == e.franzoesisch;
        return zeit;
    };
    auto rohe = [&] {
        double zeit = 0;
        QString text;
        {
            uhr.start();
            RoheAbfrage roh(datei);
            text = roh.suche(e.gruppe, e.id);
            zeit = double(uhr.nsecsElapsed());
        }
        richtig = richtig && text == e.franzoesisch;
        return zeit;
    };
    // One untimed start each, so that both read a warm file.
    unsere(ini);
    rohe();
    const auto warm = Bench::abwechselnd(Runden, 2, [&](size_t k) { return k == 0 ? unsere(ini) : rohe(); });
    if (!richtig)
        return fehlschlag(QStringLiteral("a warm start gave another text"));

    // Cold: before every timed start another process writes one row.
    int zaehler = 0;
    auto aendere = [&](const char *wie, int zahl) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QLatin1String(wie), datei, QString::number(zahl)});
        richtig = richtig && p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    unsere(lernIni);   // the file in WAL mode, as learning leaves it
    const auto kalt = Bench::abwechselnd(Runden, 2, [&](size_t k) {
        aendere("aendere", ++zaehler);
        return k == 0 ? unsere(lernIni) : rohe();
    });
    // After a session of this library that learned one text.
    int gelernt = 0;
    const auto nachLernen = Bench::abwechselnd(Runden, 2, [&](size_t k) {
        aendere("lerne", ++gelernt);
        return k == 0 ? unsere(lernIni) : rohe();
    });
    if (!richtig)
        return fehlschlag(QStringLiteral("a start after a change gave another text, or the change failed"));
    Bench::kennzahl(titel("start, warm: new Spr + sInit + first sText (learning off) against SQLite open + prepare "
                          "+ one query",
                          anzahl),
                    warm[0].geteilt(1e3), warm[1].geteilt(1e3), "us", Bench::Ziel::hoechstens(5));
    Bench::kennzahl(titel("start after another process changed the file (learning on) against SQLite open + prepare "
                          "+ one query",
                          anzahl),
                    kalt[0].geteilt(1e3), kalt[1].geteilt(1e3), "us", Bench::Ziel::hoechstens(5));
    Bench::kennzahl(titel("start after another session of this library learned a text (learning on) against SQLite "
                          "open + prepare + one query",
                          anzahl),
                    nachLernen[0].geteilt(1e3), nachLernen[1].geteilt(1e3), "us", Bench::Ziel::hoechstens(5));
    return true;
}

// Row 5. Runs inside the application's event loop.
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

    bool ok = true;
    QElapsedTimer uhr;
    auto unsere = [&]() -> double {
        if (!frisch(unsereDatei) || !Lexaro::OeffneSprachdatei(unsereDatei, QString(), QString())) {
            ok = fehlschlag(QStringLiteral("cannot open a fresh copy for learning"));
            return 0;
        }
        uhr.start();
        for (int k = 0; k < AnzahlGelernt; ++k) {
            QString t = text(k);
            Lexaro::SucheText(1, true, gruppe(k), id(k), t);
        }
        // What the last turn holds is committed when the file is closed.
        Lexaro::SchliesseSprachdatei();
        const double zeit = double(uhr.nsecsElapsed());
        if (zaehle(unsereDatei, pruefung) != AnzahlGelernt)
            ok = fehlschlag(QStringLiteral("SucheText learned %1 rows").arg(zaehle(unsereDatei, pruefung)));
        return zeit;
    };
    // The raw side writes as the store does (WAL, synchronous NORMAL) and, like it, is timed until its file is closed.
    auto rohe = [&]() -> double {
        if (!frisch(roheDatei)) {
            ok = fehlschlag(QStringLiteral("cannot copy the language file"));
            return 0;
        }
        sqlite3 *db = nullptr;
        sqlite3_stmt *st = nullptr;
        bool gut = sqlite3_open_v2(QFile::encodeName(roheDatei).constData(), &db, SQLITE_OPEN_READWRITE | RohFlags, nullptr)
                       == SQLITE_OK
                   && sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)
                          == SQLITE_OK;
        uhr.start();
        gut = gut && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK
              && sqlite3_prepare_v2(db, "INSERT INTO Texte (Gruppe, ID, Text_1, \"Update\") VALUES (?1, ?2, ?3, 1)", -1,
                                    &st, nullptr)
                     == SQLITE_OK;
        for (int k = 0; gut && k < AnzahlGelernt; ++k) {
            const QString g = gruppe(k), i = id(k), t = text(k);
            sqlite3_bind_text16(st, 1, g.utf16(), int(g.size() * 2), SQLITE_STATIC);
            sqlite3_bind_text16(st, 2, i.utf16(), int(i.size() * 2), SQLITE_STATIC);
            sqlite3_bind_text16(st, 3, t.utf16(), int(t.size() * 2), SQLITE_STATIC);
            gut = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        gut = gut && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        const double zeit = double(uhr.nsecsElapsed());
        if (!gut || zaehle(roheDatei, pruefung) != AnzahlGelernt)
            ok = fehlschlag(QStringLiteral("raw inserts failed"));
        return zeit;
    };
    const auto t = Bench::abwechselnd(Runden, 2, [&](size_t k) { return k == 0 ? unsere() : rohe(); });
    if (!ok)
        return false;
    aus << "\nLearning " << AnzahlGelernt << " new texts into the file of " << GroessteZahl
        << " texts, from an event handler (us per text)" << Qt::endl;
    Bench::kennzahl("learning, SucheText(1, true) against raw inserts in one transaction (WAL, synchronous NORMAL)",
                    t[0].geteilt(1e3 * AnzahlGelernt), t[1].geteilt(1e3 * AnzahlGelernt), "us",
                    Bench::Ziel::hoechstens(5.0));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "aendere") == 0)
        return aendereAlsAndererProzess(QFile::decodeName(argv[2]), std::atoi(argv[3])) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "lerne") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return lerneAlsAndererProzess(QFile::decodeName(argv[2]), std::atoi(argv[3])) ? 0 : 1;
    }
    // The store may show a message box on a damaged field; a benchmark needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir ordner;
    if (!ordner.isValid()) {
        fehlschlag(QStringLiteral("no temporary folder"));
        return 1;
    }
    aus << "bench_suchetext: language files of 1,000, 10,000 and 100,000 texts in " << ordner.path() << Qt::endl;
    const std::vector<Eintrag> eintraege = erzeugeEintraege();

    // Everything runs from a handler of the event loop, as in a host.
    // "bench_suchetext start" measures the start-ups alone.
    int ergebnis = 1;
    QTimer::singleShot(0, &app, [&] {
        try {
            const bool nurStart = app.arguments().contains(QStringLiteral("start"));
            bool ok = true;
            // Learning starts from the largest file as the builder left it.
            const QString vorlage = ordner.filePath(QStringLiteral("Vorlage.MDB"));
            for (int anzahl : Groessen) {
                const QString datei = baueDatei(ordner, eintraege, anzahl);
                if (anzahl == GroessteZahl && !QFile::copy(datei, vorlage))
                    ok = fehlschlag(QStringLiteral("cannot copy the language file"));
                ok = ok && (nurStart || suchenMessen(datei, ordner, eintraege, anzahl))
                     && startMessen(datei, ordner, eintraege, anzahl);
                if (!ok)
                    break;
            }
            ok = ok && (nurStart || lernenMessen(vorlage, ordner));
            aus << "  (checksum " << g_pruefsumme << ")" << Qt::endl;
            if (ok)
                ergebnis = 0;
        } catch (const Tervani::Fehler &f) {
            fehlschlag(QStringLiteral("the store threw: %1").arg(f.beschreibung()));
        }
        app.quit();
    });
    app.exec();
    return ergebnis;
}
