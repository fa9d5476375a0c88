#pragma once
// The boxes the file routines of library.h may show: a question before a
// deletion, a failure of a copy and the progress of a long copy. The shared
// routines own this interface and need no toolkit; the platform's dialog
// folder realises it with its message box service and a progress dialog and
// installs that realisation as the standard when it is linked in. Without
// one (a program of the shared routines alone) no box is shown: questions are
// answered No, failures pass unseen and copies run without progress.

#include <QString>

#include <memory>

namespace Library {

// The progress display of one copy; closed when destroyed.
class KopierFortschritt
{
public:
    virtual ~KopierFortschritt() = default;
    // Shows that kopiert of the announced bytes are copied. False once the
    // user has cancelled the copy; the caller then stops and discards it.
    virtual bool weiter(qint64 kopiert) = 0;
};

class DateiDialoge
{
public:
    virtual ~DateiDialoge() = default;
    // Asks a Yes/No question (question icon, the application's name as
    // title); true only when the user answers Yes.
    virtual bool frage(const QString &text) = 0;
    // Shows a failure (critical icon, OK, the application's name as title).
    virtual void meldeFehler(const QString &text) = 0;
    // The progress display of a copy of groesse bytes described by text, or
    // nullptr when none can be shown. It may stay hidden while the copy is short.
    virtual std::unique_ptr<KopierFortschritt> beginneKopie(const QString &text, qint64 groesse) = 0;
};

// The service in use; never null: the installed one, else the standard, else
// the silent one described above.
DateiDialoge *dateiDialoge();
// Installs a service (not owned) for tests and hosts; nullptr goes back to the standard.
void setzeDateiDialoge(DateiDialoge *dienst);
// Registers the platform's realisation (not owned); used by the dialog folder.
void setzeStandardDateiDialoge(DateiDialoge *dienst);

} // namespace Library
