// The two-row key bar at the bottom of the screen, one mode per command.
#pragma once

namespace screen {

enum KeyBarMode {
  KeyBarMain,           // main loop
  KeyBarContinue,       // field editor help, info for today
  KeyBarEditForm,       // edit form
  KeyBarMarks,          // jump-mark window
  KeyBarCalendar,       // calendar and holiday list
  KeyBarBrowse,         // browse list
  KeyBarDays,           // birthday list
  KeyBarHolidays,       // holiday list
  KeyBarExport,         // export menu, envelope layouts
  KeyBarQuip,           // main background
  KeyBarContinueBack,   // help screens, program information
  KeyBarGroups,         // group manager
  KeyBarPhoneBookName,  // phone-book exports
};

// Draws the mode on rows ScreenRows-1 and ScreenRows. Works with a pop-up
// window open: the text window is kept.
void DrawKeyBar(KeyBarMode mode);

}  // namespace screen
