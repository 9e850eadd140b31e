#pragma once

#include <span>
#include <string_view>

namespace stage {

/// An event that the client raises or handles, as scripts see it in the global table `EventId`.
struct EventIdDoc {
    std::string_view section;  // the heading it is listed under
    std::string_view name;     // its key in `EventId`, the name of its constant in the code
    int id = 0;
    std::string_view definedBy;  // the constant in the code: "GameIniter::EventGameInitSucc"
    std::string_view values;     // what follows the id, in order
    std::string_view when;       // when it is raised, or what handling it does
};

/// Every event id of the client, in the order of the reference page.
std::span<const EventIdDoc> EventIdDocs();

}  // namespace stage
