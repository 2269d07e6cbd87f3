// The notice shown instead of an operation that read-only mode forbids.
#pragma once

namespace core {

// "[Read-Only, remeber?]": beeps, waits for a key, closes.
void ShowReadOnlyNotice();

}  // namespace core
