/*
 * Runs a complete mail round trip inside the demo process. A DemoSmtpServer listens on a free
 * loopback port. DemoMail loads the library by path, creates Cls_Internet through the exported
 * vindrel_erzeuge factory and passes it the Spr object through Init. The send button calls
 * SendAMail by member name with the fields and the server's address. The server parses SMTP
 * commands per socket and keeps the last message both as it was sent on the wire and
 * dot-unstuffed. When the arrival counter has grown, zeigeAngekommen splits headers from body,
 * decodes them and shows the result beside the wire text.
 */
#include "demo_mail.h"

#include "aufruf.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// This is the group name passed to every sText call in this file.
const QString Gruppe = QStringLiteral("DemoMail");

// A header value as a mail program shows it: encoded words (UTF-8, base64
// or Q) decoded, folding undone.
QString dekodiereKopf(const QByteArray &wert)
{
    // Capture 1 is the charset, which is ignored because the bytes are always read as UTF-8.
    // Capture 2 is the B or Q letter, and capture 3 is the encoded text. Being static, the regex
    // is compiled only once.
    static const QRegularExpression wort(QStringLiteral(R"(=\?([^?]+)\?([BbQq])\?([^?]*)\?=)"));
    const QString quelle = QString::fromUtf8(wert);
    QString text;
    qsizetype pos = 0;
    bool letztesWarWort = false;
    for (auto it = wort.globalMatch(quelle); it.hasNext();) {
        const auto m = it.next();
        const QString zwischen = quelle.mid(pos, m.capturedStart() - pos);
        // Whitespace between two adjacent encoded words is dropped, while text before the first
        // word is kept. For example, "=?UTF-8?Q?J=C3=B6?= =?UTF-8?Q?rg?=" yields "Jörg" without a
        // space.
        if (!(letztesWarWort && zwischen.trimmed().isEmpty()))
            text += zwischen;
        QByteArray bytes = m.captured(3).toLatin1();
        if (m.captured(2).compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) {
            bytes = QByteArray::fromBase64(bytes);
        } else {
            // In Q encoding an underscore stands for a space, and =XX is a hex byte;
            // fromPercentEncoding with '=' as the escape character decodes the latter.
            bytes.replace('_', ' ');
            bytes = QByteArray::fromPercentEncoding(bytes, '=');
        }
        text += QString::fromUtf8(bytes);
        pos = m.capturedEnd();
        letztesWarWort = true;
    }
    return text + quelle.mid(pos);
}

// Undoes quoted-printable. "=\r\n" (a soft line break) vanishes, "=C3" becomes the single byte
// 0xC3 and every other byte is copied. An '=' with fewer than two bytes after it produces nothing.
QByteArray dekodiereQp(const QByteArray &text)
{
    QByteArray ergebnis;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            ergebnis += text[i];
        } else if (text.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else if (i + 2 < text.size()) {
            ergebnis += QByteArray::fromHex(text.mid(i + 1, 2));
            i += 2;
        }
    }
    return ergebnis;
}

} // namespace

// An SMTP server for the demo on 127.0.0.1: it accepts every mail and keeps
// the last one as it arrived, after undoing the dot-stuffing.
class DemoSmtpServer : public QTcpServer
{
public:
    QByteArray umschlagVon;
    QList<QByteArray> umschlagAn;
    QByteArray nachricht;   // the last mail as its recipient gets it
    QByteArray leitung;     // the same as it came over the wire, dot-stuffed
    int angekommen = 0;

    DemoSmtpServer()
    {
        // Port 0 lets the system pick a free port. serverPort() later puts that port into the
        // frame title and into the SendAMail call.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                // Each socket deletes itself after it disconnects. Its parsing state lives in the
                // dynamic properties "daten" (set while inside DATA) and "puffer" (bytes not yet
                // parsed).
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { lies(s); });
                s->setProperty("daten", false);
                s->write("220 demo.localhost ESMTP Tervani-Demo\r\n");
            }
        });
    }

