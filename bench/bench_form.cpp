// bench_form: translating a whole form with sForm against what a Qt host
// could do instead, in one run on the same data, on forms of 100, 1,000 and
// 10,000 controls. Every figure is the median of at least
// Bench::MindestRunden rounds, the sides taking turns round by round (the
// order alternating), printed with its least and greatest round.
//
//  At each size, a generated form of controls of mixed kinds (buttons,
//  labels, check boxes, option buttons, text boxes, group boxes), each with
//  a German caption (text boxes: none) and tool tip, translated into
//  language 2 with every row present in the language file:
//  1. warm: Spr::sForm on a newly built form, by a Spr that has walked forms
//     of the same design before, against Qt's own way: a QTranslator holding
//     the same texts, installed in the application, and
//     setText/setTitle/setToolTip with QCoreApplication::translate (source
//     texts in UTF-8, as a Qt host has them) on the same widgets; on the
//     file as the builder leaves it (rollback journal) and in WAL mode, as a
//     file is once the store learned into it. For scale also the same number
//     of raw SQLite point queries (one per control, as sForm seeks once per
//     control; no connection mutex, the same page cache).
//  2. cold: the first walk of the form on a fresh Spr (sInit untimed)
//     against the first walk with a freshly loaded and installed QTranslator
//     (loading untimed).
//  On the form of 1,000 controls:
//  3. A first learning pass of sForm (language 1, learning on) over the
//     form against an empty language file, per learned control, against
//     the same rows inserted by raw SQLite in one transaction (WAL,
//     synchronous NORMAL; its close untimed, as sForm's walk ends with its
//     commit).
//
// Prints times per control and the ratios; exit code 1 when a step fails or
// a translation is wrong. Times are the CPU time of the measuring thread, so
// that other processes on a busy machine do not count; absolute times are
// still machine noise, the ratios are the result.

#include "kennzahl.h"
#include "lexaro/spr.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>
#include <ctime>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int Groessen[] = {100, 1000, 10000};
constexpr int GroessteZahl = 10000;
constexpr int LernAnzahl = 1000;
constexpr int Runden = Bench::MindestRunden;
const QString Gruppe = QStringLiteral("frmBench");

QTextStream aus(stdout);

QString deutsch(int i) { return QStringLiteral("Deutscher Text %1").arg(i); }
QString franzoesisch(int i) { return QStringLiteral("Texte français %1").arg(i); }
QString tipp(int i) { return QStringLiteral("Deutscher Tipp %1").arg(i); }
QString conseil(int i) { return QStringLiteral("Conseil français %1").arg(i); }
QString name(int i) { return QStringLiteral("Steuer_%1").arg(i); }
bool hatCaption(int i) { return i % 6 != 4; }   // every sixth control is a text box

// The form: a window with `anzahl` controls of six kinds, in German.
std::unique_ptr<QWidget> baueFormular(int anzahl)
{
    auto form = std::make_unique<QWidget>();
    form->setObjectName(Gruppe);
    form->setWindowTitle(QStringLiteral("Formular"));
    for (int i = 0; i < anzahl; ++i) {
        QWidget *w = nullptr;
        switch (i % 6) {
        case 0: w = new QPushButton(deutsch(i), form.get()); break;
        case 1: w = new QLabel(deutsch(i), form.get()); break;
        case 2: w = new QCheckBox(deutsch(i), form.get()); break;
        case 3: w = new QRadioButton(deutsch(i), form.get()); break;
        case 4: w = new QLineEdit(form.get()); break;
        default: w = new QGroupBox(deutsch(i), form.get()); break;
        }
        w->setObjectName(name(i));
        w->setToolTip(tipp(i));
    }
    return form;
}

// The German source texts as a Qt host has them: UTF-8 literals in its
// binary, made here once before any timing (captions and tool tips by control).
struct Quellen {
    std::vector<QByteArray> captions, tipps;
};
const Quellen &quellen()
{
    static const Quellen q = [] {
        Quellen neu;
        for (int i = 0; i < GroessteZahl; ++i) {
            neu.captions.push_back(deutsch(i).toUtf8());
            neu.tipps.push_back(tipp(i).toUtf8());
        }
        return neu;
    }();
    return q;
}

