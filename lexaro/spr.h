#pragma once
// Spr: shows a host application's user interface in one of five languages.
//
// A host creates one object (directly, or at run time through
// lexaro_erzeuge("Spr")), calls sInit once with a language code and the path
// of its language INI file, and then asks for texts, messages and names.
// Every public member is reachable by name through QMetaObject::invokeMethod;
// members whose names hold an umlaut are reachable under their transliteration
// (sPrüfeSprache as sPruefeSprache).
//
// Language codes: 1 German, 2 French, 3 Italian, 4 English, 5 a fifth
// language; any other code means the current language. Members that report
// an error throw Tervani::Fehler (a std::runtime_error with a number).

#include "lexaro_export.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class SprPrivate;

class LEXARO_EXPORT Spr : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int sCode READ sCode WRITE schreibeSCode)
    Q_PROPERTY(QString sTitel READ sTitel WRITE setSTitel)
    Q_PROPERTY(bool sAutoKorrekturAktiv READ sAutoKorrekturAktiv WRITE setSAutoKorrekturAktiv)
    Q_PROPERTY(QObject *sAutoKorrektur READ sAutoKorrektur WRITE setSAutoKorrektur)
    Q_PROPERTY(QString sHilfe READ sHilfe WRITE setSHilfe)
    Q_PROPERTY(QString sDatumFormat READ sDatumFormat WRITE setSDatumFormat)
    Q_PROPERTY(QString sDatumMonatFormat READ sDatumMonatFormat WRITE setSDatumMonatFormat)
    Q_PROPERTY(QDate sDatumKeines READ sDatumKeines WRITE setSDatumKeines)
    Q_PROPERTY(bool sUebersetzerModus READ sUebersetzerModus WRITE setSUebersetzerModus)

public:
    explicit Spr(QObject *parent = nullptr);
    // Closes the language file, for every Spr object of the process.
    ~Spr() override;

    // The current language code, 0 until a language is set. Setting another
    // code switches the language: the language file is opened anew and the
    // help and auto-correction files of the new language are chosen, without
    // any message. An invalid code means the current one (1 on a fresh object).
    // A switch that fails (a language file the store cannot use) throws
    // Tervani::Fehler and leaves the object as it was: the old code, help
    // file and auto-correction options; the same code may be tried again.
    // Written as a property, the switch never throws: a failure keeps the
    // old code and is reported by sEigenschaftFehler.
    Q_INVOKABLE int sCode() const;
    void setSCode(int code);

    // Program title: the title of every message box given none.
    Q_INVOKABLE QString sTitel() const;
    void setSTitel(const QString &titel);

    // Auto-correction switch, read from the INI file by sInit.
    Q_INVOKABLE bool sAutoKorrekturAktiv() const;

    // Accepts any object and keeps nothing; reads as no object.
    Q_INVOKABLE QObject *sAutoKorrektur() const;
    void setSAutoKorrektur(QObject *objekt);

    // Full path of the help file in use, or empty. Only sInit and a change
    // of language choose it; setting it keeps nothing.
    Q_INVOKABLE QString sHilfe() const;
    void setSHilfe(const QString &pfad);

    // Date formats handed to date controls ("DD.MM.YYYY", "MM.YYYY"). A new
    // format is kept only when today's date can be written with it.
    Q_INVOKABLE QString sDatumFormat() const;
    void setSDatumFormat(const QString &format);
    Q_INVOKABLE QString sDatumMonatFormat() const;
    void setSDatumMonatFormat(const QString &format);

    // The date that stands for "no date", initially 1 January 1900.
    Q_INVOKABLE QDate sDatumKeines() const;
    void setSDatumKeines(const QDate &datum);

    // Starts the object from the language INI file and returns the language
    // code in effect. Reads the paths, switches and names, opens the language
    // file when it exists, shows the start-up messages when the INI file asks
    // for them, chooses the help file and the auto-correction options, and
    // empties the replacement rules. A switch that is not a number throws a
    // type-mismatch error; the steps before it have taken effect.
    Q_INVOKABLE int sInit(int V_SprachCode, QObject *ObjAutoKorr = nullptr,
                          const QString &V_SpracheIniDatei = QString(),
                          const QString &V_ProgrammTitel = QString(),
                          const QString &V_SystemDB = QString(),
                          const QString &V_DBUserName = QString());

    // Loads replacement rule set V_ID (0 or less: no rules). Returns no value; never throws.
    Q_INVOKABLE QVariant sInitErsetzen(int V_ID);

    // V_Sprache when it is 1..5, else the current code (set to 1 first on a fresh object).
    Q_INVOKABLE int sGibSprache(int V_Sprache = 0);
    // The settled code as the digits "1".."5".
    Q_INVOKABLE QString sCodeText(int V_Sprache);
    // The name of a language in the current language ("französisch").
    Q_INVOKABLE QString sGibSpracheText(int V_Sprache = 0);
    // The one-letter ending of a language: d, f, i, e, s (or "5" with V_FuenfAlsFuenf).
    Q_INVOKABLE QString sGibSpracheEndung(int V_Sprache = 0, bool V_FuenfAlsFuenf = false);

