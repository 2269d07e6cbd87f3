// The birthday tune: 29 notes, played up to twice; a key ends it after the
// note that is sounding.
#pragma once

#include <array>
#include <functional>

namespace bday {

struct Note {
  int hz;  // 0: rest
  int ms;
};

const std::array<Note, 29>& Melody();

// Plays through tone(hz, ms), a 20 ms pause after each note; stops after the
// current note once keyWaiting() says a key is there (the key stays unread).
void PlayMelody(const std::function<bool()>& keyWaiting, const std::function<void(int, int)>& tone);

}  // namespace bday
