#pragma once
// The order in which the Qt adapter hands out a form's Controls, and the
// collections it gathers: a form's widgets and actions, a tool bar's buttons.

#include "platform/steuerelement/qtzuordnung_p.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

namespace Steuerelement::Qt {

// The form a widget or action belongs to.
QWidget *formVon(QObject *o);

// Whether an object name is one Qt gives the parts it makes ("qt_...").
inline bool vonQt(const QString &name)
{
    return name.size() >= 3 && name.at(0) == u'q' && name.at(1) == u't' && name.at(2) == u'_';
}

// A form's controls in the order of the object tree (parents before their
// children): widgets and actions, without other windows, the parts Qt makes
// inside its widgets, a menu's own action and the actions of tool bars (their
// buttons).
// `nimm(objekt, zuordnung, name)` is called for each, with the row of the
// table of a widget (null for an action) and its objectName.
template<typename Nimm>
inline void sammle(QObject *o, Nimm &&nimm)
{
    for (QObject *kind : o->children()) {
        if (kind->isWidgetType()) {
            auto *w = static_cast<QWidget *>(kind);
            if (w->isWindow() && !qobject_cast<QMenu *>(w))
                continue;
            QString name = w->objectName();
            const bool intern = vonQt(name);
            if (auto *knopf = qobject_cast<QToolButton *>(w); knopf && qobject_cast<QToolBar *>(o)
                && (knopf->defaultAction() || intern))
                continue;
            const Qt::Zuordnung &zuordnung = Qt::ZuordnungFuer(w);
            if (!intern)
                nimm(kind, &zuordnung, std::move(name));
            // A tab bar's scroll buttons belong to the bar.
            if (Qt::HatUnterelemente(zuordnung.art) && !qobject_cast<QTabBar *>(w))
                sammle(w, nimm);
        } else if (auto *aktion = qobject_cast<QAction *>(kind)) {
            if (qobject_cast<QToolBar *>(o) || qobject_cast<QWidgetAction *>(aktion))
                continue;
            if (auto *menue = qobject_cast<QMenu *>(o); menue && menue->menuAction() == aktion)
                continue;
            QString name = aktion->objectName();
            if (vonQt(name))
                continue;
            nimm(kind, nullptr, std::move(name));
        }
    }
}

// The same, into a list.
void sammle(QObject *o, QList<QObject *> &liste);

// The buttons of a tool bar: its actions without separators and embedded widgets.
QList<QAction *> knoepfe(QToolBar *leiste);

} // namespace Steuerelement::Qt
