#pragma once
// The download dialog without widgets: every caption, visibility, enabled
// state and value the dialog shows, the layouts the transfer applies, and the
// texts of times and sizes. A widget (DownloadFenster) draws it; a transfer
// that shows nothing runs on the model alone.

#include <QObject>
#include <QString>
#include <array>
#include <functional>

namespace Vindrel {

// The dialog's buttons, in the order of DownloadModell::knoepfe.
enum class Knopf { Starten, Wiederholen, Schliessen, Abbrechen, Hilfe };
inline constexpr int KnopfAnzahl = 5;

struct KnopfZustand
{
    QString name;          // object name of the control
    QString beschriftung;  // caption with its "&" access key marker
    bool sichtbar = true;
    bool aktiviert = true;
};

// Places of the controls in twips (left, top, width, height); the frame's
// labels relative to the frame.
struct Platz
{
    int links, oben, breite, hoehe;
};

class DownloadModell : public QObject
{
    Q_OBJECT
public:
    explicit DownloadModell(QObject *parent = nullptr);

    // --- captions (design values until the transfer replaces them) ---
    QString fensterTitel;
    QString rahmenTitel;
    std::array<QString, 3> zeilenTitel;  // Label(0) received, Label(1) remaining, Label(2) total
    QString checkTitel;

    // --- state ---
    QString statusText;
    std::array<KnopfZustand, KnopfAnzahl> knoepfe;
    Knopf standardKnopf = Knopf::Wiederholen;
    Knopf abbruchKnopf = Knopf::Schliessen;
    bool checkSichtbar = true;
    int checkWert = 1;  // 0 or 1
    bool rahmenSichtbar = true;
    bool balkenSichtbar = true;
    qint64 balkenMaximum = 100;
    qint64 balkenWert = 0;
    std::array<QString, 2> zeit;   // Label_Zeit(0) elapsed, (1) remaining
    std::array<QString, 3> kbyte;  // Label_KByte(0) received, (1) remaining, (2) total
    bool fensterSichtbar = false;

    // Unit words, each with one blank before and after.
    QString textKByte = QStringLiteral(" KByte's ");
    QString textSek = QStringLiteral(" Sek. ");
    QString textMin = QStringLiteral(" Min. ");
    QString textStd = QStringLiteral(" Std. ");

    // Clock of the times: seconds since midnight at the start of the
    // connection, the announced body length (0: none) and the bytes so far.
    double startZeit = 0;
    qint64 gesamtBytes = 0;
    qint64 empfangeneBytes = 0;

    // Seconds since midnight; replaceable in tests.
    std::function<double()> uhr;

    KnopfZustand &knopf(Knopf k) { return knoepfe[size_t(k)]; }
    const KnopfZustand &knopf(Knopf k) const { return knoepfe[size_t(k)]; }

    static Platz platz(const QString &name, int index = -1);
    static constexpr int FensterBreite = 5055;
    static constexpr int FensterHoehe = 4635;

    // The time text of n bytes: with n above 0 the time still needed for the
    // announced length at the speed so far, otherwise the time since
    // startZeit; 0 when n is the announced length. "????" when the time is
    // not above 0; otherwise seconds, minutes
    // and seconds, or hours, minutes and seconds, each with its unit word.
    QString gibZeitText(qint64 n) const;
    // Whole kilobytes of 1024 bytes (remainder dropped) and textKByte.
    QString groessenText(qint64 bytes) const;

    // --- layouts and operations the transfer applies ---
    void bereitLayout();       // without the status text, which the transfer sets
    void verbindenLayout();    // without the status text
    void fertigLayout();
    void wiederholenLayout();
    void fortschrittStart();
    void fortschrittAktualisieren();
    // The body is whole: nothing remains (0 time, 0 bytes), the total is
    // what arrived, the bar full.
    void fortschrittEnde();
    void balkenVerstecken();
    void setzeStatus(const QString &text);
    void haengeStatusAn(const QString &text);
    void setzeFensterSichtbar(bool sichtbar);

    // Announces a change of layout or captions (drawn at once).
    void meldeAenderung() { Q_EMIT geaendert(); }

Q_SIGNALS:
    // Layout, captions or status changed.
    void geaendert();
    // Only the progress fields changed; a view may draw them later.
    void fortschrittGeaendert();
    // The window is to be shown or hidden.
    void sichtbarkeitGeaendert(bool sichtbar);
};

} // namespace Vindrel