// Qt's way: the texts through the installed translator, written to the same properties.
void uebersetzeMitQt(QWidget *form)
{
    const Quellen &q = quellen();
    const QObjectList kinder = form->children();
    int i = 0;
    for (QObject *o : kinder) {
        auto *w = static_cast<QWidget *>(o);
        if (hatCaption(i)) {
            const QString text = QCoreApplication::translate("frmBench", q.captions[i].constData());
            if (auto *k = qobject_cast<QAbstractButton *>(w))
                k->setText(text);
            else if (auto *l = qobject_cast<QLabel *>(w))
                l->setText(text);
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                g->setTitle(text);
        }
        w->setToolTip(QCoreApplication::translate("frmBench", q.tipps[i].constData()));
        ++i;
    }
}

bool stimmt(QWidget *form, bool uebersetzt)
{
    auto *k = form->findChild<QPushButton *>(name(0));
    auto *g = form->findChild<QGroupBox *>(name(5));
    auto *z = form->findChild<QLineEdit *>(name(4));
    if (!k || !g || !z)
        return false;
    if (uebersetzt)
        return k->text() == franzoesisch(0) && k->toolTip() == conseil(0) && z->toolTip() == conseil(4)
               && g->title().startsWith(QStringLiteral("Texte français"));
    return k->text() == deutsch(0) && z->toolTip() == tipp(4);
}

// The CPU time of this thread in nanoseconds.
double cpuZeit()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// CPU time of `schritt` in nanoseconds.
template<typename Schritt>
double zeitVon(Schritt &&schritt)
{
    const double anfang = cpuZeit();
    schritt();
    return cpuZeit() - anfang;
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

QString qmDatei(const QTemporaryDir &ordner, int anzahl)
{
    const QString ts = ordner.filePath(QStringLiteral("bench%1_fr.ts").arg(anzahl));
    const QString qm = ordner.filePath(QStringLiteral("bench%1_fr.qm").arg(anzahl));
    QFile f(ts);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                 "<TS version=\"2.1\" language=\"fr\" sourcelanguage=\"de\">\n<context>\n<name>frmBench</name>\n");
    for (int i = 0; i < anzahl; ++i) {
        if (hatCaption(i))
            xml += QStringLiteral("<message><source>%1</source><translation>%2</translation></message>\n")
                       .arg(deutsch(i), franzoesisch(i));
        xml += QStringLiteral("<message><source>%1</source><translation>%2</translation></message>\n")
                   .arg(tipp(i), conseil(i));
    }
    xml += QStringLiteral("</context>\n</TS>\n");
    f.write(xml.toUtf8());
    f.close();
    QProcess lrelease;
    lrelease.start(QStringLiteral(BENCH_LRELEASE), {QStringLiteral("-silent"), ts, QStringLiteral("-qm"), qm});
    if (!lrelease.waitForFinished(120000) || lrelease.exitCode() != 0)
        return QString();
    return qm;
}

int fehler(const char *was)
{
    std::fprintf(stderr, "bench_form: %s\n", was);
    return 1;
}

