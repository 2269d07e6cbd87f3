/*
 * Shows the read-only notice: a message box with the data file path shortened to 35 characters and
 * a line, by language, saying another task uses it.
 */
#include "core/read_only.h"

#include "core/paths.h"
#include "platform/cp850.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace core {

using namespace platform::literals;

void ShowReadOnlyNotice(const store::AddressList& list) {
  tui::MessageBox("[Read-Only, remeber?]",
                  {ShortenPath(35, list.DataFileName),
                   tui::ByLanguage("Läuft bereits in einem anderen Task"_cp, "Another task is using the data right now")},
                  true, 20, 9, 60, 16);
}

}  // namespace core