private:
    void lies(QTcpSocket *s)
    {
        // Bytes left over from an earlier readyRead are put in front of the new ones, so a command
        // or a message that arrives in pieces still parses.
        QByteArray puffer = s->property("puffer").toByteArray() + s->readAll();
        for (;;) {
            if (s->property("daten").toBool()) {
                // The CRLF prepended here lets an empty message match, and the result equals the
                // position of the terminating dot in puffer. For puffer "abc\r\n.\r\n", ende is 5:
                // leitung becomes "abc\r\n" and remove(0, 8) drops everything through ".\r\n".
                const qsizetype ende = ("\r\n" + puffer).indexOf("\r\n.\r\n");
                if (ende < 0)
                    break;
                leitung = puffer.first(ende);
                QList<QByteArray> zeilen = leitung.split('\n');
                for (QByteArray &z : zeilen) {
                    // Dot-unstuffing removes one leading dot per line. Each line still ends in
                    // '\r' after the split on '\n', so joining with '\n' restores the CRLF
                    // endings.
                    if (z.startsWith('.'))
                        z.remove(0, 1);
                }
                nachricht = zeilen.join('\n');
                ++angekommen;
                puffer.remove(0, ende + 3);
                s->setProperty("daten", false);
                s->write("250 2.0.0 Ok: queued\r\n");
                // Continues the loop so that commands sent right after the message, such as QUIT,
                // are handled within the same read.
                continue;
            }
            const qsizetype ende = puffer.indexOf("\r\n");
            if (ende < 0)
                break;
            const QByteArray zeile = puffer.first(ende);
            puffer.remove(0, ende + 2);
            // Only the first four characters are compared, and in upper case, so "ehlo" is
            // accepted as well. Any other command, including NOOP or RSET, gets 502.
            const QByteArray befehl = zeile.left(4).toUpper();
            if (befehl == "HELO" || befehl == "EHLO") {
                // The recipient list is cleared only on HELO or EHLO, so RCPT lines from several
                // mails in one session accumulate.
                umschlagAn.clear();
                s->write("250 demo.localhost\r\n");
            } else if (befehl == "MAIL") {
                // mid(10) skips "MAIL FROM:" and mid(8) below skips "RCPT TO:". The rest is stored
                // as it stands, angle brackets included.
                umschlagVon = zeile.mid(10).trimmed();
                s->write("250 2.1.0 Ok\r\n");
            } else if (befehl == "RCPT") {
                umschlagAn.append(zeile.mid(8).trimmed());
                s->write("250 2.1.5 Ok\r\n");
            } else if (befehl == "DATA") {
                s->setProperty("daten", true);
                s->write("354 End data with <CR><LF>.<CR><LF>\r\n");
            } else if (befehl == "QUIT") {
                s->write("221 2.0.0 Bye\r\n");
                s->disconnectFromHost();
                // Returns without saving the buffer, because the connection is closing.
                return;
            } else {
                s->write("502 5.5.2 Command not recognized\r\n");
            }
        }
        // Saves the incomplete tail for the next readyRead.
        s->setProperty("puffer", puffer);
    }
};

