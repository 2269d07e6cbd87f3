// Names of the keys as the PC keyboard delivers them: control characters of
// ordinary keys, and the scan codes that follow the 0 byte of an extended key.
#pragma once

#include <cstdint>

namespace keys {

// ---------------------------------------------------------------- ordinary keys
inline constexpr uint8_t kCtrlA = 0x01;
inline constexpr uint8_t kCtrlB = 0x02;
inline constexpr uint8_t kCtrlE = 0x05;
inline constexpr uint8_t kBackspace = 0x08;  // also Ctrl-H, told apart by CtrlHeld
inline constexpr uint8_t kTab = 0x09;
inline constexpr uint8_t kCtrlEnter = 0x0A;
inline constexpr uint8_t kCtrlL = 0x0C;
inline constexpr uint8_t kEnter = 0x0D;
inline constexpr uint8_t kCtrlN = 0x0E;
inline constexpr uint8_t kCtrlT = 0x14;
inline constexpr uint8_t kCtrlU = 0x15;  // also § on the German keyboard (Shift-3)
inline constexpr uint8_t kEsc = 0x1B;
inline constexpr uint8_t kExtended = 0x00;  // a scan code follows

// ---------------------------------------------------------------- scan codes
inline constexpr uint8_t kAltEsc = 0x01;
inline constexpr uint8_t kShiftTab = 0x0F;
inline constexpr uint8_t kAltBackspace = 0x0E;
inline constexpr uint8_t kAltEnter = 0x1C;
inline constexpr uint8_t kCtrlTab = 0x94, kAltTab = 0xA5;
// Alt-letters by the PC row layout.
inline constexpr uint8_t kAltQ = 0x10, kAltW = 0x11, kAltE = 0x12, kAltR = 0x13, kAltT = 0x14,
                         kAltY = 0x15, kAltU = 0x16, kAltI = 0x17, kAltO = 0x18, kAltP = 0x19;
inline constexpr uint8_t kAltA = 0x1E, kAltS = 0x1F, kAltD = 0x20, kAltF = 0x21, kAltG = 0x22,
                         kAltH = 0x23, kAltJ = 0x24, kAltK = 0x25, kAltL = 0x26;
inline constexpr uint8_t kAltZ = 0x2C, kAltX = 0x2D, kAltC = 0x2E, kAltV = 0x2F, kAltB = 0x30,
                         kAltN = 0x31, kAltM = 0x32;
// Alt + punctuation by the US row layout.
inline constexpr uint8_t kAltLeftBracket = 0x1A, kAltRightBracket = 0x1B, kAltSemicolon = 0x27,
                         kAltQuote = 0x28, kAltBackquote = 0x29, kAltBackslash = 0x2B, kAltComma = 0x33,
                         kAltPeriod = 0x34, kAltSlash = 0x35, kAltMinus = 0x82, kAltEquals = 0x83;
inline constexpr uint8_t kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF6 = 0x40,
                         kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44, kF11 = 0x85, kF12 = 0x86;
inline constexpr uint8_t kShiftF11 = 0x87, kShiftF12 = 0x88, kCtrlF11 = 0x89, kCtrlF12 = 0x8A,
                         kAltF11 = 0x8B, kAltF12 = 0x8C;
inline constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
                         kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
// The navigation keys with Ctrl and with Alt (enhanced keyboard).
inline constexpr uint8_t kCtrlHome = 0x77, kCtrlUp = 0x8D, kCtrlPgUp = 0x84, kCtrlEnd = 0x75,
                         kCtrlDown = 0x91, kCtrlPgDn = 0x76, kCtrlIns = 0x92, kCtrlDel = 0x93;
inline constexpr uint8_t kAltHome = 0x97, kAltUp = 0x98, kAltPgUp = 0x99, kAltLeft = 0x9B,
                         kAltRight = 0x9D, kAltEnd = 0x9F, kAltDown = 0xA0, kAltPgDn = 0xA1,
                         kAltIns = 0xA2, kAltDel = 0xA3;
inline constexpr uint8_t kShiftF1 = 0x54;  // .. Shift-F10 0x5D
inline constexpr uint8_t kCtrlF1 = 0x5E;   // .. Ctrl-F10 0x67
inline constexpr uint8_t kAltF1 = 0x68;    // .. Alt-F10 0x71
inline constexpr uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74;
inline constexpr uint8_t kAlt1 = 0x78;  // .. Alt-9 0x80, Alt-0 0x81

// The control character of Ctrl + an ASCII letter or one of @ [ \ ] ^ _.
constexpr uint8_t CtrlKey(char c) { return static_cast<uint8_t>(c & 0x1F); }

// Shift-F<n>, Ctrl-F<n>, Alt-F<n>, Alt-<digit> for n = 1..10 (Alt-0 is 10).
constexpr uint8_t ShiftF(int n) { return static_cast<uint8_t>(kShiftF1 + n - 1); }
constexpr uint8_t CtrlF(int n) { return static_cast<uint8_t>(kCtrlF1 + n - 1); }
constexpr uint8_t AltF(int n) { return static_cast<uint8_t>(kAltF1 + n - 1); }
constexpr uint8_t AltDigit(int n) { return static_cast<uint8_t>(kAlt1 + (n == 0 ? 9 : n - 1)); }

}  // namespace keys
