// libFuzzer target of the HTTP pieces of a download (vindrel/http_p.h): the
// input is taken as a server's answer (header end, status, fields, the
// redirect it names resolved against an address) and as an address.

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
    if (antwort.hatLaenge && antwort.laenge < 0)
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
    return 0;
}
