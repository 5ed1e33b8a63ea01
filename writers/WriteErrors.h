// The mail store throws StoreError; the saving core carries failures as values. These turn
// one into the other at the boundary, so the job decides in one place what a failure means.
#pragma once

#include <exception>

#include "base/Error.h"
#include "store/StoreError.h"

namespace korvale {

// The error value of a store failure: Io stays Io (the store is unusable), the rest concern
// the item or request at hand. The text keeps the store's context.
Error ErrorOfStore(const StoreError& e);
// The exception being handled (call inside a catch block): StoreError as above, a system error
// by its code (ErrorKindOf), anything else (out of memory included) as kInternal.
Error ErrorOfCurrentException();

}  // namespace korvale
