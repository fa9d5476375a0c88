#pragma once
// The translator's editor without widgets: one row of a text table (Bildschirm,
// Meldung or Texte), its German design text and its translations, checked as
// the exchange import checks a translation and saved in one transaction.
//
// The German column (1), the keys and the Update mark are shown but never
// written: the German text is the host's design, and the Update mark tells
// learning's changes of it. Only the translation columns (2 to 5) of the
// row's families change, as an import of the exchange writes them. Where the
// language file keeps the translation state (table Uebersetzungsstand), every
// cell the save changes is recorded as finished from the current German.
//
// Saving. The cells are written in one write transaction through the store's
// connection when it may write, else through a connection of its own to the
// same file (a host that does not learn opens its store read-only; the file
// may still be writable). A file or server the user may not write opens the
// editor read-only, with the reason (nurLesenGrund). After a save the store's
// watchers are told (MeldeAenderung): the forms of this process are
// translated again, those of other processes follow through their own watch.
// The last save can be undone: the cells it changed get back the values they
// had, again in one transaction.
//
// All of it runs on the host's user-interface thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace Lexaro {

// How long a save waits for another process's write lock, in milliseconds.
inline constexpr int SpeicherWartezeit = 3000;

// Which row (and which column family of it) gave a control its text.
struct ZeilenOrt {
    QString tabelle;   // Bildschirm, Meldung or Texte
    QString gruppe;
    QString id;
    QString feld;      // the family the control shows: Caption, Tooltip, Text or Titel

    bool gueltig() const { return !tabelle.isEmpty() && !id.isEmpty(); }
};

// A finding of the checks: an error keeps the row from being saved.
struct Befund {
    int familie = 0;       // index into ZeilenModell::familien()
    int code = 0;          // the language, 2 to 5
    bool fehler = false;
    QString text;          // German, with the values filled in
    // The same for the editor to fetch in the user's language: the row's ID
    // in group "Uebersetzer" of table Texte, its German with "$$$$$" where a
    // value goes, and the values.
    const char *id = nullptr;
    QString vorlage;
    QString einfuegen1, einfuegen2;
};

// The checks of one translation against its German text, as the exchange
// import checks it: the number of "$$$$$" places, the column's width,
// control characters other than line breaks and tabs, the caption markers of
// Bildschirm captions ("$$", "$", "£"), and the "&" accelerators of captions
// and of the general command texts. An empty translation gives none.
QList<Befund> PruefeUebersetzung(const QString &tabelle, const QString &feld, int breite, const QString &gruppe,
                                 const QString &deutsch, const QString &uebersetzung);

class ZeilenModell
{
public:
    // Why the row cannot be saved.
    enum class Sperre {
        Keine,
        KeineSprachdatei,   // no language file is open
        KeineZeile,         // the row does not exist (yet): the walk learns it first
        Schreibgeschuetzt,  // the file (or its folder) may not be written by this user
        NurLeseVerbindung,  // the server connection only reads
    };

    struct Familie {
        QString basis;                  // Caption, Tooltip, Text, Titel
        int breite = 0;
        std::array<QString, 5> gespeichert;   // as the file holds them
        std::array<QString, 5> texte;         // as edited
    };

    // Reads the row at `ort` from the open store. Never throws: a store that
    // fails leaves the model empty and read-only.
    explicit ZeilenModell(const ZeilenOrt &ort);

    const ZeilenOrt &ort() const { return m_ort; }
    bool gefunden() const { return m_gefunden; }
    const QList<Familie> &familien() const { return m_familien; }
    // The family the control shows, as an index into familien(); -1 when none.
    int gezeigteFamilie() const;
    qint32 hilfeNr() const { return m_hilfe; }       // HelpID_1, 0 when the table has none
    int update() const { return m_update; }           // the row's Update mark
    // The other controls that take their text from this row (set by the caller).
    QStringList andere;

    bool nurLesen() const { return m_sperre != Sperre::Keine; }
    Sperre sperre() const { return m_sperre; }
    // The reason in German, with the file's path where it matters.
    QString nurLesenGrund() const;
    // The language file's path; empty on a server.
    QString pfad() const { return m_pfad; }

    // Changes the translation of language `code` (2 to 5) of a family; false
    // for the German column, another code or family, and a read-only model.
    bool setzeText(int familie, int code, const QString &text);
    bool geaendert() const;
    // Every finding of the texts as edited.
    QList<Befund> pruefe() const;
    bool hatFehler() const;

    // Saves the changed cells; false (with the reason in *fehler) when the
    // model is read-only, a check found an error, nothing changed, or the
    // store failed; nothing is written then.
    bool speichere(QString *fehler = nullptr);
    // Undoes the last save; false (with the reason) when there is none or the store failed.
    bool kannRueckgaengig() const { return !m_vorher.isEmpty(); }
    bool rueckgaengig(QString *fehler = nullptr);
    // The ID (group "Uebersetzer" of table Texte) of the reason the last
    // failed save or undo gave in German, when it is one of the model's own
    // texts; none for the store's and the read-only reasons.
    const char *grundId() const { return m_grundId; }

private:
    struct Zelle {
        QString spalte;
        QString alt;
        QString neu;
        QString feld;
        QString deutsch;
        int code;
    };
    bool schreibe(const QList<Zelle> &zellen, bool zurueck, QString *fehler);

    ZeilenOrt m_ort;
    bool m_gefunden = false;
    QList<Familie> m_familien;
    qint32 m_hilfe = 0;
    int m_update = 0;
    Sperre m_sperre = Sperre::KeineSprachdatei;
    QString m_pfad;
    QList<Zelle> m_vorher;   // the cells of the last save
    const char *m_grundId = nullptr;
};

} // namespace Lexaro
