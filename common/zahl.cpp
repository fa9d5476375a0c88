/*
 * Decides which QVariant kinds count as numbers and reads a number from a value. LiesAlsZahl first
 * tries LiesZiffernText, which takes a text of 1 to 15 ASCII digits straight to an integer.
 * Otherwise it converts by the value's type, reading other texts trimmed in the C locale with
 * group separators rejected.
 */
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

bool LiesZiffernText(QStringView text, qint64 *zahl, bool *kanonisch)
{
    // 15 digits stay below 2^53: the value is the double LiesAlsZahl reads.
    const qsizetype n = text.size();
    if (n < 1 || n > 15)
        return false;
    qint64 wert = 0;
    for (QChar z : text) {
        const char16_t u = z.unicode();
        if (u < u'0' || u > u'9')
            return false;
        wert = wert * 10 + (u - u'0');
    }
    if (zahl)
        *zahl = wert;
    if (kanonisch)
        *kanonisch = n == 1 || text.front() != QLatin1Char('0');
    return true;
}

bool LiesAlsZahl(const QVariant &wert, double *zahl)
{
    if (wert.metaType().id() == QMetaType::QString) {
        qint64 ganz = 0;
        // "42" ends here without building a locale; a sign, blank or point makes the digit read
        // fail and falls through to the locale read.
        if (LiesZiffernText(*static_cast<const QString *>(wert.constData()), &ganz)) {
            if (zahl)
                *zahl = double(ganz);
            return true;
        }
    }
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
