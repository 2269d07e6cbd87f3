#include "platform/page_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it, then pages fault in as read
#endif

namespace platform {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

size_t PageSize() {
  const long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<size_t>(page) : 4096;
}

}  // namespace

void PageBlockFree::operator()(unsigned char* p) const {
  if (p == nullptr) return;
  if (mappedBytes == 0) {
    delete[] p;
  } else {
    ::munmap(p, mappedBytes);
  }
}

PageBlock MapPageBlock(size_t size) {
  const size_t page = PageSize();
  if (size == 0) size = 1;
  if (size > SIZE_MAX - kHugePage - page) throw std::bad_alloc();
  const size_t bytes = (size + page - 1) / page * page;
  // A block of at least one huge page starts on a huge-page boundary: map a
  // huge page more and give back what lies before and after.
  const size_t slack = bytes >= kHugePage ? kHugePage : 0;
  void* mapped = ::mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* start = static_cast<unsigned char*>(mapped);
  if (slack > 0) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(start);
    auto* aligned = reinterpret_cast<unsigned char*>((at + kHugePage - 1) & ~(kHugePage - 1));
    const size_t before = static_cast<size_t>(aligned - start);
    if (before > 0) ::munmap(start, before);
    if (slack - before > 0) ::munmap(aligned + bytes, slack - before);
    start = aligned;
    // Only whole huge pages: the tail stays in small pages, so the block
    // holds no more memory than it uses.
    ::madvise(start, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
  }
  ::madvise(start, bytes, MADV_POPULATE_WRITE);
  return PageBlock(start, PageBlockFree{bytes});
}

PageBlock AllocatePageBlock(size_t size) {
  if (kSanitized) return PageBlock(new unsigned char[size == 0 ? 1 : size](), PageBlockFree{});
  return MapPageBlock(size);
}

}  // namespace platform
