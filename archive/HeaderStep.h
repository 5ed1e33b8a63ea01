// The header step: parses every catalogued item once with the preview parsers and builds the
// per-folder row lists and the item lists of the other kinds.
#pragma once

#include <cstddef>
#include <string>

#include "archive/EntryStream.h"
#include "archive/JobEvents.h"
#include "archive/MainFrameState.h"
#include "archive/OlmScanner.h"

namespace korvale {

// Copies a mail document without the text of its body elements (OPFMessageCopyBody,
// OPFMessageCopyHTMLBody), which the mail list does not show, so a mail of any body size is
// listed in the memory its other elements take. Fed in pieces of any length.
class BodylessCopy {
public:
    void Feed(const char* data, std::size_t n);
    // Bytes kept so far (a bound on what the copy holds).
    std::size_t Size() const { return m_out.size() + m_pending.size(); }
    std::string Finish();

private:
    void Process(bool atEnd);

    std::string m_pending;  // bytes not yet decided on
    std::string m_out;
    bool m_inBody = false;
    std::string m_endTag;
};

struct HeaderStepStats {
    std::uint64_t items = 0;       // rows produced
    std::uint64_t unreadable = 0;  // items whose bytes could not be read
    std::uint64_t itemBytes = 0;   // bytes of item XML parsed
};

class HeaderStep {
public:
    // second: a reader of its own over the same archive, with which a thread of the step reads part of the items
    // while this one reads the rest; null reads them all here. The results are the same either way.
    HeaderStep(MainFrameState& state, JobEvents& events, const EntryCatalogue& catalogue, EntryReader& reader,
               EntryReader* second = nullptr)
        : m_state(state), m_events(events), m_catalogue(catalogue), m_reader(reader), m_second(second)
    {
    }
    // Phase 3: one progress step per folder record.
    HeaderStepStats Run();

private:
    MainFrameState& m_state;
    JobEvents& m_events;
    const EntryCatalogue& m_catalogue;
    EntryReader& m_reader;
    EntryReader* m_second;
};

}  // namespace korvale
