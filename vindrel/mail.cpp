/*
 * Turns user input into a plain-text mail and the envelope for an Smtp::Auftrag. entwerfe drives
 * the whole flow: it refuses line breaks, parses the server with zerlegeServer, and splits address
 * lists with adressen (built on stuecke and zerlege). Each address is converted with umschlagForm
 * into its envelope form. The header lines come from adressKopfZeilen (ASCII phrases, or RFC 2047
 * encoded words from kodierteWoerter, then folded by falte), betreffZeilen and datumsText. After a
 * Message-ID, the MIME lines and an empty line, the body from koerper follows, each line passed
 * through punktiert. Lines go into auftrag.inhalt without line ends.
 */
#include "vindrel/mail_p.h"

#include <QUrl>

#include <array>

namespace Vindrel::Mail {

namespace {

// Longest header or body line written before it is folded or encoded; the
// protocol's hard limit is 998 bytes.
constexpr qsizetype MaxKopfZeile = 78;
// Longest header line that holds an encoded word, header name included
// (RFC 2047, 2).
constexpr qsizetype MaxKodierteZeile = 76;
// A body line longer than this forces quoted-printable, and the plain-subject test keeps room
// below it for "Subject:".
constexpr qsizetype MaxTextZeile = 998;
// Longest address, as RFC 5321 allows in a path.
constexpr qsizetype MaxAdresse = 254;
// An encoded word's frame: "=?UTF-8?B?" and "?=".
constexpr qsizetype WortRahmen = 12;

// Only 0x20..0x7E counts; tab, CR and anything above 0x7E fail. An empty text counts as printable.
bool istAsciiDruckbar(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// The UTF-8 bytes an encoded word of at most platz characters holds.
qsizetype bytesFuer(qsizetype platz)
{
    // Base64 turns each 3 bytes into 4 characters. Room for 75 gives (75 − 12) / 4 × 3 = 45 bytes,
    // i.e. 60 characters plus the frame, 72 in all. The floor of 4 lets any single UTF-8 character
    // fit, even when the word then exceeds platz.
    return qMax<qsizetype>(4, (platz - WortRahmen) / 4 * 3);
}

// The text as encoded words, cut only between whole characters: the first
// at most erstePlatz characters long, the others at most 75 (a line of its
// own after a blank).
QList<QByteArray> kodierteWoerter(QStringView text, qsizetype erstePlatz = MaxKodierteZeile - 1)
{
    QList<QByteArray> woerter;
    QByteArray stueck;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype laenge = 1;
        // A surrogate pair is taken whole, so a character's UTF-8 bytes never split across two
        // words.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            laenge = 2;
        const QByteArray zeichen = text.sliced(i, laenge).toUtf8();
        const qsizetype bytesProWort = bytesFuer(woerter.isEmpty() ? erstePlatz : MaxKodierteZeile - 1);
        // A character always goes into an empty word, so every word holds at least one character.
        // An empty text gives no words.
        if (!stueck.isEmpty() && stueck.size() + zeichen.size() > bytesProWort) {
            woerter.append("=?UTF-8?B?" + stueck.toBase64() + "?=");
            stueck.clear();
        }
        stueck += zeichen;
        i += laenge;
    }
    if (!stueck.isEmpty())
        woerter.append("=?UTF-8?B?" + stueck.toBase64() + "?=");
    return woerter;
}

// The pieces of an address list, cut at "," and ";" outside quotes and
// angle brackets, trimmed, empty ones left out.
QList<QStringView> stuecke(QStringView liste)
{
    QList<QStringView> teile;
    bool inAnfuehrung = false;
    int klammern = 0;
    qsizetype anfang = 0;
    const auto nimm = [&](qsizetype ende) {
        const QStringView teil = liste.sliced(anfang, ende - anfang).trimmed();
        if (!teil.isEmpty())
            teile.append(teil);
    };
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const QChar c = liste[i];
        // Inside quotes, a backslash skips the next character, so an escaped quote does not end
        // the quoted part.
        if (c == u'\\' && inAnfuehrung) {
            ++i;
        } else if (c == u'"') {
            inAnfuehrung = !inAnfuehrung;
        } else if (!inAnfuehrung && c == u'<') {
            ++klammern;
        } else if (!inAnfuehrung && c == u'>' && klammern > 0) {
            --klammern;
        } else if (!inAnfuehrung && klammern == 0 && (c == u',' || c == u';')) {
            nimm(i);
            anfang = i + 1;
        }
    }
    // The pieces are views into liste and are valid only as long as it is.
    nimm(liste.size());
    return teile;
}

// A piece of an address list: the display name before "<" and the address
// inside its last "<...>", or the whole piece as the address.
struct Adressteil {
    QStringView name;
    QStringView adresse;
    bool klammern = false;
};

Adressteil zerlege(QStringView stueck)
{
    // The last "<" and the first ">" after it are used. Without a closing ">", the whole piece is
    // the address; "<>" gives an empty address.
    const qsizetype auf = stueck.lastIndexOf(u'<');
    const qsizetype zu = auf < 0 ? -1 : stueck.indexOf(u'>', auf);
    if (zu > auf)
        return {stueck.first(auf).trimmed(), stueck.sliced(auf + 1, zu - auf - 1).trimmed(), true};
    return {{}, stueck, false};
}

bool istKodiertesWort(const QByteArray &wort)
{
    // Any word starting with "=?" counts, which is why ASCII names containing "=?" are encoded
    // rather than written plainly.
    return wort.startsWith("=?");
}

// The words of a header value, folded into lines of at most 78 characters
// (76 for a line holding an encoded word) where the words allow; later lines
// begin with a blank.
QList<QByteArray> falte(const QList<QByteArray> &woerter, qsizetype kopfLaenge)
{
    QList<QByteArray> zeilen;
    // kopfLaenge counts the header name, e.g. 4 for "To: ", toward the first line.
    qsizetype laenge = kopfLaenge;
    bool kodiert = false;   // the current line holds an encoded word
    for (const QByteArray &wort : woerter) {
        const bool wortKodiert = istKodiertesWort(wort);
        const qsizetype grenze = kodiert || wortKodiert ? MaxKodierteZeile : MaxKopfZeile;
        // The first word always goes on the first line, and a word is never split, so a single
        // long word can exceed the limit.
        if (zeilen.isEmpty()) {
            zeilen.append(wort);
            laenge += wort.size();
            kodiert = wortKodiert;
        } else if (laenge + 1 + wort.size() <= grenze) {
            zeilen.last() += ' ' + wort;
            laenge += 1 + wort.size();
            kodiert = kodiert || wortKodiert;
        } else {
            // A continuation line starts with a blank, and that blank counts toward its length.
            zeilen.append(' ' + wort);
            laenge = 1 + wort.size();
            kodiert = wortKodiert;
        }
    }
    // A list with no words still yields one empty line, because entwerfe's kopf prepends the
    // header name to the first line.
    if (zeilen.isEmpty())
        zeilen.append(QByteArray());
    return zeilen;
}

// An ASCII display name as an RFC 5322 phrase: as it stands when it is
// atoms and blanks only, or already one quoted string; otherwise in quotes,
// with "\\" and '"' escaped.
QString alsPhrase(QStringView name)
{
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) {
        bool geschlossen = true;
        for (qsizetype i = 1; i + 1 < name.size(); ++i) {
            if (name[i] == u'\\')
                ++i;
            else if (name[i] == u'"')
                geschlossen = false;
        }
        // The closing quote must not be escaped.
        qsizetype striche = 0;
        // The backslashes right before the closing quote are counted. In "\"a\\\"" there is one,
        // an odd count, so the final quote is escaped and the name gets quoted anew.
        for (qsizetype i = name.size() - 2; i > 0 && name[i] == u'\\'; --i)
            ++striche;
        if (geschlossen && striche % 2 == 0)
            return name.toString();
    }
    // Blanks are not special, so "Jane Doe" stays as it is, while "Doe, Jane" becomes "\"Doe,
    // Jane\"". An empty name stays empty.
    static const QString besondere = QStringLiteral("()<>[]:;@\\,.\"");
    bool atome = true;
    for (const QChar c : name)
        atome = atome && !besondere.contains(c);
    if (atome)
        return name.toString();
    QString phrase = QStringLiteral("\"");
    for (const QChar c : name) {
        if (c == u'"' || c == u'\\')
            phrase += u'\\';
        phrase += c;
    }
    return phrase + u'"';
}

} // namespace

