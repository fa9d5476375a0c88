#pragma once
// SprachdateiUebersetzer: a QTranslator that answers tr(), qsTr() and
// QCoreApplication::translate() from the language file of a Spr object.
//
//     Spr spr;
//     spr.sInit(2, nullptr, "/opt/kolvi/Kolvi.ini");
//     Lexaro::SprachdateiUebersetzer uebersetzer(&spr);
//     uebersetzer.installiere();          // QCoreApplication::installTranslator
//
// A text is a row of table Texte: the translation context is its group, a
// key made from the German source text (and the disambiguation) its ID, the
// source its German text Text_1. The translator answers with the column of
// the Spr's current language, else the German column; German itself and a
// text the file lacks come back as the source. With learning on in the
// Spr's INI file ([Sprache] Aktualisieren=1) a missing text is added, as the
// Spr learns its own texts. Each text is read from the file once per
// language and installation; installiere() reads anew.
//
// A change of the Spr's language (sCode, sInit) re-installs an installed
// translator, so that Qt sends QEvent::LanguageChange to every widget and
// the host's retranslateUi() runs. Texts are looked up on the thread the
// translator lives in; on other threads only texts already read are answered.

#include "lexaro_export.h"

#include <QTranslator>
#include <memory>

class Spr;

namespace Lexaro {

class SprachdateiUebersetzerPrivate;

class LEXARO_EXPORT SprachdateiUebersetzer : public QTranslator
{
    Q_OBJECT
public:
    explicit SprachdateiUebersetzer(Spr *spr = nullptr, QObject *parent = nullptr);
    ~SprachdateiUebersetzer() override;

    // The Spr whose language file and language answer (a Spr, or nullptr to
    // answer nothing); for hosts that reach the library by name only.
    Q_INVOKABLE void setzeSpr(QObject *spr);
    Spr *spr() const;

    // Installs the translator in the application, removing it first when it
    // is installed already, and forgets what it has read: Qt sends
    // LanguageChange to every widget. Returns false without an application.
    Q_INVOKABLE bool installiere();
    // Removes it from the application.
    Q_INVOKABLE void entferne();

    // The ID under which a source text is stored: "tr" and 16 hexadecimal
    // digits of the SHA-1 of source and disambiguation; the same in every
    // process and version.
    static QString schluessel(const QString &quelle, const QString &unterscheidung = QString());

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    std::unique_ptr<SprachdateiUebersetzerPrivate> const d;
};

} // namespace Lexaro
