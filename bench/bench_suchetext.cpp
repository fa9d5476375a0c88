// bench_suchetext: the plain text lookup of the language file store against
// the two things a host could use instead, in one run on the same data.
//
//  1. Lookup of present texts in language 2 on a file of 100,000 texts:
//     Lexaro::SucheText, a raw SQLite point query on the same file, and
//     gettext's dgettext on a catalog of the same texts. Each takes the key
//     as QString and gives the text as QString, as a Qt host would. The
//     results of all three are compared for every key before timing.
//     a) every text once per round: more keys than a cursor remembers
//        (Datenbank::SuchspeicherZeilen), so every lookup reads the file;
//     b) a working set of 10,000 texts looked up again and again, as a host
//        showing the same forms and messages does: the store answers from
//        what its cursor remembers, after checking the file's data version.
//  2. Learning 10,000 new texts with Lexaro::SucheText(1, true, ...) against
//     the same rows inserted by raw SQLite in one transaction; for
//     comparison, the raw steps of learning one text with its own commit.
//
// Prints times per lookup or insert and the ratios; exit code 1 when the
// three lookups disagree or a step fails. Absolute times are machine noise;
// the ratios are the result.

#include "lexaro/store/sprachdatei.h"
#include "platform/datenbank/datenbank.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include "common/fehler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <libintl.h>
#include <locale.h>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int AnzahlTexte = 100000;
constexpr int TexteProGruppe = 100;
constexpr int AnzahlGelernt = 10000;
constexpr int Arbeitsmenge = 10000;
constexpr int Runden = 5;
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

bool suchenMessen(const QString &datei, const QTemporaryDir &ordner, const std::vector<Eintrag> &eintraege)
{
    const bool mitGettext = bereiteGettext(ordner, eintraege);

    // One shuffled order, the same for all three.
    std::vector<int> folge(eintraege.size());
    for (size_t i = 0; i < folge.size(); ++i)
        folge[i] = int(i);
    std::shuffle(folge.begin(), folge.end(), std::mt19937(20240611));

    if (!Lexaro::OeffneSprachdatei(datei, QString(), QString()))
        return fehlschlag(QStringLiteral("OeffneSprachdatei failed"));
    RoheAbfrage roh(datei);
    // Not a target: the raw query with the page cache the store's connection uses.
    RoheAbfrage rohGrosserCache(datei, Datenbank::SeitenspeicherKiB);
    if (!roh.ok() || !rohGrosserCache.ok())
        return fehlschlag(QStringLiteral("raw query could not be prepared"));

    auto unsere = [](const Eintrag &e) {
        QString text = e.deutsch;
        Lexaro::SucheText(2, false, e.gruppe, e.id, text);
        return text;
    };

    // Every key, every way, before any timing.
    for (const Eintrag &e : eintraege) {
        const QString a = unsere(e);
        const QString b = roh.suche(e.gruppe, e.id);
        if (rohGrosserCache.suche(e.gruppe, e.id) != b)
            return fehlschlag(QStringLiteral("raw queries differ for %1/%2").arg(e.gruppe, e.id));
        const QString c = mitGettext ? gettextSuche(e.gettextSchluessel) : e.franzoesisch;
        if (a != e.franzoesisch || b != e.franzoesisch || c != e.franzoesisch)
            return fehlschlag(QStringLiteral("results differ for %1/%2: SucheText \"%3\", raw \"%4\", gettext \"%5\"")
                                  .arg(e.gruppe, e.id, a, b, c));
    }

    qsizetype pruefsumme = 0; // keeps the loops from being optimised away
    // Times `runden` rounds of the four ways over the keys of `auswahl`, each
    // way after `vorlauf` untimed rounds of its own, and prints the result.
    auto messe = [&](const std::vector<int> &auswahl, int vorlauf, const QString &titel) {
        std::vector<qint64> zeitUnsere, zeitRoh, zeitRohCache, zeitGettext;
        QElapsedTimer uhr;
        auto runde = [&](auto &&eine, std::vector<qint64> &zeiten, bool zaehlt) {
            uhr.start();
            for (int i : auswahl)
                pruefsumme += eine(eintraege[i]).size();
            if (zaehlt)
                zeiten.push_back(uhr.nsecsElapsed());
        };
        auto rohSuche = [&](const Eintrag &e) { return roh.suche(e.gruppe, e.id); };
        auto rohCacheSuche = [&](const Eintrag &e) { return rohGrosserCache.suche(e.gruppe, e.id); };
        auto gettextEins = [](const Eintrag &e) { return gettextSuche(e.gettextSchluessel); };
        for (int r = 0; r < vorlauf + Runden; ++r) {
            const bool zaehlt = r >= vorlauf;
            runde(unsere, zeitUnsere, zaehlt);
            runde(rohSuche, zeitRoh, zaehlt);
            runde(rohCacheSuche, zeitRohCache, zaehlt);
            if (mitGettext)
                runde(gettextEins, zeitGettext, zaehlt);
        }
        const int n = int(auswahl.size());
        const Messung u = auswerten(zeitUnsere, n), o = auswerten(zeitRoh, n), c = auswerten(zeitRohCache, n);
        aus << "\n" << titel << "; ns per lookup, median (best):\n";
        aus << QStringLiteral("  Lexaro::SucheText        %1 (%2)\n").arg(u.median, 8, 'f', 0).arg(u.beste, 0, 'f', 0);
        aus << QStringLiteral("  raw sqlite3 point query  %1 (%2)\n").arg(o.median, 8, 'f', 0).arg(o.beste, 0, 'f', 0);
        aus << QStringLiteral("  the same, %1 MiB cache   %2 (%3)   (the store's page cache; for comparison only)\n")
                   .arg(Datenbank::SeitenspeicherKiB / 1024)
                   .arg(c.median, 8, 'f', 0)
                   .arg(c.beste, 0, 'f', 0);
        if (mitGettext) {
            const Messung g = auswerten(zeitGettext, n);
            aus << QStringLiteral("  gettext dgettext         %1 (%2)\n").arg(g.median, 8, 'f', 0).arg(g.beste, 0, 'f', 0);
            aus << QStringLiteral("  ratio ours/raw     %1   (target <= 1.0)\n").arg(u.median / o.median, 0, 'f', 2);
            aus << QStringLiteral("  ratio ours/gettext %1   (target <= 3.0)\n").arg(u.median / g.median, 0, 'f', 2);
        } else {
            aus << QStringLiteral("  ratio ours/raw     %1   (target <= 1.0)\n").arg(u.median / o.median, 0, 'f', 2);
            aus << "  gettext not measured (see the error above)\n";
        }
        aus.flush();
    };

    messe(folge, 0,
          QStringLiteral("Lookup of %1 present texts (language 2), each once per round, %2 rounds in shuffled order;\n"
                         "more keys than a cursor remembers (%3), so every lookup reads the file")
              .arg(folge.size())
              .arg(Runden)
              .arg(Datenbank::SuchspeicherZeilen));
    const std::vector<int> menge(folge.begin(), folge.begin() + Arbeitsmenge);
    messe(menge, 1,
          QStringLiteral("Lookup of a working set of %1 of these texts, %2 rounds after one untimed round;\n"
                         "the store answers from what its cursor remembers, checked against the file's data version")
              .arg(menge.size())
              .arg(Runden));
    Lexaro::SchliesseSprachdatei();
    aus << "  (checksum " << pruefsumme << ")" << Qt::endl;
    return true;
}

