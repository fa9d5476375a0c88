#pragma once
// HTTP/1.0 pieces of a download as pure functions over bytes: the address
// check and split, the request text, the end of the answer's header and the
// fields read from it, the resolution of a redirect's location. Nothing here
// knows a socket; every function takes any input without failing.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Vindrel::Http {

// The largest response header that is collected before the answer counts
// as malformed.
inline constexpr qsizetype KopfGrenze = 64 * 1024;

// The most redirects one download follows.
inline constexpr int UmleitungsGrenze = 10;

enum class AdressPruefung {
    Gut,
    Protokoll,   // does not begin with "http://" in any letter case
    Ungueltig,   // a byte that would change the request, no host, or a bad port
};

struct Adresse
{
    QByteArray host;      // the name or address to connect to (IPv6 without brackets)
    quint16 port = 80;
    QByteArray hostFeld;  // the value of the Host line: the host part as written
    QByteArray pfad;      // from the first "/" on, query included; "/" when none
};

// Checks and splits an address "http://host[:port][/path]". The host part is
// the text before the first "/" after the scheme; a port after its last ":"
// (outside "[...]" of an IPv6 address) is the port to connect to, and the host
// line carries host and port as written. Refused (Ungueltig): control
// characters (CR, LF, NUL and the rest below 0x20, and 0x7F) and blanks
// anywhere, an empty host, a port that is not a number from 1 to 65535.
// Characters above 0x7F in the path are sent as percent-encoded UTF-8; a host
// with such characters is sent in its ASCII (punycode) form, refused when it
// has none. A fragment ("#" and what follows) is not part of the request.
AdressPruefung zerlegeAdresse(const QString &adresse, Adresse &ergebnis);

// The request for the address: eight lines, each ending with CR LF, without
// the empty line that ends it (the sender adds that).
QByteArray baueAnfrage(const Adresse &adresse);

// The length of the header including its closing CR LF CR LF, or -1 when the
// bytes hold no CR LF CR LF yet. Only the first such sequence counts.
qsizetype kopfLaenge(QByteArrayView daten);

struct Antwort
{
    bool gueltig = false;    // a status line "HTTP/<version> <three digits>..." was found
    int status = 0;          // 100..999
    QByteArray statusZeile;  // the first line without CR LF
    bool hatOrt = false;
    QByteArray ort;          // the value of the first Location field, blanks trimmed
    bool hatLaenge = false;  // Content-Length fields with one valid number were found
    qint64 laenge = 0;       // that number
    // The body's length cannot be trusted: a Content-Length that is not a
    // decimal number up to 2^62 (a sign, other text, an empty value), or
    // fields that name different numbers. Such an answer is malformed.
    bool laengeFehlerhaft = false;
    // Transfer-Encoding: "chunked" alone (any letter case) is decoded
    // (StueckDekoder); any other coding, or chunked combined with another,
    // cannot be read, and the answer fails rather than store what it is
    // wrapped in. A chunked body ignores the Content-Length.
    bool stueckweise = false;
    bool fremdeKodierung = false;

    bool erfolgreich() const { return gueltig && status >= 200 && status <= 299; }
    // 301, 302, 303, 307 and 308 carry a location to follow.
    bool umleitung() const;
};

// Reads the fields of a header (the bytes kopfLaenge() counted). Field names
// match without regard to letter case; folded continuation lines are not
// joined. An answer without a valid status line gives gueltig false.
Antwort leseKopf(QByteArrayView kopf);

// The longest chunk-size line (size, extensions and line end) a chunked body
// may carry; longer is malformed.
inline constexpr qsizetype StueckZeileGrenze = 4096;

// Decodes a body sent with "Transfer-Encoding: chunked" (RFC 9112, 7.1) as it
// arrives, in pieces of any size. Each call to schritt() consumes framing or
// body bytes from the front of its input and names the body bytes among
// them; the caller repeats with the rest until the input is used up or the
// decoder is no longer Weiter. Limits: a size line of StueckZeileGrenze
// bytes, a chunk size up to 2^62, trailer fields of KopfGrenze bytes in all.
// Lines end with LF, optionally after CR. Bytes after the last chunk's
// trailer are not consumed.
class StueckDekoder
{
public:
    enum class Stand { Weiter, Fertig, Fehler };

    // Consumes bytes from the front of ein and returns how many; nutzdaten is
    // set to the body bytes among them (a slice of ein, possibly empty).
    // After Fertig or Fehler it consumes nothing.
    qsizetype schritt(QByteArrayView ein, QByteArrayView &nutzdaten);
    Stand stand() const { return m_stand; }

private:
    enum class Teil { Groesse, Daten, DatenEnde, Nachspann };
    Teil m_teil = Teil::Groesse;
    Stand m_stand = Stand::Weiter;
    QByteArray m_zeile;      // the part of a size or trailer line read so far
    qint64 m_rest = 0;       // body bytes of the current chunk still to come
    qsizetype m_nachspann = 0;
};

// The address a redirect leads to: a location with a scheme ("http://x/",
// "https://x/") stands as it is; "//host/p" takes the scheme of basis; "/p"
// replaces the path of basis; anything else replaces the last segment of
// basis's path. Query and fragment of basis are dropped. A location's bytes
// above 0x7F are taken as UTF-8 in its host and percent-encoded one by one
// elsewhere (so "/\xC3\xBC" asks for "/%C3%BC"); the rest are taken as they
// are, so a control character reaches the address check and is refused there.
QString loeseOrtAuf(const QString &basis, QByteArrayView ort);

} // namespace Vindrel::Http
