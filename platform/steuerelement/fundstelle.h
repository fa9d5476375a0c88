#pragma once
// Which control of the walk shows the text at a point of a Qt widget: the
// translator's mode asks this to find the row that gave the text.
//
// The answer names the control as the walk reaches it (so the walk's own key
// functions make its row's key) and which of its texts is at the point: its
// caption, its tool tip (while a tool tip is shown), a tab of a tab widget
// (from 0), or a column header of a list view (by its Index, from 1, as the
// ColumnHeaders collection counts). A point in a part Qt made inside a
// control (a list view's viewport, a tab bar, a header, a label's text) leads
// to that control; a menu or menu bar leads to the menu entry under the point.
//
// Runs on the user-interface thread; never throws.

#include "platform/steuerelement/steuerelement.h"

#include <optional>

class QObject;
class QPoint;
class QWidget;

namespace Steuerelement {

struct Fundstelle {
    enum class Teil { Caption, ToolTip, Tab, Spaltenkopf };
    Zeiger steuerelement;    // the control the walk translates
    QObject *objekt = nullptr;   // its widget or action
    Teil teil = Teil::Caption;
    int index = -1;          // the tab (from 0) or the column header's Index (from 1)
};

// The control at `punkt` (in the coordinates of `widget`), or none when
// neither the widget nor any widget above it is a control the walk reaches
// (every one without an objectName, or one Qt made). With `toolTip` the
// control's tool tip is meant.
std::optional<Fundstelle> FundstelleBei(QWidget *widget, const QPoint &punkt, bool toolTip = false);

} // namespace Steuerelement
