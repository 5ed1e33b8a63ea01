// Wiping of secret texts.
#include "m365/SecretText.h"

namespace korvale {

void WipeText(std::string& text)
{
    // Growing to the capacity zero-fills what a move or a shorter assignment left behind
    // in the buffer; the loop then clears the rest through a volatile pointer.
    text.resize(text.capacity());
    volatile char* p = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) p[i] = 0;
    text.clear();
}

}  // namespace korvale
