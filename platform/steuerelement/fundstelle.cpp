// Which control of the walk shows the text at a point of a Qt widget.

#include "platform/steuerelement/fundstelle.h"

#include "platform/steuerelement/qtsteuerelement.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace Steuerelement {
namespace {

bool benannt(const QObject *o)
{
    const QString name = o->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

std::optional<Fundstelle> fund(QObject *o, Fundstelle::Teil teil, int index = -1)
{
    Zeiger s = FuerQObject(o);
    if (!s)
        return std::nullopt;
    return Fundstelle{std::move(s), o, teil, index};
}

} // namespace

std::optional<Fundstelle> FundstelleBei(QWidget *widget, const QPoint &punkt, bool toolTip)
{
    if (!widget)
        return std::nullopt;
    const Fundstelle::Teil eigenerTeil = toolTip ? Fundstelle::Teil::ToolTip : Fundstelle::Teil::Caption;

    // The viewport of a header or list view stands for it (a header counts its sections in viewport coordinates).
    if (auto *kopf = qobject_cast<QHeaderView *>(widget->parentWidget()); kopf && kopf->viewport() == widget)
        widget = kopf;

    // A menu entry: the action, or the menu it opens (the walk translates a submenu by its title).
    if (auto *menue = qobject_cast<QMenu *>(widget)) {
        if (QAction *a = menue->actionAt(punkt); a && !a->isSeparator()) {
            QObject *o = a->menu() ? static_cast<QObject *>(a->menu()) : a;
            if (benannt(o))
                return fund(o, eigenerTeil);
        }
    } else if (auto *leiste = qobject_cast<QMenuBar *>(widget)) {
        if (QAction *a = leiste->actionAt(punkt); a && !a->isSeparator()) {
            QObject *o = a->menu() ? static_cast<QObject *>(a->menu()) : a;
            if (benannt(o))
                return fund(o, eigenerTeil);
        }
    }

    // A tab of a tab widget.
    if (auto *reiter = qobject_cast<QTabBar *>(widget)) {
        const int i = reiter->tabAt(punkt);
        if (auto *karten = qobject_cast<QTabWidget *>(reiter->parentWidget()); karten && i >= 0 && benannt(karten))
            return fund(karten, Fundstelle::Teil::Tab, i);
        if (i >= 0 && benannt(reiter))
            return fund(reiter, Fundstelle::Teil::Tab, i);
    }

    // A column header of a list view.
    if (auto *kopf = qobject_cast<QHeaderView *>(widget); kopf && kopf->orientation() == Qt::Horizontal) {
        const int spalte = kopf->logicalIndexAt(punkt);
        auto *ansicht = qobject_cast<QAbstractItemView *>(kopf->parentWidget());
        if (spalte >= 0 && ansicht && benannt(ansicht))
            return fund(ansicht, Fundstelle::Teil::Spaltenkopf, spalte + 1);
    }

    // The widget itself, or the nearest named widget above it within its window.
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (benannt(w))
            return fund(w, eigenerTeil);
    }
    return std::nullopt;
}

} // namespace Steuerelement
