// What the gamepad means where the window is: the stick around its dead
// zone, the D-pad, A and Start as Enter, Start as the pause, the menu's, the
// boxes' and the settings panel's buttons, the help's, presses let go again
// before the reading, and buttons held from one scene into another.
#include "input/pad.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/case_names.h"

namespace korrandel {
namespace {

using B = PadButton;
using C = PadCommand;
using S = PadScene;

// Each button listed is down at the moment of the reading. Pad({}) is a pad at rest, which the
// cases put between two steps to let a button go, so that the next Pad({B::A}) is a new press and
// not the old one still held.
PadState Pad(std::initializer_list<PadButton> buttons, std::int16_t stickX = 0) {
  PadState state;
  for (const PadButton button : buttons) {
    state.Hold(button);
  }
  // Set on every call, so a case that names no stick gets 0, the centre, and its answer comes from
  // the buttons alone. The 16-bit range lets a case reach both ends, -32768 and 32767.
  state.stickX = stickX;
  return state;
}

// No button is down, so any key in the answer comes from the stick. Which key can depend on the
// reading before: at 9000 a stick that has passed 10922 still counts as pushed, while one coming
// from the centre does not.
PadState Stick(std::int16_t x) {
  return Pad({}, x);
}

// Pressed and let go again since the previous reading.
PadState Tapped(std::initializer_list<PadButton> buttons) {
  // Only Tap is called, never Hold, so the button is already up when the mapping reads. A key then
  // shows as a small letter, and the next step needs no Pad({}) to release it.
  PadState state;
  for (const PadButton button : buttons) {
    state.Tap(button);
  }
  return state;
}

// One reading: the pads, the scene, then the answer: the game keys held
// ('E' Enter, 'L' Left, 'R' Right), or pressed and let go again ('e', 'l',
// 'r'), and the commands asked.
struct Step {
  // The whole state at this reading, not what changed since the last one. A button listed in two
  // steps running is one long press, and one left out of the second has been let go.
  PadState pads;
  PadScene scene;
  // Compared letter for letter, so the order counts: Enter, Left, Right, and for one key the
  // capital before the small letter. Left and Right held together must be written "LR", not "RL".
  std::string keys;
  // In the order of PadCommand's values, as the test gathers them. Empty means that no command at
  // all may be asked.
  std::vector<PadCommand> commands;
};

struct PadCase {
  const char* name;
  // Played in order on one mapping, so a step's answer can rest on the steps before it and moving
  // one can change what the later ones should expect.
  std::vector<Step> steps;
  // Holds for the whole case. It comes last and has a default, so only the replay case has to
  // write it.
  bool watching = false;  // a replay plays
};

class PadMappingTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadMappingTest, AnswersEachReading) {
  // One mapping for all the steps of a case, because it remembers between readings. Start on the
  // title answers "E"; the same Start still held in play answers nothing; after a Pad({}) it is a
  // new press and asks Pause. A fresh mapping for each step would lose this.
  PadMapping mapping;
  mapping.Watching(GetParam().watching);
  int index = 0;
  for (const Step& step : GetParam().steps) {
    // Called once a step, since each reading also moves on what the mapping remembers.
    const PadAnswer answer = mapping.Read(step.pads, step.scene);
    std::string keys;
    // This order fixes the order of letters in a step's keys; change one and the other must
    // follow.
    for (const auto& [key, letter] :
         {std::pair{Key::Enter, 'E'}, std::pair{Key::Left, 'L'}, std::pair{Key::Right, 'R'}}) {
      if (answer.Holds(key)) {
        keys += letter;
      }
      // Not an else: a key answered as both held and tapped would give "Ee" and fail. The case of
      // A tapped and then held again relies on this, as it expects "E" alone.
      if (answer.Taps(key)) {
        // The same letter made small: 'E' - 'A' + 'a' is 4 places after 'a', which is 'e'.
        keys += static_cast<char>(letter - 'A' + 'a');
      }
    }
    std::vector<PadCommand> commands;
    // Goes through the commands by number, so an unexpected one is caught too. This needs
    // PadCommand to count up from 0 without gaps and kPadCommands to be its number of values.
    for (std::size_t command = 0; command < kPadCommands; ++command) {
      if (answer.Asks(static_cast<PadCommand>(command))) {
        commands.push_back(static_cast<PadCommand>(command));
      }
    }
    // EXPECT and not ASSERT, so the steps after a wrong answer still run; the index, from 0, tells
    // which step failed.
    EXPECT_EQ(keys, step.keys) << "reading " << index;
    EXPECT_EQ(commands, step.commands) << "reading " << index;
    ++index;
  }
}

// The stick values stand on both sides of each edge: 10923 presses and 10922 does not, 8192 keeps
// a key held and 8191 lets it go. Several cases hold a button across a change of scene. A
// direction counts again as soon as play is back, but an A first pressed while away or on a box
// gives no Enter until pressed anew: Right and A held from Away into Play answer "R", not "ER".
// The stick is followed even where it moves nothing, so -20000 in the menu makes -9000 Left once
// in play.
INSTANTIATE_TEST_SUITE_P(
    Readings, PadMappingTest,
    ::testing::Values(
        PadCase{"the stick within a third of its way moves nothing",
                {{Stick(-10922), S::Play, "", {}},
                 {Stick(10922), S::Play, "", {}},
                 {Stick(0), S::Play, "", {}}}},
        PadCase{"the stick past a third is Left until back within a quarter",
                {{Stick(-10923), S::Play, "L", {}},
                 {Stick(-8192), S::Play, "L", {}},
                 {Stick(-8191), S::Play, "", {}},
                 {Stick(-10922), S::Play, "", {}}}},
        PadCase{"the stick past a third is Right until back within a quarter",
                {{Stick(10923), S::Play, "R", {}},
                 {Stick(8192), S::Play, "R", {}},
                 {Stick(8191), S::Play, "", {}},
                 {Stick(10922), S::Play, "", {}}}},
        PadCase{"the stick from full left to full right",
                {{Stick(-32768), S::Play, "L", {}}, {Stick(32767), S::Play, "R", {}}}},
        PadCase{"the D-pad's left and right, alone and together",
                {{Pad({B::DpadLeft}), S::Play, "L", {}},
                 {Pad({B::DpadRight}), S::Play, "R", {}},
                 {Pad({B::DpadLeft, B::DpadRight}), S::Play, "LR", {}},
                 {Pad({B::DpadUp, B::DpadDown}), S::Play, "", {}}}},
        PadCase{"the D-pad and the stick together",
                {{Pad({B::DpadRight}, -20000), S::Title, "LR", {}}}},
        PadCase{"A is Enter while held, on the title and in play",
                {{Pad({B::A}), S::Title, "E", {}},
                 {Pad({B::A}), S::Play, "E", {}},
                 {Pad({}), S::Play, "", {}},
                 {Pad({B::A}), S::Play, "E", {}}}},
        PadCase{"Start is Enter on the title, and held into play neither Enter nor a pause",
                {{Pad({B::Start}), S::Title, "E", {}},
                 {Pad({B::Start}), S::Play, "", {}},
                 {Pad({}), S::Play, "", {}},
                 {Pad({B::Start}), S::Play, "", {C::Pause}}}},
        PadCase{"Start pauses and plays on, once a press",
                {{Pad({B::Start}), S::Play, "", {C::Pause}},
                 {Pad({B::Start}), S::Paused, "", {}},
                 {Pad({}), S::Paused, "", {}},
                 {Pad({B::Start}), S::Paused, "", {C::PlayOn}},
                 {Pad({B::Start}), S::Play, "", {}}}},
        PadCase{"paused, in the menu, on a box and away every key is released",
                {{Pad({B::DpadLeft, B::A}), S::Play, "EL", {}},
                 {Pad({B::DpadLeft, B::A}), S::Paused, "", {}},
                 {Stick(-20000), S::Menu, "", {}},
                 {Stick(-9000), S::Box, "", {}},
                 {Stick(-9000), S::Play, "L", {}},
                 {Pad({B::DpadRight, B::A}), S::Away, "", {}},
                 {Pad({B::DpadRight, B::A}), S::Play, "R", {}}}},
        PadCase{"the A that closed a message box starts nothing",
                {{Pad({B::A}), S::Box, "", {C::BoxOk}},
                 {Pad({B::A}), S::Title, "", {}},
                 {Pad({}), S::Title, "", {}},
                 {Pad({B::A}), S::Title, "E", {}}}},
        PadCase{"B on a message box is its Escape, and Start or Back nothing else",
                {{Pad({B::B}), S::Box, "", {C::BoxEscape}},
                 {Pad({B::Start, B::Back, B::Y}), S::Box, "", {}}}},
        PadCase{"on a box the D-pad goes round the controls and changes values, X empties",
                {{Pad({B::DpadDown}), S::Box, "", {C::FocusDown}},
                 {Pad({B::DpadUp}), S::Box, "", {C::FocusUp}},
                 {Pad({B::DpadLeft}), S::Box, "", {C::ValueDown}},
                 {Pad({B::DpadRight}), S::Box, "", {C::ValueUp}},
                 {Pad({B::X}), S::Box, "", {C::BoxClear}},
                 {Tapped({B::A}), S::Box, "", {C::BoxOk}}}},
        PadCase{"on the settings panel the D-pad and A and B work it, Start is Enter",
                {{Pad({B::DpadDown}), S::Panel, "", {C::FocusDown}},
                 {Pad({B::DpadUp}), S::Panel, "", {C::FocusUp}},
                 {Pad({B::DpadRight}, 20000), S::Panel, "", {C::ValueUp}},
                 {Pad({B::DpadLeft}), S::Panel, "", {C::ValueDown}},
                 {Pad({B::A}), S::Panel, "", {C::PanelPress}},
                 {Pad({B::B}), S::Panel, "", {C::PanelClose}},
                 {Pad({B::Start}), S::Panel, "E", {}},
                 {Tapped({B::Start}), S::Panel, "e", {}},
                 {Pad({B::Y}), S::Panel, "", {C::OpenMenu}}}},
        PadCase{"a press let go again before the reading counts once",
                {{Tapped({B::A}), S::Title, "e", {}},
                 {Pad({}), S::Title, "", {}},
                 {Tapped({B::Start}), S::Title, "e", {}},
                 {Tapped({B::Y}), S::Title, "", {C::OpenMenu}},
                 {Tapped({B::DpadDown}), S::Menu, "", {C::MenuDown}},
                 {Tapped({B::DpadLeft, B::DpadRight}), S::Play, "lr", {}},
                 {Tapped({B::Start}), S::Play, "", {C::Pause}},
                 {Tapped({B::Start}), S::Paused, "", {C::PlayOn}}}},
        PadCase{"a press let go and pressed again before the reading is held",
                {{Pad({B::A}).Tap(B::A), S::Title, "E", {}}, {Pad({B::A}), S::Title, "E", {}}}},
        PadCase{"X shows the help, where any button closes it and does nothing else",
                {{Pad({B::X}), S::Title, "", {C::ShowHelp}},
                 {Pad({}), S::Help, "", {}},
                 {Pad({B::A}), S::Help, "", {C::CloseHelp}},
                 {Pad({B::A}), S::Title, "", {}},
                 {Pad({}), S::Play, "", {}},
                 {Tapped({B::X}), S::Play, "", {C::ShowHelp}},
                 {Pad({B::Start}), S::Help, "", {C::CloseHelp}},
                 {Pad({B::Start}), S::Play, "", {}},
                 {Pad({B::X}), S::Paused, "", {C::ShowHelp}},
                 {Stick(-20000), S::Help, "", {}},
                 {Pad({B::DpadLeft}), S::Help, "", {C::CloseHelp}}}},
        PadCase{"Back opens the menu, the D-pad moves in it and to the one beside, A chooses",
                {{Pad({B::Back}), S::Title, "", {C::OpenMenu}},
                 {Pad({}), S::Menu, "", {}},
                 {Pad({B::DpadDown}), S::Menu, "", {C::MenuDown}},
                 {Pad({}), S::Menu, "", {}},
                 {Pad({B::DpadUp}), S::Menu, "", {C::MenuUp}},
                 {Pad({B::DpadRight}), S::Menu, "", {C::MenuRight}},
                 {Pad({B::DpadLeft}), S::Menu, "", {C::MenuLeft}},
                 {Pad({B::A}), S::Menu, "", {C::MenuChoose}},
                 {Pad({B::A}), S::Title, "", {}}}},
        PadCase{"Guide and Y open the menu, B and Y close it",
                {{Pad({B::Guide}), S::Play, "", {C::OpenMenu}},
                 {Pad({}), S::Menu, "", {}},
                 {Pad({B::B}), S::Menu, "", {C::MenuClose}},
                 {Pad({B::Y}), S::Paused, "", {C::OpenMenu}},
                 {Pad({}), S::Menu, "", {}},
                 {Pad({B::Y}), S::Menu, "", {C::MenuClose}}}},
        PadCase{"away no button counts, nor one still held on coming back",
                {{Pad({B::Start, B::Back}), S::Away, "", {}},
                 {Pad({B::Start, B::Back}), S::Play, "", {}},
                 {Pad({B::A}), S::Away, "", {}},
                 {Pad({B::A}), S::Title, "", {}}}},
        PadCase{"watching a replay, Start pauses and plays on and B or Back leaves; Guide "
                "still opens the menu and B closes it",
                {{Pad({B::Start}), S::Play, "", {C::Pause}},
                 {Pad({}), S::Paused, "", {}},
                 {Pad({B::Start}), S::Paused, "", {C::PlayOn}},
                 {Pad({B::B}), S::Play, "", {C::Leave}},
                 {Pad({B::Back}), S::Paused, "", {C::Leave}},
                 {Pad({}), S::Title, "", {}},
                 {Pad({B::Guide}), S::Title, "", {C::OpenMenu}},
                 {Pad({B::B}), S::Menu, "", {C::MenuClose}}},
                true}),
    CaseName());

}  // namespace
}  // namespace korrandel
