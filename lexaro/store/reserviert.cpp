// The keys of the host's default groups that the library uses itself.

#include "reserviert.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

namespace Lexaro {
namespace {

// Warnings go to this category, so a host can silence or enable them through Qt's logging rules
// without touching other output.
Q_LOGGING_CATEGORY(lcReserviert, "lexaro.speicher.reserviert")

constexpr ReservierterSchluessel schluessel[] = {
    {"Texte", "Texte", "2"},        // the calendar's tool tip of "+5"
    {"Meldung", "MSG", "10001"},    // start-up messages of sInit
    {"Meldung", "MSG", "10002"},
    {"Meldung", "MSG", "10003"},
    {"Meldung", "MSG", "10004"},    // auto-correction file missing
    {"Meldung", "MSG", "10005"},
    {"Meldung", "MSG", "10006"},
};

} // namespace

std::span<const ReservierterSchluessel> ReservierteSchluessel()
{
    // The array converts to a span over all seven entries; it has static storage, so the span
    // stays valid for the whole process.
    return schluessel;
}

bool IstReserviert(const QString &tabelle, const QString &gruppe, const QString &id)
{
    for (const ReservierterSchluessel &s : schluessel) {
        // The table name must match exactly, while group and ID ignore letter case: ("Meldung",
        // "msg", "10004") matches, but ("meldung", "MSG", "10004") does not.
        if (tabelle == QLatin1String(s.tabelle) && gruppe.compare(QLatin1String(s.gruppe), Qt::CaseInsensitive) == 0
            && id.compare(QLatin1String(s.id), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void MeldeReserviertenSchluessel(const QString &tabelle, const QString &gruppe, const QString &id,
                                 const QString &gespeichert, const QString &text)
{
    static QMutex sperre;
    static QSet<QString> gemeldet;
    // Group and ID are upper-cased so that spellings differing only in case share one entry: table
    // "Texte", group "texte", ID "2" gives "Texte|TEXTE|2".
    const QString schluesselText = tabelle + QLatin1Char('|') + gruppe.toUpper() + QLatin1Char('|') + id.toUpper();
    {
        // The lock covers only the check and the insert, so of two threads reporting the same key
        // just one gets through; the warning itself is written after the lock is released.
        QMutexLocker halt(&sperre);
        if (gemeldet.contains(schluesselText))
            return;
        gemeldet.insert(schluesselText);
    }
    qCWarning(lcReserviert,
              "Table %s, group \"%s\", ID \"%s\" is a key the library uses for a text of its own (\"%s\"); the host's "
              "text \"%s\" replaces it there. Give the host's text another key.",
              qPrintable(tabelle), qPrintable(gruppe), qPrintable(id), qPrintable(gespeichert), qPrintable(text));
}

} // namespace Lexaro
