#include "export/background_export.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>

#include "core/read_only.h"
#include "core/run_flags.h"
#include "platform/cp850.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace exports {

using namespace platform::literals;

namespace {

void ShowBusy() {
  tui::OpenWindow(17, 7, 63, 14, tui::Color(tui::kDialogColor),
                  tui::ByLanguage("[Export - Mööp!]"_cp, "[Export twice?]"));
  tui::WriteCentered(2, tui::ByLanguage("Wie jetzt? Du könntest wenigstens warten"_cp, "Ey dude! Don't make me nervous."),
                     tui::Color(tui::kDialogColor));
  tui::WriteCentered(3, tui::ByLanguage("bis ich fertig bin, oder?", "Wait till I've finished!"),
                     tui::Color(tui::kDialogColor));
  tui::WriteCentered(5, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  tui::WaitKey();
  tui::CloseWindow();
}

}  // namespace

void StartBackgroundExport(const store::AddressList& list, BackgroundJob job) {
  if (list.ReadOnlyMode) {
    core::ShowReadOnlyNotice(list);
    return;
  }
  // Claimed here rather than by the thread, so two quick starts cannot both run.
  bool idle = true;
  if (!core::ExportDone.compare_exchange_strong(idle, false)) {
    ShowBusy();
    return;
  }
  auto copy = std::make_unique<ListCopy>();
  copy->header = list.Slots[0] ? list.Slot(0) : store::HeaderRecord();
  copy->addresses.reserve(size_t(std::max(list.AddressCount, 0)));
  for (int32_t i = 1; i <= list.AddressCount; ++i) copy->addresses.push_back(list.Slot(i));
  try {
    std::thread([copy = std::move(copy), job = std::move(job)]() mutable {
      try {
        job(*copy);
      } catch (...) {
        // A job reports its own failures; nothing may leave the thread.
      }
      copy.reset();
      job = nullptr;
      core::ExportDone = true;  // last: the quit may free everything after it
    }).detach();
  } catch (const std::system_error&) {
    core::ExportDone = true;
    throw;
  }
}

}  // namespace exports
