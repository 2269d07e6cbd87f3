// A tone of a frequency and length: the console's tone generator on a Linux
// virtual console, elsewhere silence of the same length.
#pragma once

namespace bday {

// hz 0 is a rest. Returns after ms milliseconds.
void Tone(int hz, int ms);

}  // namespace bday
