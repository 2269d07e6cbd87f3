// A large block of memory filled at once by one read (the data file): whole
// pages from the kernel, faulted in with one call before the read, and the
// 2 MB pieces of a big block as transparent huge pages, so that reading 4.6 MB
// does not take a thousand page faults. Under the sanitizers the block comes
// from the heap instead, where reads past its end are caught.
#pragma once

#include <cstddef>
#include <memory>

namespace platform {

struct PageBlockFree {
  size_t mappedBytes = 0;  // 0: the block came from new[]
  void operator()(unsigned char* p) const;
};

using PageBlock = std::unique_ptr<unsigned char[], PageBlockFree>;

// size bytes (at least one), zero-filled; throws std::bad_alloc when the
// system has no memory for them.
PageBlock AllocatePageBlock(size_t size);

// The mapped form that AllocatePageBlock uses outside the sanitizers.
PageBlock MapPageBlock(size_t size);

}  // namespace platform
