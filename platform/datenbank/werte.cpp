// Column types, value conversion and quoting of the engine layer.

#include "platform/datenbank/datenbank_p.h"

#include "common/zahl.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringEncoder>
#include <cmath>
#include <cstring>
#include <limits>

namespace Datenbank {
namespace {

// Throws a type-mismatch error that names the value's text and the column. It carries
// SQLITE_MISMATCH, and callers rely on it never returning.
[[noreturn]] void unvertraeglich(const Spalte &spalte, const QVariant &wert)
{
    throw Fehler(QStringLiteral("Datentypen unverträglich: \"%1\" passt nicht in das Feld \"%2\".")
                     .arg(wert.toString(), spalte.name),
                 SQLITE_MISMATCH);
}

// Throws for a value that converts but lies outside the column's range. It carries SQLITE_RANGE,
// so callers can tell it apart from a mismatch.
[[noreturn]] void ueberlauf(const Spalte &spalte, const QVariant &wert)
{
    throw Fehler(QStringLiteral("Überlauf: %1 passt nicht in das Feld \"%2\".")
                     .arg(wert.toString(), spalte.name),
                 SQLITE_RANGE);
}

bool istGleitzahl(const QVariant &w)
{
    const int id = w.metaType().id();
    // Only double and float count as floating point. Every other numeric kind goes through the
    // integer paths.
    return id == QMetaType::Double || id == QMetaType::Float;
}

// The integer kinds: the numeric kinds without truth values and floating point.
bool istGanzzahl(const QVariant &w)
{
    // Bool is left out here because both alsZahl and binde handle it before this test.
    return Library::IstZahlTyp(w) && w.metaType().id() != QMetaType::Bool && !istGleitzahl(w);
}

// A number from a value: integers and truth values as they are (true = -1),
// texts read in the C locale after removing blanks.
bool alsZahl(const QVariant &w, double *zahl, qint64 *ganz, bool *istGanz)
{
    // Bool comes first. True gives -1, so a truth value stored in an integer column becomes -1.
    if (w.metaType().id() == QMetaType::Bool) {
        *ganz = w.toBool() ? -1 : 0;
        *istGanz = true;
        return true;
    }
    if (istGanzzahl(w)) {
        *ganz = w.toLongLong();
        *istGanz = true;
        return true;
    }
    if (istGleitzahl(w)) {
        *zahl = w.toDouble();
        *istGanz = false;
        // NaN and infinity are refused, so they never reach a range check or the engine.
        return std::isfinite(*zahl);
    }
    // Text is tried as an integer first, so " 12 " stays exact as 12. Only when that fails, as for
    // "4.5" or "1e3", is it read as a double.
    const QString text = w.toString().trimmed();
    bool ok = false;
    *ganz = text.toLongLong(&ok);
    if (ok) {
        *istGanz = true;
        return true;
    }
    *zahl = QLocale::c().toDouble(text, &ok);
    *istGanz = false;
    // The C locale needs a decimal point, so "4,5" fails and the caller reports a mismatch.
    return ok && std::isfinite(*zahl);
}

QString datumText(const QVariant &w)
{
    if (w.metaType().id() == QMetaType::QDate)
        return w.toDate().toString(Qt::ISODate);
    // Date-times are written to whole seconds with no zone suffix; plain dates get the ISO
    // yyyy-MM-dd form.
    return w.toDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// A text of the engine's UTF-8, decoding no more than `grenze` characters
// need: the first `grenze` UTF-16 units, a pair that the cut would split dropped whole.
QString gekappterText(const char *daten, int bytes, int grenze)
{
    // At most three bytes of UTF-8 per UTF-16 unit, and a little more for a sequence cut at the end.
    const qsizetype noetig = qsizetype(grenze) * 3 + 4;
    // Only the needed prefix is decoded. With grenze 255, at most 769 bytes are decoded, however
    // long the stored value is.
    QString text = QString::fromUtf8(daten, qMin<qsizetype>(bytes, noetig));
    // The prefix can still give more units than grenze, since ASCII gives one unit per byte.
    // Truncation cuts it to exactly grenze.
    if (text.size() > grenze) {
        text.truncate(grenze);
        // A high surrogate left last has lost its partner to the cut. It is dropped, and the text
        // keeps grenze - 1 units.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

// The most characters a text value of the column gives.
int textGrenze(const Spalte &spalte)
{
    // The declared width caps a Text column, but never above Lesegrenze. For example, VARCHAR(50)
    // reads at most 50 characters when Lesegrenze is larger; every other column reads up to
    // Lesegrenze.
    return spalte.typ == Text && spalte.groesse > 0 ? qMin(spalte.groesse, Lesegrenze) : Lesegrenze;
}

} // namespace

// Tells whether the text holds a surrogate without a partner. A high surrogate followed by a low
// one is a valid pair.
bool hatEinzelnesSurrogat(QStringView text)
{
    const qsizetype n = text.size();
    const char16_t *z = text.utf16();
    // Nearly every text holds no surrogate at all: a pass over four
    // characters at a time says so. A character is a surrogate when its top
    // five bits are 11011: masked and compared, its 16 bits become 0, which
    // the borrow test finds in any of the four places.
    constexpr quint64 Maske = 0xF800F800F800F800ull, Muster = 0xD800D800D800D800ull;
    constexpr quint64 Einsen = 0x0001000100010001ull, Hoechste = 0x8000800080008000ull;
    quint64 gefunden = 0;
    qsizetype k = 0;
    for (; k + 4 <= n; k += 4) {
        quint64 vier;
        // Four UTF-16 units are loaded into one 64-bit word. memcpy avoids an unaligned read.
        std::memcpy(&vier, z + k, sizeof vier);
        // Masking keeps the top five bits of each unit, and the XOR turns exactly the surrogate
        // lanes into 0. For example, 0xDC00 & 0xF800 gives 0xD800, and the XOR then gives 0.
        const quint64 x = (vier & Maske) ^ Muster;
        // The result is nonzero exactly when some lane is zero. A zero lane borrows and sets its
        // top bit, which ~x lets through; lanes whose top bit was already set are masked off by
        // ~x.
        gefunden |= (x - Einsen) & ~x & Hoechste;
    }
    // The last zero to three units are tested one by one.
    for (; k < n; ++k)
        gefunden |= (z[k] & 0xF800) == 0xD800;
    // No surrogate at all means no lone one, which is the usual quick answer.
    if (!gefunden)
        return false;
    // The exact pass skips each valid pair as a whole. A low surrogate first, a high one at the
    // end, or a high one before a non-low unit is lone.
    for (qsizetype i = 0; i < n; ++i) {
        if (!QChar::isSurrogate(z[i]))
            continue;
        if (QChar::isHighSurrogate(z[i]) && i + 1 < n && QChar::isLowSurrogate(z[i + 1])) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

// Returns the text unchanged when nothing is lone. Otherwise each lone surrogate becomes U+FFFD,
// while valid pairs stay.
QString Gereinigt(const QString &text)
{
    if (!hatEinzelnesSurrogat(text))
        return text;
    QString ergebnis = text;
    QChar *e = ergebnis.data();
    const qsizetype n = ergebnis.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!e[i].isSurrogate())
            continue;
        if (e[i].isHighSurrogate() && i + 1 < n && e[i + 1].isLowSurrogate())
            ++i;
        else
            e[i] = QChar::ReplacementCharacter;
    }
    return ergebnis;
}

// Writes the UTF-8 of text into puffer, reusing its storage. n * 3 bytes always suffice: a unit
// takes at most three bytes, and a pair takes four bytes for its two units.
void alsUtf8(QStringView text, QByteArray &puffer)
{
    const qsizetype n = text.size();
    puffer.resize(n * 3);
    char *z = puffer.data();
    const char16_t *q = text.utf16();
    // Keys are nearly always ASCII: those bytes are the characters themselves.
    qsizetype i = 0;
    // The ASCII prefix is copied byte for byte. An all-ASCII text never builds an encoder.
    for (; i < n && q[i] < 0x80; ++i)
        z[i] = char(q[i]);
    if (i == n) {
        // For example, "abc" leaves exactly 3 bytes.
        puffer.truncate(n);
        return;
    }
    // The encoder writes the rest right after the ASCII prefix already in place.
    QStringEncoder kodierer(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const char *ende = nullptr;
    // Lone surrogates first become U+FFFD, as Gereinigt gives them to binde, so a key is encoded
    // the same way on both paths.
    if (hatEinzelnesSurrogat(text.sliced(i)))
        ende = kodierer.appendToBuffer(z + i, Gereinigt(text.sliced(i).toString()));
    else
        ende = kodierer.appendToBuffer(z + i, text.sliced(i));
    // appendToBuffer returns the end of what it wrote, and the buffer is cut there.
    puffer.truncate(ende - puffer.constData());
}

// Quotes a name as an SQL identifier by doubling each double quote and wrapping the whole name.
// For example, a"b becomes "a""b".
QString bezeichner(const QString &name)
{
    QString innen = name;
    innen.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + innen + QLatin1Char('"');
}

namespace {
// Declared ahead because spalteAus calls it before its definition.
Spalte typAus(const char *deklariert);
} // namespace

Spalte spalteAus(const QString &name, const char *deklariert)
{
    // A file declares few types, and every query of a table asks for them
    // again: each is read once per thread.
    thread_local QHash<QByteArray, Spalte> bekannt;
    // The key only borrows deklariert for the lookup. A null declaration is looked up as the empty
    // key.
    const QByteArray schluessel = QByteArray::fromRawData(deklariert ? deklariert : "", qsizetype(qstrlen(deklariert)));
    auto it = bekannt.constFind(schluessel);
    if (it == bekannt.constEnd()) {
        // At 256 entries the cache is emptied whole rather than pruned, which bounds its memory
        // per thread.
        if (bekannt.size() >= 256)
            bekannt.clear();
        // The stored key is a deep copy, since schluessel only borrows the caller's text.
        it = bekannt.insert(QByteArray(schluessel.constData(), schluessel.size()), typAus(deklariert));
    }
    // Cached entries carry no name. Each caller gets a copy with its own name.
    Spalte s = it.value();
    s.name = name;
    return s;
}

namespace {
// Maps a declared type to a column kind and size by its uppercased name.
Spalte typAus(const char *deklariert)
{
    Spalte s;
    QString typ = QString::fromUtf8(deklariert ? deklariert : "").trimmed().toUpper();
    int breite = 0;
    // The width is the first number inside the parentheses. VARCHAR(50) gives 50 and VARCHAR;
    // DECIMAL(10,2) gives 10. A parenthesis left open is read to the end.
    const qsizetype klammer = typ.indexOf(QLatin1Char('('));
    if (klammer >= 0) {
        const qsizetype zu = typ.indexOf(QLatin1Char(')'), klammer);
        breite = typ.mid(klammer + 1, zu < 0 ? -1 : zu - klammer - 1)
                     .section(QLatin1Char(','), 0, 0).trimmed().toInt();
        typ = typ.left(klammer).trimmed();
    }
    static const QHash<QString, int> namen = {
        {QStringLiteral("BOOLEAN"), Wahrheitswert}, {QStringLiteral("BOOL"), Wahrheitswert},
        {QStringLiteral("BIT"), Wahrheitswert}, {QStringLiteral("YESNO"), Wahrheitswert},
        {QStringLiteral("LOGICAL"), Wahrheitswert},
        {QStringLiteral("TINYINT"), Byte}, {QStringLiteral("BYTE"), Byte},
        {QStringLiteral("SMALLINT"), Ganzzahl16}, {QStringLiteral("SHORT"), Ganzzahl16},
        {QStringLiteral("INT2"), Ganzzahl16},
        {QStringLiteral("INTEGER"), Ganzzahl32}, {QStringLiteral("INT"), Ganzzahl32},
        {QStringLiteral("LONG"), Ganzzahl32}, {QStringLiteral("MEDIUMINT"), Ganzzahl32},
        {QStringLiteral("INT4"), Ganzzahl32}, {QStringLiteral("COUNTER"), Ganzzahl32},
        {QStringLiteral("CURRENCY"), Waehrung}, {QStringLiteral("MONEY"), Waehrung},
        {QStringLiteral("SINGLE"), Einfach}, {QStringLiteral("FLOAT4"), Einfach},
        {QStringLiteral("REAL"), Doppelt}, {QStringLiteral("DOUBLE"), Doppelt},
        {QStringLiteral("DOUBLE PRECISION"), Doppelt}, {QStringLiteral("FLOAT"), Doppelt},
        {QStringLiteral("FLOAT8"), Doppelt}, {QStringLiteral("NUMERIC"), Doppelt},
        {QStringLiteral("DECIMAL"), Doppelt},
        {QStringLiteral("DATE"), Datum}, {QStringLiteral("DATETIME"), Datum},
        {QStringLiteral("TIME"), Datum}, {QStringLiteral("TIMESTAMP"), Datum},
        {QStringLiteral("BLOB"), Binaer}, {QStringLiteral("BINARY"), Binaer},
        {QStringLiteral("VARBINARY"), Binaer}, {QStringLiteral("LONGBINARY"), Binaer},
        {QStringLiteral("IMAGE"), Binaer},
    };
    // BIGINT and INT8 are checked before the table and become Ganzzahl32 with ganz64 set.
    if (typ == QLatin1String("BIGINT") || typ == QLatin1String("INT8")) {
        s.typ = Ganzzahl32;
        s.ganz64 = true;
    } else if (auto it = namen.constFind(typ); it != namen.constEnd()) {
        s.typ = it.value();
    } else if (typ.contains(QLatin1String("INT"))) {
        s.typ = Ganzzahl32;
        s.ganz64 = true;
    } else if (typ.contains(QLatin1String("CHAR")) || typ.contains(QLatin1String("TEXT"))
               || typ.contains(QLatin1String("CLOB")) || typ == QLatin1String("MEMO") || typ.isEmpty()) {
        // Text with a width keeps that width as its limit, so VARCHAR(50) becomes Text. TEXT, MEMO
        // or no declaration at all become LangText.
        s.typ = breite > 0 ? Text : LangText;
    } else if (typ.contains(QLatin1String("BLOB"))) {
        s.typ = Binaer;
    } else {
        // Any unrecognised name falls back to Doppelt.
        s.typ = Doppelt;
    }
    // groesse is the byte width for numeric kinds and the declared characters for Text. It is 0
    // for LangText and Binaer.
    switch (s.typ) {
    case Wahrheitswert: case Byte: s.groesse = 1; break;
    case Ganzzahl16: s.groesse = 2; break;
    case Ganzzahl32: s.groesse = s.ganz64 ? 8 : 4; break;
    case Einfach: s.groesse = 4; break;
    case Waehrung: case Doppelt: case Datum: s.groesse = 8; break;
    case Text: s.groesse = breite; break;
    default: s.groesse = 0; break;
    }
    return s;
}
} // namespace

QVariant liesWert(sqlite3_stmt *s, int i, const Spalte &spalte)
{
    return liesWert(sqlite3_column_value(s, i), spalte);
}

// Converts by the engine's storage class of the value first, then by the column's kind.
QVariant liesWert(sqlite3_value *wert, const Spalte &spalte)
{
    const bool alsText = spalte.typ == Text || spalte.typ == LangText;
    switch (sqlite3_value_type(wert)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_value_int64(wert);
        // A truth-value column reads any nonzero value as true.
        if (spalte.typ == Wahrheitswert)
            return v != 0;
        if (alsText)
            return QString::number(v);
        // Values that fit in an int come back as int. Larger ones, such as 3000000000, come back
        // as qlonglong.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return int(v);
        return qlonglong(v);
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_value_double(wert);
        if (spalte.typ == Wahrheitswert)
            return v != 0;
        // Fifteen significant digits, so 0.1 reads back as "0.1" rather than its full binary
        // expansion.
        if (alsText)
            return QString::number(v, 'g', 15);
        return v;
    }
    case SQLITE_BLOB: {
        const auto *daten = static_cast<const char *>(sqlite3_value_blob(wert));
        // Blobs are cut to Lesegrenze bytes.
        return QByteArray(daten, qMin(sqlite3_value_bytes(wert), Lesegrenze));
    }
    // Text values go through textWert, which applies the same character limit and date parsing.
    default: {
        const auto *daten = reinterpret_cast<const char *>(sqlite3_value_text(wert));
        return textWert(daten, sqlite3_value_bytes(wert), spalte);
    }
    }
}

// Uses the byte bound that gekappterText applies. For example, a 1000-byte value in a Text(10)
// column needs only 34 bytes.
int textBytesNoetig(const Spalte &spalte, int bytes)
{
    return int(qMin<qsizetype>(bytes, qsizetype(textGrenze(spalte)) * 3 + 4));
}

QVariant textWert(const char *daten, int bytes, const Spalte &spalte)
{
    QString text = gekappterText(daten, bytes, textGrenze(spalte));
    // In Datum columns, text of up to 10 characters is parsed as a date and longer text as a
    // date-time. Text that fails to parse stays text.
    if (spalte.typ == Datum) {
        if (text.size() <= 10) {
            const QDate d = QDate::fromString(text, Qt::ISODate);
            if (d.isValid())
                return d;
        } else {
            const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
            if (dt.isValid())
                return dt;
        }
    }
    return text;
}

// Converts a value to what the column should store. It throws a mismatch, overflow or size error
// instead of storing a wrong value.
QVariant wandleFuer(const Spalte &spalte, const QVariant &wert)
{
    // An invalid QVariant stays null for every column kind.
    if (!wert.isValid())
        return {};
    double zahl = 0;
    qint64 ganz = 0;
    bool istGanz = false;
    switch (spalte.typ) {
    case Wahrheitswert: {
        const QString text = wert.toString().trimmed();
        // The words true and false are accepted in any case. Anything else goes by number, so "-1"
        // is true, "0" is false and "yes" is a mismatch.
        if (wert.metaType().id() != QMetaType::Bool
            && (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0))
            return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        if (!alsZahl(wert, &zahl, &ganz, &istGanz))
            unvertraeglich(spalte, wert);
        return istGanz ? ganz != 0 : zahl != 0;
    }
    case Byte: case Ganzzahl16: case Ganzzahl32: {
        if (!alsZahl(wert, &zahl, &ganz, &istGanz))
            unvertraeglich(spalte, wert);
        if (!istGanz) {
            // Fractions round to the nearest integer in the current rounding mode, so 2.5 gives 2
            // by default. The ±9.2e18 bound keeps the cast to qint64 defined.
            const double gerundet = std::nearbyint(zahl);
            if (gerundet < -9.2e18 || gerundet > 9.2e18)
                ueberlauf(spalte, wert);
            ganz = qint64(gerundet);
        }
        // The bounds are 0..255 for Byte, 16 bits for Ganzzahl16 and int for Ganzzahl32 unless
        // ganz64 is set. For example, 300 in a Byte column overflows.
        qint64 unten = std::numeric_limits<int>::min(), oben = std::numeric_limits<int>::max();
        if (spalte.typ == Byte) {
            unten = 0;
            oben = 255;
        } else if (spalte.typ == Ganzzahl16) {
            unten = -32768;
            oben = 32767;
        } else if (spalte.ganz64) {
            unten = std::numeric_limits<qint64>::min();
            oben = std::numeric_limits<qint64>::max();
        }
        if (ganz < unten || ganz > oben)
            ueberlauf(spalte, wert);
        return qlonglong(ganz);
    }
    case Waehrung: case Einfach: case Doppelt:
        if (!alsZahl(wert, &zahl, &ganz, &istGanz))
            unvertraeglich(spalte, wert);
        // Waehrung, Einfach and Doppelt all come back as double. Einfach is not narrowed to float.
        return istGanz ? double(ganz) : zahl;
    case Datum: {
        const int id = wert.metaType().id();
        // Dates pass as they are. Text must be an ISO date or date-time, or it is a mismatch.
        if (id == QMetaType::QDate || id == QMetaType::QDateTime)
            return wert;
        const QString text = wert.toString().trimmed();
        if (QDate::fromString(text, Qt::ISODate).isValid())
            return QDate::fromString(text, Qt::ISODate);
        if (QDateTime::fromString(text, Qt::ISODate).isValid())
            return QDateTime::fromString(text, Qt::ISODate);
        unvertraeglich(spalte, wert);
    }
    case Binaer:
        // Byte arrays pass through; anything else is stored as the UTF-8 of its text.
        if (wert.metaType().id() == QMetaType::QByteArray)
            return wert;
        return wert.toString().toUtf8();
    default: {
        const int id = wert.metaType().id();
        QString text;
        if (id == QMetaType::QDate || id == QMetaType::QDateTime)
            text = datumText(wert);
        else if (id == QMetaType::QByteArray)
            text = QString::fromUtf8(wert.toByteArray());
        else if (id == QMetaType::Bool)
            text = wert.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (istGleitzahl(wert))
            text = QString::number(wert.toDouble(), 'g', 15);
        else
            text = wert.toString();
        // Only Text enforces its width, counted in UTF-16 units. For example, 51 characters into
        // VARCHAR(50) throw SQLITE_TOOBIG.
        if (spalte.typ == Text && text.size() > spalte.groesse)
            throw Fehler(QStringLiteral("Das Feld \"%1\" ist zu klein für die Datenmenge "
                                        "(%2 Zeichen, höchstens %3).")
                             .arg(spalte.name).arg(text.size()).arg(spalte.groesse),
                         SQLITE_TOOBIG);
        return text;
    }
    }
}

// Binds by the value's Qt type, not by the column. Converting for a column is wandleFuer's work.
void Verbindung::binde(sqlite3_stmt *s, int nummer, const QVariant &wert) const
{
    int rc = SQLITE_OK;
    if (!wert.isValid()) {
        rc = sqlite3_bind_null(s, nummer);
    } else if (wert.metaType().id() == QMetaType::Bool) {
        // Binds true as 1, unlike alsZahl, which gives -1.
        rc = sqlite3_bind_int(s, nummer, wert.toBool() ? 1 : 0);
    } else if (istGanzzahl(wert)) {
        rc = sqlite3_bind_int64(s, nummer, wert.toLongLong());
    } else if (istGleitzahl(wert)) {
        rc = sqlite3_bind_double(s, nummer, wert.toDouble());
    } else if (wert.metaType().id() == QMetaType::QByteArray) {
        const QByteArray daten = wert.toByteArray();
        // SQLITE_TRANSIENT makes the engine take its own copy, since daten ends with this branch.
        rc = sqlite3_bind_blob64(s, nummer, daten.constData(), sqlite3_uint64(daten.size()),
                                 SQLITE_TRANSIENT);
    } else {
        const int id = wert.metaType().id();
        // Dates are bound in ISO form. Other text goes through Gereinigt, so lone surrogates reach
        // the engine as U+FFFD.
        const QString text = (id == QMetaType::QDate || id == QMetaType::QDateTime)
                                 ? datumText(wert) : Gereinigt(wert.toString());
        rc = sqlite3_bind_text16(s, nummer, text.utf16(), int(text.size() * sizeof(char16_t)),
                                 SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        throw fehler(rc);
}

void Verbindung::binde(sqlite3_stmt *s, const QVariantList &parameter) const
{
    // Parameters are numbered from 1, as the engine counts them. A bind that fails, for example
    // past the last placeholder, throws through fehler.
    for (int i = 0; i < parameter.size(); ++i)
        binde(s, i + 1, parameter.at(i));
}

} // namespace Datenbank
