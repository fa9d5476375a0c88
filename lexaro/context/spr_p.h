#pragma once
// State of a Spr object and the private operations of its members.

#include "spr.h"
#include "common/library.h"
#include "lexaro/store/sprachdatei.h"
#include "lexaro/uebersetzermodus/zeilenmodell_p.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

class SprPrivate
{
public:
    explicit SprPrivate(Spr *q);

    // The state of a Spr, for the library's own classes that work with one.
    static SprPrivate *von(Spr *spr) { return spr->d.get(); }

    // Opens the language file of the current code and chooses the help file;
    // with meldungen the start-up messages are shown. Errors of loading the
    // general command table are thrown.
    void LadeSprachdatei(bool meldungen);
    // Reads the auto-correction options of the current language, only while
    // auto-correction is on.
    void LadeAutoKorrektur(bool meldungen);

    // A switch of the language INI file: on when |number| != 0; missing or
    // empty counts as 0; anything that is not a number throws a type mismatch.
    bool LeseSchalter(const QString &sektion, const QString &schluessel) const;
    // The text of group "Calendar" for a language, or the default.
    QString GibKalenderText(int code, const QString &schluessel, const QString &standard);

    // A message as a box shows it: the text of the current language with its
    // inserts and the replacement rules, the title, the help number. Store
    // errors are thrown.
    struct Meldung {
        QString text;
        QString titel;
        qint32 hilfeNr = 0;
    };
    Meldung UebersetzeMeldung(const QVariant &idNr, const QString &text, const QString &titel,
                              const QString &gruppe, const QString &einfuegen1, const QString &einfuegen2,
                              qint32 hilfeNr);

    // Shows one message box with the message box service and returns the answer.
    int fMsgBox(const QString &text, int stil, const QString &titel, const QString &hilfeDatei,
                qint32 hilfeNr);

    Spr *const q;

    int code = 0;
    QString titel;
    QString hilfe;
    QString datumFormat = QStringLiteral("DD.MM.YYYY");
    QString datumMonatFormat = QStringLiteral("MM.YYYY");
    QDate datumKeines{1900, 1, 1};
    bool autoKorrekturAktiv = false;

    QString spracheIniDatei;
    Library::IniAbbild ini;     // spracheIniDatei as sInit read it, once per start
    QString sprachPfad;
    QString programmName;
    bool aktualisieren = false;
    bool tooltip = false;
    bool layoutpruefung = false;   // [Sprache] Layoutpruefung: measure the texts of walked forms
    QString systemDB;
    QString dbUserName;
    QString sprachdatei;
    QString autoKorrPfad;
    QString autoKorrDatei;
    bool zweiGross = false;
    bool gross = false;
    bool capsLock = false;
    // The typed word and the replacement list, a child of the Spr object (lexaro/autocorrect).
    QObject *autoKorrektur = nullptr;

    // True while a calendar of this object is open.
    bool kalenderOffen = false;

    Lexaro::AllgemeineBefehlsTabelle allgemeineBefehle{Lexaro::BefehlsZeile{}};
    Lexaro::ErsetzenRegelTabelle ersetzenRegeln;

    // The forms sForm walked, for sAlleFormen; closed forms drop out.
    QList<QPointer<QObject>> formen;

    // Follows changes of the language file made elsewhere (lexaro/translate/
    // nachfuehren.cpp): reads the general commands again and translates the
    // walked forms again, then raises texteGeaendert. Never throws.
    void FolgeAenderung() noexcept;

    // The translator's mode while it is on (a child of the Spr object), else null.
    QObject *uebersetzerModus = nullptr;
    // The rows of the message and input boxes this object shows now, the innermost last.
    QList<Lexaro::ZeilenOrt> offeneMeldungen;
};

namespace Lexaro {

// The key of a text: a number, or a text that reads as a number, gives its
// decimal digits ("  10004 " -> "10004"); anything else its text; no value an empty text.
QString SchluesselText(const QVariant &idNr);

// Replaces the first "$$$$$" by einfuegen1, then the first of the result by einfuegen2.
QString FuellePlatzhalter(QString text, const QString &einfuegen1, const QString &einfuegen2);

// The library's default help file: the help file of the current language
// when it exists (or the missing German one for language 1).
QString standardHilfeDatei();
void setzeStandardHilfeDatei(const QString &pfad);

} // namespace Lexaro
