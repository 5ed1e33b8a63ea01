// Conversion of the less common charsets to UTF-8 through iconv (everywhere but Windows).
#ifndef _WIN32
#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "xml/XmlText.h"

namespace korvale::xml_detail {

bool AppendCharsetAsUtf8(std::string& out, std::string_view bytes, std::string_view charset, std::size_t& losses)
{
    std::string name(charset);
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::string buffer(std::max<std::size_t>(64, bytes.size() * 2), '\0');
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (truncated sequence at the end): mark the byte and go on after it.
        AppendUtf8(out, 0xFFFD);
        ++losses;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state of stateful charsets.
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer.data(), buffer.size() - outLeft);
    iconv_close(cd);
    return true;
}

}  // namespace korvale::xml_detail
#endif
