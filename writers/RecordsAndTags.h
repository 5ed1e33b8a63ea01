// Includes the item records together with the MAPI message model and property names,
// which every writer that turns a record into a message needs side by side.
#pragma once

#include "items/ItemRecords.h"
#include "store/mapi/Message.h"
#include "store/mapi/PropTags.h"
