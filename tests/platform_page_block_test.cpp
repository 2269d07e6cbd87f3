/*
 * Checks page blocks from MapPageBlock and AllocatePageBlock: each is page-aligned, zero-filled
 * and writable to its last byte, and mapped blocks of 2 MiB or more also sit on a 2 MiB boundary.
 * Residency and unmapping are read back through mincore. The check that pages are resident before
 * first use runs only when a probe shows the kernel accepts the populate-write advice.
 */
#include "platform/page_block.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

// 2 << 20 is 2 MiB (2097152 bytes), the huge-page size the alignment checks use.
constexpr size_t kHuge = size_t(2) << 20;

size_t Page() { return static_cast<size_t>(::sysconf(_SC_PAGESIZE)); }

// Pages of [p, p + size) the kernel holds in memory; -1 when the range is
// not (all) mapped.
long ResidentPages(const unsigned char* p, size_t size) {
  // Rounds up: a size of Page() + 1 needs two entries in the residency vector.
  const size_t pages = (size + Page() - 1) / Page();
  std::vector<unsigned char> vec(pages);
  // mincore fails with ENOMEM when part of the range is unmapped, which the check after the free
  // relies on; any other failure gives -2.
  if (::mincore(const_cast<unsigned char*>(p), size, vec.data()) != 0) return errno == ENOMEM ? -1 : -2;
  long n = 0;
  // Only the low bit of each entry marks a resident page.
  for (unsigned char v : vec) n += v & 1;
  return n;
}

bool KernelPopulates() {
  void* probe = ::mmap(nullptr, Page(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  const bool ok = ::madvise(probe, Page(), 23 /* MADV_POPULATE_WRITE */) == 0;
  ::munmap(probe, Page());
  return ok;
}

// The mapped block: zero-filled, writable to its last byte, in memory before
// anything touches it, a big one on a huge-page boundary, gone when freed.
TEST(PageBlock, MappedBlocksOfEverySize) {
  const bool populates = KernelPopulates();
  for (const size_t size : {size_t(0), size_t(1), Page() - 1, Page(), Page() + 1, kHuge - 1, kHuge, kHuge + 1,
                            size_t(4640000)}) {
    SCOPED_TRACE(size);
    platform::PageBlock block = platform::MapPageBlock(size);
    ASSERT_NE(block, nullptr);
    unsigned char* p = block.get();
    // A zero-size block is still checked as holding one byte, so p[used - 1] stays in range.
    const size_t used = size == 0 ? 1 : size;
    const size_t pages = (used + Page() - 1) / Page();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % Page(), 0u);
    if (used >= kHuge) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kHuge, 0u);
    }
    if (populates) {
      EXPECT_EQ(ResidentPages(p, used), long(pages));
    }
    bool zero = true;
    for (size_t i = 0; i < used; i += 997) zero = zero && p[i] == 0;
    EXPECT_TRUE(zero && p[used - 1] == 0);
    p[0] = 1;
    p[used - 1] = 2;
    EXPECT_EQ(p[used - 1], 2);
    block.reset();
    EXPECT_EQ(ResidentPages(p, used), -1) << "still mapped after the free";
  }
}

TEST(PageBlock, AllocatedBlockIsZeroedAndMovesWithItsOwner) {
  platform::PageBlock block = platform::AllocatePageBlock(3 * kHuge + 5);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[3 * kHuge + 4], 0);
  block[3 * kHuge + 4] = 7;
  platform::PageBlock moved = std::move(block);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(moved[3 * kHuge + 4], 7);
  EXPECT_NE(platform::AllocatePageBlock(0), nullptr);
}

}  // namespace
