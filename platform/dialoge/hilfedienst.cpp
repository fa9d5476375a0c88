#include "platform/dialoge/hilfedienst.h"

#include "common/fehler.h"
#include "platform/dialoge/hilfefenster_p.h"
#include "platform/dialoge/hilfelogik_p.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <map>

namespace Dialoge {
namespace {

// The Qt Help service: one opened file, one viewer window and one pop-up per
// help file, re-used by later requests. A file that changed on disk is opened
// afresh. Errors of a request are thrown before anything is shown.
class QtHilfeDienst final : public HilfeDienst
{
public:
    void zeigeHilfe(const HilfeAnfrage &anfrage) override
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            throw Tervani::Fehler(Tervani::Hilfefehler,
                                  QStringLiteral("Ohne QApplication kann keine Hilfe gezeigt werden."));
        if (anfrage.datei.trimmed().isEmpty())
            throw Tervani::Fehler(Tervani::Hilfefehler, QStringLiteral("Es ist keine Hilfedatei angegeben."));

        const QFileInfo info(anfrage.datei);
        const QString schluessel = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
        if (anfrage.befehl == Beenden) {
            // Closing needs only the windows, not a readable file.
            schliesse(schluessel);
            return;
        }

        Eintrag &eintrag = oeffne(schluessel, anfrage.datei);
        vergissGeschlossene(eintrag);
        // Every open viewer speaks the language of the latest request.
        m_beschriftungen = anfrage.beschriftungen;
        for (auto &[datei, offen] : m_eintraege) {
            if (offen.fenster)
                offen.fenster->setzeBeschriftungen(m_beschriftungen);
        }
        const HilfeZiel ziel = bestimmeZiel(anfrage, *eintrag.buch);
        switch (ziel.art) {
        case HilfeZiel::Nichts:
            break;
        case HilfeZiel::Thema:
            fenster(eintrag)->zeigeThema(ziel.url, ziel.hinweis);
            eintrag.fenster->hebeHervor();
            break;
        case HilfeZiel::Popup:
            if (!eintrag.popup)
                eintrag.popup = new HilfePopup(eintrag.buch);
            eintrag.popup->zeige(ziel.url, ziel.hinweis);
            break;
        case HilfeZiel::Schliessen:
            schliesse(schluessel);
            break;
        case HilfeZiel::HilfeZurHilfe:
            fenster(eintrag)->zeigeHilfeZurHilfe();
            eintrag.fenster->hebeHervor();
            break;
        case HilfeZiel::Fenster:
            if (!eintrag.fenster)
                fenster(eintrag)->zeigeThema(eintrag.buch->inhaltsseite());
            eintrag.fenster->hebeHervor();
            break;
        case HilfeZiel::StichwortListe:
            if (!eintrag.fenster)
                fenster(eintrag)->zeigeThema(eintrag.buch->inhaltsseite());
            fenster(eintrag)->zeigeStichwortListe(ziel.stichwort, ziel.stichwoerter);
            eintrag.fenster->hebeHervor();
            break;
        case HilfeZiel::Befehle:
            for (const ViewerBefehl &befehl : ziel.befehle) {
                if (befehl.art == ViewerBefehl::Schliessen) {
                    schliesse(schluessel);
                    vergissGeschlossene(eintrag);
                    continue;
                }
                const bool neu = !eintrag.fenster;
                HilfeFenster *f = fenster(eintrag);
                if (neu && befehl.art != ViewerBefehl::Inhalt)
                    f->zeigeThema(eintrag.buch->inhaltsseite());
                f->fuehreAus(befehl);
                f->hebeHervor();
            }
            break;
        }
    }

    // Closes every window and drops every opened file; called before the
    // application object goes away.
    void raeumeAuf()
    {
        for (auto &[schluessel, eintrag] : m_eintraege) {
            delete eintrag.popup.data();
            delete eintrag.fenster.data();
        }
        m_eintraege.clear();
    }

private:
    struct Eintrag {
        std::shared_ptr<HilfeBuch> buch;
        QPointer<HilfeFenster> fenster;
        QPointer<HilfePopup> popup;
    };

    Eintrag &oeffne(const QString &schluessel, const QString &datei)
    {
        auto it = m_eintraege.find(schluessel);
        if (it != m_eintraege.end() && it->second.buch && !it->second.buch->veraltet())
            return it->second;

        std::shared_ptr<HilfeBuch> buch = HilfeBuch::oeffne(datei);
        Eintrag &eintrag = m_eintraege[schluessel];
        if (eintrag.buch && eintrag.buch->inhaltsKontext())
            buch->setzeInhaltsKontext(eintrag.buch->inhaltsKontext());
        eintrag.buch = buch;
        if (eintrag.fenster)
            eintrag.fenster->setzeBuch(buch);
        if (eintrag.popup)
            eintrag.popup->setzeBuch(buch);
        return eintrag;
    }

    // A window closed (by the user or a command) is deleted when the event
    // loop comes round; a later request makes a new one rather than showing
    // the one about to go.
    static void vergissGeschlossene(Eintrag &eintrag)
    {
        if (eintrag.fenster && eintrag.fenster->geschlossen())
            eintrag.fenster = nullptr;
        if (eintrag.popup && eintrag.popup->geschlossen())
            eintrag.popup = nullptr;
    }

    HilfeFenster *fenster(Eintrag &eintrag)
    {
        if (!eintrag.fenster) {
            eintrag.fenster = new HilfeFenster(eintrag.buch);
            eintrag.fenster->setzeBeschriftungen(m_beschriftungen);
        }
        return eintrag.fenster;
    }

    void schliesse(const QString &schluessel)
    {
        auto it = m_eintraege.find(schluessel);
        if (it == m_eintraege.end())
            return;
        if (it->second.popup)
            it->second.popup->close();
        if (it->second.fenster)
            it->second.fenster->close();
    }

    std::map<QString, Eintrag> m_eintraege;
    QMap<QString, QString> m_beschriftungen;   // those of the request being carried out
};

QtHilfeDienst &standardDienst()
{
    static QtHilfeDienst dienst;
    // Windows and engines go before the application object does, once per
    // application object.
    static QPointer<QCoreApplication> angemeldetBei;
    if (QCoreApplication *anwendung = QCoreApplication::instance(); anwendung && angemeldetBei != anwendung) {
        qAddPostRoutine([] { standardDienst().raeumeAuf(); });
        angemeldetBei = anwendung;
    }
    return dienst;
}

HilfeDienst *g_dienst = nullptr;

} // namespace

HilfeDienst *hilfeDienst()
{
    return g_dienst ? g_dienst : &standardDienst();
}

void setzeHilfeDienst(HilfeDienst *dienst)
{
    g_dienst = dienst;
}

} // namespace Dialoge
