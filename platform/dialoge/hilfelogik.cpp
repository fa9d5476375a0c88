/*
 * Turns a help request into a HilfeZiel and serves one Qt Help file through a help engine of its
 * own. HilfeBuch::oeffne checks the file and registers it with an engine whose collection lives in
 * a temporary folder. The lookups then ask that engine, and the keyword list and first contents
 * page are computed once and cached in the book. bestimmeZiel picks a branch per command number
 * and calls those lookups; for viewer commands it hands the text to leseViewerBefehle, which
 * accepts only the names in befehlsNamen.
 */
#include "platform/dialoge/hilfelogik_p.h"

#include "common/fehler.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpFilterEngine>
#include <QHelpLink>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace Dialoge {

namespace {

[[noreturn]] void hilfefehler(const QString &text)
{
    throw Tervani::Fehler(Tervani::Hilfefehler, text);
}

struct BefehlsName {
    const char *name;
    ViewerBefehl::Art art;
    bool mitNummer;
};

// The only viewer commands accepted; names match ignoring letter case, and two spellings may map
// to one Art. mitNummer marks the commands whose brackets must hold a number.
constexpr BefehlsName befehlsNamen[] = {
    {"Contents", ViewerBefehl::Inhalt, false},
    {"Back", ViewerBefehl::Zurueck, false},
    {"Forward", ViewerBefehl::Vor, false},
    {"Search", ViewerBefehl::Suchen, false},
    {"CloseWindow", ViewerBefehl::Schliessen, false},
    {"Exit", ViewerBefehl::Schliessen, false},
    {"JumpContext", ViewerBefehl::SpringeZuKontext, true},
    {"JumpId", ViewerBefehl::SpringeZuKontext, true},
};

ViewerBefehl leseEinenBefehl(const QString &teil)
{
    // A name of letters, then brackets whose content holds no bracket; blanks are allowed around
    // each part and the lazy match leaves them out of the argument, so "JumpId( 42 )" gives name
    // "JumpId" and argument "42".
    static const QRegularExpression form(
        QStringLiteral("^\\s*([A-Za-z]+)\\s*\\(\\s*([^()]*?)\\s*\\)\\s*$"));
    const QRegularExpressionMatch treffer = form.match(teil);
    const auto verweigere = [&] {
        hilfefehler(QStringLiteral("Der Hilfebefehl »%1« ist nicht erlaubt. Erlaubt sind nur: %2.")
                        .arg(teil.trimmed(), erlaubteViewerBefehle()));
    };
    if (!treffer.hasMatch())
        verweigere();
    const QString name = treffer.captured(1);
    const QString argument = treffer.captured(2);
    for (const BefehlsName &bekannt : befehlsNamen) {
        if (name.compare(QLatin1String(bekannt.name), Qt::CaseInsensitive) != 0)
            continue;
        ViewerBefehl befehl{bekannt.art, 0};
        // Commands without a number need empty brackets: "Back()" passes, "Back(1)" is refused.
        if (!bekannt.mitNummer) {
            if (!argument.isEmpty())
                verweigere();
            return befehl;
        }
        // The pattern allows only a sign and at most ten digits before toLongLong sees the text;
        // the range check then refuses what does not fit qint32. "JumpContext(4294967296)" matches
        // the pattern but is refused, while "JumpContext(-7)" gives kontext -7.
        static const QRegularExpression zahl(QStringLiteral("^[+-]?[0-9]{1,10}$"));
        bool ok = false;
        const qlonglong wert = argument.toLongLong(&ok);
        if (!zahl.match(argument).hasMatch() || !ok || wert < std::numeric_limits<qint32>::min()
            || wert > std::numeric_limits<qint32>::max())
            verweigere();
        befehl.kontext = qint32(wert);
        return befehl;
    }
    // No entry has this name; verweigere always throws, so the end of the function is never
    // reached.
    verweigere();
    Q_UNREACHABLE();
}

} // namespace

