/*
 * Checks and splits HTTP addresses, builds the GET request text, finds and reads the response
 * header, resolves redirect locations, and decodes chunked bodies as they arrive. zerlegeAdresse
 * fills the Adresse that baueAnfrage turns into request lines. kopfLaenge finds where the header
 * ends in the received bytes, and leseKopf reads the status and body-framing fields from that
 * slice. loeseOrtAuf turns a Location value and the previous address into address text for the
 * next check. A StueckDekoder keeps its framing state between calls, so one instance serves one
 * body, and its schritt is called again with whatever input it left unconsumed.
 */
#include "http_p.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace Vindrel::Http {

namespace {

// True for every code unit below 0x21 (controls and the space) and for DEL. Characters above 0x7F
// pass, because they are percent-encoded or converted to ACE later.
bool istVerboten(char16_t z)
{
    return z < 0x21 || z == 0x7F;
}

// 2^62 keeps a parsed length, and the chunk-size accumulation, well below the qint64 maximum.
constexpr qint64 ZahlGrenze = qint64(1) << 62;

// A text that is a decimal number up to 2^62 and nothing else; -1 otherwise.
qint64 ganzeZahl(QByteArrayView text)
{
    // 2^62 has 19 decimal digits, so a longer text is refused before any digit is read. Leading
    // zeros are allowed: "007" gives 7.
    if (text.isEmpty() || text.size() > 19)
        return -1;
    qint64 wert = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        wert = wert * 10 + (c - '0');
    }
    return wert > ZahlGrenze ? -1 : wert;
}

// Trims only spaces and tabs. An all-blank input gives an empty array.
QByteArray ohneRaender(QByteArrayView text)
{
    qsizetype a = 0, e = text.size();
    while (a < e && (text[a] == ' ' || text[a] == '\t'))
        ++a;
    while (e > a && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    return text.sliced(a, e - a).toByteArray();
}

// Removes "." and ".." segments of an absolute path (RFC 3986, 5.2.4).
QString ohnePunktSegmente(const QString &pfad)
{
    // The text before the leading "/" is empty, so element 0 is skipped. For example,
    // "/a/b/../c/." splits into "", a, b, .., c, .; the loop keeps a, then b, drops b for "..",
    // adds c, and adds an empty element for the final "."; the result is "/a/c/".
    const QStringList teile = pfad.split(QLatin1Char('/'));
    QStringList aus;
    for (qsizetype i = 1; i < teile.size(); ++i) {
        const QString &t = teile[i];
        const bool letztes = i == teile.size() - 1;
        if (t == QLatin1String(".")) {
            // A final "." or ".." leaves an empty last element, so the joined path ends in "/".
            if (letztes)
                aus << QString();
        } else if (t == QLatin1String("..")) {
            // ".." at the root has nothing to remove and is dropped, so "/../x" becomes "/x".
            if (!aus.isEmpty())
                aus.removeLast();
            if (letztes)
                aus << QString();
        } else {
            aus << t;
        }
    }
    return QLatin1Char('/') + aus.join(QLatin1Char('/'));
}

} // namespace

