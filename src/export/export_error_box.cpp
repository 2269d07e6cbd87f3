/*
 * Gives ExportErrorBox a body that takes its arguments and does nothing.
 */
#include "export/export_error_box.h"

namespace exports {

void ExportErrorBox(int, std::string_view, std::string_view) {}

}  // namespace exports
