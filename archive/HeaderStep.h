// The header step: parses every catalogued item once with the preview parsers and builds the
// per-folder row lists and the item lists of the other kinds.
#pragma once

#include "archive/EntryStream.h"
#include "archive/JobEvents.h"
#include "archive/MainFrameState.h"
#include "archive/OlmScanner.h"

namespace korvale {

struct HeaderStepStats {
    std::uint64_t items = 0;       // rows produced
    std::uint64_t unreadable = 0;  // items whose bytes could not be read
    std::uint64_t itemBytes = 0;   // bytes of item XML parsed
};

class HeaderStep {
public:
    HeaderStep(MainFrameState& state, JobEvents& events, const EntryCatalogue& catalogue, EntryReader& reader)
        : m_state(state), m_events(events), m_catalogue(catalogue), m_reader(reader) {}
    // Phase 3: one progress step per folder record.
    HeaderStepStats Run();

private:
    MainFrameState& m_state;
    JobEvents& m_events;
    const EntryCatalogue& m_catalogue;
    EntryReader& m_reader;
};

}  // namespace korvale
