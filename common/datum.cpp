// Dates written in the host's date formats.

#include "common/datum.h"

#include <array>

namespace Library {
namespace {

// Indexed by dayOfWeek() - 1, as QDate numbers Monday 1 to Sunday 7.
const std::array<QString, 7> KurzeWochentage = {
    QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"), QStringLiteral("Do"),
    QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("So"),
};
const std::array<QString, 7> Wochentage = {
    QStringLiteral("Montag"), QStringLiteral("Dienstag"), QStringLiteral("Mittwoch"),
    QStringLiteral("Donnerstag"), QStringLiteral("Freitag"), QStringLiteral("Samstag"),
    QStringLiteral("Sonntag"),
};
// Indexed by month() - 1; the short forms for March, June and July are not cut to three letters.
const std::array<QString, 12> KurzeMonate = {
    QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("März"), QStringLiteral("Apr"),
    QStringLiteral("Mai"), QStringLiteral("Juni"), QStringLiteral("Juli"), QStringLiteral("Aug"),
    QStringLiteral("Sep"), QStringLiteral("Okt"), QStringLiteral("Nov"), QStringLiteral("Dez"),
};
const std::array<QString, 12> Monate = {
    QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"),
    QStringLiteral("April"), QStringLiteral("Mai"), QStringLiteral("Juni"),
    QStringLiteral("Juli"), QStringLiteral("August"), QStringLiteral("September"),
    QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember"),
};

QString zweiStellen(int zahl)
{
    // Pads to at least two digits with a leading zero: 5 gives "05". A number with more digits is
    // not cut.
    return QStringLiteral("%1").arg(zahl, 2, 10, QLatin1Char('0'));
}

// The text of one token, or std::nullopt for a length the letter does not have.
std::optional<QString> token(const QDate &datum, char16_t buchstabe, qsizetype laenge)
{
    // Only lowercase letters arrive here, because the caller folds case before the call.
    switch (buchstabe) {
    case u'd':
        switch (laenge) {
        case 1: return QString::number(datum.day());
        case 2: return zweiStellen(datum.day());
        case 3: return KurzeWochentage[datum.dayOfWeek() - 1];
        case 4: return Wochentage[datum.dayOfWeek() - 1];
        }
        break;
    case u'm':
        switch (laenge) {
        case 1: return QString::number(datum.month());
        case 2: return zweiStellen(datum.month());
        case 3: return KurzeMonate[datum.month() - 1];
        case 4: return Monate[datum.month() - 1];
        }
        break;
    case u'y':
        switch (laenge) {
        // year() % 100 keeps the last two digits: 2026 gives "26", 2005 gives "05".
        case 2: return zweiStellen(datum.year() % 100);
        // Width 4 padded with zeros: the year 987 gives "0987".
        case 4: return QStringLiteral("%1").arg(datum.year(), 4, 10, QLatin1Char('0'));
        }
        break;
    }
    // Any other letter, and lengths such as 3 for y or 5 for d, reach this point and fail the
    // whole format.
    return std::nullopt;
}

bool istAsciiBuchstabe(QChar c)
{
    // Only ASCII letters form tokens, so letters such as ä or ß are copied unchanged.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

std::optional<QString> FormatiereDatum(const QDate &datum, const QString &format)
{
    // Years outside 1..9999 are refused, so % 100 and the four-digit field never meet a sign or a
    // fifth digit.
    if (format.isEmpty() || !datum.isValid() || datum.year() < 1 || datum.year() > 9999)
        return std::nullopt;
    QString ergebnis;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'"') {
            // Finds the closing quote. The text between the quotes is copied without them, and ""
            // adds nothing.
            const qsizetype ende = format.indexOf(u'"', i + 1);
            if (ende < 0)
                return std::nullopt;
            ergebnis += QStringView(format).sliced(i + 1, ende - i - 1);
            i = ende + 1;
        } else if (istAsciiBuchstabe(c)) {
            const QChar klein = c.toLower();
            qsizetype j = i + 1;
            // Extends the run while the same letter repeats in either case. In "DD.MM" the run at
            // 0 has length 2, which gives the day as "05", and i moves on to the dot.
            while (j < format.size() && istAsciiBuchstabe(format[j]) && format[j].toLower() == klein)
                ++j;
            const std::optional<QString> text = token(datum, klein.unicode(), j - i);
            if (!text)
                return std::nullopt;
            ergebnis += *text;
            i = j;
        } else {
            // Digits, blanks, punctuation and non-ASCII characters pass through one at a time.
            ergebnis += c;
            ++i;
        }
    }
    return ergebnis;
}

} // namespace Library
