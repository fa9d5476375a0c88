#include "common/zahl.h"

#include <QLocale>

#include <cmath>

namespace Library {

bool IstZahlTyp(const QVariant &wert)
{
    switch (wert.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool LiesAlsZahl(const QVariant &wert, double *zahl)
{
    double z = 0;
    bool ok = false;
    if (wert.metaType().id() == QMetaType::Bool) {
        z = wert.toBool() ? -1 : 0;
        ok = true;
    } else if (IstZahlTyp(wert)) {
        z = wert.toDouble(&ok);
    } else if (wert.metaType().id() == QMetaType::QString || wert.metaType().id() == QMetaType::QByteArray) {
        const QString text = wert.toString().trimmed();
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        if (!text.isEmpty())
            z = c.toDouble(text, &ok);
    }
    ok = ok && std::isfinite(z);
    if (ok && zahl)
        *zahl = z;
    return ok;
}

} // namespace Library
