// How callbacks read their variables and write their texts.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "module.h"

namespace gauge {

FLOAT64 realValue(const ModuleVariable& variable) {
    FLOAT64 value;
    std::memcpy(&value, variable.value, sizeof value);
    return value;
}

SINT32 integerValue(const ModuleVariable& variable) {
    SINT32 value;
    std::memcpy(&value, variable.value, sizeof value);
    return value;
}

void writeText(StringElement* element, const char* format, ...) {
    if (element->textBuffer == nullptr || element->textBufferSize == 0) return;
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(element->textBuffer, element->textBufferSize, format, arguments);
    va_end(arguments);
    // A number cut to its field reads as another, plausible number: a text that does not fit shows
    // dashes across the whole field, the instrument's sign for a value it cannot show.
    const std::size_t field = element->textBufferSize - 1;
    if (length < 0 || static_cast<std::size_t>(length) > field) std::memset(element->textBuffer, '-', field);
    // Some C runtimes leave a cut text unterminated.
    element->textBuffer[field] = '\0';
}

}  // namespace gauge
