// bench_autokorrektur: what a finished word costs the auto-correction, with
// replacement lists of 1,000, 10,000 and 100,000 entries, against a plain
// QHash lookup of the same words, in one run on the same data.
//
//  1. The list lookup as the engine makes it when a word ends
//     (Lexaro::AutoKorrektur::ErsatzListe::ersatz: letter case ignored, the
//     file watched for changes) against QHash<QString, QString>::value as its
//     users call it: a hash of the entries, asked with the word as typed in
//     the letter case of the list. Target: at most 3 times.
//  2. The whole end of a word in the engine without widgets (the keys of the
//     word into Wortpuffer::nimm, then Wortpuffer::beende: lookup, repairs,
//     sentence start, the new text of a box holding a short sentence)
//     against the same plain lookup. Target: at most 5 times.
//
// Half of the words are in the list, half are not, in mixed letter case as
// typed. Each figure is measured in 15 rounds, ours and the reference
// alternating in slices of 500 words within each round, so a busy machine
// slows both alike; it prints the median time of each side and the ratio of
// the medians, and the smallest and largest ratio of a single round. Exit
// code 1 when the two lookups disagree on a word.

#include "autocorrect/ersatzliste_p.h"
#include "autocorrect/ersetzung_p.h"
#include "kennzahl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

using namespace Lexaro::AutoKorrektur;

namespace {

constexpr int AnzahlWoerter = 20000;
constexpr int Runden = 15;
constexpr int Scheibe = 500;

QTextStream aus(stdout);

QString wortNummer(int i, std::mt19937 &zufall)
{
    static const char16_t silben[][4] = {u"ab", u"ei", u"ür", u"st", u"ka", u"mo", u"ne", u"ri", u"tö", u"lu"};
    QString w;
    int n = i;
    do {
        w += QString::fromUtf16(silben[n % 10]);
        n /= 10;
    } while (n > 0);
    w += QString::fromUtf16(silben[zufall() % 10]);
    return w;
}

struct Messung {
    double unsere = 0;   // median, ns per word
    double referenz = 0; // median, ns per word
    double kleinstes = 0; // smallest ratio of one round
    double groesstes = 0; // largest ratio of one round
};

double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

// Rounds of both sides. A round is cut into slices of Scheibe words; each
// slice runs ours and the reference on the same words back to back (which
// goes first alternates), so both see the same load of a shared machine. A
// side's time of a round is the median of its slices (a slice that lost the
// processor to another program does not count), in ns per word.
template<typename A, typename B>
Messung messe(A unsere, B referenz)
{
    std::vector<double> a, b, verhaeltnis;
    for (int r = 0; r < Runden; ++r) {
        std::vector<double> scheibenA, scheibenB;
        for (int anfang = 0; anfang < AnzahlWoerter; anfang += Scheibe) {
            const int ende = std::min(AnzahlWoerter, anfang + Scheibe);
            QElapsedTimer uhr;
            double zeitA = 0, zeitB = 0;
            for (int seite = 0; seite < 2; ++seite) {
                const bool unsereZuerst = (r + anfang / Scheibe) % 2 == 0;
                uhr.start();
                if ((seite == 0) == unsereZuerst) {
                    unsere(anfang, ende);
                    zeitA = double(uhr.nsecsElapsed()) / (ende - anfang);
                } else {
                    referenz(anfang, ende);
                    zeitB = double(uhr.nsecsElapsed()) / (ende - anfang);
                }
            }
            scheibenA.push_back(zeitA);
            scheibenB.push_back(zeitB);
        }
        a.push_back(median(scheibenA));
        b.push_back(median(scheibenB));
        verhaeltnis.push_back(a.back() / b.back());
    }
    return {median(a), median(b), *std::min_element(verhaeltnis.begin(), verhaeltnis.end()),
            *std::max_element(verhaeltnis.begin(), verhaeltnis.end())};
}

// A copy with its own characters: typed words and the keys of a hash share no
// memory with each other, so no comparison finds its answer by the address.
QString eigene(const QString &text)
{
    return QString(text.constData(), text.size());
}

volatile qsizetype senke = 0;

void zeige(const char *was, const Messung &m, double ziel)
{
    Bench::kennzahl(was, m.unsere, m.referenz, "ns/word", Bench::Ziel::hoechstens(ziel));
    std::printf("    rounds: %d, ratio of one round min %.2f, max %.2f\n", Runden, m.kleinstes, m.groesstes);
    std::fflush(stdout);
}

// One list size: returns false when the engine and the plain hash disagree.
bool miss(int anzahlEintraege)
{
    std::mt19937 zufall(11);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("BenchAuto1.Spr"));

