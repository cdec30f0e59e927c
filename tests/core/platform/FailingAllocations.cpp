/*
 * Sends every allocation of the binary through Allocate, which spends a per-thread budget set by
 * FailingAllocation and throws std::bad_alloc when it runs out. The budget and the failed flag are
 * thread_local, so a test fails only its own thread's allocations. Every new takes memory from
 * malloc or aligned_alloc, so every delete form hands it to std::free.
 */
#include "core/platform/FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace skein::test {
namespace {

thread_local long allocationsLeft = -1;  // -1: none fails
thread_local bool failed = false;

void* Allocate(std::size_t size, std::size_t alignment) {
  // With a budget of 2, two allocations bring it to 0 and the third throws. Resetting to -1 first
  // lets every later allocation succeed.
  if (allocationsLeft == 0) {
    allocationsLeft = -1;
    failed = true;
    throw std::bad_alloc();
  }
  if (allocationsLeft > 0) --allocationsLeft;
  // malloc(0) may give null, which the check below would report as memory running out.
  if (size == 0) size = 1;
  // Plain new passes alignment 0 and so takes malloc. aligned_alloc needs a size that is a
  // multiple of the alignment: size 40 with alignment 64 asks for 64.
  void* memory = alignment <= alignof(std::max_align_t)
                     ? std::malloc(size)
                     : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  // A real shortage throws without setting failed, so Failed reports only the chosen failure.
  if (!memory) throw std::bad_alloc();
  return memory;
}

// The nothrow forms give null for the chosen failure, and failed is still set.
void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept {
  try {
    return Allocate(size, alignment);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

FailingAllocation::FailingAllocation(long succeeding) {
  allocationsLeft = succeeding;
  // Clears what an earlier FailingAllocation on this thread left.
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
// The forms that give null rather than throw: every form is replaced, so that each memory
// block comes from and goes back to the same heap.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return skein::test::AllocateOrNull(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return skein::test::AllocateOrNull(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return skein::test::AllocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return skein::test::AllocateOrNull(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
