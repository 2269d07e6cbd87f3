/*
 * Fills the shared GroupStats table with each group's first member, last member and member count.
 * ComputeGroupStats or ComputeAllGroupStats derive these from each address's group bits, and
 * SelectionEmpty reads only that table, so it answers from whatever was last computed. Group g is
 * bit g-1 of a group mask, while group 10 takes the whole list instead of a bit.
 */
#include "screen/group_stats.h"

#include "platform/cp850.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace screen {

std::array<GroupStat, 11> GroupStats{};

void ComputeGroupStats(const store::AddressList& list, int g) {
  // Indices outside 1..10 leave the table untouched.
  if (g < 1 || g > 10) return;
  GroupStat s;
  if (g == 10) {
    s.first = 1;
    s.last = list.AddressCount;
    s.count = list.AddressCount;
  } else {
    // Group 3, for example, tests bit value 4 (1u << 2).
    const uint32_t bit = 1u << (g - 1);
    for (int32_t i = 1; i <= list.AddressCount; ++i) {
      if ((store::GetGruppen(list.Slot(i)) & bit) == 0) continue;
      if (s.first == 0) s.first = i;
      s.last = i;
      ++s.count;
    }
  }
  GroupStats[static_cast<size_t>(g)] = s;
}

// One pass for the nine groups: the records lie scattered in sorted order,
// and a pass per group read each of them nine times.
void ComputeAllGroupStats(const store::AddressList& list) {
  // A local table starting at zero lets first == 0 mark a group with no member found yet.
  std::array<GroupStat, 11> stats{};
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    const uint32_t groups = store::GetGruppen(list.Slot(i));
    for (size_t g = 1; g <= 9; ++g) {
      if ((groups & (1u << (g - 1))) == 0) continue;
      GroupStat& s = stats[g];
      if (s.first == 0) s.first = i;
      s.last = i;
      ++s.count;
    }
  }
  for (size_t g = 1; g <= 9; ++g) GroupStats[g] = stats[g];
  // Group 10 has no bit to test, so it is filled from the list size alone.
  ComputeGroupStats(list, 10);
}

bool SelectionEmpty(const store::AddressList& list) {
  for (int g = 1; g <= 10; ++g) {
    // Bit 9 of GroupFilter selects group 10. A single selected group with a member makes the
    // selection non-empty.
    if ((list.GroupFilter & (1u << (g - 1))) != 0 && GroupStats[static_cast<size_t>(g)].count > 0)
      return false;
  }
  return true;
}

bool InSelection(const store::AddressList& list, int index) {
  // An out-of-range index counts as outside the selection and never reaches Slot.
  if (index < 1 || index > list.AddressCount) return false;
  return store::InGroupSelection(list, list.Slot(index));
}

void GroupsEmptiedNotice() {
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  tui::OpenCenteredWindow(50, 7, 0, dialog, "[DWIW-Funktion]");
  tui::WriteCentered(2, "Letzte Adresse der aktuellen Gruppe(n) wurde"_cp, dialog);
  tui::WriteCentered(3, "gelöscht. Setze 'Alle Gruppen'"_cp, dialog);
  tui::WriteCentered(5, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  tui::WaitKey();
  tui::CloseWindow();
}

}  // namespace screen
