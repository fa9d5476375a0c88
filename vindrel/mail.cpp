#include "vindrel/mail_p.h"

#include <QUrl>

#include <array>

namespace Vindrel::Mail {

namespace {

// Longest header or body line written before it is folded or encoded; the
// protocol's hard limit is 998 bytes.
constexpr qsizetype MaxKopfZeile = 78;
constexpr qsizetype MaxTextZeile = 998;
// UTF-8 bytes per encoded word: 45 bytes are 60 base64 characters, which
// with "=?UTF-8?B?" and "?=" make 72, below the limit of 75.
constexpr qsizetype BytesProWort = 45;

bool istAsciiDruckbar(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// The text as encoded words, each at most 75 characters, cut only between
// whole characters.
QList<QByteArray> kodierteWoerter(QStringView text)
{
    QList<QByteArray> woerter;
    QByteArray stueck;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype laenge = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            laenge = 2;
        const QByteArray zeichen = text.sliced(i, laenge).toUtf8();
        if (stueck.size() + zeichen.size() > BytesProWort) {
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
    nimm(liste.size());
    return teile;
}

// One piece of an address list for a header: as it stands when printable
// ASCII; else the display name before "<" as encoded words.
QByteArray adressKopf(QStringView stueck)
{
    if (istAsciiDruckbar(stueck))
        return stueck.toLatin1();
    const qsizetype klammer = stueck.lastIndexOf(u'<');
    if (klammer < 0)
        return stueck.toUtf8();
    QStringView name = stueck.first(klammer).trimmed();
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.sliced(1, name.size() - 2);
    QByteArray kopf = kodierteWoerter(name).join(' ');
    if (!kopf.isEmpty())
        kopf += ' ';
    return kopf + stueck.sliced(klammer).toUtf8();
}

} // namespace

std::optional<Server> zerlegeServer(QStringView name)
{
    name = name.trimmed();
    if (name.isEmpty() || hatZeilenbruch(name))
        return std::nullopt;
    for (const QChar c : name) {
        if (c.isSpace())
            return std::nullopt;
    }

    Server server;
    QStringView portText;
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
    const qsizetype punkt = host.indexOf(u'.');
    const QStringView name = punkt < 0 ? host : host.sliced(punkt + 1);
    if (istAsciiDruckbar(name))
        return name.toLatin1();
    const QByteArray ace = QUrl::toAce(name.toString());
    return ace.isEmpty() ? name.toUtf8() : ace;
}

bool hatZeilenbruch(QStringView text)
{
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return true;
    }
    return false;
}

QStringList adressen(QStringView liste)
{
    QStringList ergebnis;
    for (const QStringView stueck : stuecke(liste)) {
        const qsizetype auf = stueck.lastIndexOf(u'<');
        const qsizetype zu = auf < 0 ? -1 : stueck.indexOf(u'>', auf);
        const QStringView adresse = zu > auf ? stueck.sliced(auf + 1, zu - auf - 1).trimmed() : stueck;
        if (!adresse.isEmpty())
            ergebnis.append(adresse.toString());
    }
    return ergebnis;
}

bool umschlagTauglich(QStringView adresse)
{
    if (adresse.isEmpty())
        return false;
    for (const QChar c : adresse) {
        if (c.unicode() < 0x21 || c.unicode() == 0x7F || c.isSpace() || c == u'<' || c == u'>')
            return false;
    }
    return true;
}

QList<QByteArray> betreffZeilen(QStringView betreff)
{
    if (istAsciiDruckbar(betreff) && !betreff.contains(u"=?") && betreff.size() <= MaxTextZeile - 20)
        return {betreff.toLatin1()};
    QList<QByteArray> zeilen = kodierteWoerter(betreff);
    for (qsizetype i = 1; i < zeilen.size(); ++i)
        zeilen[i].prepend(' ');
    return zeilen;
}

QList<QByteArray> adressKopfZeilen(QStringView liste)
{
    QList<QByteArray> teile;
    for (const QStringView stueck : stuecke(liste))
        teile.append(adressKopf(stueck));
    const QByteArray einzeilig = teile.join(", ");
    if (teile.size() <= 1 || einzeilig.size() <= MaxKopfZeile - 4)
        return {einzeilig};
    for (qsizetype i = 0; i < teile.size(); ++i) {
        if (i + 1 < teile.size())
            teile[i] += ',';
        if (i > 0)
            teile[i].prepend(' ');
    }
    return teile;
}

QByteArray datumsText(const QDateTime &zeit)
{
    static constexpr std::array<const char *, 7> tage = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::array<const char *, 12> monate = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate datum = zeit.date();
    const QTime uhr = zeit.time();
    const int versatz = zeit.offsetFromUtc() / 60;
    const int betrag = versatz < 0 ? -versatz : versatz;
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
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            zeile += c;
        }
    }
    if (!zeile.isEmpty())
        zeilen.append(zeile);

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
    if (zeile.startsWith('.'))
        zeile.prepend('.');
    return zeile;
}

std::optional<Entwurf> entwerfe(const Eingabe &eingabe, const QDateTime &jetzt, const QByteArray &kennung,
                                QString *grund)
{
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
    if (absender.size() != 1 || !umschlagTauglich(absender.first()))
        return ablehnen("Ungültiger Absender");
    const QStringList empfaenger = adressen(eingabe.empfaenger);
    if (empfaenger.isEmpty())
        return ablehnen("Kein Empfänger");
    for (const QString &adresse : empfaenger) {
        if (!umschlagTauglich(adresse))
            return ablehnen("Ungültiger Empfänger");
    }

    Entwurf entwurf;
    entwurf.server = *server;
    Smtp::Auftrag &auftrag = entwurf.auftrag;
    auftrag.heloName = heloName(server->host);
    auftrag.absender = absender.first().toUtf8();
    for (const QString &adresse : empfaenger)
        auftrag.empfaenger.append(adresse.toUtf8());

    // The domain of the Message-ID: the sender's, when it is a plain host name.
    QString domaene = absender.first().section(u'@', -1);
    bool schlicht = absender.first().contains(u'@') && !domaene.isEmpty();
    for (const QChar c : domaene) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'-')
            schlicht = false;
    }
    if (!schlicht)
        domaene = QStringLiteral("localhost");

    const auto kopf = [&auftrag](const QByteArray &name, QList<QByteArray> werte) {
        werte.first().prepend(name);
        auftrag.inhalt.append(werte);
    };
    kopf("From: ", adressKopfZeilen(eingabe.absender));
    kopf("To: ", adressKopfZeilen(eingabe.empfaenger));
    kopf("Subject:", betreffZeilen(eingabe.betreff));
    kopf("Date: ", {datumsText(jetzt)});
    kopf("Message-ID: ", {'<' + kennung + '@' + domaene.toLatin1() + '>'});
    const Koerper text = koerper(eingabe.text);
    auftrag.inhalt.append("MIME-Version: 1.0");
    auftrag.inhalt.append("Content-Type: text/plain; charset=UTF-8");
    auftrag.inhalt.append("Content-Transfer-Encoding: " + text.kodierung);
    auftrag.inhalt.append(QByteArray());
    for (const QByteArray &zeile : text.zeilen)
        auftrag.inhalt.append(punktiert(zeile));
    return entwurf;
}

} // namespace Vindrel::Mail