QString erlaubteViewerBefehle()
{
    return QStringLiteral("Contents(), Back(), Forward(), Search(), CloseWindow(), Exit(), "
                          "JumpContext(Nummer), JumpId(Nummer)");
}

std::vector<ViewerBefehl> leseViewerBefehle(const QString &text)
{
    static const QRegularExpression trenner(QStringLiteral("[;:]"));
    const QStringList teile = text.split(trenner);
    std::vector<ViewerBefehl> befehle;
    for (const QString &teil : teile) {
        // A lone part is never skipped, so an empty or blank text reaches leseEinenBefehl and is
        // refused there with the list of allowed commands.
        if (teil.trimmed().isEmpty() && teile.size() > 1)
            continue;   // an empty part between separators, or a trailing separator
        befehle.push_back(leseEinenBefehl(teil));
    }
    // Reached only when every part was skipped, as for ";", which splits into two empty parts.
    if (befehle.empty())
        hilfefehler(QStringLiteral("Es ist kein Hilfebefehl angegeben."));
    return befehle;
}

std::shared_ptr<HilfeBuch> HilfeBuch::oeffne(const QString &datei)
{
    if (datei.trimmed().isEmpty())
        hilfefehler(QStringLiteral("Es ist keine Hilfedatei angegeben."));
    const QFileInfo info(datei);
    if (!info.exists())
        hilfefehler(QStringLiteral("Die Hilfedatei »%1« gibt es nicht.").arg(datei));
    if (!info.isFile())
        hilfefehler(QStringLiteral("»%1« ist keine Datei.").arg(datei));
    const QString pfad = info.absoluteFilePath();
    // An empty namespace means the engine cannot read the file as a help file, and this is checked
    // before anything is created.
    const QString namensraum = QHelpEngineCore::namespaceName(pfad);
    if (namensraum.isEmpty())
        hilfefehler(QStringLiteral("»%1« ist keine Qt-Hilfedatei (.qch).").arg(datei));

    std::shared_ptr<HilfeBuch> buch(new HilfeBuch);
    buch->m_datei = pfad;
    buch->m_namensraum = namensraum;
    // Date and size at opening are what veraltet compares against later.
    buch->m_geaendert = info.lastModified();
    buch->m_groesse = info.size();
    // Each book gets its own temporary folder, so the collection file created below is never
    // shared between books.
    buch->m_ordner = std::make_unique<QTemporaryDir>();
    if (!buch->m_ordner->isValid())
        hilfefehler(QStringLiteral("Für die Hilfedatei »%1« lässt sich kein temporärer Ordner anlegen: %2")
                        .arg(datei, buch->m_ordner->errorString()));
    buch->m_engine = std::make_unique<QHelpEngine>(buch->m_ordner->filePath(QStringLiteral("hilfe.qhc")));
    buch->m_engine->setReadOnly(false);
    buch->m_engine->setUsesFilterEngine(true);
    if (!buch->m_engine->setupData() || !buch->m_engine->registerDocumentation(pfad))
        hilfefehler(QStringLiteral("Die Hilfedatei »%1« lässt sich nicht öffnen: %2")
                        .arg(datei, buch->m_engine->error()));
    return buch;
}

// m_ordner is declared before m_engine, so the engine is destroyed first and the folder holding
// its collection file is removed only after that.
HilfeBuch::~HilfeBuch() = default;

bool HilfeBuch::veraltet() const
{
    const QFileInfo info(m_datei);
    return !info.exists() || info.lastModified() != m_geaendert || info.size() != m_groesse;
}

QUrl HilfeBuch::themaZuKontext(qint32 kontext) const
{
    // Context numbers are looked up as decimal keyword identifiers: 42 asks for "42", -5 for "-5".
    // When there are several topics, the first one wins.
    const QList<QHelpLink> themen = m_engine->documentsForIdentifier(QString::number(kontext), QString());
    return themen.isEmpty() ? QUrl() : themen.constFirst().url;
}

