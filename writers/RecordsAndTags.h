// Includes the item records and the MAPI property names together.
#pragma once

// Both headers declare korvale::kMsgFlagRead (same value, 0x1); the item records' copy is
// renamed while it is read so that one translation unit can see both. Drop this shim once
// one of the two declarations is gone.
#define kMsgFlagRead kMsgFlagReadItemRecords
#include "items/ItemRecords.h"
#undef kMsgFlagRead
#include "store/mapi/Message.h"
#include "store/mapi/PropTags.h"
