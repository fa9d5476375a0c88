#pragma once
// The engine layer on a PostgreSQL server, reached through libpq. Its Datei,
// TabellenCursor and Schnappschuss keep the promises of datenbank.h with the
// differences stated here, so that the store runs unchanged on either engine.
//
// Connection. A connection string in libpq's form ("host=... dbname=..." or a
// postgresql:// address). A password in it is never used: Verbinde removes
// it (OhnePasswort), and libpq takes the password from ~/.pgpass or
// PGPASSWORD as it always does. Connecting is bounded by VerbindungsFrist and
// every statement by Laufzeit (statement_timeout on the server, and a wait of
// the client that gives up a little later should the server not answer at
// all). Waits for a row lock are bounded by Datei::SetzeWartezeit
// (lock_timeout), Wartezeit by default.
//
// A lost server. When the connection breaks, every call fails with an error
// whose besetzt() is true (a caller treats it as a busy file: it answers with
// what it has and learns later). The next call after WiederholFrist tries one
// reconnect, itself bounded by VerbindungsFrist; a call in between fails at
// once, without waiting. A statement whose connection broke is sent again once
// on the new connection, unless a transaction of the caller was open.
//
// Transactions of the caller. A statement that fails inside one (a lock wait
// run out) ends it on the server: every later statement of it fails as busy,
// and its COMMIT throws (the server has rolled it back). An AddNew whose key
// exists fails as a duplicate without ending the transaction.
//
// SQL. Statements are written as for the file: ?1, ?2 ... (and ?) become
// $1, $2 ...; "BEGIN IMMEDIATE" and "BEGIN EXCLUSIVE" become "BEGIN"; an
// identifier followed by COLLATE NOCASE is compared through its ASCII
// lower-case form, and so is a column that an index of the schema compares
// that way (see Tables) when it is compared with a parameter ("Gruppe" = ?1),
// as the file's NOCASE columns compare. Values are sent as bound parameters,
// never in the text. A
// text holding the character U+0000 cannot be stored by the server and is
// refused with an error, never cut.
//
// Tables. Every table has a column "rowid" (bigint, filled by the server),
// the row's identity; cursors and snapshots do not show it among their
// fields. An index whose key is translate(<column>, 'A..Z', 'a..z') compares
// that column without regard to the case of ASCII letters, as NOCASE does in
// the file (see Lexaro::Schema).
//
// Remembered seeks. A table cursor remembers what each Seek found, as on the
// file. Every change of a table, by any client, sends a notification on the
// channel Kanal (a statement trigger of the schema); before a remembered find
// is used, what has arrived on the connection's socket is read without
// waiting and without a round trip to the server, and a notification of
// another connection drops every find. So a client sees another's committed
// change by its next lookup once the notification has reached its socket
// (on one machine, well under a millisecond after the commit). A reconnect
// drops every find, as notifications may have been missed meanwhile. Inside
// a transaction of the caller nothing is remembered or used. A cursor tells
// no state of the database: TabellenCursor::Stand is always unknown.
//
// All objects belong to one thread.

#include "platform/datenbank/datenbank.h"

namespace Datenbank::Server {

// The longest a connect may take, in milliseconds.
inline constexpr int VerbindungsFrist = 3000;

// The least time between two attempts to reach a lost server, in milliseconds.
inline constexpr int WiederholFrist = 5000;

// The channel on which every change of a table is announced.
inline constexpr char Kanal[] = "lexaro_aenderung";

// The connection string without any password (key "password" or the
// password part of a postgresql:// address), as key='value' pairs; *entfernt
// tells whether one was removed. An empty text when the string is malformed,
// with libpq's message in *fehler when given.
QString OhnePasswort(const QString &verbindung, bool *entfernt = nullptr, QString *fehler = nullptr);

// The string as it may be shown or logged: key='value' pairs of the keywords
// that tell where and as whom (host, hostaddr, port, dbname, user, sslmode,
// target_session_attrs, application_name, connect_timeout), every other one
// left out, so no password, key passphrase or option is ever printed. An
// empty text when the string is malformed. A database's Pfad() is this text.
QString Beschreibung(const QString &verbindung);

// The parameters Verbinde hands to libpq for the string and user: the
// string's own pairs without any password, then (where the string does not
// set them) the user, the time-outs, keep-alives, the application name and
// UTF-8. A server reached over the network must prove who it is: unless the
// string or PGSSLMODE chooses otherwise, a host that is not this machine
// (neither a socket folder, nor the name localhost, nor an address in
// 127.0.0.0/8 or ::1 written as an address; a name such as 127.x.example is
// another machine) is reached
// with sslmode=verify-full (a certificate the user's root certificates sign,
// for the very host name). Throws Fehler when the string is malformed.
QList<std::pair<QByteArray, QByteArray>> Verbindungsparameter(const QString &verbindung,
                                                              const QString &benutzer = {});

// Connects to the database the string names (without its password), for
// `benutzer` when the string names no user. Throws Fehler when the string is
// malformed or the server refuses or cannot be reached within VerbindungsFrist.
std::unique_ptr<Datei> Verbinde(const QString &verbindung, const QString &benutzer = {},
                                Datei::Zugriff zugriff = Datei::Zugriff::Schreiben);

// True when the database is one on a server.
bool AufServer(const Datei &datei);

// Changes WiederholFrist for the connections made afterwards (tests).
void SetzeWiederholFrist(int millisekunden);

} // namespace Datenbank::Server