// Raw SQLite point queries, one per control, with the store's page cache:
// CPU time per round in ns; empty when the file cannot be read.
Bench::Reihe rohePunktabfragen(const QString &datei, int anzahl, bool &richtig)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *abfrage = nullptr;
    Bench::Reihe reihe;
    if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr)
            != SQLITE_OK
        || sqlite3_exec(db, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db, "SELECT Caption_2, Tooltip_2, HelpID_2 FROM Bildschirm WHERE Gruppe=?1 AND ID=?2",
                              -1, &abfrage, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return reihe;
    }
    std::vector<QString> schluessel;
    for (int i = 0; i < anzahl; ++i)
        schluessel.push_back(name(i).toUpper());
    int gefunden = 0;
    auto runde = [&] {
        for (const QString &id : schluessel) {
            sqlite3_bind_text16(abfrage, 1, Gruppe.utf16(), int(Gruppe.size() * 2), SQLITE_STATIC);
            sqlite3_bind_text16(abfrage, 2, id.utf16(), int(id.size() * 2), SQLITE_STATIC);
            if (sqlite3_step(abfrage) == SQLITE_ROW) {
                const QString caption = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_text16(abfrage, 0)));
                const QString tip = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_text16(abfrage, 1)));
                gefunden += !tip.isEmpty() + 0 * caption.size() + 0 * sqlite3_column_int(abfrage, 2);
            }
            sqlite3_reset(abfrage);
        }
    };
    runde();
    for (int r = 0; r < Runden; ++r)
        reihe.dazu(zeitVon(runde));
    sqlite3_finalize(abfrage);
    sqlite3_close(db);
    richtig = richtig && gefunden == anzahl * (Runden + 1);
    return reihe;
}

// Warm walks of sForm and of Qt's way, taking turns: CPU time per round in ns.
std::vector<Bench::Reihe> warmeWalks(const QString &ini, int anzahl, bool &richtig)
{
    Spr spr;
    spr.sInit(2, nullptr, ini);
    spr.sForm(baueFormular(anzahl).get());   // warm-up: the file's pages in the cache
    uebersetzeMitQt(baueFormular(anzahl).get());
    auto reihen = Bench::abwechselnd(Runden, 2, [&](size_t k) {
        auto form = baueFormular(anzahl);
        return k == 0 ? zeitVon([&] { spr.sForm(form.get()); }) : zeitVon([&] { uebersetzeMitQt(form.get()); });
    });
    auto probe = baueFormular(anzahl);
    spr.sForm(probe.get());
    richtig = richtig && stimmt(probe.get(), true);
    probe = baueFormular(anzahl);
    uebersetzeMitQt(probe.get());
    richtig = richtig && stimmt(probe.get(), true);
    return reihen;
}

// First walks: sForm on a fresh Spr, Qt's way with a freshly loaded
// translator (installed in place of `installiert`, which is put back).
std::vector<Bench::Reihe> kalteWalks(const QString &ini, const QString &qm, QTranslator *installiert, int anzahl,
                                     bool &richtig)
{
    QCoreApplication::removeTranslator(installiert);
    auto reihen = Bench::abwechselnd(Runden, 2, [&](size_t k) {
        auto form = baueFormular(anzahl);
        double zeit = 0;
        if (k == 0) {
            Spr spr;
            spr.sInit(2, nullptr, ini);
            zeit = zeitVon([&] { spr.sForm(form.get()); });
        } else {
            QTranslator frisch;
            if (!frisch.load(qm) || !QCoreApplication::installTranslator(&frisch))
                richtig = false;
            zeit = zeitVon([&] { uebersetzeMitQt(form.get()); });
            QCoreApplication::removeTranslator(&frisch);
        }
        richtig = richtig && stimmt(form.get(), true);
        return zeit;
    });
    QCoreApplication::installTranslator(installiert);
    return reihen;
}

