#pragma once
// The download dialog as Qt widgets: draws a DownloadModell and hands the
// clicks and the close request to its transfer object. Places come from the
// model in twips and are converted with the screen's logical resolution.
// Progress fields are drawn at most every 100 ms; what is drawn is always the
// model's current value.

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace Vindrel {

class DownloadModell;
class Uebertragung;

class DownloadFenster : public QDialog
{
    Q_OBJECT
public:
    explicit DownloadFenster(Uebertragung *transfer);
    ~DownloadFenster() override;

    // Pixels of a length in twips on this dialog's screen.
    int pixel(int twips) const;

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *ereignis) override;
    void showEvent(QShowEvent *ereignis) override;

private:
    void zeichneAlles();
    void zeichneFortschritt();
    void fortschrittGemeldet();
    void setzePlatz(QWidget *w, const QString &name, int index = -1);

    Uebertragung *m_transfer;
    DownloadModell *m_modell;
    QLabel *m_status;
    QGroupBox *m_rahmen;
    std::array<QLabel *, 3> m_zeilen{};
    std::array<QLabel *, 2> m_zeit{};
    std::array<QLabel *, 3> m_kbyte{};
    QProgressBar *m_balken;
    QCheckBox *m_check;
    std::array<QPushButton *, 5> m_knoepfe{};
    QElapsedTimer m_letzteZeichnung;
    QTimer m_nachzeichnen;
    bool m_zentriert = false;
};

} // namespace Vindrel
