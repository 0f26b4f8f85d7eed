// Colour values as Skimlet stores them: 0x00BBGGRR for a plain colour; a value whose high
// byte is 0x80 names a system colour by the index in its low byte (0x8000000F is the face
// of a button), resolved to the desktop palette's colour when painted.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <cstdint>
#include <optional>

namespace skimlet {

using TColour = std::uint32_t;

constexpr TColour kWhite = 0x00FFFFFF;
constexpr TColour kButtonFace = 0x8000000F;

// A profile integer: text longer than 2 characters that begins with "0x" or "0X" is
// hexadecimal, anything else decimal; nullopt when it is no 32-bit number.
std::optional<std::int32_t> ParseProfileInteger(const QString& text);
// Signed decimal, as the value is written.
QString ProfileIntegerText(std::int32_t value);

bool IsSystemColour(TColour value);
QColor ResolveColour(TColour value, const QPalette& palette);
TColour ColourValue(const QColor& colour);

}  // namespace skimlet
