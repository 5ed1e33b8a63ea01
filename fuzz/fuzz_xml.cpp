// libFuzzer target for CXmlDocument: loads the input as bytes (encoding detection) or as
// UTF-8 text, then walks every element and attribute through the cursor and the index.
#include "xml/XmlDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using korvale::CXmlDocument;

namespace {

// Output must be valid UTF-8 whatever the input was.
void CheckUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length: 0xE2 >> 4 is 14, so 3 bytes. A stray
        // continuation byte such as 0x80 matches no pattern and gives 0, which aborts.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) std::abort();
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) std::abort();
        i += len;
    }
}

// Walks depth-first: it enters each child found and, when no more are left, leaves to the parent
// and looks for the next one there. depth counts the levels entered, so the walk does not climb
// above the element it started from.
void Walk(CXmlDocument& doc)
{
    doc.ResetPos();
    std::size_t seen = 0, depth = 0;
    while (doc.FindElement()) {
        ++seen;
        CheckUtf8(doc.ElementText());
        for (;;) {
            if (doc.FindChildElement()) {
                ++seen;
                CheckUtf8(doc.ChildElementName());
                CheckUtf8(doc.ChildElementText());
                for (const auto& [k, v] : doc.ChildAttributes()) {
                    CheckUtf8(k);
                    CheckUtf8(v);
                    CheckUtf8(doc.ChildAttributeValue(k));
                }
                doc.EnterElement();
                ++depth;
            } else if (depth > 0) {
                doc.LeaveElement();
                --depth;
            } else {
                break;
            }
        }
    }
    // Every indexed element is reachable through the cursor.
    if (seen + 1 != doc.ElementCount()) std::abort();
    // Starts at 1 because entry 0 is the one the cursor does not count, as in seen + 1 above.
    for (std::uint32_t i = 1; i < doc.ElementCount(); ++i) {
        const auto& e = doc.Element(i);
        if (std::size_t(e.start) + e.length > doc.DocumentText().size()) std::abort();
        if (e.parent >= doc.ElementCount() || e.nextSibling >= doc.ElementCount()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without a first byte there is no mode, and size - 1 would wrap around.
    if (size == 0) return 0;
    // The bits choose the road: 0x13 sets the document flags, loads as bytes and tries the path
    // lookups.
    std::uint8_t mode = data[0];
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    CXmlDocument doc;
    if (mode & 0x10) doc.SetDocumentFlags(korvale::kXmlIgnoreCase | korvale::kXmlCollapseWhitespace);
    if (mode & 1)
        doc.LoadBuffer(input);
    else
        doc.SetDocumentText(input);
    CheckUtf8(doc.DocumentText());
    Walk(doc);
    if (mode & 2) {
        // Paths built from the input itself.
        doc.ResetPos();
        std::string_view path = input.substr(0, 32);
        (void)doc.FindElement(path);
        (void)doc.FindChildElement(path);
    }
    if (mode & 4) CheckUtf8(CXmlDocument::DecodeReferences(doc.DocumentText()));
    // A copy must hold the same invariants as its source, so it gets the same walk.
    CXmlDocument copy = doc;
    Walk(copy);
    return 0;
}
