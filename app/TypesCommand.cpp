/*
 * Prints the reference of registered types, or one entry, and reports a name that matches none.
 */
#include "app/TypesCommand.h"

#include <vector>

#include "engine/reflect/ClosestNames.h"
#include "engine/reflect/TypeReference.h"
#include "engine/reflect/TypeRegistry.h"

int RunTypes(const std::string& name, std::ostream& out, std::ostream& err) {
  if (name.empty()) {
    engine::PrintTypeReference(out);
    return 0;
  }
  if (engine::PrintTypeEntry(name, out)) return 0;
  // The registry is walked for names only after the lookup fails, to feed the suggestion.
  std::vector<std::string> known;
  for (const engine::TypeInfo* info : engine::TypeRegistry::Instance().All()) known.push_back(info->name);
  err << "boxing: no registered type \"" << name << "\"" << engine::DidYouMean(name, known)
      << " (boxing types lists them all)\n";
  return 2;
}
