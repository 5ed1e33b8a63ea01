// NamedProp: the identity of a named property (property set + numeric LID or string name).
#pragma once

#include "store/mapi/Guid.h"
#include "store/mapi/PropType.h"

#include <cstdint>
#include <string>

namespace korvale {

// [MS-OXCDATA] 2.6.1 PropertyName: kind 0 = LID, kind 1 = string name.
struct NamedProp {
    enum class Kind : uint8_t { Id = 0, Name = 1 };

    Guid set;
    Kind kind = Kind::Id;
    uint32_t lid = 0;
    std::string name;  // UTF-8, used when kind == Name

    static NamedProp ById(const Guid& set, uint32_t lid) { return NamedProp{set, Kind::Id, lid, {}}; }
    static NamedProp ByName(const Guid& set, std::string name)
    {
        return NamedProp{set, Kind::Name, 0, std::move(name)};
    }

    friend bool operator==(const NamedProp&, const NamedProp&) = default;
    friend auto operator<=>(const NamedProp&, const NamedProp&) = default;
};

// A named property together with the type its value is written with.
struct NamedPropDef {
    NamedProp prop;
    uint16_t type = PT_UNSPECIFIED;
};

}  // namespace korvale
