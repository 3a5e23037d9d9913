// Heap settings of command-line runs.
#include "cli/batch_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace lumidot {

namespace {

// Address space only: pages are taken when first touched.
constexpr std::size_t kReservedHeap = std::size_t{512} << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// The C library's default heap growth, restored once the reserve is made.
constexpr int kDefaultTopPad = 128 * 1024;

void* volatile gProbe = nullptr;

// Whether the process may take only so much address space or data: then
// the reserve would spend a good part of it on pages it may never touch.
bool AddressSpaceLimited() {
  for (const int Resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit Limit{};
    if (getrlimit(Resource, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY)
      return true;
  }
  return false;
}

}  // namespace

void PrepareHeapForBatchRun() {
  // Blocks up to 32 MB (the most the library allows) come from the heap,
  // which keeps what is freed: a relayout frees the old lamps just before
  // it makes the new ones.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  if (AddressSpaceLimited())
    return;
  // One growth of the heap by the reserve, marked for huge pages. Where
  // the heap did not grow (another allocator, or no room) nothing is
  // marked.
  mallopt(M_TOP_PAD, static_cast<int>(kReservedHeap));
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  void* probe = std::malloc(1 << 20);
  // Kept where the compiler must assume it is used: a block allocated and
  // freed unseen may be left out altogether.
  gProbe = probe;
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  mallopt(M_TOP_PAD, kDefaultTopPad);
  const std::uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
  if (after > from + kHugePage) {
    // Advice only: a kernel without huge pages refuses it, and the heap
    // works as before.
    madvise(reinterpret_cast<void*>(from), after - from, MADV_HUGEPAGE);
  }
  gProbe = nullptr;
  std::free(probe);
}

}  // namespace lumidot
