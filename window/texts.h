#pragma once

#include <QString>

#include "run/texts.h"

// A catalogue text as Qt takes it.
inline QString QText(Lang lang, Msg key)
{
    const std::string_view text = Text(lang, key);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
