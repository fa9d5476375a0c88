#pragma once
// The findings of the layout check: texts of a form that are wider than
// their control, one row per form, row key and language, in a table of its
// own beside the six ("Layoutpruefung"), made when the first finding is
// stored. Programs that do not know it ignore it; the six tables keep their
// schema.

#include <QList>
#include <QString>

namespace Datenbank {
class Datei;
}

namespace Lexaro {

inline constexpr char LayoutTabelle[] = "Layoutpruefung";

struct Layoutbefund {
    QString formular;   // the form's name
    QString id;         // the row key of the text in Bildschirm
    int sprache = 1;    // language code
    QString text;       // the text as shown, cut to the column's width
    int benoetigt = 0;  // width it needs, in pixels
    int verfuegbar = 0; // width it has
};

// Replaces the findings of one form in one language by `befunde` (none
// removes them), inside the caller's transaction when one is open, else in
// one of its own. The table is made when missing and there is something to
// store. Throws Datenbank::Fehler or Tervani::Fehler when the file cannot be
// written.
void SchreibeLayoutbefunde(Datenbank::Datei &db, const QString &formular, int sprache,
                           const QList<Layoutbefund> &befunde);

// The findings stored, of one language (0: of every language), ordered by
// language, form and key; none when the file has no such table. Throws when
// the table cannot be read.
QList<Layoutbefund> LiesLayoutbefunde(Datenbank::Datei &db, int sprache = 0);

} // namespace Lexaro