std::optional<Server> zerlegeServer(QStringView name)
{
    // The name is trimmed first, and any remaining whitespace refuses it.
    name = name.trimmed();
    if (name.isEmpty() || hatZeilenbruch(name))
        return std::nullopt;
    for (const QChar c : name) {
        if (c.isSpace())
            return std::nullopt;
    }

    Server server;
    QStringView portText;
    // In bracket form only ":port" may follow the "]": "[::1]:25" gives host "::1" and port 25.
    if (name.startsWith(u'[')) {
        const qsizetype zu = name.indexOf(u']');
        if (zu < 0)
            return std::nullopt;
        server.host = name.sliced(1, zu - 1).toString();
        const QStringView rest = name.sliced(zu + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return std::nullopt;
            portText = rest.sliced(1);
            if (portText.isEmpty())
                return std::nullopt;
        }
    } else if (name.count(u':') == 1) {
        const qsizetype doppelpunkt = name.indexOf(u':');
        server.host = name.first(doppelpunkt).toString();
        portText = name.sliced(doppelpunkt + 1);
        if (portText.isEmpty())
            return std::nullopt;
    } else {
        server.host = name.toString();
    }
    if (server.host.isEmpty() || server.host.contains(u'[') || server.host.contains(u']'))
        return std::nullopt;

    if (!portText.isEmpty()) {
        // At most five ASCII digits, so port tops out at 99999 before the range test of 1..65535.
        // Without a port text, server.port keeps its default.
        if (portText.size() > 5)
            return std::nullopt;
        int port = 0;
        for (const QChar c : portText) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            port = port * 10 + (c.unicode() - u'0');
        }
        if (port < 1 || port > 65535)
            return std::nullopt;
        server.port = quint16(port);
    }
    return server;
}

