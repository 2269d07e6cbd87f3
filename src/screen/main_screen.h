// The main screen: the framed address window with its labels, the values of
// the current address, the status marks in the frame, and the build of the
// whole screen after start and after every full-screen display.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace store {
struct AddressList;
struct AddressRecord;
}

namespace screen {

// Corners of the address window (absolute) and the origin of its inside.
inline constexpr int kAddrX1 = 6, kAddrY1 = 4, kAddrX2 = 74, kAddrY2 = 18;

// Labels of the first 15 fields (Name … eMail), one table per language.
extern const std::array<std::string_view, 15> kLabelsGerman;
extern const std::array<std::string_view, 15> kLabelsEnglish;

// Whole screen as text window; opens the untitled address window (columns 6
// to 74, rows 4 to 18) and writes the labels of the current language.
void DrawAddressWindow();

// Values of address `index` of the list padded to their widths in `attr`,
// telephone notes with their arrows, then the status marks (TextAttr left at
// the calendar colour).
void ShowAddress(const store::AddressList& list, int index, uint8_t attr);

// The same without the note arrows (the edit form's view).
void ShowAddressFields(const store::AddressList& list, int index, uint8_t attr);

// Name and Vorname of the current address again, in `attr`.
void ShowNames(const store::AddressList& list, uint8_t attr);

// The five status marks of the current address.
void DrawStatusMarks(const store::AddressList& list);

// Digits of the groups 1 to 9 the record belongs to, ascending.
std::string GroupDigits(const store::AddressRecord& r);

// Jump-mark number 0..7 (bits 1 to 3 of Kennung).
int JumpMarkOf(const store::AddressRecord& r);

// Background, clock, address window, current address, main key bar.
void BuildMainScreen(const store::AddressList& list);

}  // namespace screen
