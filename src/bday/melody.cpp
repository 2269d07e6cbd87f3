/*
 * Builds the birthday tune once from a score of pitch index and length units. Pitches from the
 * table are multiplied by 20 and each unit lasts 150 ms. PlayMelody runs through the notes for up
 * to two rounds.
 */
#include "bday/melody.h"

#include <cmath>

#include "platform/clock.h"

namespace bday {

namespace {
// Pitches of the lowest octave; the tune is played 20 times higher.
constexpr double kPitches[14] = {0,     16.35, 17.44, 18.39, 19.62, 20.44, 21.8,
                                 22.99, 24.53, 26.16, 27.25, 29.43, 30.66, 32.7};
constexpr int kUnitMs = 150;
constexpr int kScore[29][2] = {
    {1, 2},  {1, 1}, {3, 2}, {1, 2},  {6, 2},  {5, 3}, {0, 2}, {1, 2}, {1, 1},  {3, 2},
    {1, 2},  {8, 2}, {6, 3}, {0, 2},  {1, 2},  {1, 1}, {13, 2}, {10, 2}, {6, 2}, {6, 1},
    {5, 2},  {3, 2}, {11, 2}, {11, 1}, {10, 2}, {6, 2}, {8, 2}, {6, 3}, {0, 2},
};

std::array<Note, 29> BuildMelody() {
  std::array<Note, 29> notes{};
  for (int i = 0; i < 29; ++i) {
    // Index 1, for example, gives 16.35 × 20 = 327 Hz; index 0 gives 0 Hz, a rest.
    notes[i].hz = int(std::lround(kPitches[kScore[i][0]] * 20));
    // {5, 3}, for example, lasts 3 × 150 = 450 ms.
    notes[i].ms = kScore[i][1] * kUnitMs;
  }
  return notes;
}
}  // namespace

const std::array<Note, 29>& Melody() {
  // Built on the first call, then the same array is returned each time.
  static const std::array<Note, 29> notes = BuildMelody();
  return notes;
}

void PlayMelody(const std::function<bool()>& keyWaiting, const std::function<void(int, int)>& tone) {
  for (int round = 0; round < 2; ++round) {
    for (const Note& n : Melody()) {
      tone(n.hz, n.ms);
      platform::SleepMs(20);
      if (keyWaiting()) return;
    }
  }
}

}  // namespace bday