AdressPruefung zerlegeAdresse(const QString &adresse, Adresse &ergebnis)
{
    if (!adresse.left(7).toUpper().startsWith(QLatin1String("HTTP://")) || adresse.size() < 7)
        return AdressPruefung::Protokoll;
    // The whole text is checked, fragment included, so a blank after "#" still refuses the
    // address.
    for (QChar z : adresse) {
        if (istVerboten(z.unicode()))
            return AdressPruefung::Ungueltig;
    }
    QString rest = adresse.mid(7);
    const qsizetype raute = rest.indexOf(QLatin1Char('#'));
    if (raute >= 0)
        rest.truncate(raute);
    const qsizetype schraeg = rest.indexOf(QLatin1Char('/'));
    const QString hostTeil = schraeg < 0 ? rest : rest.left(schraeg);
    const QString pfad = schraeg < 0 ? QStringLiteral("/") : rest.mid(schraeg);

    QString host = hostTeil;
    quint16 port = 80;
    // A port follows only the last ":" that lies after the last "]". "[::1]:8080" gives host
    // "[::1]" and port 8080, while in "[::1]" the colons stay part of the host.
    const qsizetype doppelpunkt = hostTeil.lastIndexOf(QLatin1Char(':'));
    const qsizetype klammerZu = hostTeil.lastIndexOf(QLatin1Char(']'));
    if (doppelpunkt >= 0 && doppelpunkt > klammerZu) {
        host = hostTeil.left(doppelpunkt);
        const QString zahl = hostTeil.mid(doppelpunkt + 1);
        // An empty port, as in "h:", keeps 80, but the Host line still carries "h:".
        if (!zahl.isEmpty()) {
            bool ok = false;
            const uint wert = zahl.toUInt(&ok, 10);
            // The first-character test refuses a number that does not begin with a digit, whatever
            // toUInt accepts. Leading zeros pass: "080" gives 80.
            if (!ok || wert < 1 || wert > 65535 || !zahl.front().isDigit())
                return AdressPruefung::Ungueltig;
            port = quint16(wert);
        }
    }
    // The brackets are removed for connecting. The inside may hold only hex digits, ":" and ".",
    // and "[]" is too short.
    if (host.startsWith(QLatin1Char('['))) {
        if (!host.endsWith(QLatin1Char(']')) || host.size() < 3)
            return AdressPruefung::Ungueltig;
        host = host.mid(1, host.size() - 2);
        for (QChar z : host) {
            if (!(z.isDigit() || z == QLatin1Char(':') || z == QLatin1Char('.')
                  || (z.toLower() >= QLatin1Char('a') && z.toLower() <= QLatin1Char('f'))))
                return AdressPruefung::Ungueltig;
        }
    } else if (host.contains(QLatin1Char('[')) || host.contains(QLatin1Char(']'))) {
        return AdressPruefung::Ungueltig;
    }
    if (host.isEmpty())
        return AdressPruefung::Ungueltig;

    QByteArray hostBytes;
    QByteArray hostFeld;
    bool ascii = true;
    // The test runs over the whole host part, port included. For a non-ASCII host, hostFeld is the
    // ACE form of the host followed by the rest of the host part, e.g. "<ACE>:8080".
    for (QChar z : hostTeil)
        ascii = ascii && z.unicode() < 0x80;
    if (ascii) {
        hostBytes = host.toLatin1();
        hostFeld = hostTeil.toLatin1();
    } else {
        hostBytes = QUrl::toAce(host, QUrl::AceTransitionalProcessing);
        if (hostBytes.isEmpty())
            return AdressPruefung::Ungueltig;
        hostFeld = hostBytes;
        if (hostTeil.size() > host.size())
            hostFeld += hostTeil.mid(host.size()).toLatin1();
    }

    // The path goes out as UTF-8, with each byte from 0x80 up written as "%" and two uppercase hex
    // digits, so "ü" becomes "%C3%BC". ASCII bytes such as "%" and "?" pass unchanged, so an
    // existing "%20" is not encoded again.
    QByteArray pfadBytes;
    const QByteArray utf8 = pfad.toUtf8();
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80)
            pfadBytes += '%' + QByteArray::number(b, 16).toUpper();
        else
            pfadBytes += c;
    }

    // ergebnis is written only here. After a refusal it keeps whatever it held before.
    ergebnis.host = hostBytes;
    ergebnis.port = port;
    ergebnis.hostFeld = hostFeld;
    ergebnis.pfad = pfadBytes;
    return AdressPruefung::Gut;
}

QByteArray baueAnfrage(const Adresse &adresse)
{
    QByteArray a;
    // The path is inserted as it stands. zerlegeAdresse refused blanks and control characters in
    // it, so it cannot break the request line.
    a += "GET " + adresse.pfad + " HTTP/1.0\r\n";
    a += "Accept: image/gif, image/x-xbitmap, image/jpeg, "
         "image/pjpeg, application/vnd.ms-powerpoint, "
         "application/vnd.ms-excel, application/msword, "
         "application/x-comet, */*\r\n";
    a += "Accept-Language: en\r\n";
    // Only codings this client decodes are asked for: a gzip or deflate body
    // would be stored as it came, compressed, and reported as the file.
    a += "Accept-Encoding: identity\r\n";
    a += "Cache-Control: no-cache\r\n";
    a += "Proxy-Connection: Keep-Alive\r\n";
    a += "User-Agent: Kavra Agent 1.0\r\n";
    // Host is the last line, and no CR LF CR LF follows it.
    a += "Host: " + adresse.hostFeld + "\r\n";
    return a;
}

