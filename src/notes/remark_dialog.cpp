/*
 * Runs the dialog for a new call remark. The remark is stamped with the current time, the dialog
 * asks for the partner or subject, and then the user moves through the fixed text lines until an
 * ending exit key. The remark is returned only when Alt-S ended the editing, or, after another
 * ending key, when some line has text and the user agrees to save.
 */
#include "notes/remark_dialog.h"

#include <string>
#include <string_view>

#include "notes/call_remark_text.h"
#include "notes/status_lines.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/field_editor.h"
#include "tui/screen.h"

namespace notes {

using namespace platform::literals;

namespace {

constexpr int kPartnerWidth = 30;
constexpr int kLineWidth = 55;

// Cuts the text or fills it with blanks to exactly width characters, so each field is overwritten
// whole.
std::string Padded(std::string_view text, int width) {
  std::string s(text.substr(0, size_t(width)));
  s.resize(size_t(width), ' ');
  return s;
}

// Whether the user wants to keep the text after Esc.
bool AskSave() {
  tui::OpenCenteredWindow(42, 6, 0, tui::Color(tui::kDialogColor), tui::ByLanguage("[Achtung]", "[Attention]"));
  tui::WriteCentered(2,
                     tui::ByLanguage("Text wurde geändert. Daten speichern?"_cp, "Text has been modified?. Save data?"),
                     tui::Color(tui::kDialogColor));
  return tui::AskYesNo(4);
}

}  // namespace

std::optional<CallRemark> NewRemarkDialog(const store::AddressList& list) {
  const platform::LocalTime now = platform::Now();
  CallRemark remark = NewCallRemark(now);
  // Without a current address, the default-constructed kNone gives the title name and the default
  // partner.
  static const store::AddressRecord kNone{};
  const bool hasCurrent = list.CurrentIndex >= 1 && list.CurrentIndex <= list.AddressCount;
  const store::AddressRecord& current = hasCurrent ? list.Slot(list.CurrentIndex) : kNone;

  const uint8_t dialog = tui::Color(tui::kDialogColor);
  const uint8_t edit = tui::Color(tui::kEditColor);
  tui::OpenCenteredWindow(58, 19, 0, dialog,
                          std::string(tui::ByLanguage("[Gesprächsnotiz »"_cp, "[Call remark »"_cp)) +
                              current.Name.get() + std::string("«]"_cp));
  // The time shown is the one read once at the start and passed to NewCallRemark.
  DosDateTime shown{now.year, now.month, now.day, now.hour, now.minute, now.second};
  tui::WriteAt(2, 2, tui::ByLanguage("Datum - Uhrzeit: ", "Date - Time    : "), dialog);
  tui::WriteAt(19, 2, RemarkDate(shown) + " - " + RemarkTime(shown), dialog);
  tui::WriteAt(2, 3, tui::ByLanguage("Gesprächspartner/Thema: "_cp, "Give name or subject  : "), dialog);
  tui::WriteAt(26, 3, Padded("", kPartnerWidth), edit);
  DrawStatusLines(tui::ByLanguage("N^a^m^e^/T^h^e^m^a^ eingeben  R^e^t^ Name der akt. Adresse  E^s^c^ zurück"_cp,
                                  "give N^a^m^e^  R^e^t^ Use name of act. address  E^s^c^ exit"));

  tui::FieldResult partner = tui::EditField(26, 3, kPartnerWidth, edit, false);
  // Leaving the partner field with an ending key closes the dialog with no remark.
  if (tui::EndsEditing(partner.exit)) {
    tui::CloseWindow();
    return std::nullopt;
  }
  // An empty entry takes Name, a blank and Vorname of the current address, cut to 30 characters
  // like typed text.
  if (partner.text.empty()) partner.text = current.Name.get() + " " + current.Vorname.get();
  remark.partner.assign_clean(std::string_view(partner.text).substr(0, kPartnerWidth));
  tui::WriteAt(26, 3, Padded(remark.partner.view(), kPartnerWidth), edit);

  for (int i = 0; i < kRemarkLines; ++i) tui::WriteAt(2, 5 + i, Padded("", kLineWidth), edit);
  DrawStatusLines(tui::ByLanguage("A^l^t^-^S^ Text sichern und zurück  E^s^c^ zurück"_cp,
                                  "A^l^t^-^S^ Save and exit  E^s^c^ Exit"));
  int line = 0;
  uint8_t lastExit = tui::ExitNext;
  for (;;) {
    tui::FieldResult r = tui::EditField(2, 5 + line, kLineWidth, edit, true);
    lastExit = r.exit;
    remark.lines[line].assign_clean(std::string_view(r.text).substr(0, kLineWidth));
    if (tui::EndsEditing(lastExit)) break;
    line = r.exit == tui::ExitPrevious ? (line + kRemarkLines - 1) % kRemarkLines : (line + 1) % kRemarkLines;
  }

  // Other ending keys ask only when some line has text, so a remark that has only a partner is
  // dropped without asking.
  bool save = lastExit == tui::ExitSave;
  if (!save) {
    bool anyText = false;
    for (const auto& l : remark.lines) anyText = anyText || !l.empty();
    save = anyText && AskSave();
  }
  tui::CloseWindow();
  if (!save) return std::nullopt;
  return remark;
}

}  // namespace notes
