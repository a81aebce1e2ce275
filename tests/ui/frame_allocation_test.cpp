// A frame allocates nothing: DrawFrame runs with every allocation of the
// process counted.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/ui/window_fixture.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vfoot::uitest {

class FrameAllocationTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(FrameAllocationTest, DrawingAFrameAllocatesNothing) {
  auto form = Open();
  form->ShowModeSelect->setCurrentIndex(GetParam());
  form->DrawFrame();  // the first frame may set up caches
  form->DrawFrame();
  allocations = 0;
  counting = true;
  for (int frame = 0; frame < 5; ++frame) form->DrawFrame();
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryTextMode, FrameAllocationTest, ::testing::Values(0, 1, 2));

}  // namespace vfoot::uitest
