// An owned file descriptor: closed when its owner goes, so that no early
// return leaks one.
#pragma once

namespace platform {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the one held (errors ignored) and takes fd.
  void Reset(int fd = -1);
  // Closes now, for writers whose close error counts: false with errno set
  // when close failed. Nothing held is success.
  bool Close();

 private:
  int fd_ = -1;
};

}  // namespace platform
