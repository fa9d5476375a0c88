#pragma once
// The SMTP dialogue of a mail as pure state over bytes: no socket, no timer.
// The transfer object feeds it the socket's events (connection stands, bytes
// arrived, a handed-over text went out, the peer closed, an error or a
// time-out) and sends what it hands back.
//
// Rules the dialogue keeps:
// - Every command follows the reply to the one before: HELO only after the
//   220 greeting, each later command only after the complete reply to the
//   previous one; no command is sent twice.
// - A reply is read whole: continuation lines ("250-...") up to the last line
//   ("250 ..."), also when it arrives in several pieces or with the next reply
//   in one piece.
// - A reply that comes before the client asked (more bytes after a complete
//   reply), a malformed reply line, a refusing reply (4yz, 5yz, or any code
//   the step does not expect) or a close before the end of data was accepted
//   end the mail as failed.
// - The mail counts as sent only after the server answered the end of data
//   with a positive completion reply (2yz). QUIT follows as a courtesy; what
//   comes of it no longer changes the outcome.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace Vindrel::Smtp {

// Longest reply line accepted, with its line break (RFC 5321 allows 512).
inline constexpr qsizetype MaxZeilenLaenge = 2048;
// Most lines one reply may have.
inline constexpr qsizetype MaxAntwortZeilen = 100;
// Most bytes held unread; a server that sends more without being asked is
// out of step.
inline constexpr qsizetype MaxPuffer = 64 * 1024;

// A complete reply: its three-digit code and the text of each line after the
// code and its separator.
struct Antwort {
    int code = 0;
    QList<QByteArray> zeilen;

    // The lines' texts joined by "\n".
    QByteArray text() const;
};

// Collects the bytes of the server and cuts them into whole replies.
// Lines end in CR LF or a bare LF. Each line is three digits (the first 2 to
// 5) followed by "-" (more lines follow), a blank or the end of the line; all
// lines of one reply carry the same code.
class Antwortleser
{
public:
    enum class Ergebnis {
        Unvollstaendig, // no complete reply buffered yet
        Fertig,         // a reply was taken out of the buffer
        Fehler,         // the bytes break the reply rules; see fehler()
    };

    // Adds the bytes; more than MaxPuffer bytes held at once is an error.
    void fuettere(QByteArrayView bytes);

    // Takes the next complete reply out of the buffer. After Fehler every
    // further call gives Fehler again.
    Ergebnis naechste(Antwort *antwort);

    // True when no byte is buffered.
    bool leer() const { return m_puffer.isEmpty() && m_zeilen.isEmpty(); }

    QString fehler() const { return m_fehler; }

private:
    Ergebnis scheitere(const QString &grund);

    QByteArray m_puffer;          // bytes after the last whole line
    QList<QByteArray> m_zeilen;   // whole lines of the reply being read
    int m_code = 0;
    QString m_fehler;
};

// What the dialogue needs of one mail: envelope addresses (without angle
// brackets) and the content lines (headers, empty line, body), each without
// its line break and already dot-stuffed.
struct Auftrag {
    QByteArray heloName;
    QByteArray absender;
    QList<QByteArray> empfaenger;
    QList<QByteArray> inhalt;
};

// The dialogue's states (numbered as the transfer states of old).
enum Zustand : int {
    KeineVerbindung = 0,
    BefehlUnterwegs = 4,  // a command was handed over; waiting until it went out
    WarteAufAntwort = 5,  // waiting for the server's next reply (also while connecting)
    InhaltSenden = 6,     // sending the content, one line each time one went out
};

// Steps: what was sent last.
enum class Schritt : int {
    Gruss = 0,       // nothing sent; waiting for the greeting
    Helo = 1,
    MailFrom = 2,
    RcptTo = 3,      // one recipient line after the other
    Data = 4,
    Inhalt = 17,     // content lines
    Datenende = 99,  // the "." line
    Quit = 100,
};

class Dialog
{
public:
    explicit Dialog(Auftrag auftrag);

    // The connection stands. Nothing is sent before the greeting.
    void verbunden();
    // Bytes arrived from the server.
    void empfangen(QByteArrayView bytes);
    // The text handed out last has gone out.
    void gesendet();
    // The server closed the connection.
    void geschlossen();
    // The socket failed or a time limit passed: the dialogue ends at once.
    void abbrechen(int nummer, const QString &beschreibung);

    // The text to hand to the socket now (one command or one content line
    // with CR LF), or an empty array when there is nothing to send. Each text
    // is handed out once.
    QByteArray nimmAusgabe();

    // True when the dialogue is over; the connection is then to be closed
    // (after the text of nimmAusgabe(), if any, went out).
    bool beendet() const { return m_beendet; }
    // True once the server accepted the end of data; stays true.
    bool erfolg() const { return m_erfolg; }
    // Why a failed mail failed: the refusing reply's code (0 for other
    // causes) and text (for a reply: its code and the text of its lines).
    int fehlerNummer() const { return m_fehlerNummer; }
    QString fehlerText() const { return m_fehlerText; }

    int zustand() const { return m_zustand; }
    Schritt schritt() const { return m_schritt; }
    // True while the server is expected to speak; the transfer times the wait.
    bool wartetAufServer() const { return !m_beendet && m_zustand == WarteAufAntwort; }
    // Number of commands (and content lines) handed out so far; a new value
    // starts a new wait for the server.
    int gesendeteTexte() const { return m_gesendet; }

private:
    void verarbeiteAntworten();
    void beantworte(const Antwort &antwort);
    void sende(const QByteArray &zeile, Zustand danach);
    void scheitere(int nummer, const QString &text, bool quitSenden);
    void beende();

    Auftrag m_auftrag;
    Antwortleser m_leser;
    int m_zustand = WarteAufAntwort;
    Schritt m_schritt = Schritt::Gruss;
    qsizetype m_empfaengerIndex = 0;
    qsizetype m_zeilenIndex = 0;
    bool m_verbunden = false;
    bool m_beendet = false;
    bool m_erfolg = false;
    int m_fehlerNummer = 0;
    QString m_fehlerText;
    QByteArray m_ausgabe;
    int m_gesendet = 0;
};

} // namespace Vindrel::Smtp
