// Reads the "Name:<tabs>value" lines of the text files pffexport writes per item (Message.txt, Appointment.txt, ...).
#pragma once

#include <string>

namespace korvale::readers {

// The value of the first "Name:" line of text, without the tabs after the colon ("" when absent).
inline std::string Field(const std::string& text, const std::string& name)
{
    const std::string key = "\n" + name + ":";
    auto pos = ("\n" + text).find(key);
    if (pos == std::string::npos) return {};
    pos += key.size() - 1;
    const auto end = text.find('\n', pos);
    std::string value = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    const auto first = value.find_first_not_of("\t ");
    return first == std::string::npos ? std::string() : value.substr(first);
}

}  // namespace korvale::readers
