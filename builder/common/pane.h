// Which of Glyphary's two panes: File 1 on the left, File 2 on the right. Everything kept
// per pane is a two-element array indexed by it (PaneArray); the pane's number is for what
// the user reads ("File 1") and for the names tests find widgets by.
#pragma once

#include <array>
#include <cstddef>

namespace glyph {

enum class Pane : int { One, Two };

inline constexpr Pane kPanes[] = {Pane::One, Pane::Two};

constexpr Pane OtherPane(Pane pane) { return pane == Pane::One ? Pane::Two : Pane::One; }
// 1 or 2, as the menus, headers and settings name the pane.
constexpr int PaneNumber(Pane pane) { return pane == Pane::One ? 1 : 2; }

// One value per pane.
template <typename T>
struct PaneArray {
    std::array<T, 2> items{};

    constexpr T& operator[](Pane pane) { return items[static_cast<std::size_t>(pane)]; }
    constexpr const T& operator[](Pane pane) const { return items[static_cast<std::size_t>(pane)]; }
    void fill(const T& value) { items.fill(value); }
};

}  // namespace glyph
