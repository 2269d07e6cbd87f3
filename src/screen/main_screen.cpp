#include "screen/main_screen.h"

namespace screen {

void DrawAddressWindow() {}
void ShowAddress(int, uint8_t) {}
void ShowAddressFields(int, uint8_t) {}
void ShowNames(uint8_t) {}
void DrawStatusMarks() {}
std::string GroupDigits(const store::AddressRecord&) { return {}; }
int JumpMarkOf(const store::AddressRecord&) { return 0; }
void BuildMainScreen() {}

}  // namespace screen
