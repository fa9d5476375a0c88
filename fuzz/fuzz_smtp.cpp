// Fuzz target of the mail: the SMTP reply reader and dialogue
// (vindrel/smtp_p.h) and the message composition (vindrel/mail_p.h).
//
// Input: the first byte chooses the part, the rest is its input.
// - 0: reply reader. The bytes read in one piece and in pieces of the sizes
//   the bytes themselves suggest must give the same replies and the same
//   error.
// - 1: dialogue. The server's bytes, cut at 0xFF into pieces; a piece that
//   begins with 0xFE closes the connection instead. Every command goes out
//   at most once and in protocol order, success needs the whole content
//   sent, nothing goes out after the end.
// - 2: composition. The bytes (UTF-8, cut at 0x01) as sender, recipient,
//   subject, text and server. A built mail has only lines without CR or LF,
//   of at most 998 bytes, and its body decodes to the text as given.

#include "vindrel/mail_p.h"
#include "vindrel/smtp_p.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Vindrel;

namespace {

void pruefe(bool bedingung, const char *was)
{
    if (!bedingung) {
        std::fprintf(stderr, "Verletzt: %s\n", was);
        std::abort();
    }
}

struct Gelesen {
    QList<int> codes;
    QList<QByteArray> texte;
    bool fehler = false;
};

void liesAlle(Smtp::Antwortleser &leser, Gelesen &g)
{
    for (;;) {
        Smtp::Antwort a;
        const auto e = leser.naechste(&a);
        if (e == Smtp::Antwortleser::Ergebnis::Fehler)
            g.fehler = true;
        if (e != Smtp::Antwortleser::Ergebnis::Fertig)
            return;
        pruefe(a.code >= 200 && a.code <= 599, "Code zwischen 200 und 599");
        pruefe(!a.zeilen.isEmpty() && a.zeilen.size() <= Smtp::MaxAntwortZeilen, "Zeilenzahl begrenzt");
        g.codes.append(a.code);
        g.texte.append(a.text());
    }
}

void leser(const QByteArray &bytes)
{
    Smtp::Antwortleser ganz;
    Gelesen a;
    ganz.fuettere(bytes);
    liesAlle(ganz, a);

    Smtp::Antwortleser stueckweise;
    Gelesen b;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype laenge = 1 + static_cast<unsigned char>(bytes[pos]) % 7;
        stueckweise.fuettere(bytes.mid(pos, laenge));
        pos += laenge;
        liesAlle(stueckweise, b);
    }
    pruefe(a.codes == b.codes && a.texte == b.texte, "gleiche Antworten, ob ganz oder in Stuecken");
    pruefe(a.fehler == b.fehler, "gleicher Fehler, ob ganz oder in Stuecken");
}

void dialog(const QByteArray &bytes)
{
    Smtp::Auftrag auftrag;
    auftrag.heloName = "example.com";
    auftrag.absender = "a@x.ch";
    auftrag.empfaenger = {"b@y.ch", "c@z.ch"};
    auftrag.inhalt = {"Subject:T", "", "..x", "Hallo"};
    const QList<QByteArray> reihenfolge = {"HELO example.com\r\n", "MAIL FROM:<a@x.ch>\r\n", "RCPT TO:<b@y.ch>\r\n",
                                           "RCPT TO:<c@z.ch>\r\n", "DATA\r\n", "Subject:T\r\n", "\r\n",
                                           "..x\r\n", "Hallo\r\n", ".\r\n", "QUIT\r\n"};

    Smtp::Dialog d(auftrag);
    d.verbunden();
    QList<QByteArray> gesendet;
    const auto leere = [&] {
        for (QByteArray t = d.nimmAusgabe(); !t.isEmpty(); t = d.nimmAusgabe()) {
            gesendet.append(t);
            d.gesendet();
        }
        pruefe(d.zustand() == 0 || d.zustand() == 4 || d.zustand() == 5 || d.zustand() == 6, "bekannter Zustand");
        pruefe(!d.beendet() || d.zustand() == 0, "beendet heisst ohne Verbindung");
    };
    bool warBeendet = false;
    for (const QByteArray &stueck : bytes.split('\xFF')) {
        const qsizetype vorher = gesendet.size();
        if (stueck.startsWith('\xFE'))
            d.geschlossen();
        else
            d.empfangen(stueck);
        leere();
        if (warBeendet)
            pruefe(gesendet.size() == vorher, "nach dem Ende wird nichts gesendet");
        warBeendet = d.beendet();
    }

    // What went out is the protocol's order, cut anywhere, with a QUIT at the
    // end when the dialogue broke off.
    qsizetype n = gesendet.size();
    if (n > 0 && gesendet.last() == "QUIT\r\n")
        --n;
    pruefe(n < reihenfolge.size(), "nicht mehr als die Reihenfolge");
    for (qsizetype i = 0; i < n; ++i)
        pruefe(gesendet[i] == reihenfolge[i], "Befehle in Reihenfolge, jeder einmal");
    if (d.erfolg())
        pruefe(n == reihenfolge.size() - 1 && gesendet.last() == "QUIT\r\n", "Erfolg nur nach dem ganzen Inhalt");
    if (d.beendet() && !d.erfolg())
        pruefe(!d.fehlerText().isEmpty(), "ein Fehlschlag nennt den Grund");
}

