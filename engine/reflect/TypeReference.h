#pragma once
// The reference of every registered type, as Markdown: components, data assets, records and enums
// with their fields (type, default, description), bindable methods and enum values. `boxing types`
// prints it and docs/scene-types.md is this text.

#include <ostream>
#include <string_view>

namespace engine {

// Every registered type.
void PrintTypeReference(std::ostream& out);
// One type; false (and nothing printed) when no type has that name.
bool PrintTypeEntry(std::string_view name, std::ostream& out);

}  // namespace engine
