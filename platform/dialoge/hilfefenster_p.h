#pragma once
// The help viewer: a window per help file with a text browser that reads its
// pages from the file, a keyword list, and a small pop-up window. They show
// what the service tells them; the decisions are in hilfelogik_p.h.

#include "platform/dialoge/hilfelogik_p.h"

#include <QFrame>
#include <QMainWindow>
#include <QTextBrowser>
#include <memory>

class QLineEdit;
class QListWidget;

namespace Dialoge {

// A text browser whose pages, style sheets and pictures come from a help
// file. It loads nothing from elsewhere; a link to a web or mail address is
// handed to the desktop, any other link outside the file is ignored.
class HilfeBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HilfeBrowser(std::shared_ptr<HilfeBuch> buch, QWidget *parent = nullptr);
    void setzeBuch(std::shared_ptr<HilfeBuch> buch) { m_buch = std::move(buch); }
    QVariant loadResource(int typ, const QUrl &name) override;

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType typ) override;

private:
    std::shared_ptr<HilfeBuch> m_buch;
};

// The viewer window of one help file ("HilfeFenster"): a tool bar with the
// actions "Command_Inhalt", "Command_Zurueck", "Command_Vor",
// "Command_Suchen", the keyword panel "Rahmen_Stichwort" (field
// "Text_Stichwort", list "Liste_Stichwort", button "Command_Anzeigen") and the
// page "Text_Thema". It deletes itself when closed.
class HilfeFenster : public QMainWindow
{
    Q_OBJECT
public:
    explicit HilfeFenster(std::shared_ptr<HilfeBuch> buch, QWidget *parent = nullptr);

    void setzeBuch(std::shared_ptr<HilfeBuch> buch);
    const std::shared_ptr<HilfeBuch> &buch() const { return m_buch; }

    // Shows a topic, and `hinweis` in the status line; an empty URL shows the hint alone.
    void zeigeThema(const QUrl &url, const QString &hinweis = QString());
    void zeigeHilfeZurHilfe();
    // Opens the keyword panel with `stichwort` in its field and `liste` to pick from.
    void zeigeStichwortListe(const QString &stichwort, const QStringList &liste);
    // Gives the tool bar, the keyword panel and the title the captions of
    // `beschriftungen` (see HilfeAnfrage); a control without an entry keeps its caption.
    void setzeBeschriftungen(const QMap<QString, QString> &beschriftungen);
    // Runs one safe viewer command (closing is the service's business).
    void fuehreAus(const ViewerBefehl &befehl);
    // Shows the window, restores it when minimised and brings it to the front.
    void hebeHervor();

    HilfeBrowser *browser() const { return m_browser; }
    // True once the window was closed: it is about to be deleted and is never shown again.
    bool geschlossen() const { return m_geschlossen; }

protected:
    void closeEvent(QCloseEvent *ereignis) override;

private:
    void filtereStichwoerter(const QString &anfang);
    void zeigeGewaehltesStichwort();
    void aktualisiereTitel();

    std::shared_ptr<HilfeBuch> m_buch;
    HilfeBrowser *m_browser;
    QWidget *m_stichwortRahmen;
    QLineEdit *m_stichwortFeld;
    QListWidget *m_stichwortListe;
    QString m_hilfeWort;
    bool m_geschlossen = false;
};

// A small window for one topic ("HilfePopup", page "Text_Popup") that closes
// when the user clicks elsewhere or presses Escape. It deletes itself when closed.
class HilfePopup : public QFrame
{
    Q_OBJECT
public:
    explicit HilfePopup(std::shared_ptr<HilfeBuch> buch, QWidget *parent = nullptr);
    void setzeBuch(std::shared_ptr<HilfeBuch> buch);
    // Shows the topic, or `hinweis` when the URL is empty, near the mouse pointer.
    void zeige(const QUrl &url, const QString &hinweis);
    HilfeBrowser *browser() const { return m_browser; }
    // True once the window was closed: it is about to be deleted and is never shown again.
    bool geschlossen() const { return m_geschlossen; }

protected:
    void closeEvent(QCloseEvent *ereignis) override;

private:
    HilfeBrowser *m_browser;
    bool m_geschlossen = false;
};

} // namespace Dialoge
