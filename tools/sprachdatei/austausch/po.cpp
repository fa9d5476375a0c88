// gettext files (.po): writing, and reading with gettext's own library.

#include "austausch_p.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QStringDecoder>

#include <csetjmp>
#include <cstdlib>
#include <gettext-po.h>

namespace Tervani::Austausch {
namespace {

// A text as a .po string: C escapes, and a text of several lines as one
// quoted line per line after an empty first one.
QString poText(const QString &text)
{
    auto escape = [](const QString &s) {
        QString aus;
        for (const QChar c : s) {
            switch (c.unicode()) {
            case '\\': aus += QLatin1String("\\\\"); break;
            case '"': aus += QLatin1String("\\\""); break;
            case '\n': aus += QLatin1String("\\n"); break;
            case '\t': aus += QLatin1String("\\t"); break;
            default:
                if (c.unicode() < 0x20)
                    aus += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
                else
                    aus += c;
            }
        }
        return QLatin1Char('"') + aus + QLatin1Char('"');
    };
    const qsizetype umbruch = text.indexOf(QLatin1Char('\n'));
    if (umbruch < 0 || umbruch == text.size() - 1)
        return escape(text);
    QString aus = QStringLiteral("\"\"");
    qsizetype anfang = 0;
    while (anfang < text.size()) {
        qsizetype ende = text.indexOf(QLatin1Char('\n'), anfang);
        ende = ende < 0 ? text.size() : ende + 1;
        aus += QLatin1Char('\n') + escape(text.mid(anfang, ende - anfang));
        anfang = ende;
    }
    return aus;
}

// gettext's msgfmt refuses a translation whose first or last character is a
// line break when the source's is not, or the other way round.
bool umbruchGleich(const QString &a, const QString &b)
{
    return a.startsWith(QLatin1Char('\n')) == b.startsWith(QLatin1Char('\n'))
           && a.endsWith(QLatin1Char('\n')) == b.endsWith(QLatin1Char('\n'));
}

} // namespace

QByteArray schreibePo(const QList<Eintrag> &eintraege, int sprache, const QString &titel)
{
    QString t;
    t += QStringLiteral("# %1, language %2\n").arg(titel).arg(sprache);
    t += QStringLiteral("msgid \"\"\nmsgstr \"\"\n");
    const QStringList kopf{
        QStringLiteral("Project-Id-Version: %1").arg(titel),
        QStringLiteral("PO-Revision-Date: %1").arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm+0000"))),
        QStringLiteral("Last-Translator: -"),
        QStringLiteral("Language-Team: -"),
        // "und" (undetermined, BCP 47) for the fifth language, which has no fixed code.
        QStringLiteral("Language: %1").arg(sprachKuerzel(sprache).isEmpty() ? QStringLiteral("und") : sprachKuerzel(sprache)),
        QStringLiteral("MIME-Version: 1.0"),
        QStringLiteral("Content-Type: text/plain; charset=UTF-8"),
        QStringLiteral("Content-Transfer-Encoding: 8bit"),
        QStringLiteral("X-Generator: sprachdatei"),
    };
    for (const QString &z : kopf)
        t += poText(z + QLatin1Char('\n')) + QLatin1Char('\n');
    for (const Eintrag &e : eintraege) {
        const QString deutsch = mitLf(e.deutsch);
        const QString uebersetzung = mitLf(e.uebersetzung);
        t += QLatin1Char('\n');
        t += QStringLiteral("#. Key: %1\n").arg(e.schluessel());
        if (e.hilfe != 0)
            t += QStringLiteral("#. Help: %1\n").arg(e.hilfe);
        t += QStringLiteral("#. Max: %1\n").arg(e.breite);
        const bool unscharf = e.stand == Stand::Pruefen
                              || (!uebersetzung.isEmpty() && !umbruchGleich(deutsch, uebersetzung));
        if (unscharf) {
            t += QStringLiteral("#, fuzzy\n");
            if (!e.vorher.isEmpty())
                t += QStringLiteral("#| msgid ") + poText(mitLf(e.vorher)).replace(QLatin1Char('\n'), QLatin1String("\n#| "))
                     + QLatin1Char('\n');
        }
        t += QStringLiteral("msgctxt ") + poText(e.schluessel()) + QLatin1Char('\n');
        t += QStringLiteral("msgid ") + poText(deutsch) + QLatin1Char('\n');
        t += QStringLiteral("msgstr ") + poText(uebersetzung) + QLatin1Char('\n');
    }
    return t.toUtf8();
}

namespace {

// libgettextpo reports problems through a handler; a fatal one must not
// return. The reader keeps the problems here. The only fatal problem that
// ends a read after counted errors is the closing "found N fatal errors",
// after which the library has read the whole file and returning is safe;
// any other fatal problem (a failing read) jumps back to the reader.
QStringList *g_probleme = nullptr;
int g_fehlerZahl = 0;
std::jmp_buf g_sprung;

void melde(int schwere, const char *datei, size_t zeile, const char *text)
{
    if (schwere == PO_SEVERITY_WARNING)
        return;
    const QString t = QString::fromUtf8(text ? text : "").trimmed();
    if (g_probleme && !(schwere == PO_SEVERITY_FATAL_ERROR && g_fehlerZahl > 0)) {
        if (datei && zeile != size_t(-1))
            g_probleme->append(uebersetzt("Zeile %1: %2", "line %1: %2").arg(zeile).arg(t));
        else
            g_probleme->append(t);
    }
    if (schwere == PO_SEVERITY_ERROR) {
        ++g_fehlerZahl;
    } else if (schwere == PO_SEVERITY_FATAL_ERROR && g_fehlerZahl == 0) {
        std::longjmp(g_sprung, 1);
    }
}

void xfehler(int schwere, po_message_t, const char *datei, size_t zeile, size_t, int, const char *text)
{
    melde(schwere, datei, zeile, text);
}

void xfehler2(int schwere, po_message_t, const char *datei1, size_t zeile1, size_t, int, const char *text1,
              po_message_t, const char *, size_t, size_t, int, const char *text2)
{
    const QByteArray t = QByteArray(text1 ? text1 : "") + ' ' + QByteArray(text2 ? text2 : "");
    melde(schwere, datei1, zeile1, t.constData());
}

const po_xerror_handler g_handler{xfehler, xfehler2};

// Only trivially destructible objects live between setjmp and longjmp.
po_file_t liesRoh(const char *pfad)
{
    if (setjmp(g_sprung) != 0)
        return nullptr;
    return po_file_read(pfad, &g_handler);
}

QString feldAusKopf(const char *kopf, const char *name)
{
    if (!kopf)
        return QString();
    char *wert = po_header_field(kopf, name);
    const QString text = QString::fromUtf8(wert ? wert : "").trimmed();
    std::free(wert);
    return text;
}

} // namespace

Gelesen lesePo(const QByteArray &daten)
{
    Gelesen g;
    {
        QStringDecoder pruefer(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = pruefer.decode(daten);
        if (pruefer.hasError() || daten.contains('\0')) {
            g.fehler << uebersetzt("die Datei ist nicht in UTF-8 geschrieben", "the file is not written in UTF-8");
            return g;
        }
    }
    // libgettextpo reads only from a path: it gets a private copy of the
    // bytes already read, never the outside path again (which may have
    // become a pipe or a device meanwhile).
    QTemporaryFile kopie(QDir(QDir::tempPath()).filePath(QStringLiteral("sprachdatei-XXXXXX.po")));
    if (!kopie.open() || kopie.write(daten) != daten.size() || !kopie.flush()) {
        g.fehler << uebersetzt("keine Arbeitskopie möglich: %1", "cannot make a working copy: %1").arg(kopie.errorString());
        return g;
    }
    QStringList probleme;
    g_probleme = &probleme;
    g_fehlerZahl = 0;
    po_file_t datei = liesRoh(QFile::encodeName(kopie.fileName()).constData());
    g_probleme = nullptr;
    if (!datei) {
        g.fehler << (probleme.isEmpty() ? uebersetzt("nicht lesbar", "cannot be read") : probleme.join(QLatin1Char('\n')));
        return g;
    }
    if (g_fehlerZahl > 0) {
        g.fehler << probleme;
        po_file_free(datei);
        return g;
    }
    const char *const *domaenen = po_file_domains(datei);
    for (; domaenen && *domaenen; ++domaenen) {
        const char *kopf = po_file_domain_header(datei, *domaenen);
        if (kopf) {
            const QString typ = feldAusKopf(kopf, "Content-Type");
            const QString zeichensatz = typ.section(QLatin1String("charset="), 1).trimmed();
            if (!zeichensatz.isEmpty() && zeichensatz.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0
                && zeichensatz.compare(QLatin1String("ASCII"), Qt::CaseInsensitive) != 0
                && zeichensatz != QLatin1String("CHARSET"))
                g.fehler << uebersetzt("Zeichensatz %1 statt UTF-8", "character set %1 instead of UTF-8").arg(zeichensatz);
            QString sprache = feldAusKopf(kopf, "Language");
            if (sprache.isEmpty())
                sprache = feldAusKopf(kopf, "X-Language");
            if (!sprache.isEmpty())
                g.sprache = sprache.section(QLatin1Char('_'), 0, 0);
        }
        po_message_iterator_t it = po_message_iterator(datei, *domaenen);
        while (po_message_t m = po_next_message(it)) {
            const char *msgid = po_message_msgid(m);
            if (po_message_is_obsolete(m) || !msgid || !*msgid)
                continue;
            Nachricht n;
            n.quelle = QString::fromUtf8(msgid);
            n.uebersetzung = QString::fromUtf8(po_message_msgstr(m) ? po_message_msgstr(m) : "");
            n.fertig = !po_message_is_fuzzy(m);
            const char *ctxt = po_message_msgctxt(m);
            n.schluessel = QString::fromUtf8(ctxt ? ctxt : "");
            QString a, b, c, d;
            if (!zerlegeSchluessel(n.schluessel, &a, &b, &c, &d)) {
                // Qt's lconvert keeps the key of a .ts message in a comment.
                const QStringList kommentare =
                    QString::fromUtf8(po_message_extracted_comments(m) ? po_message_extracted_comments(m) : "")
                        .split(QLatin1Char('\n'));
                for (const QString &k : kommentare)
                    if (k.startsWith(QLatin1String("ts-id ")))
                        n.schluessel = k.mid(6).trimmed();
            }
            n.ort = QStringLiteral("msgctxt \"%1\"").arg(QString::fromUtf8(ctxt ? ctxt : ""));
            if (po_message_msgid_plural(m)) {
                g.fehler << uebersetzt("%1: Pluralformen gibt es in der Sprachdatei nicht", "%1: the language file has no plural forms")
                                .arg(n.ort);
                continue;
            }
            g.nachrichten << n;
        }
        po_message_iterator_free(it);
    }
    po_file_free(datei);
    return g;
}

} // namespace Tervani::Austausch
