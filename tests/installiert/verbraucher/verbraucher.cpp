// Uses the installed library through its public header only.

#include <lexaro/lexaro_dienste.h>
#include <lexaro/spr.h>

#include <QApplication>
#include <cstdio>

static int fehler = 0;

// The host's own look: records each box and answers "No".
class EigeneBoxen : public Dialoge::MeldungsDienst
{
public:
    int zeigeMeldung(const Dialoge::MeldungsAnfrage &anfrage) override
    {
        letzte = anfrage;
        return Dialoge::Nein;
    }
    std::optional<QString> zeigeEingabe(const Dialoge::EingabeAnfrage &anfrage) override
    {
        return anfrage.vorschlag + QStringLiteral("!");
    }
    Dialoge::MeldungsAnfrage letzte;
};

class EigeneHilfe : public Dialoge::HilfeDienst
{
public:
    void zeigeHilfe(const Dialoge::HilfeAnfrage &anfrage) override { stichwort = anfrage.stichwort.value_or(QString()); }
    QString stichwort;
};

static void pruefe(bool gut, const char *was)
{
    if (!gut) {
        std::fprintf(stderr, "FAIL: %s\n", was);
        ++fehler;
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Spr spr;
    pruefe(spr.sGibSprache(0) == 1, "a fresh object settles on German");
    pruefe(spr.sGibSpracheEndung(5, true) == QStringLiteral("5"), "ending of the fifth language");
    pruefe(spr.sGibSpracheText(2) == QStringLiteral("französisch"), "built-in language name");
    pruefe(spr.sText(1, QStringLiteral("$$$$$ Dateien"), QString(), QStringLiteral("3")) == QStringLiteral("3 Dateien"),
           "placeholder without a language file");
    pruefe(spr.sGibMonat(12) == QStringLiteral("Dezember"), "month name");
    bool geworfen = false;
    try {
        spr.sHilfeAufrufen(1);   // no help file chosen
    } catch (const std::runtime_error &) {
        geworfen = true;
    }
    pruefe(geworfen, "help without a help file reaches the caller as an error");

    EigeneBoxen boxen;
    EigeneHilfe hilfe;
    lexaro_setze_meldungsdienst(&boxen);
    lexaro_setze_hilfedienst(&hilfe);
    pruefe(spr.sMsgBox(1, QStringLiteral("Datei $$$$$ fehlt"), 4, QStringLiteral("a.txt")) == Dialoge::Nein,
           "the host's box answers");
    pruefe(boxen.letzte.text == QStringLiteral("Datei a.txt fehlt") && boxen.letzte.stil == 4 + 4096,
           "the host's box gets the text and style");
    pruefe(spr.sInputBox(2, QStringLiteral("Name?"), QString(), QStringLiteral("Meier")) == QStringLiteral("Meier!"),
           "the host's input box answers");
    spr.sHilfeAufrufen(QStringLiteral("Drucken"), 257);
    pruefe(hilfe.stichwort == QStringLiteral("Drucken"), "the host's help service gets the keyword");
    lexaro_setze_meldungsdienst(nullptr);
    lexaro_setze_hilfedienst(nullptr);
    std::printf("%d passed, %d failed\n", 10 - fehler, fehler);
    return fehler == 0 ? 0 : 1;
}
