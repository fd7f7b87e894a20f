// How the program's allocator keeps memory: set once at the start of main(). A batch command on a
// network of thousands of elements makes and frees tables of a few hundred kilobytes one after
// the other (the file's text, the network, the engine's tables, the results); by default the C
// library maps each of them from the kernel and unmaps it when freed, and gives the top of the
// heap back each time it shrinks, so that the next table faults its pages in afresh. Kept in the
// heap instead (up to 32 MB a block, 64 MB free before the heap is trimmed), freed memory is
// reused by what comes next.
#pragma once

namespace vorta {

void KeepFreedMemory();

}  // namespace vorta
