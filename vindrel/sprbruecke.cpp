/*
 * Calls members of a host object by name through Qt's meta-object system, and builds the language
 * calls on top of that. rufeNachName looks for a method with the asked name and parameter count,
 * converts each argument to that method's parameter type and invokes it directly on the calling
 * thread. text, sprMeldung and sprHilfe only put together the argument lists for sText, sMsgBox
 * and sHilfeAufrufen. When no usable text comes back, fuelleEin fills the default's placeholders
 * itself.
 */
#include "sprbruecke_p.h"

#include <QMetaMethod>
#include <array>
#include <exception>

namespace Vindrel {

bool rufeNachName(QObject *objekt, const char *name, const QVariantList &argumente, QVariant *ergebnis)
{
    // QMetaMethod::invoke takes at most ten generic arguments, so longer lists are refused and
    // every array below holds ten.
    if (!objekt || argumente.size() > 10)
        return false;
    const QMetaObject *meta = objekt->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod methode = meta->method(i);
        // Signals, and methods with another parameter count, are passed over; among overloads, the
        // first one whose arguments all convert is called.
        if (methode.name() != name || methode.parameterCount() != argumente.size()
            || methode.methodType() == QMetaMethod::Signal)
            continue;
        // The converted values and type names must live until invoke returns, because each
        // QGenericArgument keeps only pointers into them; unused slots stay empty arguments.
        std::array<QVariant, 10> werte;
        std::array<QByteArray, 10> typNamen;
        std::array<QGenericArgument, 10> args;
        bool passt = true;
        for (int p = 0; p < argumente.size() && passt; ++p) {
            const QMetaType typ = methode.parameterMetaType(p);
            werte[p] = argumente[p];
            if (typ.id() == QMetaType::QVariant) {
                args[p] = QGenericArgument("QVariant", &werte[p]);
                continue;
            }
            // A value that cannot be converted rejects this overload. The exception is an invalid
            // QVariant, which becomes the parameter type's default value.
            if (!werte[p].convert(typ)) {
                if (argumente[p].isValid())
                    passt = false;
                else
                    werte[p] = QVariant(typ);
            }
            typNamen[p] = methode.parameterTypeName(p);
            args[p] = QGenericArgument(typNamen[p].constData(), werte[p].constData());
        }
        if (!passt)
            continue;
        QVariant wert;
        QGenericReturnArgument rueckgabe;
        const QMetaType rueckTyp = methode.returnMetaType();
        // For a void or unknown return type, rueckgabe stays empty and *ergebnis receives an
        // invalid QVariant.
        if (rueckTyp.id() != QMetaType::Void && rueckTyp.isValid()) {
            wert = QVariant(rueckTyp);
            rueckgabe = rueckTyp.id() == QMetaType::QVariant
                ? QGenericReturnArgument("QVariant", &wert)
                : QGenericReturnArgument(methode.typeName(), wert.data());
        }
        try {
            // A failed invoke ends the search with false; no later overload is tried.
            if (!methode.invoke(objekt, Qt::DirectConnection, rueckgabe, args[0], args[1], args[2], args[3],
                                args[4], args[5], args[6], args[7], args[8], args[9]))
                return false;
        } catch (const std::exception &) {
            return false;
        } catch (...) {
            return false;
        }
        if (ergebnis)
            *ergebnis = wert;
        return true;
    }
    return false;
}

QString fuelleEin(QString text, const QString &einfuegen1, const QString &einfuegen2)
{
    const QString marke = QStringLiteral("$$$$$");
    qsizetype pos = text.indexOf(marke);
    if (pos >= 0) {
        text.replace(pos, marke.size(), einfuegen1);
        // The search resumes after the first insert, so a "$$$$$" inside einfuegen1 is not filled.
        // Example: "$$$$$ von $$$$$" with "3" and "7" gives "3 von 7"; a third marker is left as
        // it is.
        pos = text.indexOf(marke, pos + einfuegen1.size());
        if (pos >= 0)
            text.replace(pos, marke.size(), einfuegen2);
    }
    return text;
}

namespace {

QString text(QObject *spr, const QVariant &id, const QString &standard, const QString &gruppe, bool mitEinfuegen,
             const QString &einfuegen1, const QString &einfuegen2)
{
    QVariant ergebnis;
    QVariantList argumente{id, standard, gruppe};
    if (mitEinfuegen)
        argumente << einfuegen1 << einfuegen2;
    if (spr && rufeNachName(spr, "sText", argumente, &ergebnis) && ergebnis.canConvert<QString>()) {
        const QString t = ergebnis.toString();
        // An empty text from the language object is taken only when the default is empty too;
        // otherwise the filled default stands in.
        if (!t.isEmpty() || standard.isEmpty())
            return t;
    }
    return fuelleEin(standard, einfuegen1, einfuegen2);
}

} // namespace

QString sprText(QObject *spr, int nummer, const QString &standard, const QString &gruppe, bool mitEinfuegen,
                const QString &einfuegen1, const QString &einfuegen2)
{
    return text(spr, nummer, standard, gruppe, mitEinfuegen, einfuegen1, einfuegen2);
}

QString sprText(QObject *spr, const QString &schluessel, const QString &standard, const QString &gruppe)
{
    return text(spr, schluessel, standard, gruppe, false, QString(), QString());
}

bool sprMeldung(QObject *spr, int nummer, const QString &standard, int typ, const QString &gruppe)
{
    return rufeNachName(spr, "sMsgBox", {nummer, standard, typ, QString(), QString(), QString(), gruppe});
}

bool sprHilfe(QObject *spr, int hilfeNummer)
{
    return rufeNachName(spr, "sHilfeAufrufen", {hilfeNummer});
}

} // namespace Vindrel
