#pragma once
// The translator's mode: while it is on, an event filter on the application
// opens the editor for the text under the mouse pointer when the translator
// presses Ctrl+Shift+F12 (a combination neither Qt nor common desktop hosts
// bind), or chooses "Text übersetzen…" from the context menu it then offers
// over every walked control (the host's own context menu stays one entry
// away). Over a message or input box of the library it opens the message's row.
// Nothing is filtered while the mode is off.

#include "lexaro/uebersetzermodus/zeilenmodell_p.h"

#include <QKeyCombination>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>

class Spr;
class SprPrivate;
class QWidget;
class QWindow;

namespace Steuerelement {
struct Fundstelle;
}

namespace Lexaro {

class EditorDialog;

// The key combination of the mode.
inline constexpr QKeyCombination UebersetzerTaste{Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F12};

// The row that gave the control at `fund` its text, with the keys the walk
// makes (the general command's row of table Texte for a command button that
// takes one). Invalid when the control has no name.
ZeilenOrt OrtVon(const Steuerelement::Fundstelle &fund, const SprPrivate &d);

class Uebersetzermodus : public QObject
{
    Q_OBJECT
public:
    // Installs the filter on the application; the Spr object owns the mode.
    explicit Uebersetzermodus(Spr *spr);
    ~Uebersetzermodus() override;

    // Opens the editor for the text at `punkt` of `widget` (tool tip with
    // `toolTip`); the editor, or null when no walked control shows a text there.
    EditorDialog *OeffneBei(QWidget *widget, const QPoint &punkt, bool toolTip);
    // Opens the editor of a row.
    EditorDialog *Oeffne(const ZeilenOrt &ort, const QStringList &andere, QWidget *ueber);

protected:
    bool eventFilter(QObject *ziel, QEvent *ereignis) override;

private:
    QStringList andereMit(const ZeilenOrt &ort, QObject *ausser) const;
    bool gewandert(QObject *objekt) const;

    Spr *m_spr;
    QPointer<QWindow> m_fenster;     // the window the pointer moved over last
    QPoint m_punkt;                  // there, in its coordinates
    QPointer<QObject> m_ohneFilter;  // a context menu event handed on to the host unfiltered
};

} // namespace Lexaro
