#pragma once
// The two encodings of profile and list files: UTF-8 and Windows-1252.
// Pure functions over bytes; none fails, none allocates more than its result.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Library::Kodierung {

enum class Art { Utf8, Windows1252 };

// True when the bytes are well-formed UTF-8: no overlong forms, no
// surrogates, nothing above U+10FFFF, no cut-off sequence at the end.
// Empty and pure ASCII texts are valid.
bool istUtf8(QByteArrayView bytes) noexcept;

// True when every byte is below 0x80.
bool istAscii(QByteArrayView bytes) noexcept;

// UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise.
Art erkenne(QByteArrayView bytes) noexcept;

// Windows-1252 to text. Every byte has a character: the five bytes the code
// page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control
// characters of the same number, so decoding and encoding give back every byte.
QString von1252(QByteArrayView bytes);

// Text to Windows-1252. A character the code page cannot hold becomes "?";
// use darstellbar() first where that matters.
QByteArray nach1252(QStringView text);

// True when the text can be encoded in the given encoding and decoded to the
// same text: for UTF-8 no unpaired surrogate, for Windows-1252 only characters
// of the code page (including the five C1 characters of von1252()).
bool darstellbar(QStringView text, Art art) noexcept;

// Decodes / encodes in the given encoding.
QString dekodiere(QByteArrayView bytes, Art art);
QByteArray kodiere(QStringView text, Art art);

} // namespace Library::Kodierung