QStringList HilfeBuch::stichwoerter() const
{
    // Built on the first call and kept in m_stichwoerter; later calls return the cached list.
    if (!m_stichwoerter) {
        QStringList liste = m_engine->filterEngine()->indices(QString());
        liste.removeAll(QString());
        liste.removeDuplicates();
        // Ignoring case first, with exact order as the tie-break, gives a fixed order for words
        // that differ only in case: "beta", "alpha", "Alpha" sort as "Alpha", "alpha", "beta".
        std::sort(liste.begin(), liste.end(), [](const QString &a, const QString &b) {
            const int vergleich = a.compare(b, Qt::CaseInsensitive);
            return vergleich != 0 ? vergleich < 0 : a < b;
        });
        m_stichwoerter = liste;
    }
    return *m_stichwoerter;
}

std::optional<QString> HilfeBuch::findeStichwort(const QString &stichwort) const
{
    const QStringList liste = stichwoerter();
    // The exact spelling wins; otherwise the first case-insensitive match in sorted order, so
    // "ALPHA" with "Alpha" and "alpha" present gives "Alpha".
    if (liste.contains(stichwort))
        return stichwort;
    for (const QString &eintrag : liste) {
        if (eintrag.compare(stichwort, Qt::CaseInsensitive) == 0)
            return eintrag;
    }
    return std::nullopt;
}

QUrl HilfeBuch::themaZuStichwort(const QString &stichwort) const
{
    const QList<QHelpLink> themen = m_engine->documentsForKeyword(stichwort, QString());
    return themen.isEmpty() ? QUrl() : themen.constFirst().url;
}

QStringList HilfeBuch::stichwoerterMitAnfang(const QString &anfang) const
{
    QStringList treffer;
    for (const QString &eintrag : stichwoerter()) {
        if (eintrag.startsWith(anfang, Qt::CaseInsensitive))
            treffer.append(eintrag);
    }
    return treffer;
}

QUrl HilfeBuch::inhaltsseite() const
{
    // A set context number whose topic the file lacks falls back silently to the first contents
    // page.
    if (m_inhaltsKontext) {
        const QUrl gesetzt = themaZuKontext(*m_inhaltsKontext);
        if (!gesetzt.isEmpty())
            return gesetzt;
    }
    return ersteInhaltsseite();
}

QUrl HilfeBuch::ersteInhaltsseite() const
{
    // The result is cached even when it is empty, so a file without pages is searched only once.
    if (m_ersteSeite)
        return *m_ersteSeite;

    // The table of contents is read by a thread of the engine; wait for it
    // without taking user input, so no other request runs in between.
    QHelpContentModel *inhalt = m_engine->contentModel();
    QEventLoop schleife;
    bool fertig = false;
    // The connection is made before createContents so that a signal sent during that call is not
    // lost; fertig then skips the loop. The connection belongs to schleife and ends when the
    // function returns.
    QObject::connect(inhalt, &QHelpContentModel::contentsCreated, &schleife, [&] {
        if (!inhalt->isCreatingContents()) {
            fertig = true;
            schleife.quit();
        }
    });
    inhalt->createContents(QString());
    if (!fertig && inhalt->isCreatingContents())
        schleife.exec(QEventLoop::ExcludeUserInputEvents);

    QUrl seite;
    if (inhalt->rowCount() > 0) {
        if (QHelpContentItem *erster = inhalt->contentItemAt(inhalt->index(0, 0)))
            seite = erster->url();
    }
    // When there is no table of contents, or its first entry has no URL, the first HTML file
    // registered under the file's namespace is used.
    if (seite.isEmpty()) {
        const QList<QUrl> dateien = m_engine->files(m_namensraum, QString(), QStringLiteral("html"));
        if (!dateien.isEmpty())
            seite = dateien.constFirst();
    }
    m_ersteSeite = seite;
    return seite;
}