QByteArray heloName(QStringView host)
{
    // Everything up to the first dot is dropped: "smtp.example.org" gives "example.org", and a
    // name without a dot is used whole.
    const qsizetype punkt = host.indexOf(u'.');
    const QStringView name = punkt < 0 ? host : host.sliced(punkt + 1);
    if (istAsciiDruckbar(name))
        return name.toLatin1();
    const QByteArray ace = QUrl::toAce(name.toString());
    // When the ACE conversion yields nothing, the name's UTF-8 bytes are used instead.
    return ace.isEmpty() ? name.toUtf8() : ace;
}

bool hatZeilenbruch(QStringView text)
{
    for (const QChar c : text) {
        // Only CR, LF and NUL count. Other control characters pass here.
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return true;
    }
    return false;
}

QStringList adressen(QStringView liste)
{
    QStringList ergebnis;
    for (const QStringView stueck : stuecke(liste)) {
        const QStringView adresse = zerlege(stueck).adresse;
        // Display names are dropped, and so are empty addresses such as "<>".
        if (!adresse.isEmpty())
            ergebnis.append(adresse.toString());
    }
    return ergebnis;
}

std::optional<QByteArray> umschlagForm(QStringView adresse)
{
    if (adresse.isEmpty())
        return std::nullopt;
    for (const QChar c : adresse) {
        // isSpace also catches non-ASCII blanks.
        if (c.unicode() < 0x21 || c.unicode() == 0x7F || c.isSpace() || c == u'<' || c == u'>')
            return std::nullopt;
    }
    const qsizetype at = adresse.lastIndexOf(u'@');
    const QStringView lokal = at < 0 ? adresse : adresse.first(at);
    // Only the domain, after the last "@", may be non-ASCII; there it is converted to ACE. A text
    // without "@" is the local part alone.
    if (!istAsciiDruckbar(lokal))
        return std::nullopt;
    QByteArray form = lokal.toLatin1();
    if (at >= 0) {
        const QStringView domaene = adresse.sliced(at + 1);
        QByteArray ace = istAsciiDruckbar(domaene) ? domaene.toLatin1() : QUrl::toAce(domaene.toString());
        // A non-empty domain whose ACE conversion fails refuses the address.
        if (ace.isEmpty() && !domaene.isEmpty())
            return std::nullopt;
        form += '@' + ace;
    }
    // The limit is tested after ACE conversion, since that form is what the envelope carries.
    if (form.size() > MaxAdresse)
        return std::nullopt;
    return form;
}

QList<QByteArray> betreffZeilen(QStringView betreff)
{
    // A short printable subject stays as one unfolded line; 20 characters are kept free of the 998
    // for the header name.
    if (istAsciiDruckbar(betreff) && !betreff.contains(u"=?") && betreff.size() <= MaxTextZeile - 20)
        return {betreff.toLatin1()};
    // "Subject:" stands before the first word.
    QList<QByteArray> zeilen = kodierteWoerter(betreff, MaxKodierteZeile - 8);
    for (qsizetype i = 1; i < zeilen.size(); ++i)
        zeilen[i].prepend(' ');
    return zeilen;
}

