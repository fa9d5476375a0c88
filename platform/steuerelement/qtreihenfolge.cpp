// The order in which the Qt adapter hands out a form's Controls.

#include "platform/steuerelement/qtreihenfolge_p.h"

namespace Steuerelement::Qt {

// Climbs to the nearest widget, then to its window; a menu's window is passed through to the
// window of the widget the menu belongs to. Null when there is no widget above.
QWidget *formVon(QObject *o)
{
    QObject *p = o;
    while (p && !p->isWidgetType())
        p = p->parent();
    auto *w = static_cast<QWidget *>(p);
    while (w) {
        QWidget *fenster = w->window();
        if (!qobject_cast<QMenu *>(fenster))
            return fenster;
        w = fenster->parentWidget();
    }
    return nullptr;
}

void sammle(QObject *o, QList<QObject *> &liste)
{
    sammle(o, [&](QObject *kind, const Qt::Zuordnung *, QString &&) { liste << kind; });
}

QList<QAction *> knoepfe(QToolBar *leiste)
{
    QList<QAction *> liste;
    for (QAction *a : leiste->actions()) {
        // Buttons counts from 1: button 1 is the first entry of this list.
        if (!a->isSeparator() && !qobject_cast<QWidgetAction *>(a))
            liste << a;
    }
    return liste;
}

} // namespace Steuerelement::Qt