qsizetype kopfLaenge(QByteArrayView daten)
{
    const qsizetype i = daten.indexOf(QByteArrayView("\r\n\r\n"));
    // The four terminator bytes are counted, so the result is the offset where the body starts:
    // "HTTP/1.0 200 OK\r\n\r\nabc" gives 19.
    return i < 0 ? -1 : i + 4;
}

bool Antwort::umleitung() const
{
    // A status read from an invalid status line never counts as a redirect.
    return gueltig && (status == 301 || status == 302 || status == 303 || status == 307 || status == 308);
}

Antwort leseKopf(QByteArrayView kopf)
{
    Antwort a;
    qsizetype zeilenEnde = kopf.indexOf(QByteArrayView("\r\n"));
    // Without any CR LF, the whole input is taken as the status line.
    const QByteArrayView erste = zeilenEnde < 0 ? kopf : kopf.first(zeilenEnde);
    a.statusZeile = erste.toByteArray();
    // "HTTP/" version " " three digits, then the end or a blank.
    if (erste.size() >= 12 && erste.first(5).compare(QByteArrayView("HTTP/"), Qt::CaseInsensitive) == 0) {
        const qsizetype blank = erste.indexOf(' ');
        // blank > 5 demands at least one version character, and blank + 4 <= size leaves room for
        // three digits.
        if (blank > 5 && blank + 4 <= erste.size()) {
            const QByteArrayView ziffern = erste.sliced(blank + 1, 3);
            bool alle = true;
            for (char c : ziffern)
                alle = alle && c >= '0' && c <= '9';
            // "HTTP/1.1 404 Not Found" has its blank at 8, digits "404" and a blank at 12, so the
            // status is 404. "HTTP/1.0 2000" fails because a fourth digit follows.
            const bool ende = blank + 4 == erste.size() || erste[blank + 4] == ' ';
            // A leading "0" is refused, which keeps status within 100..999.
            if (alle && ende && ziffern[0] != '0') {
                a.gueltig = true;
                a.status = (ziffern[0] - '0') * 100 + (ziffern[1] - '0') * 10 + (ziffern[2] - '0');
            }
        }
    }
    if (zeilenEnde < 0)
        return a;
    qsizetype pos = zeilenEnde + 2;
    while (pos < kopf.size()) {
        zeilenEnde = kopf.indexOf(QByteArrayView("\r\n"), pos);
        const qsizetype ende = zeilenEnde < 0 ? kopf.size() : zeilenEnde;
        const QByteArrayView zeile = kopf.sliced(pos, ende - pos);
        pos = ende + 2;
        const qsizetype dp = zeile.indexOf(':');
        // Lines without a colon, lines starting with one, and the empty lines that end the header
        // are skipped. Folded continuation lines therefore carry no field.
        if (dp <= 0)
            continue;
        const QByteArrayView name = zeile.first(dp);
        const QByteArrayView wert = zeile.sliced(dp + 1);
        // Only the first Location field is kept; later ones are ignored.
        if (!a.hatOrt && name.compare(QByteArrayView("Location"), Qt::CaseInsensitive) == 0) {
            a.hatOrt = true;
            a.ort = ohneRaender(wert);
        } else if (name.compare(QByteArrayView("Content-Length"), Qt::CaseInsensitive) == 0) {
            // A list of equal numbers ("5, 5") is one length (RFC 9110, 8.6).
            for (const QByteArray &teil : wert.toByteArray().split(',')) {
                // Each comma-separated piece, across all Content-Length fields, must be the same
                // valid number. "5, 5" gives 5; "5, 6", "-5" or an empty value set
                // laengeFehlerhaft.
                const qint64 zahl = ganzeZahl(ohneRaender(teil));
                if (zahl < 0 || (a.hatLaenge && zahl != a.laenge))
                    a.laengeFehlerhaft = true;
                a.hatLaenge = true;
                a.laenge = zahl;
            }
        } else if (name.compare(QByteArrayView("Transfer-Encoding"), Qt::CaseInsensitive) == 0) {
            for (const QByteArray &teil : wert.toByteArray().split(',')) {
                const QByteArray kodierung = ohneRaender(teil);
                if (kodierung.isEmpty())
                    continue;
                // "chunked" counts only as the first coding seen. "gzip, chunked" and "chunked,
                // chunked" both end with fremdeKodierung set.
                if (kodierung.compare("chunked", Qt::CaseInsensitive) == 0 && !a.stueckweise && !a.fremdeKodierung)
                    a.stueckweise = true;
                else
                    a.fremdeKodierung = true;
            }
        }
    }
    // Any foreign coding cancels chunked decoding, so the caller sees the answer as unreadable
    // instead.
    if (a.fremdeKodierung)
        a.stueckweise = false;
    // A conflicting length is cleared, and laengeFehlerhaft stays set for the caller.
    if (a.laengeFehlerhaft) {
        a.hatLaenge = false;
        a.laenge = 0;
    }
    return a;
}