#ifndef Q_MOC_RUN
    // True when the language file exists; with V_Pfad, the file V_Pfad followed by its full path.
    bool sPrüfeSprache(int V_SprachCode = 0, const QString &V_Pfad = QString());
#endif
    Q_INVOKABLE bool sPruefeSprache(int V_SprachCode = 0, const QString &V_Pfad = QString());

    // Shows a translated message box and returns the answer (1 OK, 2 Cancel,
    // 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No). V_IDNr is the key (a number
    // or a word), V_Default the German wording with up to two "$$$$$"
    // placeholders, V_MsgTyp the style, V_Titel the German title (empty: the
    // program title), V_Gruppe the group (empty: "MSG"), V_HelpID a help
    // context number (above 0 adds a Help button). Store errors are thrown.
    Q_INVOKABLE int sMsgBox(const QVariant &V_IDNr, const QString &V_Default, int V_MsgTyp = 0,
                            const QString &V_Einfuegen1 = QString(),
                            const QString &V_Einfuegen2 = QString(),
                            const QString &V_Titel = QString(), const QString &V_Gruppe = QString(),
                            qint32 V_HelpID = 0);

    // Asks for a line of text with a translated prompt; the box's upper left
    // corner at (V_XPos, V_YPos) twips. The text on OK, empty on Cancel.
    Q_INVOKABLE QString sInputBox(const QVariant &V_IDNr, const QString &V_Prompt,
                                  const QString &V_Titel = QString(),
                                  const QString &V_Default = QString(),
                                  const QString &V_Gruppe = QString(),
                                  const QString &V_Einfuegen1 = QString(),
                                  const QString &V_Einfuegen2 = QString(), float V_XPos = 0,
                                  float V_YPos = 0, qint32 V_HelpID = 0);

    // A translated text (group "Texte" when V_Gruppe is empty) with its
    // placeholders filled and the replacement rules applied. Store errors are thrown.
    Q_INVOKABLE QString sText(const QVariant &V_IDNr, const QString &V_Default,
                              const QString &V_Gruppe = QString(),
                              const QString &V_Einfuegen1 = QString(),
                              const QString &V_Einfuegen2 = QString());

    // V_Text after every replacement rule of the current language, in order.
    Q_INVOKABLE QString sErsetzen(const QString &V_Text);

    // Month name 1..12 (empty for any other number), long or short, in
    // language V_Sprache (0: the current one). Store errors are thrown.
    Q_INVOKABLE QString sGibMonat(int V_Monat, int V_Sprache = 0, bool V_KurzBez = false);
    // Weekday name, Monday = 1 .. Sunday = 7, 8 working days, 9 weekend, any
    // other number the whole week. Store errors are thrown.
    Q_INVOKABLE QString sGibWochentag(int V_Wochentag, int V_Sprache = 0, bool V_KurzBez = false);

    // Opens the help file sHilfe at a context number (a number or a text of
    // digits) or a keyword (any other text) with help command
    // V_HilfeAufrufArt (1 topic, 2 close, 3 contents, 4 help on help,
    // 5 set contents, 8 pop-up, 9 show file, 257 keyword, 258 viewer command,
    // 261 keyword or keyword list). Does not wait for the viewer; throws when
    // the help cannot be shown. Returns no value.
    Q_INVOKABLE QVariant sHilfeAufrufen(const QVariant &V_HilfeNr = QVariant(),
                                        int V_HilfeAufrufArt = 1);

    // The text of tip number V_Zaehler, or empty.
    Q_INVOKABLE QString sGibTip(qint32 V_Zaehler = 0);
    // The tips of the current language whose option holds V_Option (all
    // when empty): four columns (group name, group number, tip number, tip
    // name), each with one text per row; numbers carry a leading blank.
    Q_INVOKABLE QList<QStringList> sGibTipGruppen(const QString &V_Option = QString());

    // ---- Translating host forms
    // Translates a form (a top-level widget, dialog or main window) and every
    // control of it into the current language: captions, tool tips, tab
    // captions, tool bar buttons, column headers, menu items and help numbers
    // (the dynamic properties WhatsThisHelpID and HelpContextID). Buttons whose
    // objectName holds "Command" and a general command's ID (Command_OK) take the
    // general text. With learning on, what is missing is added to the language
    // file. The form is remembered for sAlleFormen. Never throws; returns true.
    Q_INVOKABLE bool sForm(QObject *vfrm);
    // Translates one control, with the general command lookup. Throws when a
    // property the control's type needs is missing or the store fails.
    Q_INVOKABLE bool sAll(QObject *obj);
    // Translates one control under the group V_Name (empty: its form's name),
    // without the general command lookup. Throws as sAll.
    Q_INVOKABLE bool sBez(QObject *obj, const QString &V_Name = QString());
    // The title of column V_Index of the list view stored under V_Gruppe and
    // V_Name (its upper-cased name), or "???". Never learns.
    Q_INVOKABLE QString sGibListViewHeader(const QString &V_Name, int V_Index, const QString &V_Gruppe);
    // Fills a combo box or list widget with the five language names, each
    // with its code as item data (Qt::UserRole), the current one selected.
    // Any other object is left alone. Returns no value.
    Q_INVOKABLE QVariant sGibSprachCombo(QObject *Ctrl);
    // Translates again every form sForm has walked that is still open, into
    // the current language, and returns how many. Never throws.
    Q_INVOKABLE int sAlleFormen();

    // Calendar.
    // Opens the calendar below the host control with window handle V_Hwnd
    // (QWidget::winId(); 0 or an unknown handle: the top left corner of the
    // screen) and returns the date the user accepted, V_Datum unchanged when
    // the user cancelled, or no value when no calendar could be shown (one
    // of this object is open already, or V_DefaultDatum cannot be a date).
    // Bounds left out are 1 January 1900 and 31 December 9999; V_nurMonat
    // picks a month, V_mitZeit adds the time of day, read from and written
    // to *V_Zeit ("hh:mm") on acceptance. Never throws.
    Q_INVOKABLE QVariant sKalender(qint64 V_Hwnd, const QVariant &V_Datum,
                                   const QVariant &V_MinDatum = QVariant(),
                                   const QVariant &V_MaxDatum = QVariant(), bool V_nurMonat = false,
                                   bool V_mitZeit = false, QString *V_Zeit = nullptr,
                                   const QVariant &V_DefaultDatum = QVariant());

    // Auto-correction while typing (lexaro/autocorrect)
    //
    // Switches auto-correction on or off and stores the switch in the language
    // INI file ("Autokorrektur", "Aktiv" = "1" or "0"); switched on, the
    // auto-correction file of the current language is chosen and its options read.
    void setSAutoKorrekturAktiv(bool wert);
    // Hands the key V_Ascii (a character code before the text box takes it; -1
    // finishes the word without a key) to the correction of Ctrl, a text box
    // (QLineEdit, QPlainTextEdit, QTextEdit). A printable key is added to the
    // word being typed, a control key (below 32) empties it. A blank or -1 ends
    // the word: it is replaced by its entry in the replacement list, or
    // repaired (caps lock, two capitals), and a sentence's first letter is
    // raised. True when text and caret were rewritten; for a blank the blank
    // then already follows the word and the key must not be inserted again.
    // False when auto-correction is off or Ctrl is no text box.
    Q_INVOKABLE bool sErsetzeAutoKorrText(QObject *Ctrl, int V_Ascii);
    // Opens the modal editor of the current language's auto-correction file
    // and reads its options again when the user saved; true then. While
    // auto-correction has not chosen a file yet, the editor opens the file
    // the current language would use; before sInit it returns false at once.
    Q_INVOKABLE bool sMutiereAutoKorrektur();
    // Feeds the keystrokes of a QLineEdit, QPlainTextEdit or QTextEdit to
    // sErsetzeAutoKorrText without an event filter of the host: a corrected
    // blank is not inserted twice, a caret moved by key or mouse ends the
    // word, and the undo key right after a correction restores what was typed.
    // False for any other control. Attaching a box twice attaches it once.
    Q_INVOKABLE bool sAutoKorrekturAnbinden(QObject *Ctrl);

    // Translator's mode (lexaro/uebersetzermodus), off unless the language INI
    // file says "[Sprache] Uebersetzen=1" or the host switches it on. While it
    // is on, Ctrl+Shift+F12 over a control that sForm walked (a caption, tool
    // tip, tab, column header or menu entry), or over a message or input box
    // of this object, opens an editor of the row that gave the text; the
    // context menu over such a control offers the same. A save there
    // translates the open forms again at once, and other copies of the host
    // on the same language file follow (texteGeaendert). No other member
    // answers differently while the mode is on.
    Q_INVOKABLE bool sUebersetzerModus() const;
    void setSUebersetzerModus(bool an);

Q_SIGNALS:
    // The language changed (through sCode or sInit) to `code`.
    void spracheGeaendert(int code);
    // The texts of the open language file changed: another process (a second
    // copy of the host, a translator) committed a change, or the translator's
    // editor of this process saved a text. Every form sForm walked that is
    // still open has been translated again by then, as a change of language
    // does (the texts the walk wrote are never learned as German). Raised from
    // the event loop; a lookup never waits for it.
    void texteGeaendert();
    // A property write that failed (writes through the property system
    // cannot throw): the property's name and the error's number and
    // description. The property keeps its value.
    void sEigenschaftFehler(const QString &eigenschaft, int nummer, const QString &beschreibung);

private:
    void schreibeSCode(int code);

    friend class SprPrivate;
    std::unique_ptr<SprPrivate> const d;
};
