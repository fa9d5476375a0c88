// Qt Linguist files (.ts): writing and reading.

#include "austausch_p.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Tervani::Austausch {

// Replaces CR LF before lone CR, so "a\r\nb\rc" becomes "a\nb\nc"; in the other order each CR LF
// would turn into two LFs and add an empty line.
QString mitLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Gives the translation the line ends of its German text: every line end becomes LF, then every LF
// becomes CR LF when the German text holds any CR LF. For example, German "A\r\nB" with
// translation "X\nY" gives "X\r\nY", and German "A\nB" leaves it "X\nY".
QString wieDeutsch(const QString &uebersetzung, const QString &deutsch)
{
    QString text = mitLf(uebersetzung);
    if (deutsch.contains(QLatin1String("\r\n")))
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

namespace {

// XML 1.0 cannot carry control characters other than tab and line feed.
bool xmlTauglich(const QString &text)
{
    // Looks at UTF-16 code units below 0x20, so a CR counts as unfit too; texts pass through mitLf
    // before this check, the key does not.
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            return false;
    return true;
}

// Builds the extracomment: "Key: …", then "Help: …" only when hilfe is not 0, then "Max: …" from
// breite. With hilfe 0 and breite 30 it gives "Key: K\nMax: 30".
QString kommentar(const Eintrag &e)
{
    QString text = QStringLiteral("Key: %1").arg(e.schluessel());
    if (e.hilfe != 0)
        text += QStringLiteral("\nHelp: %1").arg(e.hilfe);
    text += QStringLiteral("\nMax: %1").arg(e.breite);
    return text;
}

} // namespace

// Checks every entry before writing anything, so a bad text throws once, naming all affected keys,
// and no partial document is produced.
QByteArray schreibeTs(const QList<Eintrag> &eintraege, int sprache)
{
    QStringList untauglich;
    for (const Eintrag &e : eintraege)
        if (!xmlTauglich(mitLf(e.deutsch)) || !xmlTauglich(mitLf(e.uebersetzung)) || !xmlTauglich(e.schluessel()))
            untauglich << e.schluessel();
    if (!untauglich.isEmpty())
        throw Fehler(AustauschUngueltig, uebersetzt("Steuerzeichen in Texten, die eine .ts-Datei nicht tragen kann:\n  %1",
                                                    "Control characters that a .ts file cannot carry, in:\n  %1")
                                             .arg(untauglich.join(QStringLiteral("\n  "))));

    QByteArray daten;
    QXmlStreamWriter w(&daten);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(4);
    w.writeStartDocument();
    w.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    w.writeStartElement(QStringLiteral("TS"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    // The language attribute is left out when sprachKuerzel gives an empty code; the source
    // language is always written as de.
    if (!sprachKuerzel(sprache).isEmpty())
        w.writeAttribute(QStringLiteral("language"), sprachKuerzel(sprache));
    w.writeAttribute(QStringLiteral("sourcelanguage"), QStringLiteral("de"));
    QString kontext;
    bool offen = false;
    for (const Eintrag &e : eintraege) {
        const QString name = e.tabelle + QLatin1Char('/') + e.gruppe;
        // A new context opens whenever the group name differs, ignoring ASCII case, from the one
        // before, and it keeps the spelling of its first entry. Entries of one group that are
        // split by another group therefore give two context elements with the same name.
        if (!offen || asciiKlein(name) != asciiKlein(kontext)) {
            if (offen)
                w.writeEndElement();
            w.writeStartElement(QStringLiteral("context"));
            w.writeTextElement(QStringLiteral("name"), name);
            kontext = name;
            offen = true;
        }
        w.writeStartElement(QStringLiteral("message"));
        // The id carries the key by which leseTs finds the row again.
        w.writeAttribute(QStringLiteral("id"), e.schluessel());
        w.writeTextElement(QStringLiteral("source"), mitLf(e.deutsch));
        if (!e.vorher.isEmpty())
            w.writeTextElement(QStringLiteral("oldsource"), mitLf(e.vorher));
        // Tells apart messages of one context with the same German text, in
        // Linguist and in the msgctxt that lconvert makes of it.
        w.writeTextElement(QStringLiteral("comment"), QStringLiteral("%1 (%2)").arg(e.id, e.feld));
        w.writeTextElement(QStringLiteral("extracomment"), kommentar(e));
        w.writeStartElement(QStringLiteral("translation"));
        // Every state other than Stand::Fertig is marked unfinished.
        if (e.stand != Stand::Fertig)
            w.writeAttribute(QStringLiteral("type"), QStringLiteral("unfinished"));
        w.writeCharacters(mitLf(e.uebersetzung));
        w.writeEndElement();
        w.writeEndElement();
    }
    // An empty list opened no context, so only <TS> is closed.
    if (offen)
        w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return daten;
}

// Streams the XML and turns each message into a Nachricht. Problems go into g.fehler instead of
// being thrown; an XML error ends reading, and the messages collected before it are kept.
Gelesen leseTs(const QByteArray &daten)
{
    Gelesen g;
    QXmlStreamReader r(daten);
    bool wurzel = false;
    // Captures the reader by reference, so it names the reader's line at the moment it is called.
    auto zeile = [&] { return uebersetzt("Zeile %1", "line %1").arg(r.lineNumber()); };
    while (!r.atEnd() && !r.hasError()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!wurzel) {
            if (r.name() != QLatin1String("TS")) {
                r.raiseError(uebersetzt("keine .ts-Datei (Wurzel <%1> statt <TS>)", "not a .ts file (root <%1> instead of <TS>)")
                                 .arg(r.name().toString()));
                break;
            }
            wurzel = true;
            // Keeps what comes before the first underscore: "de_CH" gives "de", and a missing
            // attribute gives an empty string.
            g.sprache = r.attributes().value(QLatin1String("language")).toString().section(QLatin1Char('_'), 0, 0);
            continue;
        }
        // Other start elements, such as context and its name, are passed over here, because the
        // outer loop also walks their children.
        if (r.name() != QLatin1String("message"))
            continue;
        Nachricht n;
        n.ort = zeile();
        n.schluessel = r.attributes().value(QLatin1String("id")).toString();
        bool vorhanden = true;
        bool mitUebersetzung = false;
        // Walks the children of this message until its end element.
        while (!r.hasError() && r.readNextStartElement()) {
            if (r.name() == QLatin1String("source")) {
                n.quelle = r.readElementText();
            } else if (r.name() == QLatin1String("translation")) {
                const QString typ = r.attributes().value(QLatin1String("type")).toString();
                // A vanished or obsolete translation drops the whole message without an error.
                if (typ == QLatin1String("vanished") || typ == QLatin1String("obsolete"))
                    vorhanden = false;
                n.fertig = typ != QLatin1String("unfinished");
                // A child element inside translation raises a reader error, which stops the whole
                // read and is reported below.
                n.uebersetzung = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                mitUebersetzung = true;
            } else {
                // oldsource, comment and extracomment are not read back.
                r.skipCurrentElement();
            }
        }
        if (r.hasError() || !vorhanden)
            continue;
        if (n.schluessel.isEmpty()) {
            g.fehler << uebersetzt("%1: Nachricht „%2“ ohne id, die ihre Zeile der Sprachdatei nennt",
                                   "%1: message \"%2\" has no id naming its row of the language file")
                            .arg(n.ort, n.quelle.left(40));
            continue;
        }
        // A message without a translation element counts as unfinished.
        if (!mitUebersetzung)
            n.fertig = false;
        g.nachrichten << n;
    }
    // Only the reader's first error is reported; empty input with no <TS> gets the second message.
    if (r.hasError())
        g.fehler << uebersetzt("Zeile %1: %2", "line %1: %2").arg(r.lineNumber()).arg(r.errorString());
    else if (!wurzel)
        g.fehler << uebersetzt("keine .ts-Datei (kein Element <TS>)", "not a .ts file (no <TS> element)");
    return g;
}

} // namespace Tervani::Austausch
