/*
 * Works out, from the demo's language INI, where its texts are stored. aus reads the file once,
 * builds the language file's path from [Sprache] Pfad and Name, and reads [Daten] Server. A server
 * string in URL form is split with QUrl and QUrlQuery; any other string goes to
 * leseSchluesselWerte. Both paths fill only the host and the database name. liesIni and
 * leseSchluesselWerte work on text already in memory and never open the file themselves.
 */
#include "demo_speicher.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>

namespace {

// The values of `host` and `dbname` in a libpq key=value string: values bare
// up to the next blank or in single quotes with backslash escapes. A
// malformed string yields what was read before the fault.
void leseSchluesselWerte(const QString &text, QString *ort, QString *datenbank)
{
    // The leer lambda and the loop move the same cursor i, so each blank skip advances the parse.
    // Example: "host='a b' dbname=texte" gives ort "a b" and datenbank "texte".
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto leer = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    while (true) {
        leer();
        if (i >= n)
            return;
        // A key runs to the first '=' or blank; blanks around the '=' are skipped, so "host = x"
        // also counts.
        const qsizetype anfang = i;
        while (i < n && text.at(i) != QLatin1Char('=') && !text.at(i).isSpace())
            ++i;
        const QString schluessel = text.mid(anfang, i - anfang);
        leer();
        // A word without a following '=' ends the parse, and the pairs after it are not read.
        if (i >= n || text.at(i) != QLatin1Char('='))
            return;
        ++i;
        leer();
        QString wert;
        // In a quoted value a backslash takes the next character as it is, so 'a\'b' gives a'b;
        // the closing quote is then stepped over.
        if (i < n && text.at(i) == QLatin1Char('\'')) {
            ++i;
            while (i < n && text.at(i) != QLatin1Char('\'')) {
                if (text.at(i) == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                wert += text.at(i++);
            }
            if (i >= n)
                return;   // unterminated quote
            ++i;
        } else {
            while (i < n && !text.at(i).isSpace()) {
                if (text.at(i) == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                wert += text.at(i++);
            }
        }
        // Values of every other key are parsed past and dropped; a repeated host or dbname keeps
        // the last one read.
        if (schluessel == QLatin1String("host"))
            *ort = wert;
        else if (schluessel == QLatin1String("dbname"))
            *datenbank = wert;
    }
}

// [sektion] schluessel= of an INI file as the library reads it: sections and
// keys without regard to letter case, the first match, the text after the
// first "=" trimmed, no escapes; empty when missing.
QString liesIni(const QByteArray &inhalt, const QString &sektion, const QString &schluessel)
{
    // drin tells whether the current line lies in the wanted section, so keys before any section
    // header never match.
    bool drin = false;
    for (const QByteArray &rohzeile : inhalt.split('\n')) {
        const QString zeile = QString::fromUtf8(rohzeile).trimmed();
        if (zeile.startsWith(QLatin1Char('['))) {
            const qsizetype ende = zeile.indexOf(QLatin1Char(']'));
            // "[ sprache ]" matches "Sprache" because the name is trimmed and compared without
            // case; a "[" with no ']' leaves drin false.
            drin = ende > 0 && zeile.mid(1, ende - 1).trimmed().compare(sektion, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        // gleich > 0 skips lines that start with '='. A line "pfad = /opt/x " returns "/opt/x".
        if (drin && gleich > 0 && zeile.left(gleich).trimmed().compare(schluessel, Qt::CaseInsensitive) == 0)
            return zeile.mid(gleich + 1).trimmed();
    }
    return {};
}

} // namespace

DemoSpeicher DemoSpeicher::aus(const QString &iniDatei)
{
    QByteArray inhalt;
    QFile datei(iniDatei);
    // At most 4 MiB is read. An unreadable file leaves inhalt empty, so every lookup below returns
    // empty.
    if (datei.open(QIODevice::ReadOnly))
        inhalt = datei.read(4 * 1024 * 1024);
    DemoSpeicher s;
    QString pfad = liesIni(inhalt, QStringLiteral("Sprache"), QStringLiteral("Pfad"));
    // Without Pfad the INI's own folder is used: /opt/demo/Demo.ini with Name=Demo gives
    // /opt/demo/DemoSpr.MDB, in the platform's separators.
    if (pfad.isEmpty())
        pfad = QFileInfo(iniDatei).absolutePath();
    const QString name = liesIni(inhalt, QStringLiteral("Sprache"), QStringLiteral("Name"));
    s.datei = QDir::toNativeSeparators(QDir(pfad).filePath(name + QStringLiteral("Spr.MDB")));
    const QString server = liesIni(inhalt, QStringLiteral("Daten"), QStringLiteral("Server"));
    // No server named: server stays false and only datei is filled.
    if (server.isEmpty())
        return s;
    s.server = true;
    if (server.startsWith(QLatin1String("postgresql://")) || server.startsWith(QLatin1String("postgres://"))) {
        const QUrl url(server);
        s.ort = url.host();
        // The leading slash of the path is dropped, so a path "/texte" gives "texte"; a URL with
        // no path gives an empty name.
        s.datenbank = url.path().mid(1);
        const QUrlQuery abfrage(url);
        // host and dbname given in the query override the URL's own parts and are fully decoded,
        // so ?host=/run/pg names a socket folder.
        if (abfrage.hasQueryItem(QStringLiteral("host")))
            s.ort = abfrage.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        if (abfrage.hasQueryItem(QStringLiteral("dbname")))
            s.datenbank = abfrage.queryItemValue(QStringLiteral("dbname"), QUrl::FullyDecoded);
    } else {
        leseSchluesselWerte(server, &s.ort, &s.datenbank);
    }
    if (s.ort.isEmpty())
        s.ort = QStringLiteral("localhost");
    return s;
}
