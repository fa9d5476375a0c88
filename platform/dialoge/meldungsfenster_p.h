#pragma once
// The widgets of the message box and the input box. Each draws what its caller
// hands it and reports the user's choice; neither decides anything itself.

#include "platform/dialoge/meldungsmodell_p.h"

#include <QDialog>
#include <QPoint>

class QLineEdit;

namespace Dialoge {

// Position of a box in pixels for a position in twips (1/1440 inch), with the
// screen's logical resolution in dots per inch: px = twips * dpi / 1440,
// rounded. A value that is not finite counts as 0; results are held within
// +-16777216 pixels so that no absurd position overflows.
QPoint twipsInPixel(double xTwips, double yTwips, double dpiX, double dpiY);

// A modal message box: "Label_Symbol", "Label_Text" (plain text; CR LF and a
// lone CR break lines) and one button per answer
// ("Command_Ok", ...), then "Command_Hilfe" when the style asks for it.
// exec() returns the answer (1..7). The Help button emits hilfeAngefordert()
// and leaves the box open. Escape and the close button answer as the model's
// fluchtAntwort(); without one they are ignored.
class MeldungsFenster : public QDialog
{
    Q_OBJECT
public:
    MeldungsFenster(const MeldungsModell &modell, const QString &text, const QString &titel,
                    QWidget *parent = nullptr);

    // The answer given, 0 while the box is open.
    int antwort() const { return m_antwort; }

    void reject() override;

Q_SIGNALS:
    void hilfeAngefordert();

protected:
    void closeEvent(QCloseEvent *ereignis) override;

private:
    void beantworte(int antwort);

    MeldungsModell m_modell;
    int m_antwort = 0;
};

// A modal input box: "Label_Prompt", "Text_Eingabe", "Command_Ok",
// "Command_Abbrechen" and, when asked for, "Command_Hilfe". exec() returns
// QDialog::Accepted on OK; Escape and the close button cancel.
class EingabeFenster : public QDialog
{
    Q_OBJECT
public:
    EingabeFenster(const QString &prompt, const QString &titel, const QString &vorschlag,
                   bool mitHilfe, QWidget *parent = nullptr);

    QString text() const;

Q_SIGNALS:
    void hilfeAngefordert();

private:
    QLineEdit *m_eingabe;
};

} // namespace Dialoge
