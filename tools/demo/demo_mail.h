#pragma once
// The demo's mail window: it loads libvindrel at run time, creates
// Cls_Internet through the factory, hands it the demo's Spr object and sends
// a mail by member name to an SMTP server of its own on 127.0.0.1, then shows
// what arrived there as a mail program would read it.

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QGroupBox;
class DemoSmtpServer;

class DemoMail : public QWidget
{
    Q_OBJECT
public:
    // spr: the demo's language object; bibliothek: the path of libvindrel.
    DemoMail(QObject *spr, const QString &bibliothek, QWidget *parent = nullptr);
    ~DemoMail() override;

    // Fetches every text anew in the current language of spr, the sample
    // mail included.
    void aktualisiere();
    // Sends the mail in the fields; true when the server accepted it.
    bool sende();

private:
    QString text(int nummer, const char *deutsch, const QString &einfuegen = QString());
    void zeigeAngekommen();

    QObject *m_spr;
    std::unique_ptr<QObject> m_internet;
    std::unique_ptr<DemoSmtpServer> m_server;
    QLabel *m_vonLabel;
    QLabel *m_anLabel;
    QLabel *m_betreffLabel;
    QLabel *m_textLabel;
    QLineEdit *m_von;
    QLineEdit *m_an;
    QLineEdit *m_betreff;
    QPlainTextEdit *m_text;
    QPushButton *m_senden;
    QGroupBox *m_angekommenRahmen;
    QLabel *m_gelesenLabel;
    QPlainTextEdit *m_angekommen;
    QLabel *m_leitungLabel;
    QPlainTextEdit *m_leitung;
    QLabel *m_status;
};
