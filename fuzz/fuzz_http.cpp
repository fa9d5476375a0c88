// libFuzzer target of the HTTP pieces of a download (vindrel/http_p.h): the
// input is taken as a server's answer (header end, status, fields, the
// redirect it names resolved against an address), as an address, and as a
// chunked body fed whole and in pieces whose sizes the input's first byte
// picks.

#include "http_p.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace Vindrel::Http;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    const QByteArray eingabe(reinterpret_cast<const char *>(daten), qsizetype(groesse));

    const qsizetype laenge = kopfLaenge(eingabe);
    if (laenge > eingabe.size() || laenge == 0 || laenge < -1)
        std::abort();
    const QByteArrayView kopf = laenge < 0 ? QByteArrayView(eingabe) : QByteArrayView(eingabe).first(laenge);
    const Antwort antwort = leseKopf(kopf);
    if (antwort.gueltig && (antwort.status < 100 || antwort.status > 999))
        std::abort();
    if (antwort.hatLaenge && (antwort.laenge < 0 || antwort.laengeFehlerhaft))
        std::abort();
    if (antwort.stueckweise && antwort.fremdeKodierung)
        std::abort();

    const QString basis = QStringLiteral("http://h:81/a/b?q");
    const QString ziel = loeseOrtAuf(basis, antwort.hatOrt ? QByteArrayView(antwort.ort) : QByteArrayView(eingabe));
    Adresse a;
    if (zerlegeAdresse(ziel, a) == AdressPruefung::Gut) {
        const QByteArray anfrage = baueAnfrage(a);
        // An accepted address never adds a line to the request.
        if (anfrage.count("\r\n") != 8 || anfrage.contains('\0') || a.host.isEmpty() || a.port == 0)
            std::abort();
    }
    Adresse b;
    if (zerlegeAdresse(QString::fromUtf8(eingabe), b) == AdressPruefung::Gut) {
        const QByteArray anfrage = baueAnfrage(b);
        if (anfrage.count("\r\n") != 8 || anfrage.count('\n') != 8 || anfrage.count('\r') != 8)
            std::abort();
    }

    // The chunked body: the same bytes and end whatever the pieces; body
    // bytes never more than the input; every step consumes while Weiter.
    struct Lauf {
        QByteArray koerper;
        StueckDekoder::Stand stand;
        qsizetype verbraucht = 0;
    };
    const auto dekodiere = [&eingabe](qsizetype stueck) {
        Lauf lauf;
        StueckDekoder d;
        while (lauf.verbraucht < eingabe.size() && d.stand() == StueckDekoder::Stand::Weiter) {
            QByteArrayView ein = QByteArrayView(eingabe).sliced(lauf.verbraucht,
                                                               qMin(stueck, eingabe.size() - lauf.verbraucht));
            while (!ein.isEmpty() && d.stand() == StueckDekoder::Stand::Weiter) {
                QByteArrayView nutz;
                const qsizetype n = d.schritt(ein, nutz);
                if (n <= 0 || n > ein.size() || nutz.size() > n
                    || (!nutz.isEmpty() && (nutz.data() < ein.data() || nutz.data() + nutz.size() > ein.data() + n)))
                    std::abort();
                lauf.koerper += nutz.toByteArray();
                ein = ein.sliced(n);
                lauf.verbraucht += n;
            }
        }
        lauf.stand = d.stand();
        return lauf;
    };
    const Lauf ganz = dekodiere(qMax<qsizetype>(1, eingabe.size()));
    const Lauf geteilt = dekodiere(groesse > 0 ? qsizetype(daten[0] % 7) + 1 : 1);
    if (ganz.koerper.size() > eingabe.size())
        std::abort();
    // A failure may show at another byte when fed in pieces; an end and the
    // body before it may not.
    if (ganz.stand == StueckDekoder::Stand::Fertig
        && (geteilt.stand != ganz.stand || geteilt.koerper != ganz.koerper || geteilt.verbraucht != ganz.verbraucht))
        std::abort();
    return 0;
}
