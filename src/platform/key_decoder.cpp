#include "platform/key_decoder.h"

namespace platform {

KeyDecoder::KeyDecoder(uint8_t eraseByte) : erase_(eraseByte) {}
void KeyDecoder::Feed(std::string_view bytes) { for (char c : bytes) Feed(uint8_t(c)); }
void KeyDecoder::Feed(uint8_t b) { keys_.push_back(KeyEvent{b}); }
bool KeyDecoder::Waiting() const { return false; }
void KeyDecoder::Timeout() {}
KeyEvent KeyDecoder::Next() { KeyEvent k = keys_.front(); keys_.pop_front(); return k; }

}  // namespace platform
