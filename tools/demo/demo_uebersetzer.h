#pragma once
// The demo's window for the QTranslator over the language file: one column
// of texts a host writes with tr() and retranslates on LanguageChange, next
// to the same texts as captions that sForm translates.

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

class DemoUebersetzer : public QWidget
{
    Q_OBJECT
public:
    // spr: the library's Spr object. Creates the library's
    // SprachdateiUebersetzer through lexaro_erzeuge, hands it the Spr and
    // installs it; a change of the Spr's language then reaches this window
    // as LanguageChange.
    DemoUebersetzer(QObject *spr, QObject *(*erzeuge)(const char *), QWidget *parent = nullptr);
    ~DemoUebersetzer() override;

protected:
    void changeEvent(QEvent *ereignis) override;

private:
    void retranslateUi();

    QObject *m_spr;
    QObject *m_uebersetzer = nullptr;
    QLabel *m_sformKopf;
    QPushButton *m_sformSpeichern;
    QCheckBox *m_sformStart;
    QLabel *m_sformDateien;
    QLabel *m_trKopf;
    QPushButton *m_trSpeichern;
    QCheckBox *m_trStart;
    QLabel *m_trDateien;
};

// The rows of the demo's language file that this window needs, for the
// program that builds that file.
namespace Tervani {
class SprachdateiBauer;
}
void demoUebersetzerZeilen(Tervani::SprachdateiBauer &bauer);
