#pragma once
// Inner parts of the engine layer on a PostgreSQL server.

#include "platform/datenbank/datenbank_p.h"
#include "platform/datenbank/server.h"

#include <QByteArrayList>
#include <chrono>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <optional>

namespace Datenbank::Server {

// Owns one result and clears it.
struct ErgebnisLoescher {
    void operator()(PGresult *r) const { PQclear(r); }
};
using Ergebnis = std::unique_ptr<PGresult, ErgebnisLoescher>;

// A parameter as text for the server; nullopt for no value. Throws for a
// text with U+0000. `binaer` sends raw bytes as a bytea literal.
std::optional<QByteArray> alsParameter(const QVariant &wert, bool binaer = false);

// The value of a cell of a result, as a field of that column gives it.
QVariant liesZelle(const PGresult *r, int zeile, int spalte, const Spalte &art);

// The column of a result (its type and width from the server's description).
Spalte spalteAusErgebnis(const PGresult *r, int spalte);

// The column of a type oid and type modifier.
Spalte spalteAusTyp(const QString &name, unsigned int oid, int modifikator);

// The statement written as for the file, in the server's form (see server.h);
// `ohneGross` names the columns compared without regard to ASCII case.
QString uebersetze(const QString &sql, const QStringList &ohneGross = {});

// One connection to the server, shared by the database and its recordsets.
class PgVerbindung
{
public:
    PgVerbindung(QByteArrayList schluessel, QByteArrayList werte, QString beschreibung, bool nurLesen);
    ~PgVerbindung() { schliesse(); }
    PgVerbindung(const PgVerbindung &) = delete;
    PgVerbindung &operator=(const PgVerbindung &) = delete;

    // Connects; throws Fehler (besetzt when the server cannot be reached).
    void verbinde();
    // Runs a statement with text parameters; throws on failure (see server.h).
    Ergebnis fuehreAusRoh(const QString &sql, const QList<std::optional<QByteArray>> &parameter);
    Ergebnis fuehreAus(const QString &sql, const QVariantList &parameter = {});

    // The change count: it grows with every notification of another
    // connection and every reconnect. Reads the socket without waiting.
    quint64 stand();
    // The columns that an index of the schema compares through their ASCII
    // lower-case form (read once, again after a CREATE or DROP).
    const QStringList &spaltenOhneGross();
    void vergissSchema() { m_ohneGrossGelesen = false; }

    // Counts a change made through this connection (its own notifications are not counted).
    void eigeneAenderung();
    // True while no transaction of the caller is open.
    bool ohneTransaktion() const;

    // Called whenever the change count grows by another connection's
    // notification, a lost connection or a reconnect (not by eigeneAenderung);
    // it must not call back into the connection. Empty: nobody is told.
    std::function<void()> beiAenderung;
    // The connection's socket, -1 while it is lost.
    int socket() const { return m_conn ? PQsocket(m_conn) : -1; }
    // Reconnects a lost connection once the wait since the last attempt is
    // over; true when connected. Never throws.
    bool versucheVerbindung() noexcept;

    bool offen() const { return !m_geschlossen; }
    bool nurLesen() const { return m_nurLesen; }
    const QString &beschreibung() const { return m_beschreibung; }
    void setzeSperrfrist(int millisekunden);
    void schliesse() noexcept;

private:
    // Marks the connection lost; the next call may reconnect.
    void verliere() noexcept;
    // Tells beiAenderung. Never throws.
    void melde() noexcept;
    // Ensures a connection, reconnecting when the wait since the last attempt is over; throws when none.
    void sichereVerbindung();
    [[noreturn]] void verloren(const QString &grund) const;
    // Waits until the socket is readable (or writable), at most until `frist`; false on time-out.
    bool warte(bool schreiben, std::chrono::steady_clock::time_point frist) const;

    PGconn *m_conn = nullptr;
    QByteArrayList m_schluessel;
    QByteArrayList m_werte;
    QString m_beschreibung;
    bool m_nurLesen = false;
    bool m_geschlossen = false;
    bool m_verbindetGerade = false;
    bool m_ohneGrossGelesen = false;
    QStringList m_ohneGross;     // the statements of a connect are running
    int m_sperrfrist = Wartezeit;
    int m_wiederholFrist = WiederholFrist;
    quint64 m_stand = 0;
    std::chrono::steady_clock::time_point m_letzterVersuch{};
};

// The connection of a database on the server; null for any other database.
std::shared_ptr<PgVerbindung> VerbindungVon(Datei &datei);

} // namespace Datenbank::Server