DemoMail::DemoMail(QObject *spr, const QString &bibliothek, QWidget *parent)
    : QWidget(parent)
    , m_spr(spr)
    , m_server(std::make_unique<DemoSmtpServer>())
{
    setObjectName(QStringLiteral("frmDemoMail"));
    auto *layout = new QVBoxLayout(this);
    auto *felder = new QFormLayout;
    layout->addLayout(felder);
    // Creates the label through a reference to the member pointer, names the label and the field
    // for lookup by control name, and adds them as one form row.
    const auto zeile = [&](QLabel *&label, const char *labelName, QWidget *feld, const char *feldName) {
        label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        feld->setObjectName(QLatin1String(feldName));
        felder->addRow(label, feld);
    };
    zeile(m_vonLabel, "Label_Von", m_von = new QLineEdit(this), "Text_Von");
    zeile(m_anLabel, "Label_An", m_an = new QLineEdit(this), "Text_An");
    zeile(m_betreffLabel, "Label_Betreff", m_betreff = new QLineEdit(this), "Text_Betreff");
    zeile(m_textLabel, "Label_Text", m_text = new QPlainTextEdit(this), "Text_Nachricht");
    m_text->setFixedHeight(110);
    m_von->setText(QStringLiteral("Jörg Müller <joerg@beispiel.ch>"));
    m_an->setText(QStringLiteral("Zoë Brändli <zoe@example.org>"));

    m_senden = new QPushButton(this);
    m_senden->setObjectName(QStringLiteral("Command_Senden"));
    layout->addWidget(m_senden, 0, Qt::AlignLeft);
    m_angekommenRahmen = new QGroupBox(this);
    m_angekommenRahmen->setObjectName(QStringLiteral("Frame_Angekommen"));
    auto *rahmen = new QGridLayout(m_angekommenRahmen);
    m_gelesenLabel = new QLabel(m_angekommenRahmen);
    m_gelesenLabel->setObjectName(QStringLiteral("Label_Gelesen"));
    m_angekommen = new QPlainTextEdit(m_angekommenRahmen);
    m_angekommen->setObjectName(QStringLiteral("Text_Angekommen"));
    m_angekommen->setReadOnly(true);
    m_angekommen->setMinimumHeight(300);
    m_leitungLabel = new QLabel(m_angekommenRahmen);
    m_leitungLabel->setObjectName(QStringLiteral("Label_Leitung"));
    m_leitung = new QPlainTextEdit(m_angekommenRahmen);
    m_leitung->setObjectName(QStringLiteral("Text_Leitung"));
    m_leitung->setReadOnly(true);
    m_leitung->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The wire pane uses a fixed-width font and no wrapping, so each line shows exactly as it was
    // sent.
    m_leitung->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    rahmen->addWidget(m_gelesenLabel, 0, 0);
    rahmen->addWidget(m_angekommen, 1, 0);
    rahmen->addWidget(m_leitungLabel, 0, 1);
    rahmen->addWidget(m_leitung, 1, 1);
    rahmen->setColumnStretch(0, 2);
    rahmen->setColumnStretch(1, 3);
    layout->addWidget(m_angekommenRahmen);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Label_Status"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    connect(m_senden, &QPushButton::clicked, this, [this] { sende(); });
    resize(1100, 680);

    // The library as a host loads it: by file, through its factory.
    QLibrary vindrel(bibliothek);
    using Erzeuge = QObject *(*)(const char *);
    // resolve() returns null when the library or the symbol cannot be found; the error is then
    // shown and sending is disabled. m_internet owns whatever the factory returns, and Init
    // receives spr wrapped as a QObject* in a QVariant.
    if (auto erzeuge = reinterpret_cast<Erzeuge>(vindrel.resolve("vindrel_erzeuge"))) {
        m_internet.reset(erzeuge("Cls_Internet"));
        if (m_internet)
            Aufruf::rufe(m_internet.get(), "Init", {QVariant::fromValue<QObject *>(m_spr)});
    } else {
        m_status->setText(vindrel.errorString());
        m_senden->setEnabled(false);
    }
    aktualisiere();
}

DemoMail::~DemoMail() = default;

// When einfuegen is given, it is passed to sText as a fourth argument. Any std::exception from the
// call falls back to the German literal.
QString DemoMail::text(int nummer, const char *deutsch, const QString &einfuegen)
{
    try {
        if (!einfuegen.isNull())
            return Aufruf::rufe(m_spr, "sText", {nummer, QString::fromUtf8(deutsch), Gruppe, einfuegen}).toString();
        return Aufruf::rufe(m_spr, "sText", {nummer, QString::fromUtf8(deutsch), Gruppe}).toString();
    } catch (const std::exception &) {
        return QString::fromUtf8(deutsch);
    }
}

void DemoMail::aktualisiere()
{
    setWindowTitle(text(9, "Tervani Demo – Mail"));
    m_vonLabel->setText(text(1, "Von:"));
    m_anLabel->setText(text(2, "An:"));
    m_betreffLabel->setText(text(3, "Betreff:"));
    m_textLabel->setText(text(4, "Text:"));
    m_senden->setText(text(5, "&Senden"));
    m_angekommenRahmen->setTitle(
        text(6, "Beim Server $$$$$ angekommen", QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort())));
    m_gelesenLabel->setText(text(12, "So liest sie ein Mailprogramm:"));
    m_leitungLabel->setText(text(13, "So stand sie auf der Leitung:"));
    // Subject and body are rewritten in the current language, replacing anything the user typed.
    m_betreff->setText(text(10, "Grüße aus Zürich"));
    // The body contains a line with a lone dot and a line starting with a dot. Both must be
    // dot-stuffed on the wire; otherwise the lone dot would end DATA at the server early.
    m_text->setPlainText(text(11, "Grüezi Zoë,\r\n\r\ndie Bestellung über 5 € ist unterwegs.\r\n.\r\n"
                                  ".Ein Punkt am Zeilenanfang bleibt stehen.\r\n\r\nFreundliche Grüße\r\nJörg"));
    m_angekommen->clear();
    m_leitung->clear();
    m_status->clear();
}