QList<QByteArray> adressKopfZeilen(QStringView liste, qsizetype kopfLaenge)
{
    QList<QByteArray> woerter;
    const QList<QStringView> teile = stuecke(liste);
    for (qsizetype i = 0; i < teile.size(); ++i) {
        const Adressteil teil = zerlege(teile[i]);
        QStringView name = teil.name;
        // An empty name is printable, and its phrase is empty, so only the address is written.
        const bool ascii = istAsciiDruckbar(name) && !name.contains(u"=?");
        if (!ascii && name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
            name = name.sliced(1, name.size() - 2);
        if (ascii) {
            const QString phrase = alsPhrase(name);
            // The phrase is split at blanks, so falte may break the line between its words.
            for (const QStringView wort : QStringView(phrase).split(u' ', Qt::SkipEmptyParts))
                woerter.append(wort.toLatin1());
        } else {
            // The first word of the header stands after its name.
            woerter.append(kodierteWoerter(name, woerter.isEmpty() ? MaxKodierteZeile - kopfLaenge
                                                                   : MaxKodierteZeile - 1));
        }
        // The address in the form the envelope takes; one that has none
        // (entwerfe refuses such a mail) as Latin-1.
        const QByteArray adresse = umschlagForm(teil.adresse).value_or(teil.adresse.toLatin1());
        // Brackets are written only when the input had them.
        woerter.append(teil.klammern ? '<' + adresse + '>' : adresse);
        // Every piece except the last ends with a comma: "Ann <a@b>, c@d" gives "Ann", "<a@b>,",
        // "c@d".
        if (i + 1 < teile.size())
            woerter.last() += ',';
    }
    return falte(woerter, kopfLaenge);
}

QByteArray datumsText(const QDateTime &zeit)
{
    static constexpr std::array<const char *, 7> tage = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::array<const char *, 12> monate = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate datum = zeit.date();
    const QTime uhr = zeit.time();
    // The UTC offset in minutes becomes ±hhmm; −330 minutes gives "-0530".
    const int versatz = zeit.offsetFromUtc() / 60;
    const int betrag = versatz < 0 ? -versatz : versatz;
    // The day of the month is not zero-padded; the year has four digits, and the hours, minutes
    // and seconds two each.
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1StringView(tage[datum.dayOfWeek() - 1]))
        .arg(datum.day())
        .arg(QLatin1StringView(monate[datum.month() - 1]))
        .arg(datum.year(), 4, 10, QLatin1Char('0'))
        .arg(uhr.hour(), 2, 10, QLatin1Char('0'))
        .arg(uhr.minute(), 2, 10, QLatin1Char('0'))
        .arg(uhr.second(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1Char(versatz < 0 ? '-' : '+'))
        .arg(betrag / 60, 2, 10, QLatin1Char('0'))
        .arg(betrag % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QList<QByteArray> quotedPrintable(QByteArrayView zeile)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QList<QByteArray> zeilen;
    QByteArray aktuell;
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const auto b = static_cast<unsigned char>(zeile[i]);
        const bool letztes = i + 1 == zeile.size();
        QByteArray zeichen;
        // Printable ASCII other than "=" is written as it is. A space or tab is literal except as
        // the last character, where it becomes =20 or =09 so it survives trailing-blank removal.
        if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !letztes))
            zeichen = QByteArray(1, char(b));
        else
            {
            const char escape[] = {'=', hex[b >> 4], hex[b & 0x0F]};
            zeichen = QByteArray(escape, 3);
        }
        // 75 characters and the "=" of the soft break make 76.
        if (aktuell.size() + zeichen.size() > 75) {
            zeilen.append(aktuell + '=');
            aktuell.clear();
        }
        aktuell += zeichen;
    }
    // An empty input still gives one empty line.
    zeilen.append(aktuell);
    return zeilen;
}

Koerper koerper(QStringView text)
{
    QList<QString> zeilen;
    QString zeile;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            zeilen.append(zeile);
            zeile.clear();
            // CR, LF and CR LF each end a line: "a\r\n\r\nb" gives "a", "", "b". A final separator
            // adds no empty line, so "a\n" gives just "a".
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            zeile += c;
        }
    }
    if (!zeile.isEmpty())
        zeilen.append(zeile);

    // 7bit only when every line is at most 998 characters of printable ASCII or tabs. Otherwise
    // every line is encoded from UTF-8, and one line may turn into several.
    bool schlicht = true;
    for (const QString &z : std::as_const(zeilen)) {
        if (z.size() > MaxTextZeile)
            schlicht = false;
        for (const QChar c : z) {
            if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() > 0x7E)
                schlicht = false;
        }
    }

    Koerper ergebnis;
    ergebnis.kodierung = schlicht ? QByteArray("7bit") : QByteArray("quoted-printable");
    for (const QString &z : std::as_const(zeilen)) {
        if (schlicht)
            ergebnis.zeilen.append(z.toLatin1());
        else
            ergebnis.zeilen.append(quotedPrintable(z.toUtf8()));
    }
    return ergebnis;
}

