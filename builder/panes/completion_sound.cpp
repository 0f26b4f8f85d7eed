#include "completion_sound.h"

#include <QApplication>

namespace glyph {
namespace {

std::function<void()>& Sound() {
    static std::function<void()> sound;
    return sound;
}

}  // namespace

void PlayCompletionSound() {
    if (Sound())
        Sound()();
    else
        QApplication::beep();
}

void SetCompletionSound(std::function<void()> sound) { Sound() = std::move(sound); }

}  // namespace glyph