bool DemoMail::sende()
{
    if (!m_internet)
        return false;
    // Takes a snapshot of the arrival counter, so that the received message is shown only if a new
    // one arrived during this call.
    const int vorher = m_server->angekommen;
    bool ok = false;
    try {
        ok = Aufruf::rufe(m_internet.get(), "SendAMail",
                          {m_von->text(), m_an->text(), m_betreff->text(), m_text->toPlainText(), QString(),
                           QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort())})
                 .toBool();
    } catch (const std::exception &fehler) {
        m_status->setText(QString::fromUtf8(fehler.what()));
        return false;
    }
    m_status->setText(ok ? text(7, "Die Mail ist angekommen.") : text(8, "Die Mail wurde NICHT gesendet."));
    if (ok && m_server->angekommen > vorher)
        zeigeAngekommen();
    return ok;
}

// What the server received: the fields as a mail program reads them, and
// the message as it stood on the wire.
void DemoMail::zeigeAngekommen()
{
    const QByteArray &roh = m_server->nachricht;
    // Headers end at the first blank line. Without one, the whole message counts as header and the
    // body stays empty.
    const qsizetype trenner = roh.indexOf("\r\n\r\n");
    const QByteArray kopf = trenner < 0 ? roh : roh.first(trenner);
    QByteArray koerper = trenner < 0 ? QByteArray() : roh.mid(trenner + 4);
    QMap<QByteArray, QByteArray> felder;
    QByteArray letztes;
    for (const QByteArray &zeile : kopf.split('\n')) {
        const QByteArray z = zeile.endsWith('\r') ? zeile.chopped(1) : zeile;
        // A continuation line is appended to the previous header with its leading whitespace kept.
        // Header names are lowercased, and a repeated header overwrites the earlier one.
        if ((z.startsWith(' ') || z.startsWith('\t')) && !letztes.isEmpty()) {
            felder[letztes] += z;
        } else if (const qsizetype doppelpunkt = z.indexOf(':'); doppelpunkt > 0) {
            letztes = z.first(doppelpunkt).toLower();
            felder[letztes] = z.mid(doppelpunkt + 1).trimmed();
        }
    }
    // The body is decoded only when it is declared quoted-printable. Any other transfer encoding
    // is shown as it arrived.
    if (felder.value("content-transfer-encoding").toLower() == "quoted-printable")
        koerper = dekodiereQp(koerper);

    QString anzeige = text(1, "Von:") + u' ' + dekodiereKopf(felder.value("from")) + u'\n';
    anzeige += text(2, "An:") + u' ' + dekodiereKopf(felder.value("to")) + u'\n';
    anzeige += text(3, "Betreff:") + u' ' + dekodiereKopf(felder.value("subject")) + u'\n';
    // The Date header and the envelope addresses are shown as Latin-1, without decoding encoded
    // words.
    anzeige += QStringLiteral("Date: ") + QString::fromLatin1(felder.value("date")) + u'\n';
    anzeige += QStringLiteral("MAIL FROM: %1  RCPT TO: %2\n\n")
                   .arg(QString::fromLatin1(m_server->umschlagVon),
                        QString::fromLatin1(m_server->umschlagAn.join(", ")));
    anzeige += QString::fromUtf8(koerper).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_angekommen->setPlainText(anzeige);
    // Latin-1 maps each byte to exactly one character, so the wire text is shown byte for byte,
    // with only CRLF changed to LF.
    m_leitung->setPlainText(QString::fromLatin1(m_server->leitung).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
