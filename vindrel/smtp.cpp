/*
 * Reads a server's replies and runs the client side of one SMTP mail. Antwortleser collects bytes
 * and cuts them into complete replies, multi-line ones included. Dialog is a state machine over
 * Schritt (greeting, HELO, MAIL FROM, one RCPT TO per recipient, DATA, the body lines, ".", QUIT)
 * and m_zustand (a command on its way, waiting for a reply, sending the body, ended). Dialog never
 * touches a socket: its owner reports the connection, received bytes, a text fully sent, the close
 * or an abort, and takes each next text with nimmAusgabe. A reply is only acted on once the
 * command before it is reported sent.
 */
#include "vindrel/smtp_p.h"

#include <utility>

namespace Vindrel::Smtp {

QByteArray Antwort::text() const
{
    return zeilen.join('\n');
}

void Antwortleser::fuettere(QByteArrayView bytes)
{
    // A failure is sticky: once m_fehler is set, further bytes are dropped and naechste keeps
    // returning Fehler.
    if (!m_fehler.isEmpty())
        return;
    // The whole append is refused when it would pass MaxPuffer, so the buffer never grows beyond
    // it.
    if (m_puffer.size() + bytes.size() > MaxPuffer)
        scheitere(QStringLiteral("Zu viele Bytes vom Server"));
    else
        m_puffer.append(bytes);
}

Antwortleser::Ergebnis Antwortleser::scheitere(const QString &grund)
{
    m_fehler = grund;
    m_puffer.clear();
    m_zeilen.clear();
    return Ergebnis::Fehler;
}

Antwortleser::Ergebnis Antwortleser::naechste(Antwort *antwort)
{
    if (!m_fehler.isEmpty())
        return Ergebnis::Fehler;
    for (;;) {
        const qsizetype ende = m_puffer.indexOf('\n');
        if (ende < 0) {
            // Without a newline, a buffer already MaxZeilenLaenge long can only end in a line that
            // is too long, so it fails now instead of waiting.
            if (m_puffer.size() >= MaxZeilenLaenge)
                return scheitere(QStringLiteral("Antwortzeile zu lang"));
            return Ergebnis::Unvollstaendig;
        }
        if (ende + 1 > MaxZeilenLaenge)
            return scheitere(QStringLiteral("Antwortzeile zu lang"));
        QByteArray zeile = m_puffer.first(ende);
        m_puffer.remove(0, ende + 1);
        if (zeile.endsWith('\r'))
            zeile.chop(1);

        const auto ziffer = [](char c) { return c >= '0' && c <= '9'; };
        // A line needs a code from 200 to 599 and, when longer than three characters, a blank or
        // "-" as its fourth; e.g. "250-mail ready" gives code 250, text "mail ready" and more
        // lines to come, while "250" alone gives 250 with an empty text.
        if (zeile.size() < 3 || zeile[0] < '2' || zeile[0] > '5' || !ziffer(zeile[1]) || !ziffer(zeile[2])
            || (zeile.size() > 3 && zeile[3] != ' ' && zeile[3] != '-'))
            return scheitere(QStringLiteral("Antwortzeile ohne Antwortcode"));
        const int code = (zeile[0] - '0') * 100 + (zeile[1] - '0') * 10 + (zeile[2] - '0');
        if (!m_zeilen.isEmpty() && code != m_code)
            return scheitere(QStringLiteral("Antwortzeilen mit verschiedenen Codes"));
        m_code = code;
        m_zeilen.append(zeile.size() > 4 ? zeile.mid(4) : QByteArray());
        if (m_zeilen.size() > MaxAntwortZeilen)
            return scheitere(QStringLiteral("Antwort mit zu vielen Zeilen"));
        if (zeile.size() > 3 && zeile[3] == '-')
            continue;
        antwort->code = m_code;
        // The collected lines are moved out, leaving m_zeilen empty for the next reply; bytes
        // after this reply stay in m_puffer.
        antwort->zeilen = std::exchange(m_zeilen, {});
        return Ergebnis::Fertig;
    }
}

Dialog::Dialog(Auftrag auftrag)
    : m_auftrag(std::move(auftrag))
{
}

void Dialog::verbunden()
{
    if (!m_beendet)
        m_verbunden = true;
}

void Dialog::empfangen(QByteArrayView bytes)
{
    if (m_beendet)
        return;
    m_leser.fuettere(bytes);
    // Replies arriving while a command is still being written are only buffered; gesendet
    // processes them once the write is reported.
    if (m_zustand == WarteAufAntwort)
        verarbeiteAntworten();
}

void Dialog::verarbeiteAntworten()
{
    while (!m_beendet && m_zustand == WarteAufAntwort) {
        Antwort antwort;
        switch (m_leser.naechste(&antwort)) {
        case Antwortleser::Ergebnis::Unvollstaendig:
            return;
        case Antwortleser::Ergebnis::Fehler:
            scheitere(0, QStringLiteral("Fehlerhafte Antwort des Servers: ") + m_leser.fehler(), true);
            return;
        case Antwortleser::Ergebnis::Fertig:
            if (!m_leser.leer() && m_schritt != Schritt::Quit) {
                // More than one reply to one command: the server is out of
                // step, and any further command could meet the wrong reply.
                scheitere(antwort.code, QStringLiteral("Unerwartete weitere Antwort des Servers"), true);
                return;
            }
            beantworte(antwort);
            break;
        }
    }
}

void Dialog::beantworte(const Antwort &antwort)
{
    // The reply class is the first digit, e.g. 354 gives 3.
    const int klasse = antwort.code / 100;
    const auto abgelehnt = [&] {
        const QByteArray text = antwort.text();
        scheitere(antwort.code, QString::number(antwort.code) + (text.isEmpty() ? QString() : u' ' + QString::fromUtf8(text)),
                  true);
    };
    switch (m_schritt) {
    case Schritt::Gruss:
        // A greeting that arrives before verbunden counts as a refusal.
        if (klasse != 2 || !m_verbunden)
            return abgelehnt();
        m_schritt = Schritt::Helo;
        return sende("HELO " + m_auftrag.heloName, BefehlUnterwegs);
    case Schritt::Helo:
        if (klasse != 2)
            return abgelehnt();
        m_schritt = Schritt::MailFrom;
        return sende("MAIL FROM:<" + m_auftrag.absender + '>', BefehlUnterwegs);
    case Schritt::MailFrom:
    case Schritt::RcptTo:
        if (klasse != 2)
            return abgelehnt();
        if (m_empfaengerIndex < m_auftrag.empfaenger.size()) {
            m_schritt = Schritt::RcptTo;
            return sende("RCPT TO:<" + m_auftrag.empfaenger[m_empfaengerIndex++] + '>', BefehlUnterwegs);
        }
        // Reaching here from MailFrom means the recipient list was empty; the accepting reply to
        // MAIL FROM is then reported as the refusal.
        if (m_schritt == Schritt::MailFrom)
            return abgelehnt(); // no recipient: nothing to send
        m_schritt = Schritt::Data;
        return sende("DATA", BefehlUnterwegs);
    case Schritt::Data:
        if (klasse != 3)
            return abgelehnt();
        m_schritt = Schritt::Inhalt;
        m_zeilenIndex = 0;
        m_zustand = InhaltSenden;
        // Calling gesendet directly produces the first body line, or "." at once for an empty
        // body.
        return gesendet();
    case Schritt::Datenende:
        if (klasse != 2)
            return abgelehnt();
        m_erfolg = true;
        m_schritt = Schritt::Quit;
        return sende("QUIT", BefehlUnterwegs);
    case Schritt::Quit:
        return beende();
    case Schritt::Inhalt:
        return abgelehnt();
    }
}

void Dialog::sende(const QByteArray &zeile, Zustand danach)
{
    // Each text replaces m_ausgabe rather than adding to it, so the owner must take it with
    // nimmAusgabe before the next event; m_gesendet counts every text, body lines included.
    m_ausgabe = zeile + "\r\n";
    m_zustand = danach;
    ++m_gesendet;
}

void Dialog::gesendet()
{
    if (m_beendet)
        return;
    if (m_zustand == BefehlUnterwegs) {
        m_zustand = WarteAufAntwort;
        verarbeiteAntworten();
    } else if (m_zustand == InhaltSenden) {
        // Body lines go out one per reported send, so m_ausgabe never holds more than one; after
        // the last line "." ends the data and a reply is awaited.
        if (m_zeilenIndex < m_auftrag.inhalt.size()) {
            sende(m_auftrag.inhalt[m_zeilenIndex++], InhaltSenden);
        } else {
            m_schritt = Schritt::Datenende;
            sende(".", BefehlUnterwegs);
        }
    }
}

void Dialog::geschlossen()
{
    if (m_beendet)
        return;
    // A close after the end of data was accepted ends the mail as a success.
    if (m_erfolg)
        return beende();
    // With the connection gone, no QUIT is queued.
    scheitere(0, QStringLiteral("Der Server hat die Verbindung vorzeitig beendet"), false);
}

void Dialog::abbrechen(int nummer, const QString &beschreibung)
{
    if (m_beendet)
        return;
    if (m_erfolg)
        return beende();
    scheitere(nummer, beschreibung, false);
}

QByteArray Dialog::nimmAusgabe()
{
    return std::exchange(m_ausgabe, {});
}

void Dialog::scheitere(int nummer, const QString &text, bool quitSenden)
{
    if (m_schritt == Schritt::Quit) {
        // QUIT has gone out already; after an accepted mail whatever the
        // server still says changes nothing.
        if (!m_erfolg) {
            m_fehlerNummer = nummer;
            m_fehlerText = text;
        }
        return beende();
    }
    m_fehlerNummer = nummer;
    m_fehlerText = text;
    // QUIT is queued only when asked for and a connection stands; it replaces any text not yet
    // taken.
    m_ausgabe = quitSenden && m_verbunden ? QByteArray("QUIT\r\n") : QByteArray();
    beende();
}

void Dialog::beende()
{
    m_beendet = true;
    m_zustand = KeineVerbindung;
}

} // namespace Vindrel::Smtp
