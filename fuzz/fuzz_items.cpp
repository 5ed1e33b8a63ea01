// libFuzzer target for the item parsers: the input, wrapped in each item root in turn, goes
// through the save road, the preview road and the reading-pane body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "items/ItemParser.h"

namespace {

struct CheckingSink : korvale::ItemSink {
    void WriteItem(korvale::OlmItemRecord& record) override
    {
        // Every handed-over record was filled by a parser of a real kind.
        if (record.filled != 1 || record.kind == korvale::OlmItemKind::kNone) __builtin_trap();
        for (const korvale::AttachmentInfo& a : record.attachments) {
            if (a.fileName.find('/') != std::string::npos) __builtin_trap();
        }
    }
};

void Run(std::string_view document)
{
    CheckingSink sink;
    korvale::ConvertItemDocument(document, sink);
    korvale::PreviewLists lists;
    korvale::PreviewItemDocument(document, "Fuzz", lists);
    korvale::ReadItemBody(document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Run(input);
    // The raw bytes rarely start with a known root, so also try them inside each one.
    static constexpr std::string_view kWrappers[][2] = {
        {"<emails><email>", "</email></emails>"}, {"<contact>", "</contact>"}, {"<group>", "</group>"},
        {"<appointment>", "</appointment>"},      {"<task>", "</task>"},       {"<note>", "</note>"},
    };
    const std::size_t pick = size == 0 ? 0 : data[0] % std::size(kWrappers);
    std::string wrapped;
    wrapped.reserve(size + 40);
    wrapped.append(kWrappers[pick][0]).append(input).append(kWrappers[pick][1]);
    Run(wrapped);
    return 0;
}
