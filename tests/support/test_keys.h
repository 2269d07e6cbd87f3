// Keys for the key scripts of screen tests: an ordinary key (its byte) or an
// extended key (0 and its scan code), named as in platform/key_codes.h.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"
#include "platform/virtual_console.h"

namespace testkeys {

struct K {
  uint8_t code;
  bool ext;
};
constexpr K Plain(uint8_t code) { return K{code, false}; }
constexpr K Ext(uint8_t scan) { return K{scan, true}; }

inline constexpr K kLeft = Ext(keys::kLeft), kRight = Ext(keys::kRight), kUp = Ext(keys::kUp), kDown = Ext(keys::kDown),
                   kHome = Ext(keys::kHome), kEnd = Ext(keys::kEnd), kIns = Ext(keys::kIns), kDel = Ext(keys::kDel),
                   kCtrlLeft = Ext(keys::kCtrlLeft), kCtrlRight = Ext(keys::kCtrlRight),
                   kShiftTab = Ext(keys::kShiftTab), kF1 = Ext(keys::kF1), kF5 = Ext(keys::kF5),
                   kAltY = Ext(keys::kAltY), kAltS = Ext(keys::kAltS), kAltC = Ext(keys::kAltC),
                   kAltP = Ext(keys::kAltP), kAltBackspace = Ext(keys::kAltBackspace);
inline constexpr K kBackspace = Plain(keys::kBackspace), kTab = Plain(keys::kTab), kCtrlEnter = Plain(keys::kCtrlEnter),
                   kEnter = Plain(keys::kEnter), kEsc = Plain(keys::kEsc), kCtrlT = Plain(keys::kCtrlT),
                   kCtrlA = Plain(keys::kCtrlA);

// Puts the key at the end of the console's script.
inline void Press(platform::VirtualConsole& con, K k) {
  if (k.ext)
    con.Extended(k.code);
  else
    con.Key(k.code);
}

}  // namespace testkeys
