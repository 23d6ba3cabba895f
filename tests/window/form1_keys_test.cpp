// The menu from the keyboard: F10 and Alt alone open メニュー and close it
// again, Alt as a modifier does not.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <functional>

#include "tests/support/case_names.h"
#include "tests/window/form1_fixture.h"

namespace korrandel {
namespace {

QMenu* TheMenu(Form1& form) {
  return form.menuBar()->findChild<QMenu*>(QStringLiteral("メニュー"));
}

// Types `key` as the window system does: to the window, which hands it to
// its open menu or its control with the focus.
void Type(Form1Test& test, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(test.form->windowHandle(), key, modifiers);
}

// The menu from the keyboard, on the title screen. The columns:
//   name   the case
//   keys   what the player does
//   open   whether メニュー is open afterwards, its first item chosen
struct MenuKeyCase {
  const char* name;
  std::function<void(Form1Test&)> keys;
  bool open;
};

class Form1MenuKeyTest : public Form1Test, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(Form1MenuKeyTest, OpensTheMenuWithItsFirstItemChosen) {
  const MenuKeyCase& c = GetParam();
  OpenWindow();
  c.keys(*this);
  QMenu* menu = TheMenu(*form);
  EXPECT_EQ(menu->isVisible(), c.open);
  if (c.open) {
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_EQ(menu->activeAction(), MenuItem("ゲーム開始"));
    EXPECT_EQ(form->menuBar()->activeAction(), menu->menuAction()) << "the title is not chosen";
  } else {
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_NE(QApplication::focusWidget(), form->menuBar()) << "the menu bar kept the keyboard";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Form1MenuKeyTest,
    ::testing::Values(
        MenuKeyCase{"F10", [](Form1Test& test) { Type(test, Qt::Key_F10); }, true},
        MenuKeyCase{"Alt alone", [](Form1Test& test) { Type(test, Qt::Key_Alt); }, true},
        MenuKeyCase{"Alt with Return is fullscreen",
                    [](Form1Test& test) { Type(test, Qt::Key_Return, Qt::AltModifier); }, false},
        MenuKeyCase{"Alt with a click",
                    [](Form1Test& test) {
                      QWindow* window = test.form->windowHandle();
                      const QMenuBar* bar = test.form->menuBar();
                      QTest::keyPress(window, Qt::Key_Alt);
                      // Beside the menu's title, on the bar.
                      QTest::mouseClick(window, Qt::LeftButton, Qt::AltModifier,
                                        bar->mapTo(test.form.get(), QPoint(bar->width() - 2, 2)));
                      QTest::keyRelease(window, Qt::Key_Alt);
                    },
                    false},
        MenuKeyCase{"F10, then Escape",
                    [](Form1Test& test) {
                      Type(test, Qt::Key_F10);
                      Type(test, Qt::Key_Escape);
                    },
                    false},
        MenuKeyCase{"F10, then F10",
                    [](Form1Test& test) {
                      Type(test, Qt::Key_F10);
                      Type(test, Qt::Key_F10);
                    },
                    false},
        MenuKeyCase{"Alt, then Alt",
                    [](Form1Test& test) {
                      Type(test, Qt::Key_Alt);
                      Type(test, Qt::Key_Alt);
                    },
                    false}),
    CaseName());

}  // namespace
}  // namespace korrandel
