#include "input/pad.h"

namespace korrandel {

namespace {

constexpr std::size_t Bit(PadButton button) {
  return static_cast<std::size_t>(button);
}

// The stick's direction after `x`, from the one it had.
int StickDirection(int had, std::int16_t x) {
  if (x <= -kStickPushed) {
    return -1;
  }
  if (x >= kStickPushed) {
    return 1;
  }
  // Between the two limits the old direction stands: 9000 stays right after right, but gives 0
  // from rest or after left.
  if ((had < 0 && x <= -kStickBack) || (had > 0 && x >= kStickBack)) {
    return had;
  }
  return 0;
}

}  // namespace

PadAnswer PadMapping::Read(const PadState& state, PadScene scene) {
  // A press the pads reported, or a button held now that was not before:
  // the first press of a pad plugged in with it down, which SDL never
  // reports, counts so.
  const std::bitset<kPadButtons> pressed = state.pressed | (state.buttons & ~before);
  before = state.buttons;
  stick = StickDirection(stick, state.stickX);
  auto went = [&pressed](PadButton button) { return pressed[Bit(button)]; };

  PadAnswer answer;
  auto ask = [&answer](PadCommand command) {
    answer.commands.set(static_cast<std::size_t>(command));
  };
  const bool menuButton = went(PadButton::Back) || went(PadButton::Guide) || went(PadButton::Y);
  // The D-pad on a box or the panel: from control to control, and the value.
  auto moveAround = [&] {
    if (went(PadButton::DpadUp)) {
      ask(PadCommand::FocusUp);
    }
    if (went(PadButton::DpadDown)) {
      ask(PadCommand::FocusDown);
    }
    if (went(PadButton::DpadLeft)) {
      ask(PadCommand::ValueDown);
    }
    if (went(PadButton::DpadRight)) {
      ask(PadCommand::ValueUp);
    }
  };
  switch (scene) {
    case PadScene::Title:
    case PadScene::Panel:
    case PadScene::Play:
    case PadScene::Paused:
      if (watching && (went(PadButton::B) || went(PadButton::Back))) {
        ask(PadCommand::Leave);
      } else if (menuButton) {
        ask(PadCommand::OpenMenu);
      }
      if (went(PadButton::X)) {
        ask(PadCommand::ShowHelp);
      }
      if (went(PadButton::Start)) {
        if (scene == PadScene::Title || scene == PadScene::Panel) {
          enterByStart = true;
        } else {
          ask(scene == PadScene::Play ? PadCommand::Pause : PadCommand::PlayOn);
        }
      }
      if (scene == PadScene::Panel) {
        moveAround();
        if (went(PadButton::A)) {
          ask(PadCommand::PanelPress);
        }
        if (went(PadButton::B) && !watching) {
          ask(PadCommand::PanelClose);
        }
      }
      break;
    case PadScene::Menu:
      if (went(PadButton::DpadUp)) {
        ask(PadCommand::MenuUp);
      }
      if (went(PadButton::DpadDown)) {
        ask(PadCommand::MenuDown);
      }
      if (went(PadButton::DpadLeft)) {
        ask(PadCommand::MenuLeft);
      }
      if (went(PadButton::DpadRight)) {
        ask(PadCommand::MenuRight);
      }
      if (went(PadButton::A)) {
        ask(PadCommand::MenuChoose);
      }
      if (went(PadButton::B) || menuButton) {
        ask(PadCommand::MenuClose);
      }
      break;
    case PadScene::Box:
      moveAround();
      if (went(PadButton::A)) {
        ask(PadCommand::BoxOk);
      }
      if (went(PadButton::B)) {
        ask(PadCommand::BoxEscape);
      }
      if (went(PadButton::X)) {
        ask(PadCommand::BoxClear);
      }
      break;
    case PadScene::Help:
      if (pressed.any()) {
        ask(PadCommand::CloseHelp);
      }
      break;
    case PadScene::Away:
      break;
  }

  // Enter: from a press on the title or in play, while its button stays
  // down; a press already let go is one tap of Enter.
  const bool steering = scene == PadScene::Title || scene == PadScene::Play;
  const bool starting = scene == PadScene::Title || scene == PadScene::Panel;
  enterByA = steering && state.Held(PadButton::A) && (enterByA || went(PadButton::A));
  enterByStart = starting && state.Held(PadButton::Start) && enterByStart;
  answer.keys[KeySlot(Key::Enter)] = enterByA || enterByStart;
  answer.taps[KeySlot(Key::Enter)] =
      (steering && went(PadButton::A) && !state.Held(PadButton::A)) ||
      (starting && went(PadButton::Start) && !state.Held(PadButton::Start));
  answer.keys[KeySlot(Key::Left)] = steering && (state.Held(PadButton::DpadLeft) || stick < 0);
  answer.keys[KeySlot(Key::Right)] = steering && (state.Held(PadButton::DpadRight) || stick > 0);
  answer.taps[KeySlot(Key::Left)] =
      steering && went(PadButton::DpadLeft) && !state.Held(PadButton::DpadLeft);
  answer.taps[KeySlot(Key::Right)] =
      steering && went(PadButton::DpadRight) && !state.Held(PadButton::DpadRight);
  return answer;
}

}  // namespace korrandel
