// The rows of the demo language file for the window of demo_uebersetzer.

#include "demo_uebersetzer.h"

#include "tools/sprachdatei/sprachdateibauer.h"
#include "uebersetzer/sprachdateiuebersetzer.h"

namespace {

// Packs five UTF-8 literals into SprachTexte in the order German, French, Italian, English,
// Spanish.
Tervani::SprachTexte t(const char *de, const char *fr, const char *it, const char *en, const char *es)
{
    return {QString::fromUtf8(de), QString::fromUtf8(fr), QString::fromUtf8(it), QString::fromUtf8(en),
            QString::fromUtf8(es)};
}

} // namespace

// The group is the class name, which is what tr() uses as context inside DemoUebersetzer. The ID
// is computed from the German text alone, so each German string here has to stay identical to its
// tr() source in retranslateUi.
void demoUebersetzerZeilen(Tervani::SprachdateiBauer &b)
{
    // tr() texts: group = the class (translation context), ID = the key made from the source.
    const auto tr = [&](const char *de, const char *fr, const char *it, const char *en, const char *es) {
        b.text(QStringLiteral("DemoUebersetzer"), Lexaro::SprachdateiUebersetzer::schluessel(QString::fromUtf8(de)),
               t(de, fr, it, en, es));
    };
    tr("Mit tr() übersetzt", "Traduit avec tr()", "Tradotto con tr()", "Translated with tr()", "Traducido con tr()");
    tr("Speichern", "Enregistrer", "Salva", "Save", "Guardar");
    tr("Beim Start anzeigen", "Afficher au démarrage", "Mostra all'avvio", "Show at start-up", "Mostrar al inicio");
    // %n stays in every language, and tr() puts the count in its place at run time.
    tr("%n Dateien geöffnet", "%n fichiers ouverts", "%n file aperti", "%n files open", "%n archivos abiertos");

    // The same texts as screen texts of the form, for sForm.
    const QString form = QStringLiteral("frmUebersetzerDemo");
    // The German text is the same as the window title that the DemoUebersetzer constructor sets.
    b.bildschirm(form, QStringLiteral("FormName"),
                 t("QTranslator neben sForm", "QTranslator à côté de sForm", "QTranslator accanto a sForm",
                   "QTranslator next to sForm", "QTranslator junto a sForm"),
                 {}, {1});
    // Control rows use the widgets' object names in capitals: Label_SForm becomes LABEL_SFORM, and
    // Knopf_Speichern becomes KNOPF_SPEICHERN.
    b.bildschirm(form, QStringLiteral("LABEL_SFORM"),
                 t("Mit sForm übersetzt", "Traduit avec sForm", "Tradotto con sForm", "Translated with sForm",
                   "Traducido con sForm"));
    b.bildschirm(form, QStringLiteral("KNOPF_SPEICHERN"), t("Speichern", "Enregistrer", "Salva", "Save", "Guardar"));
    b.bildschirm(form, QStringLiteral("CHECK_START"),
                 t("Beim Start anzeigen", "Afficher au démarrage", "Mostra all'avvio", "Show at start-up",
                   "Mostrar al inicio"));
    // This row has a fixed 3, unlike the %n of the tr() row, because the caption is plain text.
    b.bildschirm(form, QStringLiteral("LABEL_DATEIEN"),
                 t("3 Dateien geöffnet", "3 fichiers ouverts", "3 file aperti", "3 files open", "3 archivos abiertos"));
}
