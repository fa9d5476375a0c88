#pragma once
// Measuring the texts a Qt widget shows: which of them are wider than the
// room the widget gives them, as the user would see them cut off. Used by the
// layout check of the form walk; nothing here runs unless the check is on.
//
// What counts as a text and its room:
// - a push button: the width of its text and icon plus the style's frame and
//   button margin against its width (the style's least button width and a
//   minimum size the host set do not count: "OK" in a 60 pixel button fits);
// - a check box or radio button: its text and icon against the room the
//   style leaves beside the indicator;
// - a tool button, and a label without word wrap: the width its size hint
//   asks for with the text it shows now against its width;
// - a group box: the width its title asks for (as QGroupBox's minimum size
//   hint makes it) against its width;
// - each tab of a tab widget or tab bar: the tab's width against the room
//   from the tab's left edge to the end of the bar;
// - each visible column header of a tree or table view: the header text's
//   width in the header's font plus the style's header margins against the
//   section's width.
// Widths are in device-independent pixels, as laid out now: a form that was
// never shown or laid out is measured as it stands.

#include <QList>
#include <QString>

class QObject;

namespace Steuerelement {

struct Textmass {
    enum Teil { Beschriftung, Registerkarte, Spaltenkopf };
    Teil teil = Beschriftung;
    int index = 0;      // the tab or column, from 0
    QString text;       // as shown
    int benoetigt = 0;  // width the text needs
    int verfuegbar = 0; // width it has
};

// The texts of `objekt` (a widget; anything else has none) that do not fit.
// Never throws.
QList<Textmass> ZuBreiteTexte(QObject *objekt);

} // namespace Steuerelement