QByteArray HilfeBuch::daten(const QUrl &url) const
{
    return m_engine->fileData(url);
}

HilfeZiel bestimmeZiel(const HilfeAnfrage &anfrage, HilfeBuch &buch)
{
    HilfeZiel ziel;
    // Shared by the two context commands. A missing context number leaves the URL empty, an
    // unknown nonzero one adds a hint, and only Thema falls back to the contents page, so Kontext
    // with an unknown 7 shows the contents with the hint about 7.
    const auto kontextThema = [&](HilfeZiel::Art art) {
        ziel.art = art;
        if (anfrage.kontext)
            ziel.url = buch.themaZuKontext(*anfrage.kontext);
        if (ziel.url.isEmpty() && anfrage.kontext && *anfrage.kontext != 0)
            ziel.hinweis = QStringLiteral("Zur Hilfenummer %1 gibt es in dieser Hilfe kein Thema.")
                               .arg(*anfrage.kontext);
        if (ziel.url.isEmpty() && art == HilfeZiel::Thema)
            ziel.url = buch.inhaltsseite();
    };
    const QString stichwort = anfrage.stichwort.value_or(QString());

    switch (anfrage.befehl) {
    case Kontext:
        kontextThema(HilfeZiel::Thema);
        break;
    case KontextPopup:
        kontextThema(HilfeZiel::Popup);
        // A pop-up always gets either a URL or a hint; this covers a missing context number and
        // context number 0.
        if (ziel.url.isEmpty() && ziel.hinweis.isEmpty())
            ziel.hinweis = QStringLiteral("Zu diesem Aufruf gibt es in dieser Hilfe kein Thema.");
        break;
    case Beenden:
        ziel.art = HilfeZiel::Schliessen;
        break;
    case Inhalt:
        ziel.art = HilfeZiel::Thema;
        ziel.url = buch.inhaltsseite();
        break;
    case HilfeZurHilfe:
        ziel.art = HilfeZiel::HilfeZurHilfe;
        break;
    case SetzeInhalt:
        // A missing context number resets the book to its table of contents.
        buch.setzeInhaltsKontext(anfrage.kontext);
        ziel.art = HilfeZiel::Nichts;
        break;
    case Erzwinge:
        ziel.art = HilfeZiel::Fenster;
        break;
    case Stichwort:
    case TeilStichwort: {
        const std::optional<QString> gefunden =
            stichwort.isEmpty() ? std::nullopt : buch.findeStichwort(stichwort);
        if (gefunden) {
            ziel.art = HilfeZiel::Thema;
            ziel.url = buch.themaZuStichwort(*gefunden);
        } else if (anfrage.befehl == Stichwort && !stichwort.isEmpty()) {
            ziel.art = HilfeZiel::Thema;
            ziel.url = buch.inhaltsseite();
            ziel.hinweis = QStringLiteral("Das Stichwort »%1« gibt es in dieser Hilfe nicht.").arg(stichwort);
        } else {
            ziel.art = HilfeZiel::StichwortListe;
            ziel.stichwort = stichwort;
            ziel.stichwoerter = buch.stichwoerterMitAnfang(stichwort);
            if (ziel.stichwoerter.isEmpty())
                ziel.stichwoerter = buch.stichwoerter();
        }
        break;
    }
    case Befehl:
        // The command text travels in the stichwort field. A blank one is refused here with the
        // same message leseViewerBefehle gives for nothing but separators.
        if (stichwort.trimmed().isEmpty())
            hilfefehler(QStringLiteral("Es ist kein Hilfebefehl angegeben."));
        ziel.art = HilfeZiel::Befehle;
        ziel.befehle = leseViewerBefehle(stichwort);
        break;
    default:
        hilfefehler(QStringLiteral("Den Hilfeaufruf %1 gibt es nicht.").arg(anfrage.befehl));
    }
    return ziel;
}

} // namespace Dialoge
