// MenuKeys: the menu from the keyboard, as desktop programs have it. F10, or
// Alt pressed and released with no other key or click between, opens メニュー
// with its first item chosen; Up, Down and Return choose, Left and Right go to
// the menus beside it on the bar (スコア, 面) and back, Escape closes, and F10 or
// Alt again closes whichever menu of the bar is open. Opened so, the menu is
// the same menu the mouse opens: it pauses a game in play as it shows. Form1
// owns it; it watches the application's keys itself.
#pragma once

#include <QObject>

class QMenu;
class QMenuBar;
class QWidget;

namespace korrandel {

class MenuKeys : public QObject {
 public:
  // `menu` is the menu of `bar`, the menu bar of `window`; all three outlive
  // it.
  MenuKeys(QWidget& window, QMenuBar& bar, QMenu& menu);
  ~MenuKeys() override;
  MenuKeys(const MenuKeys&) = delete;
  MenuKeys& operator=(const MenuKeys&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The event goes to the window or to one of its bar's menus, not to
  // another window such as a message box.
  bool Ours(const QObject* watched) const;
  // `widget` is one of the bar's menus: メニュー, or one beside it.
  bool OnTheBar(const QWidget* widget) const;
  // The bar's menu that is open now, if any.
  QMenu* Shown() const;
  void Open();
  void Close();
  // The menu bar gives the keyboard back, if it kept it and no menu of it is
  // open.
  void LeaveTheBar();

  QWidget& window;
  QMenuBar& bar;
  QMenu& menu;
  // Alt is down and nothing else has happened since: its release opens
  // メニュー, or closes the bar's menu that was open as Alt went down.
  bool altAlone = false;
  bool openAtAlt = false;
};

}  // namespace korrandel
