// The home folder of a user as the password file names it, for when $HOME is
// not set. Read from the file itself rather than through the system's name
// service: Pelk is linked statically, and the name service would load the C
// library's modules of whatever version is installed.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// The sixth field of the first line of passwd whose third field is uid;
// "" when there is none or it is empty. Lines need not end with a newline;
// a line with fewer than six fields is skipped.
std::string HomeFromPasswd(std::string_view passwd, uid_t uid);
// The same from /etc/passwd ("" when it cannot be read).
std::string HomeFromPasswdFile(uid_t uid);

}  // namespace platform
