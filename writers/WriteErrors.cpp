// StoreError and other exceptions as error values.
#include "writers/WriteErrors.h"

#include <new>
#include <system_error>

namespace korvale {

Error ErrorOfStore(const StoreError& e) { return Error(ErrorKindOf(e.Kind()), e.what()); }

Error ErrorOfCurrentException()
{
    try {
        throw;
    } catch (const StoreError& e) {
        return ErrorOfStore(e);
    } catch (const std::bad_alloc&) {
        return Error(ErrorKind::kInternal, "out of memory");
    } catch (const std::system_error& e) {
        return Error(ErrorKindOf(e.code()), e.what());
    } catch (const std::exception& e) {
        // Not the store's and not the system's: a fault with this item, not with the destination.
        return Error(ErrorKind::kInternal, e.what());
    } catch (...) {
        return Error(ErrorKind::kInternal, "unknown failure");
    }
}

}  // namespace korvale
