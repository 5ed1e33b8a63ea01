// Temporary stand-in for the PST backend factory until the PST writer lands; delete it then.
#include "store/StoreBackend.h"
#include "store/StoreError.h"

namespace korvale {

std::unique_ptr<StoreBackend> OpenPstBackend(const std::filesystem::path&, bool, const std::string&)
{
    throw StoreError(StoreErrorKind::Unsupported, "PST backend not built");
}

} // namespace korvale
