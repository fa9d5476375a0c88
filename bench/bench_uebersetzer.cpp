// bench_uebersetzer: QCoreApplication-style translate() hits of
// Lexaro::SprachdateiUebersetzer against a QTranslator loaded from a .qm
// file that holds the same texts, in one run.
//
// The language file and a .ts file get the same 2,000 texts in 20 contexts
// (French translations); Qt's lrelease makes the .qm file. Both translators
// are asked for every text once (and their answers compared), then timed
// over Bench::MindestRunden rounds of every text each, the two taking turns
// (the order alternating round by round). Prints the median time per
// translate() call of each, with the least and greatest round, and the ratio
// of the medians (target: at most 2).
// Exit code 1 when the answers differ or a step fails.

#include "lexaro/store/sprachdatei.h"
#include "spr.h"
#include "tools/sprachdatei/sprachdateibauer.h"
#include "uebersetzer/sprachdateiuebersetzer.h"
#include "kennzahl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int AnzahlTexte = 2000;
constexpr int Kontexte = 20;
constexpr int Runden = Bench::MindestRunden;

struct Text {
    QByteArray kontext, quelle;
    QString franzoesisch;
};

// One round: every text asked for ten times; ns per call, or -1 when every answer was empty.
template<typename F>
double runde(const std::vector<Text> &texte, F &&frage)
{
    QElapsedTimer uhr;
    uhr.start();
    qsizetype summe = 0;
    for (int w = 0; w < 10; ++w)
        for (const Text &t : texte)
            summe += frage(t).size();
    const double ns = double(uhr.nsecsElapsed()) / (10.0 * double(texte.size()));
    return summe == 0 ? -1 : ns;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream aus(stdout);
    QTemporaryDir ordner;
    if (!ordner.isValid())
        return 1;

    std::vector<Text> texte;
    for (int i = 0; i < AnzahlTexte; ++i)
        texte.push_back({QByteArray("Formular") + QByteArray::number(i % Kontexte),
                         QString::fromUtf8("Schaltfläche Nummer %1 speichern").arg(i).toUtf8(),
                         QString::fromUtf8("Enregistrer le bouton numéro %1").arg(i)});

    // The language file and the INI file of a host in French.
    {
        Tervani::SprachdateiBauer bauer(ordner.filePath(QStringLiteral("BenchSpr.MDB")));
        for (const Text &t : texte)
            bauer.text(QString::fromUtf8(t.kontext),
                       Lexaro::SprachdateiUebersetzer::schluessel(QString::fromUtf8(t.quelle)),
                       {QString::fromUtf8(t.quelle), t.franzoesisch});
        bauer.speichern();
    }
    const QString ini = ordner.filePath(QStringLiteral("Bench.ini"));
    {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(QStringLiteral("[Sprache]\nPfad=%1\nName=Bench\nAktualisieren=0\nMeldung=0\n").arg(ordner.path()).toUtf8());
    }

    // The same texts as a .qm file.
    const QString ts = ordner.filePath(QStringLiteral("bench_fr.ts"));
    const QString qm = ordner.filePath(QStringLiteral("bench_fr.qm"));
    {
        QFile f(ts);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QXmlStreamWriter w(&f);
        w.writeStartDocument();
        w.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
        w.writeStartElement(QStringLiteral("TS"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
        w.writeAttribute(QStringLiteral("language"), QStringLiteral("fr"));
        for (int k = 0; k < Kontexte; ++k) {
            w.writeStartElement(QStringLiteral("context"));
            w.writeTextElement(QStringLiteral("name"), QStringLiteral("Formular%1").arg(k));
            for (int i = k; i < AnzahlTexte; i += Kontexte) {
                w.writeStartElement(QStringLiteral("message"));
                w.writeTextElement(QStringLiteral("source"), QString::fromUtf8(texte[i].quelle));
                w.writeTextElement(QStringLiteral("translation"), texte[i].franzoesisch);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndDocument();
    }
    QProcess lrelease;
    lrelease.start(QStringLiteral(LRELEASE), {QStringLiteral("-silent"), ts, QStringLiteral("-qm"), qm});
    if (!lrelease.waitForFinished(120000) || lrelease.exitCode() != 0) {
        std::fprintf(stderr, "bench_uebersetzer: lrelease failed: %s\n", lrelease.readAllStandardError().constData());
        return 1;
    }
    QTranslator qmUebersetzer;
    if (!qmUebersetzer.load(qm)) {
        std::fprintf(stderr, "bench_uebersetzer: cannot load %s\n", qPrintable(qm));
        return 1;
    }

    Spr spr;
    spr.sInit(2, nullptr, ini);
    Lexaro::SprachdateiUebersetzer unserer(&spr);

    // Both answer every text the same.
    for (const Text &t : texte) {
        const QString a = unserer.translate(t.kontext.constData(), t.quelle.constData());
        const QString b = qmUebersetzer.translate(t.kontext.constData(), t.quelle.constData());
        if (a != t.franzoesisch || b != t.franzoesisch) {
            std::fprintf(stderr, "bench_uebersetzer: answers differ for %s: \"%s\" / \"%s\"\n", t.quelle.constData(),
                         qPrintable(a), qPrintable(b));
            return 1;
        }
    }

    bool leer = false;
    const auto reihen = Bench::abwechselnd(Runden, 2, [&](size_t k) {
        const double ns = k == 0 ? runde(texte, [&](const Text &t) {
            return unserer.translate(t.kontext.constData(), t.quelle.constData());
        })
                                 : runde(texte, [&](const Text &t) {
                                       return qmUebersetzer.translate(t.kontext.constData(), t.quelle.constData());
                                   });
        leer = leer || ns < 0;
        return ns;
    });
    if (leer)
        return 1;
    aus << "bench_uebersetzer: translate() hit, " << AnzahlTexte << " texts in " << Kontexte << " contexts, "
        << Runden << " rounds each, taking turns" << Qt::endl;
    Bench::kennzahl("SprachdateiUebersetzer against a .qm QTranslator", reihen[0], reihen[1], "ns/call",
                    Bench::Ziel::hoechstens(2));
    return 0;
}
