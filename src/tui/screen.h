// The screen layer every display shares: the current text window, the text
// attribute, the eight colour slots, direct cell writes, frames and the stack
// of framed pop-up windows that restore what lies beneath them. Also the small
// keyboard and text helpers of the screens.
//
// Coordinates are 1-based. "Window-relative" means relative to the current
// text window ((1,1) is its top-left cell); "absolute" means screen positions.
// Texts are code page 850 bytes. Everything here runs on the main thread,
// except WriteAbs, which touches only the console and so may be used by the
// clock threads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

// ---------------------------------------------------------------- screen
// Empties the window stack, takes the screen size from the console and makes
// the whole screen the text window. Called once at start, after the console
// is installed.
void InitScreen();
int ScreenCols();
int ScreenRows();

// ---------------------------------------------------------------- colours
// Attribute used by cursor output, window clearing and frames.
uint8_t TextAttr();
void SetTextAttr(uint8_t attr);

// Colour slots 1..8.
inline constexpr int kScreenColor = 1;        // main screen, address window, key bar
inline constexpr int kLabelColor = 2;         // labels, hot keys of key bars
inline constexpr int kEditColor = 3;          // edited address, input fields
inline constexpr int kDialogColor = 4;        // message boxes, pop-up windows
inline constexpr int kCalendarColor = 5;      // calendar window
inline constexpr int kDialogAccentColor = 6;  // key prompt, yes/no lines
inline constexpr int kCounterColor = 7;       // position counters, list marks
inline constexpr int kHelpColor = 8;          // help windows
inline constexpr std::array<uint8_t, 8> kDefaultColors = {31, 30, 15, 63, 28, 62, 26, 95};

// The attribute of slot 1..8 (0x07 for any other number).
uint8_t Color(int slot);
// All eight slots, element 0 being slot 1.
const std::array<uint8_t, 8>& ColorSlots();
// Copies the configured values into the slots; a 0 in seventh place (black on
// black) stands for the built-in colours and resets all eight to the defaults.
void ApplyColors(const std::array<uint8_t, 8>& configured);

// ---------------------------------------------------------------- text window
struct Rect {
  int left = 1, top = 1, right = 80, bottom = 25;  // absolute, inclusive
  bool operator==(const Rect&) const = default;
};
Rect TextWindow();
// Makes the rectangle the text window and puts the cursor at its (1,1).
// A rectangle that is empty or does not fit the screen is refused (false) and
// the text window stays as it was.
bool SetTextWindow(int left, int top, int right, int bottom);
bool SetTextWindow(const Rect& r);

// ---------------------------------------------------------------- cell writes
// Window-relative; no wrapping, no cursor movement; cut at the screen edge.
void WriteAt(int x, int y, std::string_view text, uint8_t attr);
// The same at absolute coordinates.
void WriteAbs(int x, int y, std::string_view text, uint8_t attr);
// Row y of the text window, centred; a text too long for the window keeps its end.
void WriteCentered(int y, std::string_view text, uint8_t attr);
// New attribute for n cells from (x, y), characters kept. Attribute 0 gives
// the cells the attribute of the cell at (x, y) with bits 0-6 inverted.
void Recolor(int x, int y, int n, uint8_t attr);
// Window-relative rectangle filled with ch in attr, bottom row first.
void FillRect(int x1, int y1, int x2, int y2, uint8_t attr, uint8_t ch);
// The n characters from window-relative (x, y) rightwards.
std::string ReadScreenText(int x, int y, int n);
// n copies of ch (empty for n <= 0).
std::string Replicate(int n, char ch);

// ---------------------------------------------------------------- frames, windows
// Styles: 1 single, 2 single horizontal/double vertical, 3 double,
// 4 double horizontal/single vertical. Absolute, in TextAttr; inside untouched.
void DrawFrame(int style, int x1, int y1, int x2, int y2);
// Framed pop-up window (style 3) with an optional title on the top border and
// a shadow; saves the cells it covers, shadow included. Afterwards the text
// window is its inside, cleared to attr, and TextAttr is attr.
void OpenWindow(int x1, int y1, int x2, int y2, uint8_t attr, std::string_view title = {});
// OpenWindow centred on the screen, width + 1 columns and height + 1 rows;
// top 0 centres it vertically too.
void OpenCenteredWindow(int width, int height, int top, uint8_t attr, std::string_view title = {});
// Restores the cells below the top window; the text window becomes the inside
// of the window below, or the one in force before the first window was
// opened. Nothing happens when no window is open. TextAttr is not restored.
void CloseWindow();
// Closes every window, then makes the whole screen the text window.
void CloseAllWindows();
int WindowDepth();
// The text window that was current when the first window of the stack opened.
Rect OuterWindow();

// ---------------------------------------------------------------- cursor output
// Window-relative cursor; positions outside the text window are ignored.
void GotoXY(int x, int y);
int WhereX();
int WhereY();
// Writes at the cursor in TextAttr and moves it; wraps at the right edge of
// the text window and scrolls the window up at its bottom. '\r' returns to
// column 1, '\n' goes to the next row.
void Write(std::string_view text);
void WriteLn(std::string_view text = {});
// Clears the text window in TextAttr, cursor to (1,1).
void ClrScr();
// Clears from the cursor to the right edge of the text window in TextAttr.
void ClrEol();

// Cursor shape: underline for insert, block for overwrite; shows the cursor.
void SetEditCursor(bool insert);
// Hides the cursor, remembering its shape; RestoreCursor shows it again in
// the remembered shape.
void HideCursor();
void RestoreCursor();

// ---------------------------------------------------------------- keyboard
// DOS key bytes: an extended key is 0, then its scan code on the next read.
uint8_t ReadKey();
bool KeyPressed();
// Modifiers of the key read last.
bool ShiftHeld();
bool CtrlHeld();
bool AltHeld();
// Waits for one key, then drops every key already waiting (the second byte of
// an extended key included). Gives the first byte read.
uint8_t WaitKey();
// Drops every waiting key without waiting.
void FlushKeys();

// ---------------------------------------------------------------- text helpers
// Decimal n cut to two characters, one digit with a leading 0 (7 → "07", 2001 → "20").
std::string Pad2(long long n);
// Local date and time as "06.12.2001 09:05:07".
std::string NowText();
struct QuotRem {
  uint16_t quotient = 0;
  uint16_t remainder = 0;
};
// 32-bit by 16-bit division with 16-bit results. The quotient keeps its low
// 16 bits; a divisor of 0 gives 0 and 0 rather than ending the program.
QuotRem DivMod(uint32_t dividend, uint16_t divisor);

}  // namespace tui
