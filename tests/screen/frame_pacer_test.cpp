// The frame schedule: one frame every sixtieth of a second on a fixed grid,
// no drift from late wake-ups, no burst after a long frame.
#include "screen/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/case_names.h"

namespace korrandel {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// The period in microseconds is 16666.67; the cases below are written in it.
constexpr auto kPeriod = FramePacer::kPeriod;

struct PacingCase {
  const char* name;
  // When each frame ends, from the end of the first frame.
  std::vector<microseconds> frameEnds;
  // When the next frame is to begin after each of them, in periods from the
  // first end, or -1 for "at once, on a fresh schedule from that end".
  std::vector<int> nextInPeriods;
};

class FramePacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerTest, SchedulesTheNextFrame) {
  const PacingCase& c = GetParam();
  ASSERT_EQ(c.frameEnds.size(), c.nextInPeriods.size());
  FramePacer pacer;
  const FramePacer::Clock::time_point start{std::chrono::seconds(1000)};
  FramePacer::TimePoint origin = start;
  for (std::size_t i = 0; i < c.frameEnds.size(); ++i) {
    const FramePacer::Clock::time_point end = start + c.frameEnds[i];
    const FramePacer::TimePoint next = pacer.NextFrame(end);
    if (c.nextInPeriods[i] < 0) {
      EXPECT_EQ(next, end) << c.name << ", frame " << i;
      origin = end - static_cast<int>(i + 1) * kPeriod;  // later deadlines count from here
    } else {
      EXPECT_EQ(next, origin + c.nextInPeriods[i] * kPeriod) << c.name << ", frame " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FramePacerTest,
                         ::testing::Values(
                             // Each frame wakes a little late; the grid stays where it was.
                             PacingCase{"late wake-ups do not drift",
                                        {microseconds(0), microseconds(17000), microseconds(34000),
                                         microseconds(50500), microseconds(67500)},
                                        {1, 2, 3, 4, 5}},
                             // A frame ending half a period behind starts the next at once and
                             // the one after on the grid again.
                             PacingCase{"a little late catches up",
                                        {microseconds(0), microseconds(40000), microseconds(45000)},
                                        {1, 2, 3}},
                             // A frame ending far behind (a message box was up) starts afresh
                             // instead of running frames back to back.
                             PacingCase{"far behind starts afresh",
                                        {microseconds(0), microseconds(17000), milliseconds(3000),
                                         milliseconds(3000) + microseconds(16000)},
                                        {1, 2, -1, 4}}),
                         CaseName());

TEST(FramePacerPeriodTest, IsExactlyASixtiethOfASecond) {
  EXPECT_EQ(60 * FramePacer::kPeriod, std::chrono::seconds(1));
}

}  // namespace
}  // namespace korrandel
