#pragma once
// The form "AutoKorrektur": the editor of the auto-correction file of the
// current language, a thin widget over DialogModell. Its object names are the
// control names, so a Spr object translates it with sForm like a host's form.

#include "autocorrect/dialogmodell_p.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace Lexaro::AutoKorrektur {

class AutoKorrekturDialog : public QDialog
{
    Q_OBJECT
public:
    // spr: the object that translates the form and shows its help (may be null).
    AutoKorrekturDialog(QObject *spr, const QString &pfad, QWidget *parent = nullptr);

    // Shows the editor modally on the file; true when OK wrote it.
    static bool Anzeigen(QObject *spr, const QString &pfad, QWidget *parent = nullptr);

    const DialogModell &modell() const { return m_modell; }
    bool gespeichert() const { return m_modell.gespeichert; }

protected:
    void keyPressEvent(QKeyEvent *taste) override;

private:
    void lade();
    void zeige();
    void auswahlGeaendert();
    void nimmFelder();
    void hinzufuegen();
    void uebernehmen();
    void entfernen();
    void ok();
    void hilfe();
    void zeigeHilfe();

    DialogModell m_modell;
    QPointer<QObject> m_spr;
    QCheckBox *m_zweiGross;
    QCheckBox *m_gross;
    QCheckBox *m_capsLock;
    QGroupBox *m_rahmen;
    QLineEdit *m_ersetzen;
    QLineEdit *m_durch;
    QTreeWidget *m_liste;
    QPushButton *m_hinzufuegen;
    QPushButton *m_uebernehmen;
    QPushButton *m_entfernen;
    QPushButton *m_ok;
    QPushButton *m_abbrechen;
    QPushButton *m_hilfe;
    bool m_zeigt = false;  // zeige() draws the model: selection changes are its own
};

} // namespace Lexaro::AutoKorrektur
