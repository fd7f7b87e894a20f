/*
 * Raises two glibc malloc thresholds, process-wide.
 */
#include "platform/process_memory.h"

#include <malloc.h>

namespace vorta {

// Setting either one also stops glibc adjusting them dynamically.
void KeepFreedMemory() {
  ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  ::mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

}  // namespace vorta
