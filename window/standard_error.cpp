/*
 * Sends warnings and fatal messages through one writer, which flattens line breaks, encodes the
 * text as UTF-8 and flushes at once.
 */
#include "window/standard_error.h"

#include <cstdio>

namespace korrandel {

void PrintWarning(const QString& text) {
  PrintFatalMessage(text);
}

void PrintFatalMessage(const QString& text) {
  QString line = text;
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  std::fprintf(stderr, "korrandel: %s\n", line.toUtf8().constData());
  std::fflush(stderr);
}

}  // namespace korrandel
