#pragma once
// The parts of one mail before it meets a socket: the server name, the
// envelope addresses, and the message as the lines the SMTP dialogue sends.
// Pure functions; none fails other than by its documented result.
//
// The message carries From, To, Subject, Date, Message-ID and MIME headers.
// A subject outside ASCII goes as RFC 2047 encoded words (UTF-8, base64); the
// body as UTF-8 text, plain 7bit when it is printable ASCII in short lines,
// quoted-printable otherwise, so it passes any server (no 8BITMIME needed).
// Line breaks of the text (CR LF, a bare CR or a bare LF) become CR LF; a
// body line that begins with "." gets one more "." on the wire, so the
// recipient reads the line as written.

#include "vindrel/smtp_p.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace Vindrel::Mail {

inline constexpr quint16 StandardPort = 25;

struct Server {
    QString host;
    quint16 port = StandardPort;
};

// The server name as host and port: "host", "host:port", "[address]" and
// "[address]:port"; a name with more than one ":" and no brackets is an IPv6
// address on port 25. Blanks around the name are dropped. std::nullopt for an
// empty host, a port that is not a number from 1 to 65535, or a name holding
// CR, LF, NUL, blanks inside or an unmatched bracket.
std::optional<Server> zerlegeServer(QStringView name);

// The HELO argument taken from the server's host name: the text after its
// first "." (the whole name when it has none). A name outside ASCII is given
// in its ASCII (punycode) form.
QByteArray heloName(QStringView host);

// True when the text holds CR, LF or NUL, which would end a command or a
// header line early.
bool hatZeilenbruch(QStringView text);

// The addresses of an address list: the list is cut at "," and ";" outside
// quotes and angle brackets; of each piece the text inside its last "<...>"
// is taken, else the piece itself, trimmed. Empty pieces are left out.
QStringList adressen(QStringView liste);

// The address as MAIL FROM:<...> and RCPT TO:<...> take it: a domain
// outside ASCII in its ASCII (punycode) form. std::nullopt when it cannot
// stand there: empty, a blank, a control character, "<" or ">", a local part
// outside ASCII (which needs SMTPUTF8), or longer than 254 characters.
std::optional<QByteArray> umschlagForm(QStringView adresse);

// The value of a Subject header (without "Subject:"), possibly over several
// lines: the text as it stands when it is printable ASCII that no decoder
// could take for an encoded word and short enough for one line; otherwise
// encoded words, one per line, the later lines beginning with a blank, each
// line at most 76 characters with "Subject:" counted (RFC 2047, 2).
QList<QByteArray> betreffZeilen(QStringView betreff);

// The value of a From or To header after a header name of kopfLaenge
// characters: the addresses of the list in their envelope form, each with its
// display name, joined by ", " and folded into lines of at most 78
// characters where the words allow, 76 (the header name counted) where a
// line holds an encoded word. A display name outside ASCII becomes encoded
// words; an ASCII one with characters special in an address ("(", ".", ","
// and the like) goes in quotes (RFC 5322, 3.2.5), unless it is quoted already.
QList<QByteArray> adressKopfZeilen(QStringView liste, qsizetype kopfLaenge);

// The date as RFC 5322 writes it: "Sun, 13 Dec 2026 14:05:09 +0100".
QByteArray datumsText(const QDateTime &zeit);

// The body lines (without line breaks, not yet dot-stuffed) and the transfer
// encoding they are in ("7bit" or "quoted-printable"). A text that ends with
// a line break has no empty last line; an empty text has no line.
struct Koerper {
    QList<QByteArray> zeilen;
    QByteArray kodierung;
};
Koerper koerper(QStringView text);

// One line quoted-printable (RFC 2045), cut by soft line breaks into lines of
// at most 76 characters.
QList<QByteArray> quotedPrintable(QByteArrayView zeile);

// The line as it goes on the wire inside DATA: one more "." in front when it
// begins with ".".
QByteArray punktiert(QByteArray zeile);

struct Eingabe {
    QString absender;
    QString empfaenger;
    QString betreff;
    QString text;
    QString server;
};

struct Entwurf {
    Server server;
    Smtp::Auftrag auftrag;
};

// The mail ready for the dialogue, or std::nullopt with the reason in *grund
// when it must not be sent: CR, LF or NUL in sender, recipient, subject or
// server name; a server name zerlegeServer refuses; not exactly one sender
// address or no recipient address; an address umschlagForm refuses.
// kennung is the unique left part of the Message-ID.
std::optional<Entwurf> entwerfe(const Eingabe &eingabe, const QDateTime &jetzt, const QByteArray &kennung,
                                QString *grund);

} // namespace Vindrel::Mail
