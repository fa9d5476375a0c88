// Fuzz target of the removal of the password from a server's connection
// string, as the language INI file's Server= gives it. On every input:
//  - it never crashes;
//  - a result is itself a valid connection string without any password, and
//    removing the password from it again changes nothing (the values are
//    quoted so that they read back as they were);
//  - a result is empty exactly when the input is no valid connection string;
//  - the description to print (Beschreibung) is a valid connection string of
//    allowed keywords only, each with the input's value (as text), and the same again
//    when described once more.

#include "platform/datenbank/server.h"

#include <QByteArrayList>
#include <QString>
#include <libpq-fe.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void verletzt(const char *was, const QString &eingabe)
{
    std::fprintf(stderr, "%s: \"%s\"\n", was, eingabe.toUtf8().constData());
    std::abort();
}

// The keys and values of a string, or false when libpq does not take it.
bool zerlegbar(const QString &text, bool *mitPasswort)
{
    char *fehler = nullptr;
    PQconninfoOption *o = PQconninfoParse(text.toUtf8().constData(), &fehler);
    PQfreemem(fehler);
    if (!o)
        return false;
    *mitPasswort = false;
    for (PQconninfoOption *p = o; p->keyword; ++p)
        if (p->val && qstrcmp(p->keyword, "password") == 0)
            *mitPasswort = true;
    PQconninfoFree(o);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    const QString eingabe = QString::fromUtf8(reinterpret_cast<const char *>(daten), qsizetype(groesse));
    bool entfernt = false;
    const QString ohne = Datenbank::Server::OhnePasswort(eingabe, &entfernt);
    bool eingabeMitPasswort = false;
    const bool gueltig = zerlegbar(eingabe, &eingabeMitPasswort);
    if (!gueltig && !ohne.isEmpty())
        verletzt("result for an invalid input", eingabe);
    if (!gueltig)
        return 0;
    if (entfernt != eingabeMitPasswort)
        verletzt("password not reported", eingabe);
    bool ergebnisMitPasswort = true;
    if (!ohne.isEmpty() && !zerlegbar(ohne, &ergebnisMitPasswort))
        verletzt("result not valid", eingabe);
    if (!ohne.isEmpty() && ergebnisMitPasswort)
        verletzt("password kept", eingabe);
    if (Datenbank::Server::OhnePasswort(ohne) != ohne)
        verletzt("result changes when read again", eingabe);

    const QString beschreibung = Datenbank::Server::Beschreibung(eingabe);
    static const QByteArrayList erlaubt = {"host", "hostaddr", "port", "dbname", "user", "sslmode",
                                           "target_session_attrs", "application_name", "connect_timeout"};
    char *fehler = nullptr;
    PQconninfoOption *o = PQconninfoParse(beschreibung.toUtf8().constData(), &fehler);
    PQfreemem(fehler);
    if (!o)
        verletzt("description not valid", eingabe);
    PQconninfoOption *e = PQconninfoParse(eingabe.toUtf8().constData(), nullptr);
    for (PQconninfoOption *p = o; p->keyword; ++p) {
        if (!p->val)
            continue;
        if (!erlaubt.contains(QByteArray(p->keyword)))
            verletzt("keyword outside the allow-list described", eingabe);
        const char *original = nullptr;
        for (PQconninfoOption *q = e; q && q->keyword; ++q)
            if (qstrcmp(q->keyword, p->keyword) == 0)
                original = q->val;
        // Compared as texts: bytes that are no UTF-8 (a percent-encoded part
        // of an address) are shown replaced.
        if (!original || QString::fromUtf8(original) != QString::fromUtf8(p->val))
            verletzt("described value differs from the input's", eingabe);
    }
    PQconninfoFree(e);
    PQconninfoFree(o);
    if (Datenbank::Server::Beschreibung(beschreibung) != beschreibung)
        verletzt("description changes when described again", eingabe);
    return 0;
}
