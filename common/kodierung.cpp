// UTF-8 validation and the Windows-1252 code page.

#include "common/kodierung_p.h"

#include <QList>
#include <QStringDecoder>

#include <array>

namespace Library::Kodierung {
namespace {

// Characters of the bytes 0x80..0x9F in Windows-1252; the unassigned bytes
// stand for the C1 control character of their own number.
constexpr std::array<char16_t, 32> Zeichen80bis9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character in Windows-1252, or -1 when the code page has none.
int byteVon(char32_t zeichen) noexcept
{
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF))
        return int(zeichen);
    for (std::size_t i = 0; i < Zeichen80bis9F.size(); ++i) {
        if (Zeichen80bis9F[i] == zeichen)
            return int(0x80 + i);
    }
    return -1;
}

} // namespace

bool istUtf8(QByteArrayView bytes) noexcept
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        qsizetype folge;
        unsigned char untergrenze = 0x80, obergrenze = 0xBF;   // range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            folge = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            folge = 2;
            if (b == 0xE0)
                untergrenze = 0xA0;     // no overlong forms
            else if (b == 0xED)
                obergrenze = 0x9F;      // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            folge = 3;
            if (b == 0xF0)
                untergrenze = 0x90;
            else if (b == 0xF4)
                obergrenze = 0x8F;      // nothing above U+10FFFF
        } else {
            return false;
        }
        if (n - i - 1 < folge)
            return false;
        if (p[i + 1] < untergrenze || p[i + 1] > obergrenze)
            return false;
        for (qsizetype k = 2; k <= folge; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += folge + 1;
    }
    return true;
}

bool istAscii(QByteArrayView bytes) noexcept
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

Art erkenne(QByteArrayView bytes) noexcept
{
    return istUtf8(bytes) ? Art::Utf8 : Art::Windows1252;
}

QString von1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *ziel = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        ziel[i] = (b >= 0x80 && b <= 0x9F) ? QChar(Zeichen80bis9F[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray nach1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const uint zeichen : text.toUcs4()) {
        const int b = byteVon(zeichen);
        bytes.append(b < 0 ? '?' : char(b));
    }
    return bytes;
}

bool darstellbar(QStringView text, Art art) noexcept
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (art == Art::Windows1252)
                return false;   // every code page character lies in the BMP
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return false;
        if (art == Art::Windows1252 && byteVon(c.unicode()) < 0)
            return false;
    }
    return true;
}

QString dekodiere(QByteArrayView bytes, Art art)
{
    if (art == Art::Windows1252)
        return von1252(bytes);
    // A U+FEFF at the start is a character here, not a byte order mark to drop.
    QStringDecoder dekoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return dekoder.decode(bytes);
}

QByteArray kodiere(QStringView text, Art art)
{
    return art == Art::Utf8 ? text.toUtf8() : nach1252(text);
}

} // namespace Library::Kodierung