namespace {

// A location's bytes as text: above 0x7F taken as UTF-8 in the host of a
// location with an authority ("http://h/", "//h/"), percent-encoded as
// bytes everywhere else, so that the address check does not encode them again.
QString ortAlsText(QByteArrayView ort)
{
    qsizetype hostAnfang = -1;
    const qsizetype trenner = ort.indexOf(QByteArrayView("//"));
    if (trenner >= 0) {
        const qsizetype vorher = ort.first(trenner).indexOf('/');
        if (vorher < 0 && !ort.first(trenner).contains('?') && !ort.first(trenner).contains('#'))
            hostAnfang = trenner + 2;
    }
    qsizetype hostEnde = -1;
    if (hostAnfang >= 0) {
        // The host runs to the next "/", "?" or "#", or to the end.
        hostEnde = hostAnfang;
        while (hostEnde < ort.size() && ort[hostEnde] != '/' && ort[hostEnde] != '?' && ort[hostEnde] != '#')
            ++hostEnde;
    }
    QString text;
    text.reserve(ort.size());
    static const char hex[] = "0123456789ABCDEF";
    qsizetype i = 0;
    while (i < ort.size()) {
        if (i == hostAnfang && hostEnde > hostAnfang) {
            // The host bytes are decoded as UTF-8 in one piece, so that zerlegeAdresse can convert
            // a non-ASCII host to ACE.
            text += QString::fromUtf8(ort.sliced(hostAnfang, hostEnde - hostAnfang));
            i = hostEnde;
            continue;
        }
        const auto b = static_cast<unsigned char>(ort[i]);
        // Elsewhere, high bytes are written as %XX here. The path encoding in zerlegeAdresse
        // leaves ASCII alone, so these bytes are not encoded a second time.
        if (b >= 0x80) {
            text += QLatin1Char('%');
            text += QLatin1Char(hex[b >> 4]);
            text += QLatin1Char(hex[b & 15]);
        } else {
            text += QLatin1Char(char(b));
        }
        ++i;
    }
    return text;
}

} // namespace

QString loeseOrtAuf(const QString &basis, QByteArrayView ort)
{
    const QString o = ortAlsText(ort);
    // A scheme: letters, digits, "+", "-", "." before the first ":", which
    // comes before any "/", "?" or "#".
    const qsizetype dp = o.indexOf(QLatin1Char(':'));
    if (dp > 0 && o.front().isLetter()) {
        bool schema = true;
        for (qsizetype i = 0; i < dp && schema; ++i) {
            const QChar z = o[i];
            schema = (z.unicode() < 0x80 && z.isLetterOrNumber()) || z == QLatin1Char('+')
                || z == QLatin1Char('-') || z == QLatin1Char('.');
        }
        if (schema)
            return o;
    }
    const qsizetype schemaEnde = basis.indexOf(QLatin1String("://"));
    const QString schemaTeil = schemaEnde < 0 ? QStringLiteral("http:") : basis.left(schemaEnde + 1);
    if (o.startsWith(QLatin1String("//")))
        return schemaTeil + o;
    const QString rest = schemaEnde < 0 ? basis : basis.mid(schemaEnde + 3);
    const qsizetype schraeg = rest.indexOf(QLatin1Char('/'));
    const QString hostTeil = schraeg < 0 ? rest : rest.left(schraeg);
    QString basisPfad = schraeg < 0 ? QStringLiteral("/") : rest.mid(schraeg);
    // Query and fragment of the basis are cut off its path.
    const qsizetype frage = basisPfad.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (frage >= 0)
        basisPfad.truncate(frage);
    const QString kopf = schemaTeil + QStringLiteral("//") + hostTeil;
    // An empty location leads to the basis path without its query.
    if (o.isEmpty())
        return kopf + basisPfad;
    // Path, query and fragment of the location.
    qsizetype pfadEnde = o.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    const QString oPfad = pfadEnde < 0 ? o : o.left(pfadEnde);
    const QString oRest = pfadEnde < 0 ? QString() : o.mid(pfadEnde);
    // A location that is only "?q" or "#f" keeps the basis path.
    if (oPfad.isEmpty())
        return kopf + basisPfad + oRest;
    if (oPfad.startsWith(QLatin1Char('/')))
        return kopf + ohnePunktSegmente(oPfad) + oRest;
    const QString ordner = basisPfad.left(basisPfad.lastIndexOf(QLatin1Char('/')) + 1);
    return kopf + ohnePunktSegmente(ordner + oPfad) + oRest;
}