bool lernenMessen(const QString &vorlage, const QTemporaryDir &ordner)
{
    const QString unsereDatei = ordner.filePath(QStringLiteral("LernenUnsere.MDB"));
    const QString roheDatei = ordner.filePath(QStringLiteral("LernenRoh.MDB"));
    if (!QFile::copy(vorlage, unsereDatei) || !QFile::copy(vorlage, roheDatei))
        return fehlschlag(QStringLiteral("cannot copy the language file"));

    auto gruppe = [](int k) { return QStringLiteral("frmGelernt%1").arg(k / TexteProGruppe, 3, 10, QLatin1Char('0')); };
    auto id = [](int k) { return QString::number(k); };
    auto text = [](int k) { return QStringLiteral("Gelernter Text %1 – noch ohne Übersetzung").arg(k); };

    aus << "\nLearning " << AnzahlGelernt << " texts (this can take minutes) ..." << Qt::endl;
    QElapsedTimer uhr;
    if (!Lexaro::OeffneSprachdatei(unsereDatei, QString(), QString()))
        return fehlschlag(QStringLiteral("OeffneSprachdatei failed"));
    uhr.start();
    for (int k = 0; k < AnzahlGelernt; ++k) {
        QString t = text(k);
        Lexaro::SucheText(1, true, gruppe(k), id(k), t);
    }
    const qint64 zeitUnsere = uhr.nsecsElapsed();
    Lexaro::SchliesseSprachdatei();

    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    sqlite3_open_v2(QFile::encodeName(roheDatei).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    uhr.start();
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
              && sqlite3_prepare_v2(db, "INSERT INTO Texte (Gruppe, ID, Text_1, \"Update\") VALUES (?1, ?2, ?3, 1)", -1,
                                    &st, nullptr)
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
    const qint64 zeitRoh = uhr.nsecsElapsed();
    sqlite3_close(db);
    if (!ok)
        return fehlschlag(QStringLiteral("raw inserts failed"));

    // For comparison only: what the learning steps cost without the store, per
    // text (look for a row of the same German text, insert, commit), with the
    // journal settings the store uses.
    constexpr int AnzahlSchritte = 300;
    const QString schrittDatei = ordner.filePath(QStringLiteral("LernenSchritte.MDB"));
    qint64 zeitAbfrage = 0, zeitEinfuegen = 0;
    bool schritteGemessen = false;
    if (QFile::copy(vorlage, schrittDatei)
        && sqlite3_open_v2(QFile::encodeName(schrittDatei).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        sqlite3_stmt *gleich = nullptr, *neu = nullptr;
        bool schritteOk =
            sqlite3_prepare_v2(db, "SELECT * FROM Texte WHERE Text_1 = ?1 AND Text_1 <> '' ORDER BY rowid LIMIT 1", -1,
                               &gleich, nullptr)
                == SQLITE_OK
            && sqlite3_prepare_v2(db, "INSERT INTO Texte (Gruppe, ID, Text_1, \"Update\") VALUES (?1, ?2, ?3, 1)", -1, &neu,
                                  nullptr)
                   == SQLITE_OK;
        for (int k = 0; schritteOk && k < AnzahlSchritte; ++k) {
            const QString g = gruppe(k), i = id(k), t = text(k);
            uhr.start();
            sqlite3_bind_text16(gleich, 1, t.utf16(), int(t.size() * 2), SQLITE_STATIC);
            schritteOk = sqlite3_step(gleich) != SQLITE_ERROR;
            sqlite3_reset(gleich);
            zeitAbfrage += uhr.nsecsElapsed();
            uhr.start();
            sqlite3_bind_text16(neu, 1, g.utf16(), int(g.size() * 2), SQLITE_STATIC);
            sqlite3_bind_text16(neu, 2, i.utf16(), int(i.size() * 2), SQLITE_STATIC);
            sqlite3_bind_text16(neu, 3, t.utf16(), int(t.size() * 2), SQLITE_STATIC);
            schritteOk = schritteOk && sqlite3_step(neu) == SQLITE_DONE;
            sqlite3_reset(neu);
            zeitEinfuegen += uhr.nsecsElapsed();
        }
        schritteGemessen = schritteOk;
        sqlite3_finalize(gleich);
        sqlite3_finalize(neu);
        sqlite3_close(db);
    }

    const char *pruefung = "SELECT count(*) FROM Texte WHERE Gruppe LIKE 'frmGelernt%' AND \"Update\" = 1 AND Text_1 LIKE 'Gelernter Text %'";
    const qint64 nUnsere = zaehle(unsereDatei, pruefung), nRoh = zaehle(roheDatei, pruefung);
    if (nUnsere != AnzahlGelernt || nRoh != AnzahlGelernt)
        return fehlschlag(QStringLiteral("learned rows: SucheText %1, raw %2, expected %3").arg(nUnsere).arg(nRoh).arg(AnzahlGelernt));

    aus << "Learning " << AnzahlGelernt << " new texts into the file of " << AnzahlTexte << " texts:\n";
    aus << QStringLiteral("  Lexaro::SucheText(1, true)  %1 ms total, %2 us per text\n")
               .arg(zeitUnsere / 1e6, 0, 'f', 1)
               .arg(zeitUnsere / 1e3 / AnzahlGelernt, 0, 'f', 1);
    aus << QStringLiteral("  raw inserts, one transaction  %1 ms total, %2 us per text\n")
               .arg(zeitRoh / 1e6, 0, 'f', 1)
               .arg(zeitRoh / 1e3 / AnzahlGelernt, 0, 'f', 1);
    aus << QStringLiteral("  ratio ours/raw %1   (target <= 5.0)\n").arg(double(zeitUnsere) / zeitRoh, 0, 'f', 1);
    if (schritteGemessen)
        aus << QStringLiteral("  for comparison, raw learning steps per text (%1 texts): same-text query %2 us,\n"
                              "  insert with its own commit %3 us; these two alone against one transaction: ratio %4")
                   .arg(AnzahlSchritte)
                   .arg(zeitAbfrage / 1e3 / AnzahlSchritte, 0, 'f', 1)
                   .arg(zeitEinfuegen / 1e3 / AnzahlSchritte, 0, 'f', 1)
                   .arg((zeitAbfrage + zeitEinfuegen) / double(AnzahlSchritte) / (double(zeitRoh) / AnzahlGelernt), 0, 'f', 1);
    else
        aus << "  (comparison of the single steps failed)";
    aus << Qt::endl;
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

    try {
        if (!suchenMessen(datei, ordner, eintraege) || !lernenMessen(datei, ordner))
            return 1;
    } catch (const Tervani::Fehler &f) {
        fehlschlag(QStringLiteral("the store threw: %1").arg(f.beschreibung()));
        return 1;
    }
    return 0;
}
