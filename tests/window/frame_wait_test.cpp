// The wait between two frames and the input devices it reads: a device that
// asks to be read within a time is read while the wait sleeps, and what it
// changed in the game's keys is seen at once, before the frame is due; a
// device whose own events wake the wait is read only as the frame is due.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "game/platform.h"
#include "input/key_latch.h"
#include "screen/frame_pacer.h"
#include "window/frame_wait.h"
#include "window/input_device.h"

namespace korrandel {
namespace {

using std::chrono::milliseconds;

// A device that counts its reads and may press a key at one of them.
class CountedDevice : public InputDevice {
 public:
  explicit CountedDevice(std::optional<milliseconds> readWithin) : within(readWithin) {}

  std::optional<milliseconds> ReadWithin() const override { return within; }
  void ReadInPlay() override {
    ++reads;
    if (keys != nullptr && reads == pressAt) {
      keys->Press(Key::Right);
    }
  }

  int reads = 0;
  // Right goes down in `keys` at read number `pressAt`.
  KeyLatch* keys = nullptr;
  int pressAt = 0;

 private:
  std::optional<milliseconds> within;
};

TEST(FrameWaitTest, ADeviceReadInTheWaitIsSeenAtOnceAndEveryDeviceIsReadForTheFrame) {
  constexpr int kPressAt = 3;
  // The frame's moment, far enough that only the devices' reads end the wait
  // before it; a wait that slept until then would fail the test.
  constexpr auto kFar = std::chrono::seconds(20);
  KeyLatch keys;
  InputDevices inputs;
  auto pad = std::make_unique<CountedDevice>(milliseconds(1));
  pad->keys = &keys;
  pad->pressAt = kPressAt;
  const CountedDevice& padRead = *pad;
  inputs.push_back(std::move(pad));
  auto keyboard = std::make_unique<CountedDevice>(std::nullopt);
  const CountedDevice& keyboardRead = *keyboard;
  inputs.push_back(std::move(keyboard));

  std::optional<int> seenAfterRead;
  FrameWait wait(
      inputs, [&] { return !seenAfterRead; },
      [&] {
        if (!seenAfterRead && keys.Peek(Key::Right)) {
          seenAfterRead = padRead.reads;
        }
      });
  wait.WaitUntil(FramePacer::Clock::now() + kFar);

  EXPECT_EQ(seenAfterRead, kPressAt) << "the press was not seen right after the read that made it";
  EXPECT_EQ(padRead.reads, kPressAt + 1) << "the pad was not read once more for the frame";
  EXPECT_EQ(keyboardRead.reads, 1);
}

}  // namespace
}  // namespace korrandel
