#pragma once
// Dates as text in the host's date formats.

#include <QDate>
#include <QString>

#include <optional>

namespace Library {

// The date written in the format, or std::nullopt when the format fails.
//
// Tokens, letter case ignored (a token is a run of one letter, "dD" = "DD"):
//   D     day without leading zero        "5"
//   DD    day, two digits                 "05"
//   DDD   short German weekday            "Mo" "Di" "Mi" "Do" "Fr" "Sa" "So"
//   DDDD  German weekday                  "Montag" ... "Sonntag"
//   M     month without leading zero      "3"
//   MM    month, two digits               "03"
//   MMM   short German month              "Jan" "Feb" "März" "Apr" "Mai" "Juni"
//                                         "Juli" "Aug" "Sep" "Okt" "Nov" "Dez"
//   MMMM  German month                    "Januar" ... "Dezember"
//   YY    year, last two digits           "26"
//   YYYY  year, four digits               "2026"
// Digits, blanks, punctuation and letters outside ASCII are copied as they
// are; text between double quotes is copied without the quotes ("" gives
// nothing).
//
// The format fails when it is empty, holds a run of D, M or Y of another
// length (DDDDD, YYY), any other ASCII letter or an unclosed quote, and for an
// invalid date or a year outside 1 to 9999.
//
// "DD.MM.YYYY" -> "05.03.2026", "MM.YYYY" -> "03.2026", "D. MMMM YYYY" -> "5. März 2026".
std::optional<QString> FormatiereDatum(const QDate &datum, const QString &format);

} // namespace Library
