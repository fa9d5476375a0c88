// Uses the installed library through its public header only.

#include <lexaro/spr.h>

#include <QApplication>
#include <cstdio>

static int fehler = 0;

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
    std::printf("%d passed, %d failed\n", 6 - fehler, fehler);
    return fehler == 0 ? 0 : 1;
}