qsizetype StueckDekoder::schritt(QByteArrayView ein, QByteArrayView &nutzdaten)
{
    nutzdaten = QByteArrayView();
    // A return of 0 means nothing more will be consumed, so the caller's loop must stop on it.
    if (m_stand != Stand::Weiter || ein.isEmpty())
        return 0;
    if (m_teil == Teil::Daten) {
        // Body bytes are a slice of ein, never a copy. Fed "5\r\nhello\r\n" all at once, the
        // decoder takes three calls: "5\r\n" (3 bytes, no body), "hello" (5 bytes of body), and
        // "\r\n" (2 bytes), after which it expects the next size line.
        const qsizetype n = qsizetype(qMin<qint64>(m_rest, ein.size()));
        nutzdaten = ein.first(n);
        m_rest -= n;
        if (m_rest == 0)
            m_teil = Teil::DatenEnde;
        return n;
    }
    // A line: the size line, the CR LF after a chunk's data, or a trailer line.
    const qsizetype lf = ein.indexOf('\n');
    // Without an LF, all of the input is consumed, and the partial line waits in m_zeile for the
    // next call.
    const qsizetype genommen = lf < 0 ? ein.size() : lf + 1;
    // Size lines and the CR LF after data are limited line by line. Trailer lines share one
    // budget: what remains of KopfGrenze after earlier trailer lines.
    const qsizetype grenze = m_teil == Teil::Nachspann ? KopfGrenze - m_nachspann : StueckZeileGrenze;
    if (m_zeile.size() + genommen > grenze) {
        m_stand = Stand::Fehler;
        return genommen;
    }
    m_zeile.append(ein.first(genommen));
    if (m_teil == Teil::Nachspann)
        m_nachspann += genommen;
    if (lf < 0)
        return genommen;
    QByteArrayView zeile(m_zeile);
    zeile.chop(1);
    if (zeile.endsWith('\r'))
        zeile.chop(1);
    switch (m_teil) {
    case Teil::DatenEnde:
        // The line after a chunk's data must be empty.
        if (!zeile.isEmpty())
            m_stand = Stand::Fehler;
        m_teil = Teil::Groesse;
        break;
    case Teil::Groesse: {
        qsizetype i = 0;
        qint64 groesse = 0;
        for (; i < zeile.size(); ++i) {
            const char c = zeile[i];
            int ziffer;
            if (c >= '0' && c <= '9')
                ziffer = c - '0';
            else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                ziffer = (c | 0x20) - 'a' + 10;
            else
                break;
            // The check comes before the multiplication, so groesse * 16 + 15 stays well inside
            // qint64.
            if (groesse > ZahlGrenze / 16) {
                m_stand = Stand::Fehler;
                return genommen;
            }
            groesse = groesse * 16 + ziffer;
        }
        // After the digits: nothing, blanks, or extensions after ";".
        qsizetype j = i;
        while (j < zeile.size() && (zeile[j] == ' ' || zeile[j] == '\t'))
            ++j;
        // At least one hex digit is required. After optional blanks, only ";" may follow; "1a
        // ;x=y" gives 26, and the extensions themselves are not checked.
        if (i == 0 || (j < zeile.size() && zeile[j] != ';')) {
            m_stand = Stand::Fehler;
            return genommen;
        }
        m_rest = groesse;
        // A zero size starts the trailer. The empty line that ends the trailer makes the decoder
        // Fertig.
        m_teil = groesse == 0 ? Teil::Nachspann : Teil::Daten;
        break;
    }
    case Teil::Nachspann:
        if (zeile.isEmpty())
            m_stand = Stand::Fertig;
        break;
    case Teil::Daten:
        break;
    }
    // The line buffer is emptied only once a whole line has been handled.
    m_zeile.clear();
    return genommen;
}

} // namespace Vindrel::Http
