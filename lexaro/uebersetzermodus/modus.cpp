// The translator's mode: the application's event filter and the way from a
// widget to the row that gave it its text.

#include "lexaro/uebersetzermodus/modus_p.h"

#include "context/spr_p.h"
#include "lexaro/store/bildschirm.h"
#include "lexaro/translate/formularlauf_p.h"
#include "lexaro/uebersetzermodus/editordialog_p.h"
#include "platform/steuerelement/fundstelle.h"
#include "platform/steuerelement/qtsteuerelement.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

namespace Lexaro {
namespace {

// The table that holds the rows of every form, tab, column header and plain control.
const QString Bildschirm = QStringLiteral("Bildschirm");

// The form (top-level window other than a menu) of a widget or action.
QObject *formVon(QObject *o)
{
    // Climbs from a non-widget object, such as an action, to its nearest widget ancestor.
    while (o && !o->isWidgetType())
        o = o->parent();
    auto *w = static_cast<QWidget *>(o);
    while (w) {
        QWidget *fenster = w->window();
        // A menu is its own window, so the loop steps to the menu's parent widget and tries again.
        // An entry of a submenu therefore resolves to the form that owns the menu bar. The result
        // is null when the chain ends in menus only.
        if (!qobject_cast<QMenu *>(fenster))
            return fenster;
        w = fenster->parentWidget();
    }
    return nullptr;
}

} // namespace

// Reads the control's properties and maps a form to its FormName row. Tabs and column headers get
// keys built with the index, a command button may take a row of CommandAllgemein in table Texte,
// and every other control gets its walk group and name with field Caption or Tooltip. An exception
// gives a default ZeilenOrt, which OeffneBei rejects through gueltig().
ZeilenOrt OrtVon(const Steuerelement::Fundstelle &fund, const SprPrivate &d)
{
    using Teil = Steuerelement::Fundstelle::Teil;
    ZeilenOrt ort;
    try {
        Steuerelement::Steuerelement &s = *fund.steuerelement;
        Steuerelement::Angaben a;
        s.LiesAngaben(a);
        const QString feld = fund.teil == Teil::ToolTip ? QStringLiteral("Tooltip") : QStringLiteral("Caption");
        if (a.formular) {
            return {Bildschirm, a.name, QStringLiteral("FormName"), QStringLiteral("Caption")};
        }
        const QString gruppe = Formularlauf::GibGruppe(s, QString());
        const QString name = Formularlauf::GibSteuerelementName(s);
        switch (fund.teil) {
        case Teil::Tab:
            // For example, tab 2 of control "tabHaupt" becomes id "tabHaupt--2--".
            return {Bildschirm, gruppe, name + QStringLiteral("--%1--").arg(fund.index), QStringLiteral("Caption")};
        case Teil::Spaltenkopf:
            return {Bildschirm, gruppe, BildschirmZeilenSchluessel(name, fund.index, QString()),
                    QStringLiteral("Caption")};
        case Teil::Caption:
        case Teil::ToolTip:
            break;
        }
        // A command button takes the general command's text, unless its caption asks for a row of its own.
        const bool eigeneZeile = a.hat(Steuerelement::Angaben::Caption) && a.caption.startsWith(QChar(0x00A3));
        const QString gross = a.name.toUpper();
        if (fund.teil == Teil::Caption && !eigeneZeile && gross.contains(QLatin1String("COMMAND"))) {
            // Entry 0 is skipped. The first key contained in the upper-cased control name wins,
            // and the test is case-sensitive, so the list order decides between keys that overlap.
            for (qsizetype i = 1; i < d.allgemeineBefehle.size(); ++i) {
                const BefehlsZeile &zeile = d.allgemeineBefehle.at(i);
                if (!zeile[0].isEmpty() && gross.contains(zeile[0]))
                    return {QStringLiteral("Texte"), QStringLiteral("CommandAllgemein"), zeile[0], QStringLiteral("Text")};
            }
        }
        return {Bildschirm, gruppe, name, feld};
    } catch (const std::exception &) {
        return ort;
    }
}

// The mode is a child of spr, so deleting the Spr deletes the mode and removes the filter with it.
Uebersetzermodus::Uebersetzermodus(Spr *spr)
    : QObject(spr)
    , m_spr(spr)
{
    qApp->installEventFilter(this);
}

Uebersetzermodus::~Uebersetzermodus()
{
    // qApp is null once the application object is gone, as it can be when the mode is destroyed
    // late during shutdown.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool Uebersetzermodus::gewandert(QObject *objekt) const
{
    // True when the object itself, or the form it belongs to, is one of Spr's walked forms;
    // entries of forms already destroyed are null and skipped.
    QObject *form = formVon(objekt);
    const SprPrivate &d = *SprPrivate::von(m_spr);
    for (const QPointer<QObject> &f : d.formen) {
        if (f && (f == form || f == objekt))
            return true;
    }
    return false;
}

// Lists, as "form.control", every control on a walked form whose Caption row has the same table
// and case-insensitively the same group and id. The clicked object itself is left out, and a form
// whose controls cannot be listed is skipped.
QStringList Uebersetzermodus::andereMit(const ZeilenOrt &ort, QObject *ausser) const
{
    QStringList andere;
    const SprPrivate &d = *SprPrivate::von(m_spr);
    for (const QPointer<QObject> &f : d.formen) {
        if (!f)
            continue;
        const auto form = Steuerelement::FuerQObject(f);
        QList<Steuerelement::Zeiger> kinder;
        try {
            form->ElementeFalls(QStringLiteral("Controls"), kinder);
        } catch (const std::exception &) {
            continue;
        }
        for (const auto &kind : kinder) {
            QObject *o = Steuerelement::QObjectVon(*kind);
            if (!o || o == ausser)
                continue;
            const ZeilenOrt anderer = OrtVon(Steuerelement::Fundstelle{kind, o, Steuerelement::Fundstelle::Teil::Caption, -1}, d);
            if (anderer.tabelle == ort.tabelle && anderer.gruppe.compare(ort.gruppe, Qt::CaseInsensitive) == 0
                && anderer.id.compare(ort.id, Qt::CaseInsensitive) == 0)
                andere << QStringLiteral("%1.%2").arg(f->objectName(), o->objectName());
        }
    }
    return andere;
}

EditorDialog *Uebersetzermodus::Oeffne(const ZeilenOrt &ort, const QStringList &andere, QWidget *ueber)
{
    // Application modality blocks input to the other windows while the editor is open; show()
    // returns at once and the dialog lives on by itself.
    auto *dialog = new EditorDialog(ort, andere, m_spr, ueber ? ueber->window() : nullptr);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    return dialog;
}

EditorDialog *Uebersetzermodus::OeffneBei(QWidget *widget, const QPoint &punkt, bool toolTip)
{
    // The order matters. An open message box of the library is not a walked form, so it is tested
    // first. A widget outside the walked forms only counts while a message is open, and then the
    // last message opened wins.
    const SprPrivate &d = *SprPrivate::von(m_spr);
    // Over a box of the library: the row of the message it shows.
    if (!d.offeneMeldungen.isEmpty() && widget && !gewandert(widget))
        return Oeffne(d.offeneMeldungen.last(), {}, widget);
    const auto fund = Steuerelement::FundstelleBei(widget, punkt, toolTip);
    if (!fund || !gewandert(fund->objekt))
        return nullptr;
    const ZeilenOrt ort = OrtVon(*fund, d);
    if (!ort.gueltig())
        return nullptr;
    return Oeffne(ort, andereMit(ort, fund->objekt), widget);
}

bool Uebersetzermodus::eventFilter(QObject *ziel, QEvent *ereignis)
{
    switch (ereignis->type()) {
    case QEvent::MouseMove:
        // Seen where the window system hands it to a window, with or without mouse tracking of the widgets.
        if (auto *fenster = qobject_cast<QWindow *>(ziel)) {
            m_fenster = fenster;
            // The point is in the window's coordinates and is used later with childAt on the
            // top-level widget that owns that window.
            m_punkt = static_cast<QMouseEvent *>(ereignis)->position().toPoint();
        }
        break;
    case QEvent::KeyPress: {
        auto *taste = static_cast<QKeyEvent *>(ereignis);
        // Only the exact combination counts, and auto-repeat is ignored, so holding the keys opens
        // a single editor.
        if (taste->keyCombination() != UebersetzerTaste || taste->isAutoRepeat())
            break;
        QWidget *w = nullptr;
        QPoint punkt;
        // An open menu: its entry under the cursor, else the one chosen by keyboard. It may have opened under a
        // cursor that has not moved since, so the last move the window system reported can be over what it covers.
        auto *menue = qobject_cast<QMenu *>(QApplication::widgetAt(QCursor::pos()));
        if (!menue)
            menue = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menue) {
            const QPoint lokal = menue->mapFromGlobal(QCursor::pos());
            // The entry under the cursor takes precedence; otherwise the keyboard-highlighted
            // entry is used at its centre.
            if (menue->rect().contains(lokal) && menue->actionAt(lokal)) {
                w = menue;
                punkt = lokal;
            } else if (QAction *aktiv = menue->activeAction()) {
                w = menue;
                punkt = menue->actionGeometry(aktiv).center();
            }
        }
        // Next comes the widget under the last reported move. A window that has been hidden since
        // is skipped, and the point is mapped from the top-level widget into the child found
        // there.
        if (!w && m_fenster && m_fenster->isVisible()) {
            for (QWidget *oben : QApplication::topLevelWidgets()) {
                if (oben->windowHandle() != m_fenster)
                    continue;
                w = oben->childAt(m_punkt);
                if (!w)
                    w = oben;
                punkt = w->mapFrom(oben, m_punkt);
                break;
            }
        }
        // The last fallbacks are the widget under the cursor now, then the event's own target at
        // point (0, 0).
        if (!w) {
            w = QApplication::widgetAt(QCursor::pos());
            if (w)
                punkt = w->mapFromGlobal(QCursor::pos());
        }
        if (!w && ziel->isWidgetType())
            w = static_cast<QWidget *>(ziel);
        OeffneBei(w, punkt, QToolTip::isVisible());
        // The key is consumed even when no editor opens, so the host never sees the combination.
        return true;
    }
    case QEvent::ContextMenu: {
        // The event this filter resends itself passes straight through to the host.
        if (!ziel->isWidgetType() || ziel == m_ohneFilter)
            break;
        auto *w = static_cast<QWidget *>(ziel);
        auto *kontext = static_cast<QContextMenuEvent *>(ereignis);
        const auto fund = Steuerelement::FundstelleBei(w, kontext->pos());
        const bool meldung = !SprPrivate::von(m_spr)->offeneMeldungen.isEmpty() && !gewandert(w);
        // The menu is offered only over a library message box or over a walked control; everything
        // else reaches the host's own handler unchanged.
        if (!meldung && (!fund || !gewandert(fund->objekt)))
            break;
        const QPoint punkt = kontext->pos();
        const QPoint global = kontext->globalPos();
        const auto grund = kontext->reason();
        auto *menue = new QMenu(w);
        menue->setObjectName(QStringLiteral("mnuUebersetzer"));
        menue->setAttribute(Qt::WA_DeleteOnClose);
        QString text = QStringLiteral("Text übersetzen…");
        QString programm = QStringLiteral("Kontextmenü des Programms");
        try {
            text = m_spr->sText(QStringLiteral("Uebersetzen"), text, QStringLiteral("Uebersetzer"));
            programm = m_spr->sText(QStringLiteral("Programmmenue"), programm, QStringLiteral("Uebersetzer"));
        } catch (const std::exception &) {
        }
        // A QPointer, because the menu's actions can fire after the widget is gone; both handlers
        // then do nothing.
        QPointer<QWidget> wo = w;
        QAction *uebersetzen = menue->addAction(text);
        uebersetzen->setObjectName(QStringLiteral("mnuTextUebersetzen"));
        connect(uebersetzen, &QAction::triggered, this, [this, wo, punkt] {
            if (wo)
                OeffneBei(wo, punkt, false);
        });
        QAction *eigenes = menue->addAction(programm);
        eigenes->setObjectName(QStringLiteral("mnuProgrammmenue"));
        // Rebuilds the event with the same reason and positions. m_ohneFilter is set only around
        // the synchronous sendEvent, so this filter lets that one event through.
        connect(eigenes, &QAction::triggered, this, [this, wo, punkt, global, grund] {
            if (!wo)
                return;
            m_ohneFilter = wo;
            QContextMenuEvent nochmal(grund, punkt, global);
            QCoreApplication::sendEvent(wo, &nochmal);
            m_ohneFilter = nullptr;
        });
        // popup() does not block; the menu deletes itself on close, and returning true keeps the
        // original event from the host.
        menue->popup(global);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(ziel, ereignis);
}

} // namespace Lexaro