QByteArray punktiert(QByteArray zeile)
{
    // Doubles a leading dot so that no body line reads as SMTP's lone "." end of data. entwerfe
    // applies it to body lines only.
    if (zeile.startsWith('.'))
        zeile.prepend('.');
    return zeile;
}

std::optional<Entwurf> entwerfe(const Eingabe &eingabe, const QDateTime &jetzt, const QByteArray &kennung,
                                QString *grund)
{
    // grund is optional and is written only on refusal.
    const auto ablehnen = [grund](const char *warum) -> std::optional<Entwurf> {
        if (grund)
            *grund = QString::fromUtf8(warum);
        return std::nullopt;
    };
    if (hatZeilenbruch(eingabe.absender) || hatZeilenbruch(eingabe.empfaenger)
        || hatZeilenbruch(eingabe.betreff) || hatZeilenbruch(eingabe.server))
        return ablehnen("Zeilenumbruch oder Nullzeichen in Absender, Empfänger, Betreff oder Server");
    const std::optional<Server> server = zerlegeServer(eingabe.server);
    if (!server)
        return ablehnen("Ungültiger Servername");
    const QStringList absender = adressen(eingabe.absender);
    // The sender field must name exactly one address, and it must have an envelope form.
    const std::optional<QByteArray> absenderForm = absender.size() == 1 ? umschlagForm(absender.first()) : std::nullopt;
    if (!absenderForm)
        return ablehnen("Ungültiger Absender");
    const QStringList empfaenger = adressen(eingabe.empfaenger);
    if (empfaenger.isEmpty())
        return ablehnen("Kein Empfänger");
    QList<QByteArray> empfaengerForm;
    // The first recipient without an envelope form refuses the whole mail.
    for (const QString &adresse : empfaenger) {
        const std::optional<QByteArray> form = umschlagForm(adresse);
        if (!form)
            return ablehnen("Ungültiger Empfänger");
        empfaengerForm.append(*form);
    }

    Entwurf entwurf;
    entwurf.server = *server;
    Smtp::Auftrag &auftrag = entwurf.auftrag;
    auftrag.heloName = heloName(server->host);
    auftrag.absender = *absenderForm;
    auftrag.empfaenger = empfaengerForm;

    // The domain of the Message-ID: the sender's, when it has one.
    const qsizetype at = auftrag.absender.lastIndexOf('@');
    QByteArray domaene = at < 0 ? QByteArray() : auftrag.absender.sliced(at + 1);
    if (domaene.isEmpty())
        domaene = "localhost";

    const auto kopf = [&auftrag](const QByteArray &name, QList<QByteArray> werte) {
        // The header name joins the first line. adressKopfZeilen and betreffZeilen both return at
        // least one line, so first() always has an element to act on.
        werte.first().prepend(name);
        auftrag.inhalt.append(werte);
    };
    // 6 and 4 are the widths of "From: " and "To: ", which falte counts on the first line.
    kopf("From: ", adressKopfZeilen(eingabe.absender, 6));
    kopf("To: ", adressKopfZeilen(eingabe.empfaenger, 4));
    kopf("Subject:", betreffZeilen(eingabe.betreff));
    kopf("Date: ", {datumsText(jetzt)});
    // kennung is inserted unchanged into the Message-ID.
    kopf("Message-ID: ", {'<' + kennung + '@' + domaene + '>'});
    const Koerper text = koerper(eingabe.text);
    auftrag.inhalt.append("MIME-Version: 1.0");
    auftrag.inhalt.append("Content-Type: text/plain; charset=UTF-8");
    auftrag.inhalt.append("Content-Transfer-Encoding: " + text.kodierung);
    // The empty line separates the header from the body.
    auftrag.inhalt.append(QByteArray());
    for (const QByteArray &zeile : text.zeilen)
        auftrag.inhalt.append(punktiert(zeile));
    return entwurf;
}

} // namespace Vindrel::Mail
