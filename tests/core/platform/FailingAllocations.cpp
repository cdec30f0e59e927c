#include "core/platform/FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace skein::test {
namespace {

thread_local long allocationsLeft = -1;  // -1: none fails
thread_local bool failed = false;

void* Allocate(std::size_t size, std::size_t alignment) {
  if (allocationsLeft == 0) {
    allocationsLeft = -1;
    failed = true;
    throw std::bad_alloc();
  }
  if (allocationsLeft > 0) --allocationsLeft;
  if (size == 0) size = 1;
  void* memory = alignment <= alignof(std::max_align_t)
                     ? std::malloc(size)
                     : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (!memory) throw std::bad_alloc();
  return memory;
}

}  // namespace

FailingAllocation::FailingAllocation(long succeeding) {
  allocationsLeft = succeeding;
  failed = false;
}

FailingAllocation::~FailingAllocation() { allocationsLeft = -1; }

bool FailingAllocation::Failed() const { return failed; }

}  // namespace skein::test

void* operator new(std::size_t size) { return skein::test::Allocate(size, 0); }
void* operator new[](std::size_t size) { return skein::test::Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return skein::test::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return skein::test::Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
