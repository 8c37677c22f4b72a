// One of the program's own texts in the interface's language.
#pragma once

#include "ModExplor.h"

#include <QString>

inline QString InLanguage(const char* chinese, const char* english)
{
    return QString::fromUtf8(ModExplor::IsEnglish() ? english : chinese);
}
