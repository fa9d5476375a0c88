// bench_form: translating a whole form with sForm against what a Qt host
// could do instead, in one run on the same data.
//
//  1. A generated form of 1,000 controls of mixed kinds (buttons, labels,
//     check boxes, option buttons, text boxes, group boxes), each with a
//     German caption (text boxes: none) and tool tip, translated into
//     language 2 with every row present in the language file:
//     a) Spr::sForm on the form;
//     b) Qt's own way: a QTranslator holding the same texts, installed in the
//        application, and setText/setTitle/setToolTip with
//        QCoreApplication::translate on the same widgets;
//     c) the same number of raw SQLite point queries (one per control, as
//        sForm seeks once per control) on the same file with the same page
//        cache.
//     Every round works on a newly built form, so each pass really writes;
//     a) and b) take turns round by round.
//     a) and c) run twice: on the file as the builder leaves it (rollback
//     journal), and in WAL mode, as a file is once the store learned into it.
//  2. A first learning pass of sForm (language 1, learning on) over the same
//     form against an empty language file, per learned control, against the
//     same rows inserted by raw SQLite in one transaction.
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

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int Anzahl = 1000;
constexpr int Runden = 21;
const QString Gruppe = QStringLiteral("frmBench");

QTextStream aus(stdout);

QString deutsch(int i) { return QStringLiteral("Deutscher Text %1").arg(i); }
QString franzoesisch(int i) { return QStringLiteral("Texte français %1").arg(i); }
QString tipp(int i) { return QStringLiteral("Deutscher Tipp %1").arg(i); }
QString conseil(int i) { return QStringLiteral("Conseil français %1").arg(i); }
QString name(int i) { return QStringLiteral("Steuer_%1").arg(i); }
bool hatCaption(int i) { return i % 6 != 4; }   // every sixth control is a text box

