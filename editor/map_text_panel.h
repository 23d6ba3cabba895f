// The text panel of the stage editor: the map of the stage shown, byte for
// byte and editable, beside its grid. Each line end is shown by its marks,
// ←↓ for CR LF, ← for a CR alone, and a line feed inside a line (which the
// game's loader reads as a character of it) as ↓; Enter writes CR LF, as
// the game's maps end their lines. The window makes each edit one step of
// its undo stack, and shows where the loader stops.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <string>

namespace korrandel::editor {

// A map's bytes as the panel shows them (each byte as its Latin-1
// character), and the bytes of what the panel shows. Marks of a line end
// that no longer end a line (the lines were joined) are dropped; a line
// ended by Enter ends in CR LF; a character beyond Latin-1 is a '?'.
QString ShownMap(const std::string& bytes);
std::string MapOfShown(const QString& shown);
// The map with every line end CR LF: a CR alone and an LF alone each become
// CR LF.
std::string WithCrLf(const std::string& bytes);

class MapTextPanel : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit MapTextPanel(QWidget* parent = nullptr);

  // Shows the map's bytes, the cursor kept at its line and character.
  void ShowMap(const std::string& bytes);
  // The bytes shown.
  std::string Map() const { return MapOfShown(toPlainText()); }
  // Marks the line `line` (from 1); with `toCursor`, puts the cursor before
  // its character `column` (from 1), or at the end past the last line. No
  // line is marked for 0.
  void MarkAt(int line, int column, bool toCursor);

 signals:
  // The author changed the text: the bytes it shows now.
  void Edited(const std::string& bytes);

 protected:
  bool event(QEvent* event) override;

 private:
  bool showing = false;  // the text changes by ShowMap, not by the author
};

}  // namespace korrandel::editor
