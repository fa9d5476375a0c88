#pragma once
// The help service without widgets: one opened help file (HilfeBuch), the
// decision what a request shows (bestimmeZiel) and the parser of the few
// viewer commands the service accepts (leseViewerBefehle).

#include "platform/dialoge/hilfedienst.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

class QHelpEngine;
class QTemporaryDir;

namespace Dialoge {

// One viewer command of the safe set. Anything else is refused by the parser;
// no command is ever passed on to be run.
struct ViewerBefehl {
    enum Art {
        Inhalt,           // Contents()                 the contents topic
        Zurueck,          // Back()                     the previous topic
        Vor,              // Forward()                  the next topic of the history
        Suchen,           // Search()                   the keyword list
        Schliessen,       // CloseWindow() or Exit()    close the viewer
        SpringeZuKontext, // JumpContext(n), JumpId(n)  the topic of context number n
    };
    Art art;
    qint32 kontext = 0;
    bool operator==(const ViewerBefehl &) const = default;
};

// Reads one command or several separated by ';' or ':'. Names ignore letter
// case; blanks around names, brackets and arguments are allowed. Throws
// Tervani::Fehler(Hilfefehler) naming the offending command when the text is
// empty or any part is outside the set; then none of the commands counts.
std::vector<ViewerBefehl> leseViewerBefehle(const QString &text);

// The text listing the safe commands, used in error messages and the
// built-in help page.
QString erlaubteViewerBefehle();

// A Qt Help file (.qch) registered with a help engine whose collection file
// lives in a private temporary folder. Context numbers are the identifiers of
// the file's keywords (the `id` attribute, in decimal), keywords their names.
class HilfeBuch
{
public:
    // Opens the file. Throws Tervani::Fehler(Hilfefehler) when the name is
    // empty, the file is missing or no regular file, it is not a Qt Help file,
    // or the engine cannot register it.
    static std::shared_ptr<HilfeBuch> oeffne(const QString &datei);
    ~HilfeBuch();
    HilfeBuch(const HilfeBuch &) = delete;
    HilfeBuch &operator=(const HilfeBuch &) = delete;

    // Absolute path of the file, and whether it changed on disk since it was opened.
    QString datei() const { return m_datei; }
    bool veraltet() const;

    // The topic of a context number; an empty URL when the file has none.
    QUrl themaZuKontext(qint32 kontext) const;
    // The file's spelling of a keyword equal to `stichwort` (exact spelling
    // first, else ignoring letter case); nullopt when there is none.
    std::optional<QString> findeStichwort(const QString &stichwort) const;
    // The topic of a keyword in the file's spelling; the first when it has several.
    QUrl themaZuStichwort(const QString &stichwort) const;
    // All keywords, sorted ignoring letter case.
    QStringList stichwoerter() const;
    // The keywords that begin with `anfang`, ignoring letter case; all for an empty one.
    QStringList stichwoerterMitAnfang(const QString &anfang) const;

    // The contents topic: the one set with setzeInhaltsKontext when the file
    // has it, else the first topic of the table of contents, else the first
    // HTML file; an empty URL for a file without pages.
    QUrl inhaltsseite() const;
    // Makes a context number's topic the contents topic; nullopt goes back to
    // the table of contents.
    void setzeInhaltsKontext(std::optional<qint32> kontext) { m_inhaltsKontext = kontext; }
    std::optional<qint32> inhaltsKontext() const { return m_inhaltsKontext; }

    // The bytes of a file of the help file; empty when it has none at that URL.
    QByteArray daten(const QUrl &url) const;

private:
    HilfeBuch() = default;
    QUrl ersteInhaltsseite() const;

    QString m_datei;
    QString m_namensraum;
    QDateTime m_geaendert;
    qint64 m_groesse = -1;
    std::unique_ptr<QTemporaryDir> m_ordner;
    std::unique_ptr<QHelpEngine> m_engine;
    std::optional<qint32> m_inhaltsKontext;
    mutable std::optional<QUrl> m_ersteSeite;
    mutable std::optional<QStringList> m_stichwoerter;
};

// What the viewer is to do for one request.
struct HilfeZiel {
    enum Art {
        Nichts,          // nothing to show (the contents topic was set)
        Thema,           // show `url` in the viewer, `hinweis` in its status line
        Popup,           // show `url` in a small pop-up window, or `hinweis` when url is empty
        Schliessen,      // close the viewer of the file
        HilfeZurHilfe,   // the built-in page on using the viewer
        Fenster,         // open or raise the viewer on the file
        StichwortListe,  // the keyword list with `stichwoerter`, `stichwort` in its field
        Befehle,         // run `befehle` in the viewer
    };
    Art art = Nichts;
    QUrl url;
    QString hinweis;
    QString stichwort;
    QStringList stichwoerter;
    std::vector<ViewerBefehl> befehle;
};

// Decides what a request shows in `buch` (the file of the request, already
// opened). Command 5 changes the contents topic of `buch`. Throws
// Tervani::Fehler(Hilfefehler) for an unknown command number and for a viewer
// command (258) that is missing or outside the safe set.
HilfeZiel bestimmeZiel(const HilfeAnfrage &anfrage, HilfeBuch &buch);

} // namespace Dialoge