// The form: a window with `Anzahl` controls of six kinds, in German.
std::unique_ptr<QWidget> baueFormular()
{
    auto form = std::make_unique<QWidget>();
    form->setObjectName(Gruppe);
    form->setWindowTitle(QStringLiteral("Formular"));
    for (int i = 0; i < Anzahl; ++i) {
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
        for (int i = 0; i < Anzahl; ++i) {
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

double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

// The CPU time of this thread in nanoseconds.
double cpuZeit()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Median CPU time of `runde` in nanoseconds per control; `vorher` runs untimed before each round.
template<typename Vorher, typename Runde>
double miss(Vorher vorher, Runde runde)
{
    std::vector<double> zeiten;
    for (int r = 0; r < Runden; ++r) {
        auto zustand = vorher();
        const double anfang = cpuZeit();
        runde(zustand);
        zeiten.push_back((cpuZeit() - anfang) / Anzahl);
    }
    return median(zeiten);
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

QString qmDatei(const QTemporaryDir &ordner)
{
    const QString ts = ordner.filePath(QStringLiteral("bench_fr.ts"));
    const QString qm = ordner.filePath(QStringLiteral("bench_fr.qm"));
    QFile f(ts);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                 "<TS version=\"2.1\" language=\"fr\" sourcelanguage=\"de\">\n<context>\n<name>frmBench</name>\n");
    for (int i = 0; i < Anzahl; ++i) {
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
    if (!lrelease.waitForFinished(60000) || lrelease.exitCode() != 0)
        return QString();
    return qm;
}

int fehler(const char *was)
{
    std::fprintf(stderr, "bench_form: %s\n", was);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // "--nur-sform" ("--nur-qt"): only step 1a (1b), many rounds, for a profiler.
    const bool nurSForm = QCoreApplication::arguments().contains(QStringLiteral("--nur-sform"));
    const bool nurQt = QCoreApplication::arguments().contains(QStringLiteral("--nur-qt"));
    // "--profilrunden=N": N rounds for the profiler instead of ten times the measured ones.
    int profilRunden = 10 * Runden;
    for (const QString &a : QCoreApplication::arguments()) {
        if (a.startsWith(QStringLiteral("--profilrunden=")))
            profilRunden = qMax(0, a.mid(15).toInt());
    }
    QTemporaryDir ordner;
    if (!ordner.isValid())
        return fehler("no temporary folder");

    // The language file with every row present, and an empty one for learning.
    const QString datei = ordner.filePath(QStringLiteral("BenchSpr.MDB"));
    try {
        Tervani::SprachdateiBauer bauer(datei);
        bauer.bildschirm(Gruppe, QStringLiteral("FormName"), {QStringLiteral("Formular"), QStringLiteral("Formulaire")});
        for (int i = 0; i < Anzahl; ++i) {
            Tervani::SprachTexte captions;
            if (hatCaption(i))
                captions = {deutsch(i), franzoesisch(i)};
            bauer.bildschirm(Gruppe, name(i).toUpper(), captions, {tipp(i), conseil(i)});
        }
        bauer.speichern();
        Tervani::SprachdateiBauer leer(ordner.filePath(QStringLiteral("LeerSpr.MDB")));
        leer.speichern();
    } catch (const std::exception &f) {
        return fehler(f.what());
    }
    const QString ini = ordner.filePath(QStringLiteral("Bench.ini"));
    if (!schreibeIni(ini, ordner.path(), QStringLiteral("Bench"), false))
        return fehler("cannot write the INI file");

    // Qt's way needs the .qm file of the same texts, installed in the application.
    const QString qm = qmDatei(ordner);
    QTranslator uebersetzer;
    if (qm.isEmpty() || !uebersetzer.load(qm) || !QCoreApplication::installTranslator(&uebersetzer))
        return fehler("cannot build or load the .qm file (lrelease)");
    quellen();

    // 1a, and 1b round by round in turn with it, so that both sides meet the
    // same state of a shared machine: median CPU times per control.
    bool richtig = true;
    auto messeSForm = [&](double *qtZeit) -> double {
        Spr spr;
        spr.sInit(2, nullptr, ini);
        spr.sForm(baueFormular().get());   // warm-up: the file's pages in the cache
        uebersetzeMitQt(baueFormular().get());
        std::vector<double> unsere, qts;
        for (int r = 0; r < Runden; ++r) {
            auto form = baueFormular();
            double anfang = cpuZeit();
            spr.sForm(form.get());
            unsere.push_back((cpuZeit() - anfang) / Anzahl);
            if (!qtZeit)
                continue;
            auto andere = baueFormular();
            anfang = cpuZeit();
            uebersetzeMitQt(andere.get());
            qts.push_back((cpuZeit() - anfang) / Anzahl);
        }
        auto probe = baueFormular();
        spr.sForm(probe.get());
        richtig = richtig && stimmt(probe.get(), true);
        probe = baueFormular();
        uebersetzeMitQt(probe.get());
        richtig = richtig && stimmt(probe.get(), true);
        if (nurSForm || nurQt) {
            for (int r = 0; r < profilRunden; ++r) {
                if (nurSForm)
                    spr.sForm(baueFormular().get());
                else
                    uebersetzeMitQt(baueFormular().get());
            }
        }
        if (qtZeit)
            *qtZeit = median(qts);
        return median(unsere);
    };
    double qt = 0;
    const double unser = messeSForm(&qt);
    if (nurSForm || nurQt) {
        aus << QStringLiteral("sForm %1 us, QTranslator %2 us per control\n").arg(unser / 1000, 0, 'f', 2).arg(qt / 1000, 0, 'f', 2);
        aus.flush();
        return richtig ? 0 : fehler("a translation was wrong");
    }

    // 1c. Raw SQLite point queries, one per control, with the store's page cache.
    auto messeRoh = [&]() -> double {
        sqlite3 *db = nullptr;
        sqlite3_stmt *abfrage = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
            || sqlite3_exec(db, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(db, "SELECT Caption_2, Tooltip_2, HelpID_2 FROM Bildschirm WHERE Gruppe=?1 AND ID=?2",
                                  -1, &abfrage, nullptr) != SQLITE_OK)
            return -1.0;
        std::vector<QString> schluessel;
        for (int i = 0; i < Anzahl; ++i)
            schluessel.push_back(name(i).toUpper());
        int gefunden = 0;
        auto runde = [&](int) {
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
        runde(0);
        const double zeit = miss([] { return 0; }, runde);
        sqlite3_finalize(abfrage);
        sqlite3_close(db);
        richtig = richtig && gefunden == Anzahl * (Runden + 1);
        return zeit;
    };
    const double roh = messeRoh();
    if (roh < 0)
        return fehler("raw SQLite");

    // 1a and 1c again with the file in WAL mode, as a file is once the store
    // has learned into it (the mode stays with the file).
    {
        sqlite3 *db = nullptr;
        const bool wal = sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                         && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!wal)
            return fehler("cannot switch the language file to WAL mode");
    }
    double qtWal = 0;
    const double unserWal = messeSForm(&qtWal);
    const double rohWal = messeRoh();
    if (rohWal < 0)
        return fehler("raw SQLite");

    // 2. A first learning pass against an empty file, and the same inserts raw.
    double lernen = 0, rohLernen = 0;
    {
        const QString lernIni = ordner.filePath(QStringLiteral("Lernen.ini"));
        if (!schreibeIni(lernIni, ordner.path(), QStringLiteral("Lern"), true))
            return fehler("cannot write the INI file");
        const QString lernDatei = ordner.filePath(QStringLiteral("LernSpr.MDB"));
        auto frischeDatei = [&] {
            QFile::remove(lernDatei);
            QFile::remove(lernDatei + QStringLiteral("-wal"));
            QFile::remove(lernDatei + QStringLiteral("-shm"));
            QFile::copy(ordner.filePath(QStringLiteral("LeerSpr.MDB")), lernDatei);
        };
        Spr spr;
        lernen = miss(
            [&] {
                frischeDatei();
                spr.sInit(1, nullptr, lernIni);
                return baueFormular();
            },
            [&](std::unique_ptr<QWidget> &form) { spr.sForm(form.get()); });
        richtig = richtig && stimmt(baueFormular().get(), false);

        rohLernen = miss(
            [&] {
                frischeDatei();
                sqlite3 *db = nullptr;
                sqlite3_open_v2(QFile::encodeName(lernDatei).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
                sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
                return db;
            },
            [&](sqlite3 *&db) {
                sqlite3_stmt *neu = nullptr;
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                sqlite3_prepare_v2(db, "INSERT INTO Bildschirm (Gruppe, ID, Caption_1, Tooltip_1, HelpID_1, \"Update\") "
                                       "VALUES (?1, ?2, ?3, ?4, 0, 1)", -1, &neu, nullptr);
                for (int i = 0; i < Anzahl; ++i) {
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
                sqlite3_close(db);
            });
    }

    aus << QStringLiteral("sForm on a form of %1 controls, language 2, every row present (median of %2 rounds, "
                          "CPU time per control):\n")
               .arg(Anzahl)
               .arg(Runden);
    aus.flush();
    Bench::kennzahl("sForm against QTranslator + setText/setToolTip, rollback journal", unser / 1000, qt / 1000, "us",
                    Bench::Ziel::hoechstens(1.5));
    Bench::kennzahl("sForm against raw SQLite point queries, rollback journal", unser / 1000, roh / 1000, "us",
                    Bench::Ziel::keins());
    Bench::kennzahl("sForm against QTranslator + setText/setToolTip, WAL", unserWal / 1000, qtWal / 1000, "us",
                    Bench::Ziel::hoechstens(1.5));
    Bench::kennzahl("sForm against raw SQLite point queries, WAL", unserWal / 1000, rohWal / 1000, "us",
                    Bench::Ziel::keins());
    Bench::kennzahl("first learning pass against raw inserts in one transaction", lernen / 1000, rohLernen / 1000, "us",
                    Bench::Ziel::hoechstens(5));
    aus.flush();
    if (!richtig)
        return fehler("a translation was wrong");
    return 0;
}
