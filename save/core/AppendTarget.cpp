// Append-target checks: the file probe, the writer's lock taken and let go at once, and the stored
// password CRC (PidTagPstPassword on the message store) compared with the one given.
#include "save/core/AppendTarget.h"

#include <cstdio>
#include <memory>

#include "store/StoreBackend.h"
#include "store/StoreError.h"
#include "store/pst/Ltp.h"
#include "store/pst/NodeDatabase.h"
#include "store/pst/PstFileOpen.h"
#include "store/pst/PstLayout.h"
#include "store/pst/PstPassword.h"

namespace korvale {

namespace {

std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

// The PidTagPstPassword value of the message store; 0 when none is set.
std::uint32_t StoredPasswordCrc(const std::filesystem::path& pst)
{
    using namespace pst;
    auto db = NodeDatabase::Open(Utf8(pst), false);
    auto store = db->FindNode(kNidMessageStore);
    if (!store) return 0;
    const RawPropMap pc = ReadPc(*db, store->bidData, db->ReadSubnodes(store->bidSub));
    const auto it = pc.find(kIdPstPassword);
    if (it == pc.end() || it->second.value.size() < 4) return 0;
    const auto& v = it->second.value;
    return std::uint32_t(v[0]) | std::uint32_t(v[1]) << 8 | std::uint32_t(v[2]) << 16 | std::uint32_t(v[3]) << 24;
}

}  // namespace

AppendTargetCheck CheckAppendTarget(const std::filesystem::path& pst, const std::optional<std::string>& password)
{
    AppendTargetCheck check;
    const PstFileProbe probe = ProbePstFile(pst);
    if (probe.format != PstFileFormat::Unicode || !probe.problem.empty()) {
        check.problem = AppendTargetProblem::kNotUnicodePst;
        check.detail = probe.problem;
        return check;
    }
    try {
        // The writer's lock, let go at once: nothing is written to the file here.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
            pst::platform::OpenPstFile(Utf8(pst), pst::platform::PstOpenMode::Write), std::fclose);
    } catch (const StoreError& e) {
        check.problem =
            e.Kind() == StoreErrorKind::InUse ? AppendTargetProblem::kInUse : AppendTargetProblem::kNotUnicodePst;
        check.detail = e.what();
        return check;
    }
    if (!probe.passwordSet) return check;
    try {
        const std::uint32_t stored = StoredPasswordCrc(pst);
        if (stored == 0) return check;
        if (!password) {
            check.problem = AppendTargetProblem::kPasswordRequired;
            check.detail = "the PST is protected by a password";
        } else if (!pst::PstPasswordMatches(stored, *password)) {
            check.problem = AppendTargetProblem::kWrongPassword;
            check.detail = "the password given is not the PST's password";
        }
    } catch (const std::exception& e) {
        check.problem = AppendTargetProblem::kNotUnicodePst;
        check.detail = e.what();
    }
    return check;
}

}  // namespace korvale
