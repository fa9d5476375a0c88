// The connection to a PostgreSQL server: connect and reconnect with bounded
// waits, statements with bound parameters, notifications, values.

#include "platform/datenbank/pg_verbindung_p.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cerrno>
#include <poll.h>

namespace Datenbank::Server {

using Uhr = std::chrono::steady_clock;

namespace {

// Default retry period copied into each PgVerbindung when it is constructed, so a change reaches
// only connections created afterwards.
int wiederholFristFuerNeue = WiederholFrist;

// The engine code of the layer for a server error by its SQLSTATE.
int motorCodeFuer(const char *zustand)
{
    const QByteArray z(zustand ? zustand : "");
    // 23505 is tested before the class-23 prefix below, otherwise it would fall into plain
    // SQLITE_CONSTRAINT; in the same way 22001 and 22003 come before the class-22 prefix.
    if (z == "23505")
        return SQLITE_CONSTRAINT_UNIQUE;
    if (z.startsWith("23"))
        return SQLITE_CONSTRAINT;
    // 25P02: a transaction that an earlier failure (a lock wait run out) ended counts as busy too.
    if (z == "55P03" || z == "40001" || z == "40P01" || z == "25P02" || z.startsWith("08") || z.startsWith("57P"))
        return SQLITE_BUSY;
    if (z == "57014")
        return SQLITE_INTERRUPT;
    if (z == "42P01" || z == "42703")
        return SQLITE_NOTFOUND;
    if (z == "25006")
        return SQLITE_READONLY;
    if (z == "22001" || z == "22003")
        return SQLITE_TOOBIG;
    if (z.startsWith("22"))
        return SQLITE_MISMATCH;
    return SQLITE_ERROR;
}

QString meldung(const PGconn *c)
{
    // Trimmed because libpq's message usually ends in a newline, and the text is embedded in
    // sentences such as the one thrown by verloren.
    return QString::fromUtf8(PQerrorMessage(c)).trimmed();
}

} // namespace

void SetzeWiederholFrist(int millisekunden)
{
    // Negative values are clamped to 0; with 0, sichereVerbindung reconnects on every call after a
    // loss instead of failing fast.
    wiederholFristFuerNeue = qMax(0, millisekunden);
}

// ---------------------------------------------------------------- values

std::optional<QByteArray> alsParameter(const QVariant &wert, bool binaer)
{
    // A null or invalid value becomes nullopt, which fuehreAusRoh passes as a null pointer, so the
    // server receives SQL NULL.
    if (!wert.isValid() || wert.isNull())
        return std::nullopt;
    switch (wert.metaType().id()) {
    case QMetaType::Bool:
        return QByteArray(wert.toBool() ? "t" : "f");
    case QMetaType::Double: case QMetaType::Float:
        // 17 significant digits are enough for a double to read back as the same value.
        return QByteArray::number(wert.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return wert.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QDateTime:
        return wert.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QByteArray:
        // With binaer set, bytes go in bytea hex form: the bytes 0x01 0xAB become "\x01ab".
        // Without it they fall through and are sent as text.
        if (binaer)
            return "\\x" + wert.toByteArray().toHex();
        [[fallthrough]];
    default: {
        const QString text = Gereinigt(wert.toString());
        // PostgreSQL text cannot hold a NUL character, so such a value is refused with
        // SQLITE_MISMATCH before it is sent.
        if (text.contains(QChar(0)))
            throw Fehler(QStringLiteral("Ein Text mit dem Zeichen U+0000 kann nicht gespeichert werden."),
                         SQLITE_MISMATCH);
        return text.toUtf8();
    }
    }
}

// Maps the server's type OID and type modifier to the layer's column kind; any OID not listed
// becomes LangText.
Spalte spalteAusTyp(const QString &name, unsigned int oid, int modifikator)
{
    Spalte s;
    s.name = name;
    switch (oid) {
    case 16: s.typ = Wahrheitswert; s.groesse = 1; break;
    case 21: s.typ = Ganzzahl16; s.groesse = 2; break;
    case 23: case 26: s.typ = Ganzzahl32; s.groesse = 4; break;
    case 20: s.typ = Ganzzahl32; s.ganz64 = true; s.groesse = 8; break;
    case 700: s.typ = Einfach; s.groesse = 4; break;
    case 701: case 1700: s.typ = Doppelt; s.groesse = 8; break;
    case 790: s.typ = Waehrung; s.groesse = 8; break;
    case 1082: case 1083: case 1114: case 1184: s.typ = Datum; s.groesse = 8; break;
    case 17: s.typ = Binaer; break;
    case 1042: case 1043:
        // For the two character types the modifier carries 4 extra bytes: a modifier of 24 gives
        // Text of size 20, and a modifier of 4 or less gives LangText of size 0.
        s.typ = modifikator > 4 ? Text : LangText;
        s.groesse = modifikator > 4 ? modifikator - 4 : 0;
        break;
    default: s.typ = LangText; break;
    }
    return s;
}

Spalte spalteAusErgebnis(const PGresult *r, int spalte)
{
    return spalteAusTyp(QString::fromUtf8(PQfname(r, spalte)), PQftype(r, spalte), PQfmod(r, spalte));
}

QVariant liesZelle(const PGresult *r, int zeile, int spalte, const Spalte &art)
{
    // NULL cells become an invalid QVariant.
    if (PQgetisnull(r, zeile, spalte))
        return {};
    const char *daten = PQgetvalue(r, zeile, spalte);
    const int laenge = PQgetlength(r, zeile, spalte);
    // fromRawData does not copy, so roh is only valid while r lives; every branch below builds an
    // owning value before returning.
    const QByteArray roh = QByteArray::fromRawData(daten, laenge);
    switch (art.typ) {
    case Wahrheitswert:
        return roh == "t";
    case Byte: case Ganzzahl16: case Ganzzahl32: {
        const qlonglong v = roh.toLongLong();
        // Integers that fit in int are returned as int; larger 64-bit values, e.g. 5000000000,
        // stay qlonglong.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return int(v);
        return v;
    }
    case Waehrung: case Einfach: case Doppelt:
        return roh.toDouble();
    case Datum: {
        const QString text = QString::fromLatin1(roh);
        // Ten characters or fewer is a date such as YYYY-MM-DD.
        if (text.size() <= 10)
            return QDate::fromString(text, Qt::ISODate);
        // Only the first 19 characters are kept and the space becomes 'T', so fractional seconds
        // and any zone offset are dropped; text that still fails to parse is returned unchanged.
        QDateTime dt = QDateTime::fromString(text.left(19).replace(QLatin1Char(' '), QLatin1Char('T')),
                                             Qt::ISODate);
        return dt.isValid() ? QVariant(dt) : QVariant(text);
    }
    case Binaer: {
        size_t n = 0;
        // The cell arrives in text form, so it is unescaped into raw bytes, cut at Lesegrenze, and
        // libpq's buffer is freed after the copy.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(daten), &n);
        QByteArray ergebnis(reinterpret_cast<const char *>(bytes), qsizetype(qMin<size_t>(n, Lesegrenze)));
        PQfreemem(bytes);
        return ergebnis;
    }
    default: {
        // A Text column with a declared size is cut at that size, capped at Lesegrenze; every
        // other text kind is cut at Lesegrenze alone.
        const int grenze = art.typ == Text && art.groesse > 0 ? qMin(art.groesse, Lesegrenze) : Lesegrenze;
        QString text = QString::fromUtf8(roh);
        if (text.size() > grenze) {
            text.truncate(grenze);
            // Cutting may split a surrogate pair; a trailing lone high surrogate is dropped.
            if (text.back().isHighSurrogate())
                text.chop(1);
        }
        return text;
    }
    }
}

// Rewrites SQLite-style SQL for PostgreSQL. It turns ? placeholders into $n, reduces BEGIN modes
// to plain BEGIN, and replaces NOCASE collation and key-column comparisons with ASCII case folding
// through translate.
QString uebersetze(const QString &sql, const QStringList &spaltenOhneGross)
{
    QString aus;
    aus.reserve(sql.size() + 8);
    // Bare ? numbers on from the last placeholder: "?, ?5, ?" becomes "$1, $5, $6", because ?5
    // sets naechste to 6.
    int naechste = 1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or quoted identifier runs to its closing quote (doubled quotes inside).
            qsizetype j = i + 1;
            // An unclosed quote runs j to the end, so mid copies the rest of the text and the loop
            // ends.
            while (j < sql.size()) {
                if (sql.at(j) == c) {
                    if (j + 1 < sql.size() && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Quoted text is copied as-is, so a ? inside a literal or identifier is never turned
            // into a parameter.
            aus += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('?')) {
            qsizetype j = i + 1;
            while (j < sql.size() && sql.at(j).isDigit())
                ++j;
            if (j > i + 1) {
                aus += QLatin1Char('$') + sql.mid(i + 1, j - i - 1);
                naechste = sql.mid(i + 1, j - i - 1).toInt() + 1;
            } else {
                aus += QLatin1Char('$') + QString::number(naechste++);
            }
            // Set to j - 1 so the loop's increment lands on the first character after the digits.
            i = j - 1;
        } else {
            aus += c;
        }
    }
    static const QRegularExpression beginn(QStringLiteral("^\\s*BEGIN\\s+(IMMEDIATE|EXCLUSIVE|DEFERRED)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    aus.replace(beginn, QStringLiteral("BEGIN"));
    static const QRegularExpression ohneGross(
        QStringLiteral("((?:\"(?:[^\"]|\"\")*\"\\.)*\"(?:[^\"]|\"\")*\")\\s+COLLATE\\s+NOCASE\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Only ASCII letters are folded; the pattern needs a double-quoted identifier, optionally
    // qualified by quoted names, directly before COLLATE NOCASE.
    aus.replace(ohneGross, QStringLiteral("translate(\\1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
                                          "'abcdefghijklmnopqrstuvwxyz')"));
    // A key column compared with a parameter compares as its index does.
    for (const QString &spalte : spaltenOhneGross) {
        // The column name has its quotes doubled and is then regex-escaped, so it matches the
        // identifier as written inside quotes in the SQL.
        const QRegularExpression vergleich(
            QStringLiteral("((?:\"(?:[^\"]|\"\")*\"\\.)?\"%1\")\\s*=\\s*(\\$\\d+)")
                .arg(QRegularExpression::escape(QString(spalte).replace(QLatin1Char('"'), QStringLiteral("\"\"")))));
        // Both sides are cast to text and folded the same way, so a lookup such as "Name" = $1
        // finds rows regardless of ASCII case, matching the folded index read by spaltenOhneGross.
        aus.replace(vergleich, QStringLiteral("translate(\\1::text, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
                                              "'abcdefghijklmnopqrstuvwxyz') = translate(\\2::text, "
                                              "'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"));
    }
    return aus;
}

// ---------------------------------------------------------------- connection

PgVerbindung::PgVerbindung(QByteArrayList schluessel, QByteArrayList werte, QString beschreibung,
                           bool nurLesen)
    : m_schluessel(std::move(schluessel))
    , m_werte(std::move(werte))
    , m_beschreibung(std::move(beschreibung))
    , m_nurLesen(nurLesen)
    , m_wiederholFrist(wiederholFristFuerNeue)
{
}

void PgVerbindung::verloren(const QString &grund) const
{
    // Always throws, so callers never continue past it; a lost server is reported as SQLITE_BUSY.
    throw Fehler(QStringLiteral("Der Datenbankserver ist nicht erreichbar: %1").arg(grund), SQLITE_BUSY);
}

bool PgVerbindung::warte(bool schreiben, Uhr::time_point frist) const
{
    for (;;) {
        // The remaining time is recomputed on each pass, so an EINTR retry does not extend the
        // deadline; less than 1 ms left counts as expired.
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(frist - Uhr::now()).count();
        // Returns false only when the deadline has passed.
        if (rest <= 0)
            return false;
        pollfd p{PQsocket(m_conn), short(schreiben ? POLLOUT : POLLIN), 0};
        const int n = ::poll(&p, 1, int(rest));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return true;    // libpq reports the socket's error on its next call
    }
}

void PgVerbindung::verbinde()
{
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    // The attempt time is recorded before connecting, so even a failed attempt starts the spacing
    // enforced in sichereVerbindung.
    m_letzterVersuch = Uhr::now();
    const auto frist = m_letzterVersuch + std::chrono::milliseconds(VerbindungsFrist);
    std::vector<const char *> schluessel, werte;
    for (qsizetype i = 0; i < m_schluessel.size(); ++i) {
        schluessel.push_back(m_schluessel.at(i).constData());
        werte.push_back(m_werte.at(i).constData());
    }
    // Both arrays end with a null entry to mark their end for libpq; m_werte is expected to have
    // an entry for each key.
    schluessel.push_back(nullptr);
    werte.push_back(nullptr);
    m_conn = PQconnectStartParams(schluessel.data(), werte.data(), 0);
    if (!m_conn)
        verloren(QStringLiteral("kein Speicher"));
    // The server's notices and the message with which it ends a connection
    // are not printed; a lost connection is reported by the next call.
    PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
    if (PQstatus(m_conn) == CONNECTION_BAD) {
        const QString grund = meldung(m_conn);
        verliere();
        verloren(grund);
    }
    // A non-blocking connect, polled until it is done or the time is up.
    PostgresPollingStatusType schritt = PGRES_POLLING_WRITING;
    while (schritt != PGRES_POLLING_OK && schritt != PGRES_POLLING_FAILED) {
        if (!warte(schritt == PGRES_POLLING_WRITING, frist)) {
            verliere();
            verloren(QStringLiteral("keine Antwort binnen %1 ms").arg(VerbindungsFrist));
        }
        schritt = PQconnectPoll(m_conn);
    }
    if (schritt == PGRES_POLLING_FAILED) {
        const QString grund = meldung(m_conn);
        verliere();
        // A refused login is no lost server: it stays refused.
        if (grund.contains(QLatin1String("authentication")) || grund.contains(QLatin1String("does not exist"))
            || grund.contains(QLatin1String("password")))
            throw Fehler(QStringLiteral("Der Datenbankserver lehnt die Anmeldung ab: %1").arg(grund), SQLITE_AUTH);
        verloren(grund);
    }
    // A new connection may have missed notifications: nothing remembered stays.
    ++m_stand;
    // The higher change count makes the melder treat a reconnect as a change and re-check the
    // socket, which is now different.
    melde();
    struct Merker {
        bool &wert;
        explicit Merker(bool &w) : wert(w) { wert = true; }
        ~Merker() { wert = false; }
    } verbindetGerade(m_verbindetGerade);
    // The false argument makes the settings last for the session, not just one transaction; every
    // reconnect sets them again.
    fuehreAus(QStringLiteral("SELECT set_config('statement_timeout', $1, false), "
                             "set_config('lock_timeout', $2, false), "
                             "set_config('default_transaction_read_only', $3, false)"),
              {QString::number(Laufzeit), QString::number(m_sperrfrist),
               m_nurLesen ? QStringLiteral("on") : QStringLiteral("off")});
    // Without LISTEN, stand() would receive no notifications from other clients.
    fuehreAus(QStringLiteral("LISTEN %1").arg(QLatin1String(Kanal)), QVariantList{});
}

void PgVerbindung::verliere() noexcept
{
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    // Raising the count and notifying lets the melder see the loss, find no socket, and start its
    // retry timer.
    ++m_stand;
    melde();
}

void PgVerbindung::melde() noexcept
{
    if (!beiAenderung)
        return;
    // Exceptions from the callback are swallowed because melde runs from noexcept paths.
    try {
        beiAenderung();
    } catch (...) {
    }
}

bool PgVerbindung::versucheVerbindung() noexcept
{
    try {
        sichereVerbindung();
        // True only if a connection exists afterwards; any failure, including a fast refusal
        // inside the retry period, gives false.
        return m_conn != nullptr;
    } catch (...) {
        return false;
    }
}

void PgVerbindung::sichereVerbindung()
{
    if (m_geschlossen)
        geschlossenesObjekt();
    if (m_conn)
        return;
    // Within m_wiederholFrist of the last attempt, the call fails without contacting the server:
    // with 5000 ms, a call 1 s after a failed attempt throws busy at once.
    if (Uhr::now() - m_letzterVersuch < std::chrono::milliseconds(m_wiederholFrist))
        verloren(QStringLiteral("die Verbindung ist unterbrochen"));
    verbinde();
}

Ergebnis PgVerbindung::fuehreAus(const QString &sql, const QVariantList &parameter)
{
    QList<std::optional<QByteArray>> texte;
    texte.reserve(parameter.size());
    for (const QVariant &p : parameter)
        texte << alsParameter(p);
    return fuehreAusRoh(sql, texte);
}

Ergebnis PgVerbindung::fuehreAusRoh(const QString &sql, const QList<std::optional<QByteArray>> &parameter)
{
    sichereVerbindung();
    const QByteArray text = sql.toUtf8();
    std::vector<const char *> werte;
    werte.reserve(size_t(parameter.size()));
    for (const auto &p : parameter)
        werte.push_back(p ? p->constData() : nullptr);
    for (int versuch = 0;; ++versuch) {
        // Read before sending, because once the connection is lost ohneTransaktion reports true
        // for the missing connection.
        const bool ohneTransaktionVorher = ohneTransaktion();
        Ergebnis letztes;
        bool gesendet = PQsendQueryParams(m_conn, text.constData(), int(werte.size()), nullptr,
                                          werte.data(), nullptr, nullptr, 0) == 1;
        // The server's own statement_timeout answers first; this wait is for a server that does not answer at all.
        const auto frist = Uhr::now() + std::chrono::milliseconds(Laufzeit + VerbindungsFrist);
        bool zeitUm = false;
        while (gesendet) {
            // Input is consumed until libpq has a complete result; a failed read leaves the loop
            // and the connection status decides below.
            while (PQisBusy(m_conn)) {
                if (!warte(false, frist)) {
                    zeitUm = true;
                    break;
                }
                if (!PQconsumeInput(m_conn))
                    break;
            }
            if (zeitUm)
                break;
            // Results are drained until libpq returns null, and only the last is kept, so a
            // multi-statement text returns the final statement's result.
            PGresult *r = PQgetResult(m_conn);
            if (!r)
                break;
            letztes.reset(r);
        }
        // Success, or a server error, is reported only if the connection survived; everything else
        // is treated as a lost connection.
        if (gesendet && !zeitUm && PQstatus(m_conn) == CONNECTION_OK && letztes) {
            const ExecStatusType status = PQresultStatus(letztes.get());
            if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
                return letztes;
            const char *zustand = PQresultErrorField(letztes.get(), PG_DIAG_SQLSTATE);
            throw Fehler(QString::fromUtf8(PQresultErrorMessage(letztes.get())).trimmed(), motorCodeFuer(zustand));
        }
        const QString grund = zeitUm ? QStringLiteral("keine Antwort binnen %1 ms").arg(Laufzeit + VerbindungsFrist)
                                     : meldung(m_conn);
        verliere();
        // A broken connection (a restarted server) is tried again once, unless
        // a transaction was open or the statement belongs to a connect.
        if (versuch == 0 && !zeitUm && ohneTransaktionVorher && !m_verbindetGerade) {
            try {
                verbinde();
                continue;
            } catch (const Fehler &) {
            }
        }
        verloren(grund);
    }
}

quint64 PgVerbindung::stand()
{
    if (m_conn) {
        // PQconsumeInput reads only what has already arrived and does not wait for the server.
        if (!PQconsumeInput(m_conn) || PQstatus(m_conn) != CONNECTION_OK) {
            verliere();
        } else {
            const int eigene = PQbackendPID(m_conn);
            bool fremde = false;
            while (PGnotify *n = PQnotifies(m_conn)) {
                // Notifications sent by this connection's own backend are ignored, so only other
                // clients' changes raise the count, by one each.
                if (n->be_pid != eigene) {
                    ++m_stand;
                    fremde = true;
                }
                PQfreemem(n);
            }
            if (fremde)
                melde();
        }
    }
    return m_stand;
}

bool PgVerbindung::ohneTransaktion() const
{
    // No connection counts as having no open transaction.
    return !m_conn || PQtransactionStatus(m_conn) == PQTRANS_IDLE;
}

const QStringList &PgVerbindung::spaltenOhneGross()
{
    if (m_ohneGrossGelesen)
        return m_ohneGross;
    // Lists every key-column expression of the indexes in the current schema, one row per column.
    const Ergebnis r = fuehreAus(QStringLiteral(
        "SELECT DISTINCT pg_get_indexdef(i.indexrelid, k, true) FROM pg_index i "
        "JOIN pg_class c ON c.oid = i.indrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "CROSS JOIN LATERAL generate_series(1, i.indnkeyatts) k WHERE n.nspname = current_schema()"));
    // Matches folded index expressions such as translate(("Name")::text, 'ABC…'::text,
    // 'abc…'::text) and captures Name.
    static const QRegularExpression gefaltet(
        QStringLiteral("^translate\\(\\(?\"((?:[^\"]|\"\")*)\"\\)?(?:::text)?, "
                       "'ABCDEFGHIJKLMNOPQRSTUVWXYZ'(?:::text)?, 'abcdefghijklmnopqrstuvwxyz'(?:::text)?\\)$"));
    m_ohneGross.clear();
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const auto m = gefaltet.match(QString::fromUtf8(PQgetvalue(r.get(), i, 0)));
        if (m.hasMatch() && !m_ohneGross.contains(m.captured(1)))
            m_ohneGross << m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    // Set only after the query succeeds; if it throws, the next call reads the list again.
    m_ohneGrossGelesen = true;
    return m_ohneGross;
}

void PgVerbindung::setzeSperrfrist(int millisekunden)
{
    // Stored so that every later reconnect applies it; it is sent at once only if a connection
    // exists.
    m_sperrfrist = qMax(0, millisekunden);
    if (m_conn)
        fuehreAus(QStringLiteral("SELECT set_config('lock_timeout', $1, false)"),
                  {QString::number(m_sperrfrist)});
}

void PgVerbindung::schliesse() noexcept
{
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    // After this, sichereVerbindung goes to geschlossenesObjekt instead of reconnecting; unlike
    // verliere, it does not raise the count or notify the melder.
    m_geschlossen = true;
}

} // namespace Datenbank::Server