    QHash<QString, QString> schlicht;
    QByteArray datei = "[TEXTE]\r\n";
    std::vector<QString> woerter;
    for (int i = 0; i < anzahlEintraege; ++i) {
        const QString wort = wortNummer(i, zufall);
        if (schlicht.contains(wort))
            continue;
        // Short replacements, as lists hold them: 100,000 entries stay below the file size limit.
        const QString ersatz = QStringLiteral("Ersatz %1").arg(i);
        schlicht.insert(eigene(wort), ersatz);
        datei += (wort + u'=' + ersatz + QStringLiteral("\r\n")).toUtf8();
        woerter.push_back(wort);
    }
    datei += "[AutoKorrektur]\r\nZweiGross=1\r\nGross=1\r\nCapsLock=1\r\n";
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(datei) != datei.size())
        return false;
    f.close();

    // Typed words: every second one from the list, every eighth with a capital.
    std::vector<QString> getippt;
    std::vector<QString> schluessel;  // the same words as the plain hash is given them
    for (int i = 0; i < AnzahlWoerter; ++i) {
        QString w = (i % 2 == 0) ? woerter[zufall() % woerter.size()]
                                 : wortNummer(anzahlEintraege + i, zufall);
        schluessel.push_back(eigene(w));
        if (i % 8 == 0)
            w[0] = w[0].toUpper();
        getippt.push_back(eigene(w));
    }

    ErsatzListe liste;
    liste.setzeDatei(pfad);
    for (int i = 0; i < AnzahlWoerter; ++i) {
        if (liste.ersatz(getippt[i]) != schlicht.value(schluessel[i])) {
            aus << "Abweichung bei " << getippt[i] << Qt::endl;
            return false;
        }
    }

    const auto schlichtRunde = [&](int anfang, int ende) {
        for (int i = anfang; i < ende; ++i)
            senke = senke + schlicht.value(schluessel[i]).size();
    };
    const Messung nachschlag = messe(
        [&](int anfang, int ende) {
            for (int i = anfang; i < ende; ++i)
                senke = senke + liste.ersatz(getippt[i]).size();
        },
        schlichtRunde);

    // The box's text exists before the word ends; the engine is given it.
    const Optionen optionen{true, true, true};
    const QString satz = QStringLiteral("Das ist ein kurzer Satz. ");
    std::vector<QString> texte;
    for (const QString &w : getippt)
        texte.push_back(satz + w);
    Wortpuffer puffer;
    const Messung wortende = messe(
        [&](int anfang, int ende) {
            for (int i = anfang; i < ende; ++i) {
                for (const QChar c : getippt[i])
                    puffer.nimm(false, c.unicode());
                const Schritt s = puffer.beende(texte[i], texte[i].size(), Leertaste, optionen, liste);
                senke = senke + s.text.size();
            }
        },
        schlichtRunde);

    aus << "bench_autokorrektur: " << schlicht.size() << " entries, " << AnzahlWoerter
        << " words (half in the list), median of " << Runden << " interleaved rounds" << Qt::endl;
    zeige("list lookup (engine) against a plain QHash lookup", nachschlag, 3);
    zeige("whole end of a word (engine) against a plain QHash lookup", wortende, 5);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const int anzahl : {1000, 10000, 100000}) {
        if (!miss(anzahl))
            return 1;
    }
    return 0;
}