std::string titel(const char *was, int anzahl)
{
    return std::string(was) + ", " + std::to_string(anzahl) + " controls";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // "--nur-sform" ("--nur-qt") [--groesse=N]: only warm walks of sForm (Qt's way), many rounds, for a profiler.
    const bool nurSForm = QCoreApplication::arguments().contains(QStringLiteral("--nur-sform"));
    const bool nurQt = QCoreApplication::arguments().contains(QStringLiteral("--nur-qt"));
    int profilRunden = 10 * Runden, profilGroesse = 1000;
    for (const QString &a : QCoreApplication::arguments()) {
        if (a.startsWith(QStringLiteral("--profilrunden=")))
            profilRunden = qMax(0, a.mid(15).toInt());
        if (a.startsWith(QStringLiteral("--groesse=")))
            profilGroesse = qBound(6, a.mid(10).toInt(), GroessteZahl);
    }
    QTemporaryDir ordner;
    if (!ordner.isValid())
        return fehler("no temporary folder");
    quellen();
    bool richtig = true;

    for (int anzahl : Groessen) {
        if ((nurSForm || nurQt) && anzahl != profilGroesse)
            continue;
        // The language file with every row present, named as Spr finds it.
        const QString programm = QStringLiteral("Bench%1").arg(anzahl);
        const QString datei = ordner.filePath(programm + QStringLiteral("Spr.MDB"));
        try {
            Tervani::SprachdateiBauer bauer(datei);
            bauer.bildschirm(Gruppe, QStringLiteral("FormName"), {QStringLiteral("Formular"), QStringLiteral("Formulaire")});
            for (int i = 0; i < anzahl; ++i) {
                Tervani::SprachTexte captions;
                if (hatCaption(i))
                    captions = {deutsch(i), franzoesisch(i)};
                bauer.bildschirm(Gruppe, name(i).toUpper(), captions, {tipp(i), conseil(i)});
            }
            bauer.speichern();
        } catch (const std::exception &f) {
            return fehler(f.what());
        }
        const QString ini = ordner.filePath(programm + QStringLiteral(".ini"));
        if (!schreibeIni(ini, ordner.path(), programm, false))
            return fehler("cannot write the INI file");

        // Qt's way needs the .qm file of the same texts, installed in the application.
        const QString qm = qmDatei(ordner, anzahl);
        QTranslator uebersetzer;
        if (qm.isEmpty() || !uebersetzer.load(qm) || !QCoreApplication::installTranslator(&uebersetzer))
            return fehler("cannot build or load the .qm file (lrelease)");

        if (nurSForm || nurQt) {
            Spr spr;
            spr.sInit(2, nullptr, ini);
            Bench::Reihe zeiten;
            for (int r = 0; r < profilRunden; ++r) {
                auto form = baueFormular(anzahl);
                zeiten.dazu(nurSForm ? zeitVon([&] { spr.sForm(form.get()); })
                                     : zeitVon([&] { uebersetzeMitQt(form.get()); }));
            }
            aus << QStringLiteral("%1: %2 us per control (median of %3 rounds)\n")
                       .arg(nurSForm ? QStringLiteral("sForm") : QStringLiteral("QTranslator"))
                       .arg(zeiten.median() / anzahl / 1000, 0, 'f', 3)
                       .arg(profilRunden);
            aus.flush();
            QCoreApplication::removeTranslator(&uebersetzer);
            return 0;
        }

        aus << QStringLiteral("\nForm of %1 controls, language 2, every row present (CPU time per control):\n").arg(anzahl);
        aus.flush();
        const double proControl = 1000.0 * anzahl;
        const auto kalt = kalteWalks(ini, qm, &uebersetzer, anzahl, richtig);
        const auto warm = warmeWalks(ini, anzahl, richtig);
        const Bench::Reihe roh = rohePunktabfragen(datei, anzahl, richtig);
        // The same file in WAL mode, as a file is once the store has learned into it (the mode stays with the file).
        {
            sqlite3 *db = nullptr;
            const bool wal = sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                             && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close(db);
            if (!wal)
                return fehler("cannot switch the language file to WAL mode");
        }
        const auto warmWal = warmeWalks(ini, anzahl, richtig);
        QCoreApplication::removeTranslator(&uebersetzer);

        Bench::kennzahl(titel("first walk on a fresh Spr against the first walk with a fresh QTranslator", anzahl),
                        kalt[0].geteilt(proControl), kalt[1].geteilt(proControl), "us", Bench::Ziel::hoechstens(3));
        Bench::kennzahl(titel("sForm warm against QTranslator + setText/setToolTip, rollback journal", anzahl),
                        warm[0].geteilt(proControl), warm[1].geteilt(proControl), "us", Bench::Ziel::hoechstens(1.3));
        Bench::kennzahl(titel("sForm warm against QTranslator + setText/setToolTip, WAL", anzahl),
                        warmWal[0].geteilt(proControl), warmWal[1].geteilt(proControl), "us",
                        Bench::Ziel::hoechstens(1.3));
        Bench::kennzahl(titel("sForm warm against raw SQLite point queries (no mutex), rollback journal", anzahl),
                        warm[0].geteilt(proControl), roh.geteilt(proControl), "us", Bench::Ziel::keins());
    }
    if (nurSForm || nurQt)
        return fehler("no such size (--groesse=100, 1000 or 10000)");

    // 3. A first learning pass against an empty file, and the same inserts raw.
    {
        const QString leer = ordner.filePath(QStringLiteral("LeerSpr.MDB"));
        try {
            Tervani::SprachdateiBauer bauer(leer);
            bauer.speichern();
        } catch (const std::exception &f) {
            return fehler(f.what());
        }
        const QString lernIni = ordner.filePath(QStringLiteral("Lernen.ini"));
        if (!schreibeIni(lernIni, ordner.path(), QStringLiteral("Lern"), true))
            return fehler("cannot write the INI file");
        const QString lernDatei = ordner.filePath(QStringLiteral("LernSpr.MDB"));
        auto frischeDatei = [&] {
            QFile::remove(lernDatei);
            QFile::remove(lernDatei + QStringLiteral("-wal"));
            QFile::remove(lernDatei + QStringLiteral("-shm"));
            QFile::copy(leer, lernDatei);
        };
        Spr spr;
        auto unsere = [&] {
            frischeDatei();
            spr.sInit(1, nullptr, lernIni);
            auto form = baueFormular(LernAnzahl);
            // The walk ends with the commit of what it learned.
            const double zeit = zeitVon([&] { spr.sForm(form.get()); });
            richtig = richtig && stimmt(form.get(), false);
            return zeit;
        };
        auto rohe = [&] {
            frischeDatei();
            sqlite3 *db = nullptr;
            sqlite3_open_v2(QFile::encodeName(lernDatei).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr);
            sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
            const double zeit = zeitVon([&] {
                sqlite3_stmt *neu = nullptr;
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                sqlite3_prepare_v2(db, "INSERT INTO Bildschirm (Gruppe, ID, Caption_1, Tooltip_1, HelpID_1, \"Update\") "
                                       "VALUES (?1, ?2, ?3, ?4, 0, 1)", -1, &neu, nullptr);
                for (int i = 0; i < LernAnzahl; ++i) {
                    const QString id = name(i).toUpper();
                    const QString caption = hatCaption(i) ? deutsch(i) : QString();
                    const QString tip = hatCaption(i) ? QString() : tipp(i);
                    sqlite3_bind_text16(neu, 1, Gruppe.utf16(), int(Gruppe.size() * 2), SQLITE_TRANSIENT);
                    sqlite3_bind_text16(neu, 2, id.utf16(), int(id.size() * 2), SQLITE_TRANSIENT);
                    sqlite3_bind_text16(neu, 3, caption.utf16(), int(caption.size() * 2), SQLITE_TRANSIENT);
                    sqlite3_bind_text16(neu, 4, tip.utf16(), int(tip.size() * 2), SQLITE_TRANSIENT);
                    sqlite3_step(neu);
                    sqlite3_reset(neu);
                }
                sqlite3_finalize(neu);
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            });
            sqlite3_close(db);
            return zeit;
        };
        const auto lernen = Bench::abwechselnd(Runden, 2, [&](size_t k) { return k == 0 ? unsere() : rohe(); });
        aus << QStringLiteral("\nFirst learning pass over a form of %1 controls (CPU time per control):\n").arg(LernAnzahl);
        aus.flush();
        Bench::kennzahl("first learning pass against raw inserts in one transaction (WAL, synchronous NORMAL)",
                        lernen[0].geteilt(1000.0 * LernAnzahl), lernen[1].geteilt(1000.0 * LernAnzahl), "us",
                        Bench::Ziel::hoechstens(5));
    }
    aus.flush();
    if (!richtig)
        return fehler("a translation was wrong");
    return 0;
}
