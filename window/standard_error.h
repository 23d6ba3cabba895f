// The terminal's copy of a message that ends the program: Form1 and the
// program's start-up write each such message to standard error as well, and
// the start-up its warnings.
#pragma once

#include <QString>

namespace korrandel {

// Writes `korrandel: <text>` to standard error as one line: line breaks in
// the text become blanks.
void PrintFatalMessage(const QString& text);
// The same for a warning: the program goes on.
void PrintWarning(const QString& text);

}  // namespace korrandel
