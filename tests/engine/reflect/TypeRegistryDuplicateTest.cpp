/*
 * Checks that adding two types under one name ends the program with a message that gives the name,
 * then both types in the order they were added.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

struct FirstOfTheName {};
struct SecondOfTheName {};

TEST(TypeRegistryDeathTest, TwoTypesUnderOneNameStopTheProgramNamingBoth) {
  // Threadsafe style runs the statement in a re-executed child process, so this process's registry
  // gets neither entry.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TypeInfo first;
        first.name = "DuplicateOfTheTest";
        first.type = typeid(FirstOfTheName);
        TypeRegistry::Instance().Add(std::move(first));
        TypeInfo second;
        second.name = "DuplicateOfTheTest";
        second.type = typeid(SecondOfTheName);
        TypeRegistry::Instance().Add(std::move(second));
      },
      "\"DuplicateOfTheTest\".*FirstOfTheName.*SecondOfTheName");
}

}  // namespace
}  // namespace engine
