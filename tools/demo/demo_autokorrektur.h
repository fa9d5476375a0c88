#pragma once
// The demo's auto-correction: a menu of the main window that opens a text
// box corrected while typing and the editor of the current language's list.
// Everything is reached by member name on the library's Spr object, as a host does.

#include <QObject>
#include <QPointer>

#include <functional>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class DemoAutoKorrektur : public QObject
{
    Q_OBJECT
public:
    // Adds the menu "Autokorrektur" to the window's menu bar.
    DemoAutoKorrektur(QObject *spr, QMainWindow *fenster);

    // Rewrites the texts of the menu and the window in the current language.
    void aktualisiere();

    // Shows the window with the corrected text box.
    void zeigeFenster();
    // Opens the editor of the list (modal); true when the user saved.
    bool bearbeiteListe();

    // The unattended run: for each language (setzeSprache switches it) the
    // window with a sentence typed into it, a correction taken back with
    // Ctrl+Z and a read-only box that ignored the same keys, and the editor
    // are saved as PNGs.
    void bilder(const std::function<void(int)> &setzeSprache,
                const std::function<void(QWidget *, const QString &)> &foto);

private:
    QString text(const char *id, const char *deutsch);
    void tippe(QWidget *feld, const QString &text);
    void rueckgaengig(QWidget *feld);

    QObject *m_spr;
    QMainWindow *m_fenster;
    QMenu *m_menue;
    QPointer<QDialog> m_dialog;
    QCheckBox *m_aktiv = nullptr;
    QLabel *m_hinweis = nullptr;
    QLabel *m_datei = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_rueckgaengigHinweis = nullptr;
    QLineEdit *m_rueckgaengig = nullptr;
    QLabel *m_nurLesenHinweis = nullptr;
    QLineEdit *m_nurLesen = nullptr;
    QPushButton *m_liste = nullptr;
};
