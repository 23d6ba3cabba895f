/*
 * Shows a map's bytes as editable text with visible line-end marks and turns the edited text back
 * into bytes. ShownMap and MapOfShown are the two directions: ShowMap uses the first to fill the
 * panel, and an edit by the author goes through the second and out as Edited. The flag `showing`
 * separates the two causes of a text change, so that filling the panel is not reported as an edit.
 */
#include "editor/map_text_panel.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

namespace korrandel::editor {

namespace {

// The marks of the line ends.
constexpr QChar kCrMark(0x2190);  // ←, the carriage going back
constexpr QChar kLfMark(0x2193);  // ↓, the line fed

}  // namespace

QString ShownMap(const std::string& bytes) {
  QString shown;
  shown.reserve(static_cast<qsizetype>(bytes.size() + bytes.size() / 4));
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (c == '\r') {
      shown += kCrMark;
      // CR LF is taken as one line end, so its LF must be skipped here or it would be shown twice.
      // "ab\r\ncd" becomes "ab←↓", a line break and "cd", while an LF alone becomes ↓ with no
      // break.
      if (at + 1 < bytes.size() && bytes[at + 1] == '\n') {
        shown += kLfMark;
        ++at;
      }
      shown += QLatin1Char('\n');
    } else if (c == '\n') {
      shown += kLfMark;
    } else {
      // The step through unsigned char keeps bytes from 0x80 up in Latin-1: where char is signed,
      // 0xE9 would otherwise widen to 0xFFE9.
      shown += QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
  }
  return shown;
}

std::string MapOfShown(const QString& shown) {
  const QStringList lines = shown.split(QLatin1Char('\n'));
  std::string bytes;
  for (qsizetype index = 0; index < lines.size(); ++index) {
    QString line = lines[index];
    const bool last = index + 1 == lines.size();
    // Text after the last break has no line end of its own, so "ab", a break and "cd" give
    // "ab\r\ncd". Marks at the end of a line override this default, even on the last line.
    std::string end = last ? "" : "\r\n";
    if (line.endsWith(QString(kCrMark) + kLfMark)) {
      line.chop(2);
      end = "\r\n";
    } else if (line.endsWith(kCrMark)) {
      line.chop(1);
      end = "\r";
    }
    for (qsizetype at = 0; at < line.size(); ++at) {
      const QChar c = line[at];
      // Inside a line, ←↓ is dropped as a pair: "ab←↓cd" gives "abcd". Without the skip, the ↓
      // would be read as a line feed of its own.
      if (c == kCrMark) {
        // The end of a line joined to the next one.
        if (at + 1 < line.size() && line[at + 1] == kLfMark) {
          ++at;
        }
      } else if (c == kLfMark) {
        bytes += '\n';
      } else {
        bytes += c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?';
      }
    }
    bytes += end;
  }
  return bytes;
}

std::string WithCrLf(const std::string& bytes) {
  std::string ended;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '\r' || bytes[at] == '\n') {
      ended += "\r\n";
      // The LF of a CR LF is passed over so that the pair counts once: "a\rb\nc\r\n" becomes
      // "a\r\nb\r\nc\r\n".
      if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') {
        ++at;
      }
    } else {
      ended += bytes[at];
    }
  }
  return ended;
}

MapTextPanel::MapTextPanel(QWidget* parent) : QPlainTextEdit(parent) {
  // The window's undo stack holds the text's edits with the grid's strokes.
  setUndoRedoEnabled(false);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed(QStringLiteral("monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  setFont(fixed);
  // A map's line, its eight cells and its marked line end, shows whole
  // beside the scroll bar.
  setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000←↓  ")) +
                  2 * frameWidth() + verticalScrollBar()->sizeHint().width() +
                  static_cast<int>(2 * document()->documentMargin()));
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!showing) {
      emit Edited(Map());
    }
  });
}

void MapTextPanel::ShowMap(const std::string& bytes) {
  const QString shown = ShownMap(bytes);
  // Text that is already shown is left alone, which keeps the cursor and the scroll position.
  if (shown == toPlainText()) {
    return;
  }
  const QTextCursor was = textCursor();
  const int line = was.blockNumber();
  const int column = was.positionInBlock();
  // setPlainText emits textChanged before it returns, so the flag has to be set around the call.
  showing = true;
  setPlainText(shown);
  showing = false;
  const QTextBlock block = document()->findBlockByNumber(line);
  QTextCursor cursor(document());
  if (block.isValid()) {
    // A block's length counts its separator, so length - 1 is the end of the line: a cursor at
    // column 12 lands at 5 in a new line of 5 characters.
    cursor.setPosition(block.position() + std::min(column, block.length() - 1));
  } else {
    cursor.movePosition(QTextCursor::End);
  }
  setTextCursor(cursor);
}

void MapTextPanel::MarkAt(int line, int column, bool toCursor) {
  if (line <= 0) {
    setExtraSelections({});
    return;
  }
  const QTextBlock block = document()->findBlockByNumber(line - 1);
  QTextCursor cursor(document());
  if (!block.isValid()) {
    cursor.movePosition(QTextCursor::End);
    setExtraSelections({});
  } else {
    // The column is brought inside the line: column 20 in a line of 10 shown characters gives
    // position 10, its end. A column of 0 gives the start.
    cursor.setPosition(block.position() +
                       std::clamp(column - 1, 0, std::max(0, block.length() - 1)));
    QTextEdit::ExtraSelection marked;
    marked.cursor = QTextCursor(block);
    marked.format.setBackground(QColor(255, 200, 200));
    // The cursor selects no text, so this property is what makes the colour fill the whole line.
    marked.format.setProperty(QTextFormat::FullWidthSelection, true);
    setExtraSelections({marked});
  }
  if (toCursor) {
    setTextCursor(cursor);
    centerCursor();
  }
}

bool MapTextPanel::event(QEvent* event) {
  // Undo and redo are the window's, for the text and the grid alike: the
  // panel leaves their keys to its actions.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
      // An ignored override lets Qt run the matching shortcut instead of sending the key to the
      // panel. The base class is not asked, as it could claim the key for itself.
      event->ignore();
      return true;
    }
  }
  return QPlainTextEdit::event(event);
}

}  // namespace korrandel::editor
