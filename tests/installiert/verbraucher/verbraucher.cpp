// Uses the installed library through its installed headers only.

#include <lexaro/fehler.h>
#include <lexaro/lexaro_dienste.h>
#include <lexaro/meldungsstil.h>
#include <lexaro/spr.h>

#include <QApplication>
#include <climits>
#include <cstdio>

// Number of failed checks; main exits with 1 if it is not 0.
static int fehler = 0;
// Number of checks run, printed with the failures at the end.
static int pruefungen = 0;

// The host's own look: records each box and answers "No".
class EigeneBoxen : public Lexaro::MeldungsDienst
{
public:
    // Keeps a copy of the request for later checks and answers Tervani::Nein, which the JaNein
    // test expects back from sMsgBox.
    int zeigeMeldung(const Lexaro::MeldungsAnfrage &anfrage) override
    {
        letzte.emplace(anfrage);
        return Tervani::Nein;
    }
    // Answers the suggested text with ! appended, e.g. Meier becomes Meier!.
    std::optional<QString> zeigeEingabe(const Lexaro::MeldungsAnfrage &anfrage) override
    {
        letzte.emplace(anfrage);
        return anfrage.vorschlag() + QStringLiteral("!");
    }
    // Last request seen; reset before a call to show that no box came.
    std::optional<Lexaro::MeldungsAnfrage> letzte;
};

class EigeneHilfe : public Lexaro::HilfeDienst
{
public:
    // Records the keyword (empty if none), the command and the caption of Command_Inhalt, which
    // tells the language the viewer was captioned in.
    void zeigeHilfe(const Lexaro::HilfeAnfrage &anfrage) override
    {
        stichwort = anfrage.stichwort().value_or(QString());
        befehl = anfrage.befehl();
        inhalt = anfrage.beschriftung(QStringLiteral("Command_Inhalt"));
    }
    QString stichwort;
    QString inhalt;
    int befehl = 0;
};

static void pruefe(bool gut, const char *was)
{
    ++pruefungen;
    if (!gut) {
        std::fprintf(stderr, "FAIL: %s\n", was);
        ++fehler;
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Spr spr;
    // A fresh object answers 0 with 1, the language it settles on when none is set.
    pruefe(spr.sGibSprache(0) == 1, "a fresh object settles on German");
    pruefe(spr.sGibSpracheEndung(5, true) == QStringLiteral("5"), "ending of the fifth language");
    pruefe(spr.sGibSpracheText(2) == QStringLiteral("französisch"), "built-in language name");
    // $$$$$ is replaced by the insert 3, giving 3 Dateien without any language file.
    pruefe(spr.sText(1, QStringLiteral("$$$$$ Dateien"), QString(), QStringLiteral("3")) == QStringLiteral("3 Dateien"),
           "placeholder without a language file");
    pruefe(spr.sGibMonat(12) == QStringLiteral("Dezember"), "month name");
    int nummer = 0;
    try {
        spr.sHilfeAufrufen(1);   // no help file chosen
    } catch (const Tervani::Fehler &f) {
        nummer = f.nummer();
    }
    // Any nonzero number passes; which number is not checked.
    pruefe(nummer != 0, "help without a help file reaches the caller as Tervani::Fehler with a number");

    EigeneBoxen boxen;
    EigeneHilfe hilfe;
    // From here the host's objects serve boxes and help; both services are reset to null before
    // main returns, while boxen and hilfe still exist.
    Lexaro::setzeMeldungsDienst(&boxen);
    Lexaro::setzeHilfeDienst(&hilfe);
    pruefe(spr.sMsgBox(1, QStringLiteral("Datei $$$$$ fehlt"), Tervani::JaNein, QStringLiteral("a.txt")) == Tervani::Nein,
           "the host's box answers");
    pruefe(boxen.letzte && !boxen.letzte->istEingabe() && boxen.letzte->text() == QStringLiteral("Datei a.txt fehlt")
               && boxen.letzte->stil() == Tervani::JaNein + Tervani::SystemModal,
           "the host's box gets the text and style");
    nummer = 0;
    boxen.letzte.reset();
    try {
        spr.sMsgBox(1, QStringLiteral("x"), INT_MAX);
    } catch (const Tervani::Fehler &f) {
        nummer = f.nummer();
    }
    // INT_MAX as a style must throw error 5 and leave letzte empty, so no box was shown.
    pruefe(nummer == 5 && !boxen.letzte, "a style no box can have is refused with error 5, without a box");
    // The run-time loader's entry points reach the same services.
    lexaro_setze_meldungsdienst(nullptr);
    // Null first, then the box: the later call decides which service answers.
    lexaro_setze_meldungsdienst(&boxen);
    // 1440 and 720 twips are passed as the position and must reach the request unchanged.
    pruefe(spr.sInputBox(2, QStringLiteral("Name?"), QString(), QStringLiteral("Meier"), QString(), QString(),
                         QString(), 1440, 720) == QStringLiteral("Meier!"),
           "the host's input box answers");
    pruefe(boxen.letzte && boxen.letzte->istEingabe() && boxen.letzte->text() == QStringLiteral("Name?")
               && boxen.letzte->xTwips() == 1440 && boxen.letzte->yTwips() == 720,
           "the host's input box gets prompt and position");
    // Keyword Drucken with command 257 must reach the help service as given.
    spr.sHilfeAufrufen(QStringLiteral("Drucken"), 257);
    pruefe(hilfe.stichwort == QStringLiteral("Drucken") && hilfe.befehl == 257,
           "the host's help service gets the keyword");
    pruefe(hilfe.inhalt == QStringLiteral("&Inhalt"), "the host's help service gets the viewer's captions");
    // After the switch to language 4, a call by number, here 7, reaches the service with command 1
    // and English captions.
    spr.setSCode(4);
    spr.sHilfeAufrufen(7);
    pruefe(hilfe.inhalt == QStringLiteral("&Contents") && hilfe.befehl == 1,
           "the captions follow the language");
    // Both services are reset before boxen and hilfe leave scope.
    Lexaro::setzeMeldungsDienst(nullptr);
    Lexaro::setzeHilfeDienst(nullptr);
    std::printf("%d passed, %d failed\n", pruefungen - fehler, fehler);
    return fehler == 0 ? 0 : 1;
}