QByteArray dekodiereQp(const QList<QByteArray> &zeilen)
{
    QByteArray text;
    for (QByteArray z : zeilen) {
        const bool weich = z.endsWith('=');
        if (weich)
            z.chop(1);
        for (qsizetype i = 0; i < z.size(); ++i) {
            if (z[i] == '=') {
                pruefe(i + 2 < z.size(), "vollstaendige QP-Folge");
                text += QByteArray::fromHex(z.mid(i + 1, 2));
                i += 2;
            } else {
                text += z[i];
            }
        }
        if (!weich)
            text += "\r\n";
    }
    return text;
}

void zusammensetzen(const QByteArray &bytes)
{
    const QList<QByteArray> teile = bytes.split('\x01');
    Mail::Eingabe e;
    e.absender = QString::fromUtf8(teile.value(0));
    e.empfaenger = QString::fromUtf8(teile.value(1, "b@y.ch"));
    e.betreff = QString::fromUtf8(teile.value(2));
    e.text = QString::fromUtf8(teile.value(3));
    e.server = QString::fromUtf8(teile.value(4, "mail.x.ch"));
    QString grund;
    const auto entwurf = Mail::entwerfe(e, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC), "k", &grund);
    if (!entwurf) {
        pruefe(!grund.isEmpty(), "Ablehnung mit Grund");
        return;
    }
    pruefe(!Mail::hatZeilenbruch(e.absender) && !Mail::hatZeilenbruch(e.empfaenger)
               && !Mail::hatZeilenbruch(e.betreff) && !Mail::hatZeilenbruch(e.server),
           "kein Zeilenbruch in Kopffeldern");
    const Smtp::Auftrag &a = entwurf->auftrag;
    pruefe(!a.heloName.contains('\r') && !a.heloName.contains('\n'), "HELO ohne Zeilenbruch");
    QList<QByteArray> umschlag = a.empfaenger;
    umschlag.append(a.absender);
    for (const QByteArray &adresse : std::as_const(umschlag))
        pruefe(!adresse.isEmpty() && !adresse.contains('>') && !adresse.contains(' ') && !adresse.contains('\n'),
               "Umschlagadresse ohne Klammer, Blank, Zeilenbruch");

    qsizetype leer = -1;
    for (qsizetype i = 0; i < a.inhalt.size(); ++i) {
        const QByteArray &z = a.inhalt[i];
        pruefe(!z.contains('\r') && !z.contains('\n') && !z.contains('\0'), "Zeile ohne CR, LF, NUL");
        pruefe(z.size() <= 998, "Zeile hoechstens 998 Bytes");
        if (leer < 0 && z.isEmpty())
            leer = i;
        if (leer < 0 && i > 0 && !(z.startsWith(' ') || z.contains(':')))
            pruefe(false, "Kopfzeile oder Fortsetzung");
    }
    pruefe(leer > 0, "Leerzeile nach den Kopfzeilen");

    QList<QByteArray> koerper;
    for (qsizetype i = leer + 1; i < a.inhalt.size(); ++i) {
        QByteArray z = a.inhalt[i];
        if (z.startsWith('.')) {
            pruefe(z.startsWith(".."), "Punkt am Zeilenanfang verdoppelt");
            z.remove(0, 1);
        }
        koerper.append(z);
    }
    QByteArray erwartet = e.text.toUtf8();
    erwartet.replace("\r\n", "\n").replace('\r', '\n');
    if (!erwartet.isEmpty() && !erwartet.endsWith('\n'))
        erwartet += '\n';
    erwartet.replace("\n", "\r\n");
    const bool qp = a.inhalt.contains("Content-Transfer-Encoding: quoted-printable");
    QByteArray gelesen;
    if (qp) {
        gelesen = dekodiereQp(koerper);
    } else {
        for (const QByteArray &z : koerper)
            gelesen += z + "\r\n";
    }
    pruefe(gelesen == erwartet, "Koerper kommt an wie geschrieben");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    if (groesse == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(daten) + 1, qsizetype(groesse) - 1);
    switch (daten[0] % 3) {
    case 0:
        leser(rest);
        break;
    case 1:
        dialog(rest);
        break;
    default:
        zusammensetzen(rest);
        break;
    }
    return 0;
}
