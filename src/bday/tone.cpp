#include "bday/tone.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/clock.h"

namespace bday {

namespace {
// A descriptor of a Linux virtual console among the standard ones, or -1.
int VirtualConsoleFd() {
  for (int fd : {1, 2, 0}) {
    char type = 0;
    if (::isatty(fd) == 1 && ::ioctl(fd, KDGKBTYPE, &type) == 0) return fd;
  }
  return -1;
}
}  // namespace

void Tone(int hz, int ms) {
  if (ms <= 0) return;
  static const int fd = VirtualConsoleFd();
  if (fd >= 0 && hz > 0) {
    const unsigned long period = 1193180UL / unsigned(hz);
    const unsigned long length = unsigned(ms) > 0xFFFF ? 0xFFFF : unsigned(ms);
    ::ioctl(fd, KDMKTONE, (length << 16) | (period & 0xFFFF));
  }
  platform::SleepMs(ms);
}

}  // namespace bday
