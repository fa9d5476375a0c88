#pragma once
// The demo host's main window. It is built with German captions, as a host's
// forms are designed, and Lexaro translates it with sForm: menu, tool bar,
// tabs, list view columns, framed and frameless group boxes, a control array
// of labels and the general command buttons. Texts that the window fills at
// run time ("$" captions) come from members reached by name.

#include <QMainWindow>
#include <QVariant>

class QComboBox;
class QLabel;
class QTreeWidget;

class DemoFenster : public QMainWindow
{
    Q_OBJECT
public:
    // spr: the library's object, already started with sInit.
    DemoFenster(QObject *spr, const QString &iniDatei, QWidget *parent = nullptr);

    // Switches to language `code`: every window sForm has walked follows in place.
    void setzeSprache(int code);

    // The window's actions, for the screenshot run.
    void zeigeMeldung();
    void zeigeEingabe();
    void oeffneHilfe(const QVariant &thema, int befehl);
    // Walks a new form once with learning on, against a copy of the language
    // file, and shows the rows that were learned. Returns the window showing them.
    QWidget *fuehreLernenVor();

private Q_SLOTS:
    void sprachwechsel();
    // The language file changed (a translator saved a text, here or in
    // another copy): the library has walked the forms again; the texts this
    // window fills at run time are filled again.
    void texteNeu();

private:
    QVariant rufe(const char *name, const QVariantList &argumente = {});
    QString text(const char *id, const char *deutsch);
    // Fills what the window shows at run time: the "$" captions and lists.
    void fuelleInhalte();
    void fuelleTipps();
    void zeigeFehler(const QString &was, const std::exception &fehler);

    QObject *m_spr;
    QString m_iniDatei;
    QComboBox *m_sprache;
    QLabel *m_namen;
    QLabel *m_dateien;
    QLabel *m_kalender;
    QTreeWidget *m_tipps;
    QLabel *m_tip;
    QLabel *m_zeit;
    QLabel *m_status;
    QLabel *m_speicher;
};
