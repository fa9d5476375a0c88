#pragma once
// Calls a member of a library object by name, as a host that knows only the
// member table does: the arguments are converted to the member's parameter
// types, and the result comes back as a QVariant.

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <stdexcept>
#include <string>

namespace Aufruf {

// Calls `name` with the given arguments (as many as the member has, or fewer
// when it has defaults). Throws std::invalid_argument when no member of that
// name takes that many arguments or an argument cannot be converted; an
// exception thrown by the member reaches the caller unchanged.
inline QVariant rufe(QObject *objekt, const char *name, const QVariantList &argumente = {})
{
    const QMetaObject *meta = objekt->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod methode = meta->method(i);
        if (methode.name() != name || methode.parameterCount() != argumente.size())
            continue;
        std::array<QVariant, 10> werte;
        std::array<QByteArray, 10> typNamen;   // QGenericArgument keeps only the pointer
        std::array<QGenericArgument, 10> args;
        for (int p = 0; p < argumente.size(); ++p) {
            werte[p] = argumente[p];
            const QMetaType typ = methode.parameterMetaType(p);
            if (typ.id() != QMetaType::QVariant && !werte[p].convert(typ)) {
                if (!argumente[p].isValid() || argumente[p].isNull())
                    werte[p] = QVariant(typ);
                else
                    throw std::invalid_argument(std::string("argument does not fit: ") + name);
            }
            // A QVariant parameter takes the argument itself.
            args[p] = typ.id() == QMetaType::QVariant
                ? QGenericArgument("QVariant", &werte[p])
                : QGenericArgument((typNamen[p] = methode.parameterTypeName(p)).constData(), werte[p].constData());
        }
        QVariant ergebnis;
        QGenericReturnArgument rueckgabe;
        if (methode.returnMetaType().id() != QMetaType::Void) {
            ergebnis = QVariant(methode.returnMetaType());
            rueckgabe = methode.returnMetaType().id() == QMetaType::QVariant
                ? QGenericReturnArgument("QVariant", &ergebnis)
                : QGenericReturnArgument(methode.typeName(), ergebnis.data());
        }
        if (!methode.invoke(objekt, Qt::DirectConnection, rueckgabe, args[0], args[1], args[2], args[3],
                            args[4], args[5], args[6], args[7], args[8], args[9]))
            throw std::invalid_argument(std::string("member cannot be called: ") + name);
        return ergebnis;
    }
    throw std::invalid_argument(std::string("no such member: ") + name);
}

} // namespace Aufruf
