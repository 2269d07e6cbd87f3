// The key decoder on any bytes: the first byte of each chunk says how many
// bytes follow before the escape time passes (a random timeout), so splits
// and timeouts land everywhere. It must never crash, hang or grow unbounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/key_codes.h"
#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::KeyDecoder d(size > 0 && (data[0] & 1) ? keys::kBackspace : 0x7F);  // 0x7F: DEL
  size_t i = 0;
  while (i < size) {
    size_t chunk = data[i++] % 17;
    for (size_t k = 0; k < chunk && i < size; ++k) d.Feed(data[i++]);
    if (chunk % 3 == 0 || d.Queued() > 100) {
      if (chunk % 3 == 0) d.Timeout();
      while (d.HasKey()) {
        platform::KeyEvent e = d.Next();
        if (e.ch == 0 && e.scan == 0) std::abort();  // neither a character nor a scan code
      }
    }
  }
  // However the input ended, the escape time settles it.
  d.Timeout();
  if (d.Waiting()) std::abort();
  if (d.Queued() > platform::KeyDecoder::kMaxQueued) std::abort();
  return 0;
}
