// The heap of a command-line run: one short process that builds a large
// document, writes its outputs and ends.
#pragma once

namespace lumidot {

// Prepares the C library's heap for such a run: memory freed during the run
// stays in the heap for the next allocation instead of going back to the
// system (the process ends soon anyway), large blocks come from the heap
// too, and the heap's first stretch of address space asks the kernel for
// huge pages, so a large sign costs a few page faults instead of one per
// 4 KB page touched. Does nothing where the heap is not the C library's
// (a sanitizer's allocator). Call once, before anything large is made.
void PrepareHeapForBatchRun();

}  // namespace lumidot
