// bench_autokorrektur: what a finished word costs the auto-correction with a
// replacement list of 10,000 entries, against a plain QHash lookup of the
// same words, in one run on the same data.
//
//  1. The list lookup as the engine makes it when a word ends
//     (Lexaro::AutoKorrektur::ErsatzListe::ersatz: letter case ignored, the
//     file watched for changes) against QHash<QString, QString>::value of the
//     word in a hash holding the same entries. Target: at most 3 times.
//  2. For comparison, the whole end of a word in the engine without widgets
//     (Wortpuffer::beende: lookup, repairs, sentence start, the new text of a
//     box holding a short sentence) against the same plain lookup.
//
// Half of the words are in the list, half are not, in mixed letter case as
// typed. Prints nanoseconds per word and the ratios; exit code 1 when the two
// lookups disagree on a word.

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

constexpr int AnzahlEintraege = 10000;
constexpr int AnzahlWoerter = 20000;
constexpr int Runden = 15;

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

// The fastest of several rounds of each, in nanoseconds per word; the rounds
// of the two alternate, so a busy machine slows both alike.
template<typename A, typename B>
std::pair<double, double> messe(A erste, B zweite)
{
    double besteA = 1e300, besteB = 1e300;
    for (int r = 0; r < Runden; ++r) {
        QElapsedTimer uhr;
        uhr.start();
        erste();
        besteA = std::min(besteA, double(uhr.nsecsElapsed()) / AnzahlWoerter);
        uhr.start();
        zweite();
        besteB = std::min(besteB, double(uhr.nsecsElapsed()) / AnzahlWoerter);
    }
    return {besteA, besteB};
}

// A copy with its own characters: typed words and the keys of a hash share no
// memory with each other, so no comparison finds its answer by the address.
QString eigene(const QString &text)
{
    return QString(text.constData(), text.size());
}

volatile qsizetype senke = 0;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::mt19937 zufall(11);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("BenchAuto1.Spr"));

    QHash<QString, QString> schlicht;
    QByteArray datei = "[TEXTE]\r\n";
    std::vector<QString> woerter;
    for (int i = 0; i < AnzahlEintraege; ++i) {
        const QString wort = wortNummer(i, zufall);
        if (schlicht.contains(wort))
            continue;
        const QString ersatz = QStringLiteral("Ersatz für %1 Nummer %2").arg(wort).arg(i);
        schlicht.insert(eigene(wort), ersatz);
        datei += (wort + u'=' + ersatz + QStringLiteral("\r\n")).toUtf8();
        woerter.push_back(wort);
    }
    datei += "[AutoKorrektur]\r\nZweiGross=1\r\nGross=1\r\nCapsLock=1\r\n";
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(datei) != datei.size())
        return 1;
    f.close();

    // Typed words: every second one from the list, every fourth of those with a capital.
    std::vector<QString> getippt;
    std::vector<QString> schluessel;  // the same words as the plain hash is given them
    for (int i = 0; i < AnzahlWoerter; ++i) {
        QString w = (i % 2 == 0) ? woerter[zufall() % woerter.size()] : wortNummer(AnzahlEintraege + i, zufall);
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
            return 1;
        }
    }

    const auto schlichtRunde = [&] {
        for (int i = 0; i < AnzahlWoerter; ++i)
            senke = senke + schlicht.value(schluessel[i]).size();
    };
    const auto [hash, unsere] = messe(schlichtRunde, [&] {
        for (int i = 0; i < AnzahlWoerter; ++i)
            senke = senke + liste.ersatz(getippt[i]).size();
    });

    const Optionen optionen{true, true, true};
    const QString satz = QStringLiteral("Das ist ein kurzer Satz. ");
    const auto [hash2, wortende] = messe(schlichtRunde, [&] {
        Wortpuffer puffer;
        for (int i = 0; i < AnzahlWoerter; ++i) {
            const QString text = satz + getippt[i];
            for (const QChar c : getippt[i])
                puffer.nimm(false, c.unicode());
            const Schritt s = puffer.beende(text, text.size(), Leertaste, optionen, liste);
            senke = senke + s.text.size();
        }
    });

    aus << "bench_autokorrektur: " << schlicht.size() << " entries, " << AnzahlWoerter
        << " words (half in the list), fastest of " << Runden << " rounds" << Qt::endl;
    Bench::kennzahl("list lookup (engine) against a plain QHash lookup", unsere, hash, "ns/word",
                    Bench::Ziel::hoechstens(3));
    Bench::kennzahl("whole end of a word (engine) against a plain QHash lookup", wortende, hash2, "ns/word",
                    Bench::Ziel::keins());
    return 0;
}
