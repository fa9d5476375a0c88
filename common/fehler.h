#pragma once
// The one error type that reaches callers of both libraries. Installed for
// hosts as <lexaro/fehler.h>; includes nothing but Qt Core and the standard library.

#include <QString>
#include <stdexcept>

namespace Tervani {

// Error numbers used by the libraries, as the platform numbers them; every
// error the libraries throw takes its number from here.
enum FehlerNummer : int {
    UngueltigerAufruf = 5,      // a call that cannot be carried out as made (an argument out of its range)
    Ueberlauf = 6,              // a number too large for the place it goes to
    TypUnvertraeglich = 13,     // a value is not of the expected kind (a switch that is no number)
    DateiNichtGefunden = 53,    // a file the member needs is missing
    Datenbankfehler = 3000,     // the language file engine refused an operation
    Hilfefehler = 32765,        // the help viewer could not show the request
};

// An error carrying a number and a description. Members that absorb errors
// catch it inside; the members whose errors reach the caller throw it.
// Visible outside the libraries, so that a host catches it by its type.
class Q_DECL_EXPORT Fehler : public std::runtime_error
{
public:
    Fehler(int nummer, const QString &beschreibung)
        : std::runtime_error(beschreibung.toStdString())
        , m_nummer(nummer)
        , m_beschreibung(beschreibung)
    {
    }

    int nummer() const noexcept { return m_nummer; }
    const QString &beschreibung() const noexcept { return m_beschreibung; }

private:
    int m_nummer;
    QString m_beschreibung;
};

} // namespace Tervani
