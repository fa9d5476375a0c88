#pragma once
// The demo host's main window: every text it shows comes from a Spr object
// that it reaches only by member name.

#include <QMainWindow>
#include <QVariant>

class DemoKalender;
class QComboBox;
class QLabel;
class QGroupBox;
class QPushButton;
class QTreeWidget;

class DemoFenster : public QMainWindow
{
    Q_OBJECT
public:
    // spr: the library's object, already started with sInit.
    DemoFenster(QObject *spr, const QString &iniDatei, QWidget *parent = nullptr);

    // Switches to language `code` and rewrites every text of the window.
    void setzeSprache(int code);

    // The window's actions, for the screenshot run.
    void zeigeMeldung();
    void zeigeEingabe();
    void oeffneHilfe(const QVariant &thema, int befehl);

private:
    QVariant rufe(const char *name, const QVariantList &argumente = {});
    QString text(const char *id, const char *deutsch);
    void aktualisiere();
    void fuelleTipps();
    void zeigeFehler(const QString &was, const std::exception &fehler);

    QObject *m_spr;
    QString m_iniDatei;
    QComboBox *m_sprache;
    QLabel *m_spracheLabel;
    QGroupBox *m_namenRahmen;
    QLabel *m_namen;
    QGroupBox *m_dateienRahmen;
    QLabel *m_dateien;
    QGroupBox *m_kalenderRahmen;
    QLabel *m_kalender;
    QGroupBox *m_tippsRahmen;
    QTreeWidget *m_tipps;
    QLabel *m_tip;
    QLabel *m_status;
    QPushButton *m_meldung;
    QPushButton *m_eingabe;
    QPushButton *m_hilfe;
    QPushButton *m_hilfeStichwort;
    QMenu *m_hilfeMenue = nullptr;
    DemoKalender *m_datumsFeld = nullptr;
};
