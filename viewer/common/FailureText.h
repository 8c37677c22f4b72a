// A data failure as the user reads it: its kind in the interface's language, then the engine's own words
// ("只读，无法写入（attempt to write a readonly database in: ...）"). In English the engine's words stand alone
// when they already say the kind.
#pragma once

#include <QString>

class DataError;

namespace FailureText {

QString Of(const DataError& error, bool english);

} // namespace FailureText
