// libFuzzer target: the whole scan (raw walk, tree step, header step) over arbitrary bytes,
// then every row's bytes read back, with a window size taken from the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "archive/OlmArchiveReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace korvale;
    if (size < 1) return 0;
    // The first byte picks a window from 1 byte to 64 KiB so boundaries fall everywhere.
    ScanOptions options;
    options.chunkSize = std::size_t{1} << (data[0] % 17);
    options.minChunkSize = 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    MemoryByteSource source(bytes);

    MainFrameState state;
    state.m_strOlmPath = "fuzz.olm";
    OlmArchiveReader reader(state);
    reader.SetScanOptions(options);
    reader.Scan(source);
    for (const auto& list : state.m_listFolderItems)
        for (const auto& row : list.rows) (void)reader.ReadItemBytes(row);
    for (const auto& record : state.m_arrFolderRecords)
        if (state.m_tree.Contains(record.treeItem)) state.m_tree.ClickCheckBox(record.treeItem);
    return 0;
}
