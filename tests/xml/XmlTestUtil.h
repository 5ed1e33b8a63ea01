// Helpers shared by the XML reader tests: diagnostics codes and a full walk of a document.
#pragma once

#include "xml/XmlDocument.h"

#include <string>
#include <vector>

namespace korvale::test {

// Codes of the results in a diagnostics text, in order ("lone_end_tag", ...).
inline std::vector<std::string> DiagnosticCodes(const CXmlDocument& doc)
{
    std::vector<std::string> codes;
    const std::string& d = doc.XmlDiagnostics();
    for (std::size_t pos = d.find('<'); pos != std::string::npos; pos = d.find('<', pos + 1)) {
        std::size_t end = d.find_first_of(" />", pos + 1);
        codes.push_back(d.substr(pos + 1, end - pos - 1));
    }
    return codes;
}

inline bool HasCode(const CXmlDocument& doc, const std::string& code)
{
    for (const auto& c : DiagnosticCodes(doc))
        if (c == code) return true;
    return false;
}

// Visits every element through the public cursor (depth first, without recursion, so deep
// documents are fine) and reads its name, text and attributes; returns the elements seen.
inline std::size_t WalkAll(CXmlDocument doc, std::string* dump = nullptr)
{
    std::size_t seen = 0;
    auto visit = [&](const std::string& name, const std::string& text,
                     const std::vector<std::pair<std::string, std::string>>& attrs) {
        ++seen;
        if (!dump) return;
        *dump += "<" + name;
        for (const auto& [k, v] : attrs) *dump += " " + k + "=" + v;
        *dump += ">" + text;
    };
    doc.ResetPos();
    while (doc.FindElement()) {
        visit(doc.ElementName(), doc.ElementText(), doc.Attributes());
        std::size_t depth = 0;
        for (;;) {
            if (doc.FindChildElement()) {
                auto attrs = doc.ChildAttributes();
                for (const auto& attr : attrs) (void)doc.ChildAttributeValue(attr.first);
                visit(doc.ChildElementName(), doc.ChildElementText(), attrs);
                doc.EnterElement();
                ++depth;
            } else if (depth > 0) {
                doc.LeaveElement();
                --depth;
                if (dump) *dump += "/";
            } else {
                break;
            }
        }
        if (dump) *dump += "|";
    }
    return seen;
}

}  // namespace korvale::test
