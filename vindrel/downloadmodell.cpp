/*
 * Holds everything the download dialog shows as plain fields: texts, button states, the bar's
 * range and the byte counts. Each layout step and each status change sets its fields and emits
 * geaendert for a full redraw. fortschrittAktualisieren emits only fortschrittGeaendert, and
 * setzeFensterSichtbar emits sichtbarkeitGeaendert only on a real change. Times are computed from
 * the clock in uhr against startZeit, and remaining figures from gesamtBytes and empfangeneBytes.
 */
#include "downloadmodell_p.h"

#include <QHash>
#include <QTime>
#include <cmath>

namespace Vindrel {

DownloadModell::DownloadModell(QObject *parent)
    : QObject(parent)
    , fensterTitel(QStringLiteral("Zelmar Internet"))
    , rahmenTitel(QStringLiteral("Informationen zum aktuellen Stand des Herunterladens"))
    , zeilenTitel{QStringLiteral("heruntergeladen:"), QStringLiteral("verbleibend:"), QStringLiteral("insgesamt:")}
    , checkTitel(QStringLiteral("&Dialog nach dem Herunterladen schliessen"))
    , statusText(QStringLiteral("$Die Datei .... wird nun heruntergeladen"))
    , zeit{QStringLiteral("Label1"), QStringLiteral("Label1")}
    , kbyte{QStringLiteral("Label1"), QStringLiteral("Label1"), QStringLiteral("Label1")}
    , uhr([] { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; })
{
    knoepfe[size_t(Knopf::Starten)] = {QStringLiteral("Command_Starten"), QStringLiteral("&Starten"), true, true};
    knoepfe[size_t(Knopf::Wiederholen)] = {QStringLiteral("Command_Wiederholen"), QStringLiteral("&Wiederholen"), false, true};
    knoepfe[size_t(Knopf::Schliessen)] = {QStringLiteral("Command_Schliessen"), QStringLiteral("S&chliessen"), false, true};
    knoepfe[size_t(Knopf::Abbrechen)] = {QStringLiteral("Command_Abbrechen"), QStringLiteral("&Abbrechen"), true, true};
    knoepfe[size_t(Knopf::Hilfe)] = {QStringLiteral("Command_Hilfe"), QStringLiteral("&Hilfe"), true, true};
}

Platz DownloadModell::platz(const QString &name, int index)
{
    // Places in twips, keyed by name plus index. For Label and Label_KByte, index 2 is the top
    // row, above rows 0 and 1. The progress bar and the check box share one place, as do Starten,
    // Wiederholen and Schliessen.
    static const QHash<QString, Platz> plaetze{
        {QStringLiteral("Label_Status"), {180, 180, 4695, 1275}},
        {QStringLiteral("Frame_Info"), {180, 1560, 4695, 1935}},
        {QStringLiteral("Label2"), {180, 540, 3015, 255}},
        {QStringLiteral("Label_KByte2"), {3360, 480, 1155, 315}},
        {QStringLiteral("Label0"), {180, 960, 1335, 255}},
        {QStringLiteral("Label_Zeit0"), {1500, 900, 1755, 315}},
        {QStringLiteral("Label_KByte0"), {3360, 900, 1155, 315}},
        {QStringLiteral("Label1"), {180, 1380, 1335, 255}},
        {QStringLiteral("Label_Zeit1"), {1500, 1320, 1755, 315}},
        {QStringLiteral("Label_KByte1"), {3360, 1320, 1155, 315}},
        {QStringLiteral("ProgressBar_Fortschritt"), {180, 3600, 4695, 315}},
        {QStringLiteral("Check_Schliessen"), {180, 3600, 4695, 315}},
        {QStringLiteral("Command_Starten"), {1140, 4140, 1215, 315}},
        {QStringLiteral("Command_Wiederholen"), {1140, 4140, 1215, 315}},
        {QStringLiteral("Command_Schliessen"), {1140, 4140, 1215, 315}},
        {QStringLiteral("Command_Abbrechen"), {2400, 4140, 1215, 315}},
        {QStringLiteral("Command_Hilfe"), {3660, 4140, 1215, 315}},
    };
    return plaetze.value(index < 0 ? name : name + QString::number(index), Platz{0, 0, 0, 0});
}

QString DownloadModell::gibZeitText(qint64 n) const
{
    // Everything announced has arrived: nothing remains.
    if (n > 0 && n == gesamtBytes)
        return QStringLiteral("0") + textSek;
    // Seconds elapsed since startZeit; with n below 1, as in the gibZeitText(-1) calls, this
    // elapsed time itself is shown.
    double s = uhr() - startZeit;
    if (n > 0)
        s = double(gesamtBytes) / double(n) * s - s;
    // This catches zero or negative estimates as well as NaN or infinite values.
    if (!(s > 0) || !std::isfinite(s))
        return QStringLiteral("????");
    // Halves go to the even neighbour (the default rounding mode).
    const qint64 r = qint64(std::nearbyint(s));
    QString text;
    // For example, s = 3725.4 rounds to 3725 and reads 1, 2 and 5 with the hour, minute and second
    // words between them.
    if (s < 60)
        text = QString::number(r % 60);
    else if (s < 3600)
        text = QString::number(r / 60) + textMin + QString::number(r % 60);
    else
        text = QString::number(r / 3600) + textStd + QString::number((r % 3600) / 60) + textMin
            + QString::number(r % 60);
    return text + textSek;
}

QString DownloadModell::groessenText(qint64 bytes) const
{
    // Whole kilobytes, rounded down: 1023 bytes show as 0.
    return QString::number(bytes / 1024) + textKByte;
}

void DownloadModell::bereitLayout()
{
    checkSichtbar = true;
    knopf(Knopf::Abbrechen).sichtbar = true;
    knopf(Knopf::Schliessen) = {knopf(Knopf::Schliessen).name, knopf(Knopf::Schliessen).beschriftung, false, true};
    abbruchKnopf = Knopf::Schliessen;
    knopf(Knopf::Starten).sichtbar = true;
    knopf(Knopf::Starten).aktiviert = true;
    standardKnopf = Knopf::Starten;
    knopf(Knopf::Wiederholen).sichtbar = false;
    rahmenSichtbar = false;
    balkenSichtbar = false;
    Q_EMIT geaendert();
}

void DownloadModell::verbindenLayout()
{
    knopf(Knopf::Starten).aktiviert = false;
    knopf(Knopf::Wiederholen).aktiviert = false;
    checkSichtbar = false;
    Q_EMIT geaendert();
}

void DownloadModell::fertigLayout()
{
    knopf(Knopf::Starten).aktiviert = false;
    knopf(Knopf::Wiederholen).aktiviert = false;
    knopf(Knopf::Abbrechen).sichtbar = false;
    knopf(Knopf::Schliessen).sichtbar = true;
    knopf(Knopf::Schliessen).aktiviert = true;
    standardKnopf = Knopf::Schliessen;
    Q_EMIT geaendert();
}

void DownloadModell::wiederholenLayout()
{
    knopf(Knopf::Starten).sichtbar = false;
    knopf(Knopf::Wiederholen).sichtbar = true;
    knopf(Knopf::Wiederholen).aktiviert = true;
    standardKnopf = Knopf::Wiederholen;
    Q_EMIT geaendert();
}

void DownloadModell::fortschrittStart()
{
    zeit[0] = gibZeitText(-1);
    kbyte[0] = QStringLiteral("0") + textKByte;
    kbyte[2] = groessenText(gesamtBytes);
    if (gesamtBytes < 1) {
        zeit[1] = QStringLiteral("????") + textSek;
        kbyte[1] = QStringLiteral("????") + textKByte;
    } else {
        balkenMaximum = gesamtBytes;
        balkenWert = empfangeneBytes;
        balkenSichtbar = true;
        zeit[1] = gibZeitText(empfangeneBytes);
        kbyte[1] = groessenText(gesamtBytes - empfangeneBytes);
    }
    rahmenSichtbar = true;
    Q_EMIT geaendert();
}

void DownloadModell::fortschrittAktualisieren()
{
    zeit[0] = gibZeitText(-1);
    kbyte[0] = groessenText(empfangeneBytes);
    if (gesamtBytes >= 1) {
        // A body longer than the bar's maximum sets the bar back to 0 instead of overfilling it.
        balkenWert = empfangeneBytes > balkenMaximum ? 0 : empfangeneBytes;
        zeit[1] = gibZeitText(empfangeneBytes);
        kbyte[1] = groessenText(gesamtBytes - empfangeneBytes);
    }
    Q_EMIT fortschrittGeaendert();
}

void DownloadModell::fortschrittEnde()
{
    zeit[0] = gibZeitText(-1);
    kbyte[0] = groessenText(empfangeneBytes);
    kbyte[1] = QStringLiteral("0") + textKByte;
    kbyte[2] = groessenText(empfangeneBytes);
    zeit[1] = QStringLiteral("0") + textSek;
    // At least 1, so an empty body still gives a full bar rather than an empty range.
    balkenMaximum = qMax<qint64>(1, empfangeneBytes);
    balkenWert = balkenMaximum;
    Q_EMIT geaendert();
}

void DownloadModell::balkenVerstecken()
{
    balkenSichtbar = false;
    Q_EMIT geaendert();
}

void DownloadModell::setzeStatus(const QString &text)
{
    statusText = text;
    Q_EMIT geaendert();
}

void DownloadModell::haengeStatusAn(const QString &text)
{
    // Appends without a separator; the caller supplies any line break.
    statusText += text;
    Q_EMIT geaendert();
}

void DownloadModell::setzeFensterSichtbar(bool sichtbar)
{
    // Repeated calls with the same state emit nothing, so the dialog is not shown and raised
    // again.
    if (fensterSichtbar == sichtbar)
        return;
    fensterSichtbar = sichtbar;
    Q_EMIT sichtbarkeitGeaendert(sichtbar);
}

} // namespace Vindrel
