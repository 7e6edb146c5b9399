#pragma once
// Log lines inside coroutines:
//
//   QUELVA_CO_INFO(lcQuelva).noquote() << "Subscription created:" << channel;
//   QUELVA_CO_WARNING(lcApp, "the request failed");
//
// qCDebug and its kin declare a loop variable whose type Qt keeps in an
// anonymous namespace. A coroutine keeps its locals in its frame, a type with
// external linkage, which would then hold a member of a type that has none
// outside its file (GCC's -Wsubobject-linkage, wherever the coroutine is not
// in the main source file, as in a unity batch). These write the same line
// with a plain bool as the loop variable: the category is asked first, and
// the arguments are only evaluated when it is on. Outside coroutines, use
// Qt's own macros.
#include <QLoggingCategory>

#define QUELVA_CO_LOG(category, enabled, level, ...)                                                  \
  for (bool quelvaLogOn = (category)().enabled(); quelvaLogOn; quelvaLogOn = false)                   \
  QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, (category)().categoryName()) \
      .level(__VA_ARGS__)

#define QUELVA_CO_DEBUG(category, ...) QUELVA_CO_LOG(category, isDebugEnabled, debug, __VA_ARGS__)
#define QUELVA_CO_INFO(category, ...) QUELVA_CO_LOG(category, isInfoEnabled, info, __VA_ARGS__)
#define QUELVA_CO_WARNING(category, ...) QUELVA_CO_LOG(category, isWarningEnabled, warning, __VA_ARGS__)
