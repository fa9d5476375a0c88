#pragma once
// The way from Vindrel to the host's language object: its members sText,
// sMsgBox and sHilfeAufrufen are called by name through the meta-object, so
// any QObject that offers them serves. Vindrel links nothing of the language
// library.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace Vindrel {

// Calls the member `name` of objekt with as many arguments as given,
// converted to its parameter types. True when a member of that name and
// number of parameters was found and ran; the result goes to *ergebnis when
// given. An exception thrown by the member is caught and gives false.
bool rufeNachName(QObject *objekt, const char *name, const QVariantList &argumente,
                  QVariant *ergebnis = nullptr);

// The "$$$$$" placeholders of a text filled in order, the way the language
// object fills them; the fallback when no language object answers.
QString fuelleEin(QString text, const QString &einfuegen1, const QString &einfuegen2);

// sText(V_IDNr, V_Default, V_Gruppe[, V_Einfuegen1, V_Einfuegen2]) of spr.
// The inserts are passed only when mitEinfuegen is true. Without spr, or when
// the call fails or gives no text, the default with its inserts filled.
QString sprText(QObject *spr, int nummer, const QString &standard, const QString &gruppe,
                bool mitEinfuegen = false, const QString &einfuegen1 = QString(),
                const QString &einfuegen2 = QString());

// The same with a text key (a word) instead of a number.
QString sprText(QObject *spr, const QString &schluessel, const QString &standard,
                const QString &gruppe);

// sMsgBox(V_IDNr, V_Default, V_MsgTyp, , , , V_Gruppe): the inserts and the
// title are passed empty. False when there is no spr or the call fails.
bool sprMeldung(QObject *spr, int nummer, const QString &standard, int typ, const QString &gruppe);

// sHilfeAufrufen(V_HilfeNr). False when there is no spr or the call fails.
bool sprHilfe(QObject *spr, int hilfeNummer);

} // namespace Vindrel
