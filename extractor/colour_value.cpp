/*
 * Converts colours between three forms: the text of a profile integer, the 32-bit stored value and
 * the QColor used for painting. Text is parsed to a signed number whose bits are the colour value;
 * resolving then either looks up a system colour in the given palette or unpacks the three colour
 * bytes. Nothing is kept between calls, so a system colour follows whichever palette is passed in.
 */
#include "extractor/colour_value.h"

#include <limits>

namespace skimlet {

std::optional<std::int32_t> ParseProfileInteger(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    // A bare "0x" is not longer than 2 characters, so it falls through to the decimal branch and
    // fails there, as empty text does.
    if (t.size() > 2 && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X")))) {
        // Eight hex digits name every value, 0x8000000F among them: read them unsigned.
        const qulonglong v = t.mid(2).toULongLong(&ok, 16);
        if (!ok || v > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        // Keeps the bits and lets the sign fall where it may: 0x8000000F is 2147483663 unsigned
        // and becomes -2147483633. The same number written in decimal as 2147483663 is refused
        // below, being above 2147483647.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// A system colour comes out negative, such as -2147483633, and ParseProfileInteger() turns that
// text back into the same 32 bits.
QString ProfileIntegerText(std::int32_t value) { return QString::number(value); }

bool IsSystemColour(TColour value) { return (value >> 24) == 0x80; }

namespace {

// The desktop palette's colour for each system colour index.
QColor SystemColour(unsigned index, const QPalette& p) {
    using P = QPalette;
    // The inactive caption entries read the Inactive group and grey text the Disabled one; the
    // others name the Active group outright, so the result does not change with the window's
    // focus.
    switch (index) {
        case 0:
            return p.color(P::Active, P::Button);  // scroll bar
        case 1:
            return p.color(P::Active, P::Dark);  // desktop
        case 2:
            return p.color(P::Active, P::Highlight);  // active caption
        case 3:
            return p.color(P::Inactive, P::Mid);  // inactive caption
        case 4:
            return p.color(P::Active, P::Window);  // menu
        case 5:
            return p.color(P::Active, P::Base);  // window
        case 6:
            return p.color(P::Active, P::Shadow);  // window frame
        case 7:
            return p.color(P::Active, P::WindowText);  // menu text
        case 8:
            return p.color(P::Active, P::Text);  // window text
        case 9:
            return p.color(P::Active, P::HighlightedText);  // caption text
        case 10:
        case 11:
            return p.color(P::Active, P::Window);  // borders
        case 12:
            return p.color(P::Active, P::Mid);  // application workspace
        case 13:
            return p.color(P::Active, P::Highlight);
        case 14:
            return p.color(P::Active, P::HighlightedText);
        case 15:
            return p.color(P::Active, P::Button);  // button face
        case 16:
            return p.color(P::Active, P::Dark);  // button shadow
        case 17:
            return p.color(P::Disabled, P::Text);  // grey text
        case 18:
            return p.color(P::Active, P::ButtonText);
        case 19:
            return p.color(P::Inactive, P::HighlightedText);  // inactive caption text
        case 20:
            return p.color(P::Active, P::Light);  // button highlight
        case 21:
            return p.color(P::Active, P::Shadow);  // dark 3-D shadow
        case 22:
            return p.color(P::Active, P::Midlight);  // 3-D light
        case 23:
            return p.color(P::Active, P::ToolTipText);
        case 24:
            return p.color(P::Active, P::ToolTipBase);
        case 26:
            return p.color(P::Active, P::Link);  // hot-tracked item
        case 27:
            return p.color(P::Active, P::Highlight);  // caption gradients
        case 28:
            return p.color(P::Inactive, P::Mid);
        case 29:
            return p.color(P::Active, P::Highlight);  // menu highlight
        case 30:
            return p.color(P::Active, P::Window);  // menu bar
        default:
            // Index 25 and those above 30 end here.
            return QColor(0, 0, 0);  // no such colour
    }
}

}  // namespace

QColor ResolveColour(TColour value, const QPalette& palette) {
    // Only the low byte picks the system colour: 0x8000000F gives index 15. A plain value has red
    // lowest, so 0x00FF8040 is red 0x40, green 0x80 and blue 0xFF.
    if (IsSystemColour(value)) return SystemColour(value & 0xFF, palette);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

TColour ColourValue(const QColor& colour) {
    // Colours held in another model, such as HSV, are converted before their parts are read. Alpha
    // is dropped and the high byte stays 0, so the result never counts as a system colour.
    const QColor c = colour.toRgb();
    return static_cast<TColour>(c.red()) | (static_cast<TColour>(c.green()) << 8) |
           (static_cast<TColour>(c.blue()) << 16);
}

}  // namespace skimlet
