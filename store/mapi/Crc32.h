// The store's CRC-32 lives in base/ (the archive reader checks ZIP entries with it too); the store includes it here.
#pragma once

#include "base/Crc32.h"
